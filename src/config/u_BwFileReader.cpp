#include "u_BwFileReader.h"

#include "u_BwException.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Closes the descriptor however the constructor ends.
struct TDescriptor {
    int Fd;
    ~TDescriptor() { close(Fd); }
};
} // namespace

TBwFileReader::TBwFileReader(const std::string &fileName)
{
    // Without O_NONBLOCK a pipe would block the open until a writer comes.
    const TDescriptor file{open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.Fd < 0)
        throw EFOpenError(fileName);
    struct stat info {};
    if (fstat(file.Fd, &info) != 0)
        throw EFOpenError(fileName);
    // A device such as /dev/zero never ends, a pipe may never deliver.
    if (!S_ISREG(info.st_mode))
        throw ENotRegularFile(fileName, ENotRegularFile::TUse::Read);
    // The size is a hint only: files in /proc report 0, growing files more.
    Content.reserve(static_cast<size_t>(info.st_size) + 1);
    constexpr size_t chunk = 1 << 16;
    for (;;) {
        const size_t used = Content.size();
        Content.resize(used + std::max(chunk, Content.capacity() - used));
        const ssize_t got = read(file.Fd, Content.data() + used, Content.size() - used);
        if (got < 0 && errno == EINTR) {
            Content.resize(used);
            continue;
        }
        if (got < 0)
            throw EReadError(fileName);
        Content.resize(used + static_cast<size_t>(got));
        if (got == 0)
            break;
    }
    FHoldsLineFeed = Content.find('\n') != std::string::npos;
    TContentHash hash;
    hash.Add(Content);
    FIdentity = TFileIdentity(info, hash.Value());
}

std::string_view TBwFileReader::FirstLineEnd() const
{
    const size_t lineFeed = Content.find('\n');
    const bool lineFeedOnly = lineFeed != std::string::npos && (lineFeed == 0 || Content[lineFeed - 1] != '\r');
    return lineFeedOnly ? "\n" : "\r\n";
}

size_t TBwFileReader::CountLines() const
{
    const std::string_view rest = Remaining();
    const auto terminators = static_cast<size_t>(std::count(rest.begin(), rest.end(), LineTerminator()));
    const bool unterminatedLast = !rest.empty() && rest.back() != LineTerminator();
    return terminators + (unterminatedLast ? 1 : 0);
}

std::string_view TBwFileReader::Remaining() const
{
    return std::string_view(Content).substr(Position);
}

void TBwFileReader::Skip(size_t count)
{
    Position += count;
}
