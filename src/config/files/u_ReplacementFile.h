#pragma once

#include "u_FileDescriptor.h"

#include <string>

struct stat;

// A new file in a folder, which takes the place of a name in it when it is
// put there. From the moment it exists only its owner may open it, whatever
// the umask or the folder's default access list: a descriptor that someone
// opened before the final owner and mode are set would keep its access.
//
// Where the file system makes unnamed files it has no name until it is put in
// place; elsewhere it is named like the name with a six-character suffix
// ("dyndns.txt.a1B2c3") and removed again unless it was put in place.
class TReplacementFile {
public:
    enum class TPut {
        Done,
        // The name no longer held what it was expected to hold: nothing was replaced.
        Changed,
        // errno tells why; the name is as it was.
        Failed,
    };

    // folder: the open folder, name: the name in it. Handle() is -1 when no
    // file could be made, and errno tells why.
    TReplacementFile(int folder, std::string name);
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile &) = delete;
    TReplacementFile &operator=(const TReplacementFile &) = delete;

    // Open for reading and writing.
    int Handle() const { return FFile.Get(); }
    // Puts the file in the name's place, where the name still holds the file
    // expected (device and inode), or nothing where none is expected. The
    // exchange and its check are one step where the file system can swap two
    // names; elsewhere the name is checked right before the rename.
    TPut PutInPlace(const struct stat *expected);
    // The file's descriptor, for its owner from now on.
    TFileDescriptor TakeHandle();

private:
    bool GiveName();
    TPut Exchange(const struct stat &expected);
    TPut RenameIfUnchanged(const struct stat *expected);
    void GiveBack();
    bool NamesThisFile(const std::string &name) const;

    int FFolder;
    std::string FName;
    std::string FNamed; // the file's name while it has one beside the name
    TFileDescriptor FFile;
};
