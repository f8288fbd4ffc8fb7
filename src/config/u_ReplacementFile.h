#pragma once

#include <string>

// The folder that holds path, as open() takes it: "." for a bare name.
std::string FolderOf(const std::string &path);

// A new file in the folder of a path, which takes the path's place when it is
// put there. From the moment it exists only its owner may open it, whatever
// the umask or the folder's default access list: a descriptor that someone
// opened before the final owner and mode are set would keep its access.
//
// Where the file system makes unnamed files it has no name until it is put in
// place, so a killed program leaves nothing behind; elsewhere it is named like
// the path with a six-character suffix ("dyndns.txt.a1B2c3") and removed again
// unless it was put in place.
class TReplacementFile {
public:
    // path: local file-name bytes. Handle() is -1 when no file could be made,
    // and errno tells why.
    explicit TReplacementFile(std::string path);
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile &) = delete;
    TReplacementFile &operator=(const TReplacementFile &) = delete;

    // Open for reading and writing.
    int Handle() const { return FFd; }
    // Renames the file over the path. False, with errno set, when that
    // failed; the path is then as it was.
    bool PutInPlace();

private:
    bool GiveName();

    std::string FPath;
    std::string FNamed; // the file's name while it has one beside the path
    int FFd = -1;
};
