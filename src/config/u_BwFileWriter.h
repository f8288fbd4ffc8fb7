#pragma once

#include "u_BwException.h"
#include "u_SaveNotes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TFileIdentity;
class TPinnedFile;

// A write in place that failed and could not put the old content back.
class EFileDamaged : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A file opened for writing. Where it can, it writes a new file beside the
// original and puts it in the original's place on Commit; the new file, its
// owner's alone until then, gets the original's owner, group, mode (without
// set-user-ID and set-group-ID: a configuration file is no program) and
// extended attributes first, and the folder is synced after the move. Without
// Commit the original stays untouched.
//
// Everything is done to the folder and the file as they were found when the
// writer was made (or the file was read, for a pinned file): the new file,
// its name and the move are relative to the folder held open, what the new
// file is given is taken from the original held open, and the original is
// replaced only while its name still holds it. Otherwise nothing is replaced,
// and Commit raises EChangedOnDisk. Where the user chose to replace what the
// name holds by now (TPinnedFile::Repin), another file or none, the new file
// still takes the original's owner, group, mode and attributes, and the
// other file is never written into; where the writer may not give the new
// file the original's owner, it is the writer's, open to the writer alone
// (see Notes).
//
// Where the original cannot be replaced so that it keeps its owner (another
// user's file, saved by someone who is not root) or all its names (hard
// links), or the folder takes no new file, it is written in place, through
// the original itself: the new size is reserved before the first byte is
// overwritten, and any failure puts the old content back. Where an access
// list or security label of the original cannot be given to the new file, or
// its extended attributes cannot be read, the new file is its owner's alone.
//
// Anything that is not a regular file is refused before it is touched, and
// symbolic links are followed as TPinnedFile follows them.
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
    // The file as it was read, kept: it becomes the new file on Commit.
    // writable: the pinned file open for reading and writing, for a write in
    // place, or -1 for the writer to open it.
    TBwFileWriter(TPinnedFile &pinned, int writable);
    // Without Commit the original stays as it was.
    ~TBwFileWriter();
    TBwFileWriter(const TBwFileWriter &) = delete;
    TBwFileWriter &operator=(const TBwFileWriter &) = delete;

    // Returns the number of bytes taken; a failed write raises EWriteError.
    int64_t Write(std::string_view data);
    // What WriteLine ends each line with: CR LF unless set.
    std::string_view LineEnd() const;
    void SetLineEnd(std::string_view lineEnd);
    // Writes out what is buffered, syncs it to disk and puts the file in
    // place. Any failure raises EWriteError with its reason and leaves the
    // original as it was; in place, EFileDamaged where even the old content
    // could not be put back. EChangedOnDisk where the name no longer holds
    // the original. A folder that cannot be synced once the new file is in
    // place is no failure, but a note (see Notes).
    void Commit();
    // The file as it was written; known once Commit has succeeded. None for
    // the router's script, which nothing compares with the disk again: its
    // bytes are not hashed.
    const TFileIdentity &Identity() const;
    // What the save, once Commit has succeeded, could not do as expected:
    // the access lists and labels of the original that the new file could
    // not be given, so that it is its owner's alone instead, the owner it
    // could not be given, and a folder that could not be synced after the
    // new file took the old one's place.
    const TSaveNotes &Notes() const;

private:
    // The file and its folder, what was found there and what is being written.
    struct TState;

    void Open(int writable);
    std::string NameInMessages() const;
    void OpenScript();
    bool OpenReplacement();
    void OpenInPlace(int writable);
    void Flush();
    void CommitReplacement();
    void CommitInPlace();

    std::unique_ptr<TState> FState;
};
