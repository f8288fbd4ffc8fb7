#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct stat;

// What identifies a file's content on disk as it was read or written: size
// and modification time, and the bytes themselves, held by the reader of the
// file or, for a file written, as their hash. Which file it is, the one held
// open, is its owner's matter (TPinnedFile).
class TFileIdentity {
public:
    TFileIdentity() = default;
    // A file read, whose bytes the caller keeps and hands to StillHolds.
    explicit TFileIdentity(const struct stat &info);
    // A file written, whose bytes had this hash.
    TFileIdentity(const struct stat &info, uint64_t contentHash);
    // The open file as it is now, its bytes read and hashed. Raises
    // EReadError where they cannot be read.
    static TFileIdentity Of(int fd, const std::string &fileName);

    // Whether the open file fd still holds the same bytes: those kept, or
    // those of the hash. Another size is a no. An unchanged status is a yes
    // when the file had been modified well before it was seen: file system
    // clocks are coarse, so a write soon after may not move the time.
    // Otherwise the bytes are read and compared. A file that cannot be read
    // is no longer the same.
    bool StillHolds(int fd, std::string_view kept) const;

private:
    int64_t FSize = -1; // -1: nothing was read or written
    int64_t FModifiedNs = 0;
    int64_t FSeenNs = 0; // when the file was read or written, by the same wall clock
    std::optional<uint64_t> FHash;
};
