#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct stat;

// A 64-bit hash of a file's bytes, fed piece by piece; the pieces may be cut
// anywhere. Cheap, not cryptographic: it tells a changed file from the one
// that was read, it does not defend against forgery.
class TContentHash {
public:
    void Add(std::string_view bytes);
    uint64_t Value() const;

private:
    static constexpr size_t Lanes = 4;
    static constexpr size_t StripeSize = 8 * Lanes;

    void AddStripe(const char *stripe);

    // Four independent lanes, one word of each 32-byte stripe to each, so
    // that the multiplications need not wait for one another.
    uint64_t State[Lanes] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    uint64_t Length = 0;
    char Pending[StripeSize] = {}; // bytes not yet making up a whole stripe
    size_t PendingBytes = 0;
};

// What identifies a file's content on disk as it was read or written: device,
// inode, size and modification time, and the bytes themselves, held by the
// reader of the file or, for a file written, as their hash.
class TFileIdentity {
public:
    TFileIdentity() = default;
    // A file read, whose bytes the caller keeps and hands to StillHolds.
    explicit TFileIdentity(const struct stat &info);
    // A file written, whose bytes had this hash.
    TFileIdentity(const struct stat &info, uint64_t contentHash);

    // Whether the file at path still holds the same bytes: those kept, or
    // those of the hash. Another size is a no. An unchanged status is a yes
    // when the file had been modified well before it was seen: file system
    // clocks are coarse, so a write soon after may not move the time.
    // Otherwise the bytes are read and compared. A file that is gone or
    // cannot be read is no longer the same.
    bool StillHolds(const std::string &path, std::string_view kept) const;

private:
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = -1; // -1: nothing was read or written
    int64_t ModifiedNs = 0;
    int64_t SeenNs = 0; // when the file was read or written, by the same wall clock
    std::optional<uint64_t> Hash;
};
