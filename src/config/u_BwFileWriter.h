#pragma once

#include "u_BwException.h"
#include "u_FileIdentity.h"
#include "u_SaveNotes.h"

#include <memory>
#include <string>
#include <string_view>

class TReplacementFile;

// A save refused before anything was touched because it would not be safe;
// the message names the file, says why and what to do.
class EWriteRefused : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A write in place that failed and could not put the old content back.
class EFileDamaged : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A file opened for writing. Where it can, it writes a new file beside the
// original and moves it over the original on Commit; the new file, its
// owner's alone until then, gets the original's owner, group, mode and
// extended attributes first, and the folder is synced after the move. Without
// Commit the original stays untouched.
//
// Where the original cannot be replaced so that it keeps its owner (another
// user's file, saved by someone who is not root) or all its names (hard
// links), or the folder takes no new file, it is written in place: the new
// size is reserved before the first byte is overwritten, and any failure puts
// the old content back. Where an access list or security label of the
// original cannot be given to the new file, the new file is its owner's alone.
//
// Anything that is not a regular file is refused before it is touched. A
// symbolic link is followed only where the kernel's protected_symlinks rule
// would follow it: unless it belongs to the writer or to the folder's owner,
// a link in a sticky folder that everyone may write to is refused.
class TBwFileWriter {
public:
    enum class TAccess {
        KeepExisting,
        // The router's script: always a new file that belongs to whoever
        // writes it, read, write and execute for its owner alone; nothing of
        // a file it replaces is taken over. In a folder that other users may
        // change, a link, a file of another user or a file of several names
        // may have been put there to catch the script, and is refused.
        OwnerOnlyExecutable,
    };

    // fileName: bytes of the local file-name encoding. Raises EFCreateError,
    // ENotRegularFile for a device, pipe or folder, or EWriteRefused.
    explicit TBwFileWriter(const std::string &fileName, TAccess access = TAccess::KeepExisting);
    // Without Commit the original stays as it was.
    ~TBwFileWriter();
    TBwFileWriter(const TBwFileWriter &) = delete;
    TBwFileWriter &operator=(const TBwFileWriter &) = delete;

    // Returns the number of bytes taken; a failed write raises EWriteError.
    int64_t Write(std::string_view data);
    // What WriteLine ends each line with: CR LF unless set.
    std::string_view LineEnd() const { return FLineEnd; }
    void SetLineEnd(std::string_view lineEnd) { FLineEnd = lineEnd; }
    // Writes out what is buffered, syncs it to disk and puts the file in
    // place. Any failure raises EWriteError and leaves the original as it
    // was; in place, EFileDamaged where even the old content could not be
    // put back. A folder that cannot be synced once the new file is in place
    // is no failure, but a note (see Notes).
    void Commit();
    // The file as it was written; known once Commit has succeeded. None for
    // the router's script, which nothing compares with the disk again: its
    // bytes are not hashed.
    const TFileIdentity &Identity() const { return FIdentity; }
    // What the save, once Commit has succeeded, could not do as expected:
    // the access lists and labels of the original that the new file could
    // not be given, so that it is its owner's alone instead, and a folder
    // that could not be synced after the new file took the old one's place.
    const TSaveNotes &Notes() const { return FNotes; }

private:
    // The end of the chain of links, as far as they may be followed.
    std::string EndOfLinks() const;
    std::string NameInMessages() const;
    void OpenScript(const struct stat *existing);
    bool OpenReplacement(const struct stat *original);
    void OpenInPlace();
    void Flush();
    void CommitReplacement();
    void CommitInPlace();

    std::string FFileName;
    TAccess FAccess;
    std::string FFinalPath; // the target of a symbolic link, which is what gets written
    std::unique_ptr<TReplacementFile> FReplacement;
    int FInPlace = -1; // the descriptor of the original when it is written in place
    std::string FBuffer;
    std::string FLineEnd = "\r\n";
    TContentHash FWritten;
    TFileIdentity FIdentity;
    TSaveNotes FNotes;
};
