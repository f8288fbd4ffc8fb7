#include "u_ReplacementFile.h"

#include "u_PinnedFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr mode_t OwnerReadWrite = S_IRUSR | S_IWUSR;
// Names are random, so a clash with another program's file is rare; a few
// tries end the rare cases.
constexpr int NamingTries = 100;
// Bounded, so that a program that keeps moving names cannot hold a save for ever.
constexpr int GivingBackTries = 100;

std::mt19937 &Random()
{
    static std::mt19937 random{std::random_device{}()};
    return random;
}

std::string NameBeside(const std::string &name)
{
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<size_t> letter(0, sizeof Letters - 2);
    std::string beside = name + ".";
    for (int i = 0; i < 6; ++i)
        beside += Letters[letter(Random())];
    return beside;
}

// A program that moves names in step with the tries to give back would hand
// back the same each time: a pause of a random length breaks the step.
void PauseAtRandom()
{
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100)(Random())));
}

// A file system that cannot swap two names, or a kernel without renameat2.
bool Unsupported(int error)
{
    return error == EINVAL || error == ENOSYS;
}
} // namespace

TReplacementFile::TReplacementFile(int folder, std::string name) : FFolder(folder), FName(std::move(name))
{
    FFile = TFileDescriptor(openat(FFolder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, OwnerReadWrite));
    if (FFile)
        return;
    for (int attempt = 0; attempt < NamingTries; ++attempt) {
        std::string beside = NameBeside(FName);
        FFile = TFileDescriptor(
            openat(FFolder, beside.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_RDWR | O_CLOEXEC, OwnerReadWrite));
        if (FFile) {
            FNamed = std::move(beside);
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

TReplacementFile::~TReplacementFile()
{
    // Only while it is this file: after a race the name may hold another.
    if (!FNamed.empty() && NamesThisFile(FNamed))
        unlinkat(FFolder, FNamed.c_str(), 0);
}

bool TReplacementFile::NamesThisFile(const std::string &name) const
{
    struct stat named {};
    struct stat own {};
    return fstatat(FFolder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(FFile.Get(), &own) == 0
           && SameFile(named, own);
}

// An unnamed file gets a name through /proc; without /proc only a process
// that may read any file can name it by its descriptor alone.
bool TReplacementFile::GiveName()
{
    const std::string self = "/proc/self/fd/" + std::to_string(FFile.Get());
    for (int attempt = 0; attempt < NamingTries; ++attempt) {
        std::string beside = NameBeside(FName);
        if (linkat(AT_FDCWD, self.c_str(), FFolder, beside.c_str(), AT_SYMLINK_FOLLOW) == 0
            || (errno == ENOENT && linkat(FFile.Get(), "", FFolder, beside.c_str(), AT_EMPTY_PATH) == 0)) {
            FNamed = std::move(beside);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

TReplacementFile::TPut TReplacementFile::PutInPlace(const struct stat *expected)
{
    if (FNamed.empty() && !GiveName())
        return TPut::Failed;
    if (expected != nullptr)
        return Exchange(*expected);
    if (renameat2(FFolder, FNamed.c_str(), FFolder, FName.c_str(), RENAME_NOREPLACE) == 0) {
        FNamed.clear();
        return TPut::Done;
    }
    if (errno == EEXIST)
        return TPut::Changed;
    return Unsupported(errno) ? RenameIfUnchanged(nullptr) : TPut::Failed;
}

// After the swap the file's name beside holds what the name held: the old
// file, which goes, or another, which gets its name back.
TReplacementFile::TPut TReplacementFile::Exchange(const struct stat &expected)
{
    if (renameat2(FFolder, FNamed.c_str(), FFolder, FName.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno == ENOENT)
            return TPut::Changed;
        return Unsupported(errno) ? RenameIfUnchanged(&expected) : TPut::Failed;
    }
    struct stat swapped {};
    if (fstatat(FFolder, FNamed.c_str(), &swapped, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(swapped, expected)) {
        // Should the old file's name stay, the new content is in place all the same.
        unlinkat(FFolder, FNamed.c_str(), 0);
        FNamed.clear();
        return TPut::Done;
    }
    GiveBack();
    return TPut::Changed;
}

// Puts what the swap took back under the name, until the name beside holds
// this file again, which the destructor removes. A program that keeps moving
// names meanwhile may have put something else under the name by then, the
// file that was read among them: it goes back too, and never stays under the
// name beside.
void TReplacementFile::GiveBack()
{
    for (int attempt = 0; attempt < GivingBackTries; ++attempt) {
        struct stat beside {};
        if (fstatat(FFolder, FNamed.c_str(), &beside, AT_SYMLINK_NOFOLLOW) != 0) {
            // Moved away by another program: there is nothing left to remove.
            if (errno == ENOENT)
                FNamed.clear();
            return;
        }
        struct stat own {};
        if (fstat(FFile.Get(), &own) == 0 && SameFile(beside, own))
            return;
        if (renameat2(FFolder, FNamed.c_str(), FFolder, FName.c_str(), RENAME_EXCHANGE) == 0) {
            PauseAtRandom();
            continue;
        }
        // The name is free by now: what the name beside holds goes there alone.
        if (errno == ENOENT && renameat2(FFolder, FNamed.c_str(), FFolder, FName.c_str(), RENAME_NOREPLACE) == 0) {
            FNamed.clear();
            return;
        }
        if (errno != ENOENT && errno != EEXIST)
            return;
    }
}

// The name is looked at right before the rename: a change in between goes unseen.
TReplacementFile::TPut TReplacementFile::RenameIfUnchanged(const struct stat *expected)
{
    struct stat named {};
    const bool exists = fstatat(FFolder, FName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return TPut::Failed;
    if (exists != (expected != nullptr) || (exists && !SameFile(named, *expected)))
        return TPut::Changed;
    if (renameat(FFolder, FNamed.c_str(), FFolder, FName.c_str()) != 0)
        return TPut::Failed;
    FNamed.clear();
    return TPut::Done;
}

TFileDescriptor TReplacementFile::TakeHandle()
{
    return std::move(FFile);
}
