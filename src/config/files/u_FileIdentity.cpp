#include "u_FileIdentity.h"

#include "u_BwException.h"
#include "u_ContentHash.h"

#include <array>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int64_t NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int64_t ModifiedNsOf(const struct stat &info)
{
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// Hands the bytes of the open file to take, piece by piece, from its start;
// false when it cannot be read or take says no.
template <typename TTake>
bool ReadPieces(int fd, TTake take)
{
    std::array<char, 1 << 16> chunk{};
    for (off_t offset = 0;;) {
        const ssize_t got = pread(fd, chunk.data(), chunk.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!take(std::string_view(chunk.data(), static_cast<size_t>(got))))
            return false;
        offset += got;
    }
}
} // namespace

TFileIdentity::TFileIdentity(const struct stat &info)
    : FSize(info.st_size), FModifiedNs(ModifiedNsOf(info)), FSeenNs(NowNs())
{}

TFileIdentity::TFileIdentity(const struct stat &info, uint64_t contentHash) : TFileIdentity(info)
{
    FHash = contentHash;
}

TFileIdentity TFileIdentity::Of(int fd, const std::string &fileName)
{
    struct stat info {};
    if (fstat(fd, &info) != 0)
        throw EReadError(fileName, errno);
    TContentHash content;
    if (!ReadPieces(fd, [&](std::string_view piece) {
            content.Add(piece);
            return true;
        }))
        throw EReadError(fileName, errno);
    return {info, content.Value()};
}

bool TFileIdentity::StillHolds(int fd, std::string_view kept) const
{
    struct stat info {};
    if (FSize < 0 || fstat(fd, &info) != 0 || info.st_size != FSize)
        return false;
    // Two seconds cover the coarsest clocks of common file systems.
    constexpr int64_t Settled = 2'000'000'000;
    if (ModifiedNsOf(info) == FModifiedNs && FModifiedNs < FSeenNs - Settled)
        return true;
    if (FHash) {
        TContentHash content;
        return ReadPieces(fd,
                          [&](std::string_view piece) {
                              content.Add(piece);
                              return true;
                          })
               && content.Value() == *FHash;
    }
    size_t compared = 0;
    return ReadPieces(fd,
                      [&](std::string_view piece) {
                          const bool same = kept.substr(compared, piece.size()) == piece;
                          compared += piece.size();
                          return same;
                      })
           && compared == kept.size();
}
