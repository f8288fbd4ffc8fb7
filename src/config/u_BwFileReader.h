#pragma once

#include "u_FileIdentity.h"
#include "u_LargeArray.h"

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

// A file opened for reading. The whole file is read when it is opened, so a
// read error is raised there ("Cannot read file %s") and never ends the file
// silently half way.
class TBwFileReader {
public:
    // fileName: bytes of the local file-name encoding. Raises EFOpenError, EReadError,
    // or ENotRegularFile for a device, pipe or folder.
    explicit TBwFileReader(const std::string &fileName);

    std::string_view Remaining() const;
    void Skip(size_t count);
    // What ends the lines: LF, or CR in a file that holds no LF at all.
    char LineTerminator() const { return FHoldsLineFeed ? '\n' : '\r'; }
    // How many lines ReadLine will deliver from here on.
    size_t CountLines() const;
    // The file as it was read; its bytes are the reader's, and then those
    // of whoever takes them.
    const TFileIdentity &Identity() const { return FIdentity; }
    // The line end that the first line ends with; CR LF also where no line
    // ends with LF.
    std::string_view FirstLineEnd() const;
    // Hands the bytes over; the reader holds nothing afterwards.
    TFileContent TakeContent();

private:
    TFileContent Content;
    size_t Position = 0;
    bool FHoldsLineFeed = false;
    TFileIdentity FIdentity;
};
