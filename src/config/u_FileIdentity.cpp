/*
 * Tells whether a path still holds the bytes read or written earlier, trying cheap tests first.
 * StillHolds compares the size, then device, inode and modification time, and reads the file only
 * when these do not settle it. ReadPieces then feeds either a TContentHash, if a hash was stored,
 * or a direct comparison with the caller's kept bytes.
 */
#include "u_FileIdentity.h"

#include <xxhash.h>

#include <array>
#include <ctime>
#include <fcntl.h>
#include <new>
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

// Hands the bytes of the file to take, piece by piece; false when it is no
// regular file or cannot be read.
template <typename TTake>
bool ReadPieces(const std::string &path, TTake take)
{
    // O_NONBLOCK keeps the open from waiting for a writer on a FIFO, which S_ISREG then turns
    // away.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool readable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::array<char, 1 << 16> chunk{};
    while (readable) {
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got <= 0) {
            // Zero is the end of the file and a success; a negative result is a read error.
            readable = got == 0;
            break;
        }
        readable = take(std::string_view(chunk.data(), static_cast<size_t>(got)));
    }
    close(fd);
    return readable;
}
} // namespace

// A copy would free the state twice.
struct TContentHash::TState {
    TState() = default;
    TState(const TState &) = delete;
    TState &operator=(const TState &) = delete;
    ~TState() { XXH3_freeState(Xxh3); }

    XXH3_state_t *Xxh3 = XXH3_createState();
};

TContentHash::TContentHash() : FState(std::make_unique<TState>())
{
    // Creating the state gives null when memory runs out, and the reset below needs a real one.
    if (FState->Xxh3 == nullptr)
        throw std::bad_alloc();
    XXH3_64bits_reset(FState->Xxh3);
}

TContentHash::~TContentHash() = default;

void TContentHash::Add(std::string_view bytes)
{
    XXH3_64bits_update(FState->Xxh3, bytes.data(), bytes.size());
}

uint64_t TContentHash::Value() const
{
    return XXH3_64bits_digest(FState->Xxh3);
}

TFileIdentity::TFileIdentity(const struct stat &info)
    : FDevice(info.st_dev), FInode(info.st_ino), FSize(info.st_size), FModifiedNs(ModifiedNsOf(info)), FSeenNs(NowNs())
{}

TFileIdentity::TFileIdentity(const struct stat &info, uint64_t contentHash) : TFileIdentity(info)
{
    FHash = contentHash;
}

bool TFileIdentity::StillHolds(const std::string &path, std::string_view kept) const
{
    struct stat info {};
    if (FSize < 0 || stat(path.c_str(), &info) != 0 || info.st_size != FSize)
        return false;
    // Two seconds cover the coarsest clocks of common file systems.
    constexpr int64_t Settled = 2'000'000'000;
    const bool statusUnchanged = info.st_dev == FDevice && info.st_ino == FInode && ModifiedNsOf(info) == FModifiedNs;
    // Modified at 10 s and seen at 13 s, 10 < 11 settles it; seen at 11 s, 10 < 9 fails and the
    // bytes are read.
    if (statusUnchanged && FModifiedNs < FSeenNs - Settled)
        return true;
    if (FHash) {
        TContentHash content;
        return ReadPieces(path,
                          [&](std::string_view piece) {
                              content.Add(piece);
                              return true;
                          })
               && content.Value() == *FHash;
    }
    size_t compared = 0;
    return ReadPieces(path,
                      [&](std::string_view piece) {
                          // A piece that runs past the end of kept meets a shorter substr, differs
                          // and stops the reading, so compared is never beyond the end when substr
                          // is called.
                          const bool same = kept.substr(compared, piece.size()) == piece;
                          compared += piece.size();
                          return same;
                      })
           && compared == kept.size();
}
