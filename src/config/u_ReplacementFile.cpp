/*
 * Makes a new file in the target's folder and later renames it over the target, which is thus
 * replaced in one step. The constructor prefers a file without a name and falls back to a randomly
 * named one; PutInPlace names the file if needed, then renames it. FNamed holds a name only while
 * the destructor has to remove it.
 */
#include "u_ReplacementFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr mode_t OwnerReadWrite = S_IRUSR | S_IWUSR;
// Names are random, so a clash with another program's file is rare; a few
// tries end the rare cases.
constexpr int NamingTries = 100;

std::string NameBeside(const std::string &path)
{
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    // The upper bound is inclusive and sizeof counts the closing zero: 62 letters give size 63 and
    // bound 61.
    std::uniform_int_distribution<size_t> letter(0, sizeof Letters - 2);
    std::string name = path + ".";
    for (int i = 0; i < 6; ++i)
        name += Letters[letter(random)];
    return name;
}

// An unnamed file gets a name through /proc; without /proc only a process
// that may read any file can name it by its descriptor alone.
bool Link(int fd, const std::string &name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Other errors, such as EEXIST, stay in errno for GiveName, which tries another name only
    // after that one.
    return errno == ENOENT && linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}
} // namespace

std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

TReplacementFile::TReplacementFile(std::string path) : FPath(std::move(path))
{
    FFd = open(FolderOf(FPath).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, OwnerReadWrite);
    if (FFd >= 0)
        return;
    for (int attempt = 0; attempt < NamingTries; ++attempt) {
        std::string name = NameBeside(FPath);
        FFd = open(name.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_RDWR | O_CLOEXEC, OwnerReadWrite);
        if (FFd >= 0) {
            FNamed = std::move(name);
            return;
        }
        // Only a taken name is worth another try; after other errors FFd stays negative.
        if (errno != EEXIST)
            return;
    }
}

TReplacementFile::~TReplacementFile()
{
    if (FFd >= 0)
        close(FFd);
    if (!FNamed.empty())
        unlink(FNamed.c_str());
}

bool TReplacementFile::GiveName()
{
    for (int attempt = 0; attempt < NamingTries; ++attempt) {
        std::string name = NameBeside(FPath);
        if (Link(FFd, name)) {
            FNamed = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool TReplacementFile::PutInPlace()
{
    if (FNamed.empty() && !GiveName())
        return false;
    // If this fails, FNamed keeps the name, so a further call goes straight to the rename and the
    // destructor can still remove the file.
    if (rename(FNamed.c_str(), FPath.c_str()) != 0)
        return false;
    FNamed.clear();
    return true;
}
