#pragma once

#include "u_BwException.h"
#include "u_FileIdentity.h"
#include "u_LargeArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A file's bytes as read, followed by one LF that is not part of them, so
// that every line in them ends at a CR or an LF.
struct TFileContent {
    TLargeArray<char> Bytes;
    size_t Size = 0;

    std::string_view View() const { return {Bytes.get(), Size}; }
};

// The most that a file may hold to be read. Memory grows with both the bytes
// and the lines, so each has its own bound; both lie far above any router's
// package file.
inline constexpr uint64_t MaxFileBytes = uint64_t(1) << 30;
inline constexpr uint64_t MaxFileLines = 20'000'000;

// A file that holds more than MaxFileBytes or MaxFileLines.
class EFileTooLarge : public EStreamError {
public:
    enum class TLimit { Bytes, Lines };
    EFileTooLarge(const std::string &fileName, TLimit limit);
};

class TPinnedFile;

// A file opened for reading. The whole file is read when it is opened, so a
// read error is raised there ("Cannot read file %s") and never ends the file
// silently half way. A file beyond the limits is refused before it is read,
// or, for its lines, as soon as they pass the limit. The file and its folder
// stay open, pinned, for a save of the file as it was read.
class TBwFileReader {
public:
    // fileName: bytes of the local file-name encoding. Raises EFOpenError, EReadError,
    // EFileTooLarge, ENotRegularFile for a device, pipe or folder, or
    // EStreamError for a symbolic link that TPinnedFile does not follow.
    explicit TBwFileReader(const std::string &fileName);
    ~TBwFileReader();
    TBwFileReader(const TBwFileReader &) = delete;
    TBwFileReader &operator=(const TBwFileReader &) = delete;

    std::string_view Remaining() const;
    void Skip(size_t count);
    // Skips the UTF-8 byte-order marks that a file begins with, which its
    // lines then leave out; whether there was one. Only for a file whose
    // bytes are UTF-8: in Latin-1 the same bytes are three letters.
    bool SkipByteOrderMark();
    // What ends the lines: LF, or CR in a file that holds no LF at all.
    char LineTerminator() const { return FLineFeeds != 0 ? '\n' : '\r'; }
    // How many lines the whole file holds, counted while it was read.
    size_t Lines() const { return FLines; }
    bool HoldsCarriageReturn() const { return FHoldsCarriageReturn; }
    // The file as it was read; its bytes are the reader's, and then those
    // of whoever takes them.
    const TFileIdentity &Identity() const { return FIdentity; }
    // The line end that the first line ends with; CR LF also where no line
    // ends with LF.
    std::string_view FirstLineEnd() const;
    // Hands the bytes over; the reader holds nothing afterwards.
    TFileContent TakeContent();
    // Hands the file as it was found over, for a save of it.
    std::unique_ptr<TPinnedFile> TakePin();

private:
    void ReadAll(int fd, size_t expected);
    void Append(const char *bytes, size_t size);
    void CountPiece(std::string_view piece);
    void CountLines();

    std::string FFileName;
    std::unique_ptr<TPinnedFile> FPin;
    TFileContent FContent;
    size_t FCapacity = 0;
    size_t FPosition = 0;
    size_t FLineFeeds = 0;
    size_t FLines = 0;
    bool FHoldsCarriageReturn = false;
    TFileIdentity FIdentity;
};

// Reads the next line without its terminator; false at the end of the file.
// Lines end at LF and CRs are dropped, except in a file that holds no LF at
// all, whose lines end at CR.
bool ReadLine(TBwFileReader &stream, std::string &line);
// The next line as it stands in the file, CRs and all, without its terminator.
bool ReadRawLine(TBwFileReader &stream, std::string_view &line);
