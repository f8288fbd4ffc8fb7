#pragma once

#include "u_FileDescriptor.h"

#include <string>

struct stat;

// Whether both are the same file: device and inode.
bool SameFile(const struct stat &one, const struct stat &other);

// A file as it was found when it was opened: the folder that holds it and the
// file itself, held open, so that what is done later is done to what was
// found and not to whatever the path names by then. The path is walked one
// component at a time, and a symbolic link on the way, to a folder as to the
// file, is followed only where the kernel's protected_symlinks rule would
// follow it: unless it belongs to the walker or to the folder's owner, a link
// in a sticky folder that everyone may write to is refused.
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
    // The file, open for reading where it may be, else as a path only; -1
    // when the name named nothing.
    int File() const { return FFile.Get(); }

    // Whether the folder's entry of that name is still the file (device and
    // inode), or still free where the name named nothing.
    bool StillNamed() const;
    // The file opened for reading and writing through its name, checked to be
    // the same file still. None, with errno set, where it cannot be opened;
    // errno is ESTALE where the name holds another file by now.
    TFileDescriptor OpenWritable() const;
    // What the name holds now becomes the file: another program's version,
    // which a save may replace after all. No link is followed. Raises
    // ENotRegularFile or EFCreateError.
    void Repin();
    // The new file that a save has put in the old one's place.
    void Replace(TFileDescriptor file);

private:
    void Walk(TUse use);
    // Raises the refusal of a link that the rule does not follow; walked is
    // the path of the folder it lies in.
    void CheckLink(const struct stat &link, const std::string &path, const std::string &walked, TUse use) const;
    void Found(const std::string &name, const std::string &walked, bool throughLinks);
    // Opens the name in the folder as the file, or as nothing when it names nothing.
    void OpenName(TUse use);

    std::string FFileName;
    std::string FFinalPath;
    std::string FFolderPath;
    TFileDescriptor FFolder;
    std::string FName;
    TFileDescriptor FFile;
};
