#include "u_InPlaceWrite.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Small enough that a change to one line rewrites little, large enough that
// a file rewritten whole takes few calls.
constexpr size_t PieceSize = 1 << 16;

struct TOldPiece {
    off_t Offset;
    std::string Bytes;
};

bool ReadAll(int fd, char *into, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t got = pread(fd, into, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        // The file ended sooner than its size said: shortened meanwhile.
        if (got == 0)
            errno = EIO;
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

bool WriteAll(int fd, std::string_view data, off_t offset)
{
    while (!data.empty()) {
        const ssize_t written = pwrite(fd, data.data(), data.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO; // no progress, and so no reason of the system's
        if (written <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(written));
        offset += written;
    }
    return true;
}

// What the content changes in the file, with the old bytes: the pieces that
// differ within the shorter of the two, and the old tail that a shorter
// content cuts off. None when the file cannot be read.
std::optional<std::vector<TOldPiece>> ChangedPieces(int fd, size_t oldSize, std::string_view content)
{
    std::vector<TOldPiece> pieces;
    const size_t common = std::min(oldSize, content.size());
    std::string old(std::min(PieceSize, common), '\0');
    for (size_t offset = 0; offset < common; offset += PieceSize) {
        const size_t size = std::min(PieceSize, common - offset);
        if (!ReadAll(fd, old.data(), size, static_cast<off_t>(offset)))
            return std::nullopt;
        if (std::string_view(old.data(), size) != content.substr(offset, size))
            pieces.push_back({static_cast<off_t>(offset), old.substr(0, size)});
    }
    if (oldSize > content.size()) {
        std::string tail(oldSize - content.size(), '\0');
        if (!ReadAll(fd, tail.data(), tail.size(), static_cast<off_t>(content.size())))
            return std::nullopt;
        pieces.push_back({static_cast<off_t>(content.size()), std::move(tail)});
    }
    return pieces;
}

// touched: how many of the old pieces may have been overwritten or cut off
// so far, the tail last.
bool WriteChanges(int fd, const std::vector<TOldPiece> &old, size_t oldSize, std::string_view content, size_t &touched)
{
    for (const TOldPiece &piece : old) {
        const auto offset = static_cast<size_t>(piece.Offset);
        if (offset >= content.size())
            break;
        ++touched;
        if (!WriteAll(fd, content.substr(offset, piece.Bytes.size()), piece.Offset))
            return false;
    }
    for (size_t offset = oldSize; offset < content.size(); offset += PieceSize)
        if (!WriteAll(fd, content.substr(offset, PieceSize), static_cast<off_t>(offset)))
            return false;
    touched = old.size();
    return ftruncate(fd, static_cast<off_t>(content.size())) == 0 && fsync(fd) == 0;
}

// The length first: it cuts off what was added, or makes room for the old tail.
bool PutBack(int fd, const std::vector<TOldPiece> &old, size_t oldSize, size_t touched)
{
    if (ftruncate(fd, static_cast<off_t>(oldSize)) != 0)
        return false;
    for (size_t place = 0; place < touched; ++place)
        if (!WriteAll(fd, old[place].Bytes, old[place].Offset))
            return false;
    return fsync(fd) == 0;
}
} // namespace

TInPlaceResult WriteInPlace(int fd, std::string_view content)
{
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return TInPlaceResult::Failed;
    const auto oldSize = static_cast<size_t>(info.st_size);
    const std::optional<std::vector<TOldPiece>> old = ChangedPieces(fd, oldSize, content);
    if (!old)
        return TInPlaceResult::Failed;
    // Reserved from the start, so that holes in the old file are filled too.
    const int reserveError = content.size() <= oldSize ? 0 : posix_fallocate(fd, 0, static_cast<off_t>(content.size()));
    size_t touched = 0;
    if (reserveError == 0 && WriteChanges(fd, *old, oldSize, content, touched))
        return TInPlaceResult::Written;
    // Why it failed, not why putting back may fail too.
    const int error = reserveError != 0 ? reserveError : errno;
    const bool putBack = PutBack(fd, *old, oldSize, touched);
    errno = error;
    return putBack ? TInPlaceResult::Failed : TInPlaceResult::Damaged;
}
