#include "u_BwFileReader.h"

#include "u_PinnedFile.h"
#include "u_Translated.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Read a piece at a time, each counted while it is still in the cache.
constexpr size_t PieceSize = 1 << 20;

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

// Sixteen bytes compared at once: a call of memchr for each line would cost
// as much as reading the file.
size_t Occurrences(std::string_view text, char c)
{
    using TBytes = signed char __attribute__((vector_size(16)));
    const TBytes wanted = TBytes{} + static_cast<signed char>(c);
    size_t count = 0;
    size_t at = 0;
    while (text.size() - at >= sizeof(TBytes)) {
        // A lane counts down once for each match, at most 127 times before it is added up.
        TBytes matches{};
        for (int round = 0; round < 127 && text.size() - at >= sizeof(TBytes); ++round, at += sizeof(TBytes)) {
            TBytes bytes;
            std::memcpy(&bytes, text.data() + at, sizeof bytes);
            matches += bytes == wanted;
        }
        for (size_t lane = 0; lane < sizeof(TBytes); ++lane)
            count += static_cast<size_t>(-matches[lane]);
    }
    for (; at < text.size(); ++at)
        count += text[at] == c ? 1u : 0u;
    return count;
}

void AppendWithoutCR(std::string &line, std::string_view text)
{
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r')) {
        line.append(text.substr(0, cr));
        text.remove_prefix(cr + 1);
    }
    line.append(text);
}
} // namespace

EFileTooLarge::EFileTooLarge(const std::string &fileName, TLimit limit)
    : EStreamError(Format(limit == TLimit::Bytes
                              ? Translated("EFileTooLarge", "Cannot open file %s: it holds more than 1 GiB "
                                                            "(1,073,741,824 bytes), the most that Kalmora opens.")
                              : Translated("EFileTooLarge", "Cannot open file %s: it holds more than 20,000,000 "
                                                            "lines, the most that Kalmora opens."),
                          {fileName}))
{
    static_assert(MaxFileBytes == 1'073'741'824 && MaxFileLines == 20'000'000, "the messages name the limits");
}

TBwFileReader::TBwFileReader(const std::string &fileName)
    : FFileName(fileName), FPin(std::make_unique<TPinnedFile>(fileName, TPinnedFile::TUse::Read))
{
    struct stat info {};
    if (fstat(FPin->File(), &info) != 0)
        throw EFOpenError(fileName, errno);
    if (static_cast<uint64_t>(info.st_size) > MaxFileBytes)
        throw EFileTooLarge(fileName, EFileTooLarge::TLimit::Bytes);
    ReadAll(FPin->File(), static_cast<size_t>(info.st_size));
    CountLines();
    FIdentity = TFileIdentity(info);
}

TBwFileReader::~TBwFileReader() = default;

// Reads until the end of the file into a buffer of the size that fstat gave,
// growing it only for a file that grew meanwhile. The buffer is not filled
// with zeros first: every byte of it is read into.
void TBwFileReader::ReadAll(int fd, size_t expected)
{
    FCapacity = expected + 1; // and the LF behind the bytes
    FContent = {.Bytes = NewLargeArray<char>(FCapacity), .Size = 0};
    for (;;) {
        if (FContent.Size + 1 < FCapacity) {
            char *into = FContent.Bytes.get() + FContent.Size;
            const ssize_t got = ReadSome(fd, into, std::min(PieceSize, FCapacity - 1 - FContent.Size), FFileName);
            if (got == 0)
                break;
            FContent.Size += static_cast<size_t>(got);
            CountPiece({into, static_cast<size_t>(got)});
        } else {
            // Full: only a file that grew since fstat, or one such as those in
            // /proc that reports no size, has more.
            char more[1 << 12];
            const ssize_t got = ReadSome(fd, more, sizeof more, FFileName);
            if (got == 0)
                break;
            Append(more, static_cast<size_t>(got));
        }
        if (FContent.Size > MaxFileBytes)
            throw EFileTooLarge(FFileName, EFileTooLarge::TLimit::Bytes);
        // The bytes that hold more lines than that are not read at all.
        if (FLineFeeds > MaxFileLines)
            throw EFileTooLarge(FFileName, EFileTooLarge::TLimit::Lines);
    }
    FContent.Bytes[FContent.Size] = '\n';
}

void TBwFileReader::Append(const char *bytes, size_t size)
{
    if (FContent.Size + size + 1 > FCapacity) {
        FCapacity = 2 * FCapacity + size;
        TLargeArray<char> grown = NewLargeArray<char>(FCapacity);
        std::memcpy(grown.get(), FContent.Bytes.get(), FContent.Size);
        FContent.Bytes = std::move(grown);
    }
    std::memcpy(FContent.Bytes.get() + FContent.Size, bytes, size);
    FContent.Size += size;
    CountPiece({bytes, size});
}

void TBwFileReader::CountPiece(std::string_view piece)
{
    FLineFeeds += Occurrences(piece, '\n');
    FHoldsCarriageReturn = FHoldsCarriageReturn || piece.find('\r') != std::string_view::npos;
}

void TBwFileReader::CountLines()
{
    const std::string_view bytes = FContent.View();
    const size_t terminators = FLineFeeds != 0 ? FLineFeeds : Occurrences(bytes, '\r');
    const bool unterminatedLast = !bytes.empty() && bytes.back() != LineTerminator();
    FLines = terminators + (unterminatedLast ? 1 : 0);
    if (FLines > MaxFileLines)
        throw EFileTooLarge(FFileName, EFileTooLarge::TLimit::Lines);
}

std::string_view TBwFileReader::Remaining() const
{
    return FContent.View().substr(FPosition);
}

void TBwFileReader::Skip(size_t count)
{
    FPosition += count;
}

bool TBwFileReader::SkipByteOrderMark()
{
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    if (FPosition != 0 || !FContent.View().starts_with(Mark))
        return false;
    // All of them: an editor that adds a mark to a file that has one leaves
    // two, and a save that dropped only the first would leave a file that
    // begins with a mark again.
    while (Remaining().starts_with(Mark))
        Skip(Mark.size());
    // A file of the mark alone holds no line.
    if (Remaining().empty())
        FLines = 0;
    return true;
}

std::string_view TBwFileReader::FirstLineEnd() const
{
    const std::string_view text = FContent.View();
    const size_t lineFeed = text.find('\n');
    const bool lineFeedOnly = lineFeed != std::string_view::npos && (lineFeed == 0 || text[lineFeed - 1] != '\r');
    return lineFeedOnly ? "\n" : "\r\n";
}

TFileContent TBwFileReader::TakeContent()
{
    TFileContent taken = std::move(FContent);
    FContent = {};
    FCapacity = 0;
    FPosition = 0;
    return taken;
}

std::unique_ptr<TPinnedFile> TBwFileReader::TakePin()
{
    return std::move(FPin);
}

bool ReadRawLine(TBwFileReader &stream, std::string_view &line)
{
    const std::string_view rest = stream.Remaining();
    if (rest.empty())
        return false;
    const size_t end = std::min(rest.find(stream.LineTerminator()), rest.size());
    line = rest.substr(0, end);
    stream.Skip(std::min(end + 1, rest.size()));
    return true;
}

bool ReadLine(TBwFileReader &stream, std::string &line)
{
    line.clear();
    std::string_view raw;
    if (!ReadRawLine(stream, raw))
        return false;
    if (stream.LineTerminator() == '\n')
        AppendWithoutCR(line, raw);
    else
        line.assign(raw);
    return true;
}
