#pragma once

#include "u_FileDescriptor.h"

#include <optional>
#include <string>
#include <vector>

struct stat;

// Whether both are the same file: device and inode.
bool SameFile(const struct stat &one, const struct stat &other);

// A file as it was found when it was opened: the folder that holds it and the
// file itself, held open, so that what is done later is done to what was
// found and not to whatever the path names by then. The path is walked one
// component at a time, and a symbolic link on the way, to a folder as to the
// file, is followed only where the kernel's protected_symlinks rule would
// follow it: unless it belongs to the walker or to the folder's owner, a link
// in a sticky folder that everyone may write to is refused. Root, moreover,
// follows another user's link only to a file or folder of that user's, judged
// by what the walk holds open at the link's end.
class TPinnedFile {
public:
    enum class TUse {
        Read,
        Write,
        // The router's script: a link in a folder that other users may change
        // may have been put there to catch the script, and is refused too.
        Script,
    };

    // fileName: local file-name bytes. A name that does not exist is pinned
    // as its folder and its name, except for reading. Raises EFOpenError
    // (reading) or EFCreateError with the reason, ENotRegularFile for a
    // device, pipe or folder, EStreamError (reading) or EWriteRefused for a
    // link that is not followed.
    TPinnedFile(const std::string &fileName, TUse use);

    const std::string &FileName() const { return FFileName; }
    // The path of the file at the end of the links, for messages: the name
    // as given where no link was followed.
    const std::string &FinalPath() const { return FFinalPath; }
    // The folder's path in full, for messages.
    const std::string &FolderPath() const { return FFolderPath; }
    // The folder, open for reading where it may be, else as a path only.
    int Folder() const { return FFolder.Get(); }
    // The file's name in the folder.
    const std::string &Name() const { return FName; }
    // What the name holds, that a save replaces: the file, open for reading
    // where it may be, else as a path only; -1 when the name holds nothing.
    int File() const { return FFile.Get(); }
    // The file as it was found or last written, whose owner, group, mode and
    // attributes a new file in its place takes; the same as File() unless
    // the name came to hold another file, or none (Repin). -1 where there
    // was none.
    int Original() const { return FOriginal ? FOriginal->Get() : FFile.Get(); }
    // Whether the name holds another file than the original by now, or none.
    bool Replaced() const { return FOriginal.has_value(); }

    // Whether the folder's entry of that name is still the file (device and
    // inode), or still free where the name held nothing.
    bool StillNamed() const;
    // The status of what the name holds now, without following a link; false,
    // with errno set, where it holds nothing or cannot be looked at.
    bool NamedStatus(struct stat &status) const;
    // The original opened for reading and writing through its name, checked
    // to be the same file still. None, with errno set, where it cannot be
    // opened; errno is ESTALE where the name holds another file by now, also
    // one that a save may replace: that is never written into.
    TFileDescriptor OpenWritable() const;
    // What the name holds now becomes what a save may replace: another
    // program's version, or nothing, which the user chose to overwrite. The
    // original stays what a new file takes after. No link is followed.
    // Raises ENotRegularFile or EFCreateError.
    void Repin();
    // The new file that a save has put in the old one's place.
    void Replace(TFileDescriptor file);

private:
    // A link of another user's that root follows, until the walk has reached its end.
    struct TFollowedLink;

    void Walk(TUse use);
    // Raises the refusal of a link that the rule does not follow; walked is
    // the path of the folder it lies in.
    void CheckLink(const struct stat &link, const std::string &path, const std::string &walked, TUse use) const;
    // Raises the refusal of the links whose end the walk has reached, with
    // rest parts of the path left, where what it holds there (target, none
    // where nothing is there) is not their owner's.
    void CheckLinkEnds(std::vector<TFollowedLink> &followed, size_t rest, const struct stat *target,
                       const std::string &path, TUse use) const;
    void Found(const std::string &name, const std::string &walked, bool throughLinks);
    // Opens the name in the folder as the file, or as nothing when it names nothing.
    TFileDescriptor OpenName(TUse use) const;

    std::string FFileName;
    std::string FFinalPath;
    std::string FFolderPath;
    TFileDescriptor FFolder;
    std::string FName;
    TFileDescriptor FFile;
    // The original, kept apart while the name may hold another file or none.
    std::optional<TFileDescriptor> FOriginal;
};
