#pragma once

#include "u_BwClassUtils.h"
#include "u_SaveNotes.h"
#include "u_TextEncoding.h"

#include <memory>
#include <string>

// How a file on disk differs from what the set last read or wrote there.
struct TDiskChange {
    enum class TKind {
        None,
        // The same file, holding other bytes.
        Changed,
        // The name holds another file by now, or a link, a folder or the like.
        Replaced,
        // The name holds nothing.
        Removed,
    };
    TKind Kind = TKind::None;
    // Who owns what the name holds, for a file replaced ("user bob").
    std::string Owner;
};

class TBwFileReader;
class TBwFileWriter;
class TPinnedFile;
struct TFileContent;

// One file of a set: the name it was loaded by, how its lines are written,
// and, held for its saves, the file as it was found and read.
class TConfigFile : public TBwObject {
public:
    explicit TConfigFile(std::string fileName);
    ~TConfigFile() override;
    TConfigFile(const TConfigFile &) = delete;
    TConfigFile &operator=(const TConfigFile &) = delete;
    const char *ClassName() const override;

    // The path exactly as it was loaded; the file is written back under it.
    const std::string FileName;
    // What the file's lines are written with: the line end of its first line
    // as read, CR LF for a file without any LF.
    const std::string &LineEnd() const;
    // What its texts are read and written in: UTF-8 when the bytes as read
    // are UTF-8 (or ASCII), Latin-1 otherwise.
    TTextEncoding Encoding() const;
    // Whether the file's name still holds the file that the set last read or
    // wrote, and that file the same bytes.
    bool UnchangedOnDisk() const;
    // What another program did to the file since then, if anything.
    TDiskChange ChangeOnDisk() const;
    // What its last save could not do as expected, for the user to be told.
    const TSaveNotes &LastSaveNotes() const;
    // Whether the file as read or last written begins with a UTF-8
    // byte-order mark, which its lines leave out and its next save drops:
    // the router's shell would read it as part of the first line.
    bool StartsWithByteOrderMark() const;

private:
    friend class TNorrikConfig;

    // What was read, the folder and the file held open, and how the file
    // stood on disk when it was read or last written.
    struct TState;

    // Takes what the reader found: the line end, the encoding, the pinned
    // file and how it stood on disk. A byte-order mark is skipped, so that
    // the reader's lines begin behind it.
    void TakeRead(TBwFileReader &reader);
    // The bytes as read, which the lines read from them look into from now on.
    void KeepContent(TFileContent content);
    TPinnedFile &Pin() const;
    // The file as the writer wrote it is what it is compared with from now on.
    void TakeWritten(const TBwFileWriter &writer);
    // What the name holds now, without following a link, is what a save may
    // replace; a new file in its place still takes what the file read has.
    void Repin();

    std::unique_ptr<TState> FState;
};
