#include "u_BwFileReader.h"

#include "u_BwException.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Closes the descriptor however the constructor ends.
struct TDescriptor {
    int Fd;
    ~TDescriptor() { close(Fd); }
};

ssize_t ReadSome(int fd, char *into, size_t size, const std::string &fileName)
{
    for (;;) {
        const ssize_t got = read(fd, into, size);
        if (got >= 0)
            return got;
        if (errno != EINTR)
            throw EReadError(fileName, errno);
    }
}

// Reads until the end of the file into a buffer of the size that fstat gave,
// growing it only for a file that grew meanwhile. The buffer is not filled
// with zeros first: every byte of it is read into.
TFileContent ReadAll(int fd, size_t expected, const std::string &fileName)
{
    size_t capacity = expected + 1; // and the LF behind the bytes
    TFileContent content{NewLargeArray<char>(capacity), 0};
    for (;;) {
        if (content.Size + 1 < capacity) {
            const ssize_t got = ReadSome(fd, content.Bytes.get() + content.Size, capacity - 1 - content.Size, fileName);
            if (got == 0)
                break;
            content.Size += static_cast<size_t>(got);
            continue;
        }
        // Full: only a file that grew since fstat, or one such as those in
        // /proc that reports no size, has more.
        char more[1 << 12];
        const ssize_t got = ReadSome(fd, more, sizeof more, fileName);
        if (got == 0)
            break;
        capacity = 2 * capacity + sizeof more;
        TLargeArray<char> bytes = NewLargeArray<char>(capacity);
        std::memcpy(bytes.get(), content.Bytes.get(), content.Size);
        std::memcpy(bytes.get() + content.Size, more, static_cast<size_t>(got));
        content.Bytes = std::move(bytes);
        content.Size += static_cast<size_t>(got);
    }
    content.Bytes[content.Size] = '\n';
    return content;
}

size_t Count(std::string_view text, char c)
{
    size_t count = 0;
    for (const char *at = text.data(), *end = text.data() + text.size();
         (at = static_cast<const char *>(std::memchr(at, c, static_cast<size_t>(end - at)))) != nullptr; ++at)
        ++count;
    return count;
}
} // namespace

TBwFileReader::TBwFileReader(const std::string &fileName)
{
    // Without O_NONBLOCK a pipe would block the open until a writer comes.
    const TDescriptor file{open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.Fd < 0)
        throw EFOpenError(fileName, errno);
    struct stat info {};
    if (fstat(file.Fd, &info) != 0)
        throw EFOpenError(fileName, errno);
    // A device such as /dev/zero never ends, a pipe may never deliver.
    if (!S_ISREG(info.st_mode))
        throw ENotRegularFile(fileName, ENotRegularFile::TUse::Read);
    Content = ReadAll(file.Fd, static_cast<size_t>(info.st_size), fileName);
    FHoldsLineFeed = std::memchr(Content.Bytes.get(), '\n', Content.Size) != nullptr;
    FIdentity = TFileIdentity(info);
}

size_t TBwFileReader::CountLines() const
{
    const std::string_view rest = Remaining();
    const bool unterminatedLast = !rest.empty() && rest.back() != LineTerminator();
    return Count(rest, LineTerminator()) + (unterminatedLast ? 1 : 0);
}

std::string_view TBwFileReader::Remaining() const
{
    return Content.View().substr(Position);
}

void TBwFileReader::Skip(size_t count)
{
    Position += count;
}

std::string_view TBwFileReader::FirstLineEnd() const
{
    const std::string_view text = Content.View();
    const size_t lineFeed = text.find('\n');
    const bool lineFeedOnly = lineFeed != std::string_view::npos && (lineFeed == 0 || text[lineFeed - 1] != '\r');
    return lineFeedOnly ? "\n" : "\r\n";
}

TFileContent TBwFileReader::TakeContent()
{
    TFileContent taken = std::move(Content);
    Content = {};
    Position = 0;
    return taken;
}
