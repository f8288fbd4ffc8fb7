#include "u_FileIdentity.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uint64_t Multiplier = 0xC2B2AE3D27D4EB4Full;

uint64_t RotateLeft(uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

// The final mix of MurmurHash3, so that every input bit reaches every output bit.
uint64_t Avalanche(uint64_t value)
{
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ull;
    return value ^ (value >> 33);
}

int64_t NowNs()
{
    timespec now {};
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
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool readable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::array<char, 1 << 16> chunk {};
    while (readable) {
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got <= 0) {
            readable = got == 0;
            break;
        }
        readable = take(std::string_view(chunk.data(), static_cast<size_t>(got)));
    }
    close(fd);
    return readable;
}
} // namespace

void TContentHash::AddStripe(const char *stripe)
{
    for (size_t lane = 0; lane < Lanes; ++lane) {
        uint64_t word = 0;
        std::memcpy(&word, stripe + 8 * lane, 8);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word); // the same value on every machine
        State[lane] = RotateLeft(State[lane] ^ (word * Multiplier), 31) * 0x9FB21C651E98DF25ull;
    }
}

void TContentHash::Add(std::string_view bytes)
{
    if (bytes.empty())
        return; // its data may be no pointer at all
    Length += bytes.size();
    // Stripes are made of bytes in file order, whatever the pieces were.
    if (PendingBytes != 0) {
        const size_t taken = std::min(StripeSize - PendingBytes, bytes.size());
        std::memcpy(Pending + PendingBytes, bytes.data(), taken);
        PendingBytes += taken;
        bytes.remove_prefix(taken);
        if (PendingBytes < StripeSize)
            return;
        AddStripe(Pending);
        PendingBytes = 0;
    }
    for (; bytes.size() >= StripeSize; bytes.remove_prefix(StripeSize))
        AddStripe(bytes.data());
    std::memcpy(Pending, bytes.data(), bytes.size());
    PendingBytes = bytes.size();
}

uint64_t TContentHash::Value() const
{
    TContentHash last = *this;
    // The rest, padded with zeros; the length tells the padding from zero bytes.
    std::memset(last.Pending + PendingBytes, 0, StripeSize - PendingBytes);
    last.AddStripe(last.Pending);
    uint64_t value = RotateLeft(Length, 17);
    for (size_t lane = 0; lane < Lanes; ++lane)
        value = Avalanche(value ^ RotateLeft(last.State[lane], static_cast<int>(7 * lane + 1)));
    return value;
}

TFileIdentity::TFileIdentity(const struct stat &info)
    : Device(info.st_dev), Inode(info.st_ino), Size(info.st_size), ModifiedNs(ModifiedNsOf(info)), SeenNs(NowNs())
{
}

TFileIdentity::TFileIdentity(const struct stat &info, uint64_t contentHash) : TFileIdentity(info)
{
    Hash = contentHash;
}

bool TFileIdentity::StillHolds(const std::string &path, std::string_view kept) const
{
    struct stat info {};
    if (Size < 0 || stat(path.c_str(), &info) != 0 || info.st_size != Size)
        return false;
    // Two seconds cover the coarsest clocks of common file systems.
    constexpr int64_t Settled = 2'000'000'000;
    const bool statusUnchanged = info.st_dev == Device && info.st_ino == Inode && ModifiedNsOf(info) == ModifiedNs;
    if (statusUnchanged && ModifiedNs < SeenNs - Settled)
        return true;
    if (Hash) {
        TContentHash content;
        return ReadPieces(path, [&](std::string_view piece) {
                   content.Add(piece);
                   return true;
               })
               && content.Value() == *Hash;
    }
    size_t compared = 0;
    return ReadPieces(path,
                      [&](std::string_view piece) {
                          const bool same = kept.substr(compared, piece.size()) == piece;
                          compared += piece.size();
                          return same;
                      })
           && compared == kept.size();
}
