#include "u_PinnedFile.h"

#include "u_BwException.h"
#include "u_Translated.h"
#include "u_UserNames.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// As many as the kernel follows in one path.
constexpr int MaxLinks = 40;

[[noreturn]] void Fail(const std::string &fileName, TPinnedFile::TUse use, int error)
{
    if (use == TPinnedFile::TUse::Read)
        throw EFOpenError(fileName, error);
    throw EFCreateError(fileName, error);
}

// The parts of a path that lead somewhere: no empty ones, no ".", but a
// final "." where the path ends with "/", which names a folder; "." for a
// path of nothing but slashes and dots.
std::deque<std::string> Components(std::string_view path)
{
    std::deque<std::string> parts;
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        start = end + 1;
    }
    if (parts.empty() || path.back() == '/')
        parts.emplace_back(".");
    return parts;
}

std::string CurrentFolder()
{
    std::string current(PATH_MAX, '\0');
    if (getcwd(current.data(), current.size()) == nullptr)
        return ".";
    current.resize(std::strlen(current.c_str()));
    return current;
}

// walked is the folder's path as messages name it, "" for the root.
std::string Joined(const std::string &walked, const std::string &part)
{
    return walked + "/" + part;
}

std::string FolderText(const std::string &walked)
{
    return walked.empty() ? std::string("/") : walked;
}

// Where the link points; empty, with errno set, when it cannot be read.
std::string LinkTarget(int link)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t size = readlinkat(link, "", target.data(), target.size());
    if (size < 0 || static_cast<size_t>(size) >= target.size()) {
        if (size >= 0)
            errno = ENAMETOOLONG;
        return {};
    }
    target.resize(static_cast<size_t>(size));
    if (target.empty())
        errno = ENOENT;
    return target;
}

// The kernel's protected_symlinks rule: in a sticky folder that everyone may
// write to, a link is followed only by its owner, or when the folder's owner
// owns it too. The kernel never sees the links that the walk follows itself.
bool KernelWouldFollow(const struct stat &link, const struct stat &folder)
{
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// Whether someone other than the writer could put a file or link into the
// folder; root could anyway.
bool OthersMayChange(const struct stat &folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (folder.st_uid != geteuid() && folder.st_uid != 0);
}

// Root follows another user's link only where that user could go alone: to
// what the link's owner owns. Root's own links, and the links of whoever
// runs it otherwise, lead where they lead.
bool FollowedOnlyToItsOwners(const struct stat &link)
{
    return geteuid() == 0 && link.st_uid != 0;
}

TFileDescriptor OpenAt(int folder, const std::string &name, int flags)
{
    return TFileDescriptor(openat(folder, name.c_str(), flags | O_CLOEXEC));
}
} // namespace

struct TPinnedFile::TFollowedLink {
    std::string Path;
    uid_t Owner;
    // How many parts of the path are left once its target has been walked.
    size_t Rest;
};

bool SameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

TPinnedFile::TPinnedFile(const std::string &fileName, TUse use) : FFileName(fileName)
{
    if (fileName.empty())
        Fail(fileName, use, ENOENT);
    Walk(use);
    // Reading lets the folder be synced; a folder that may only be passed
    // through is held as a path.
    TFileDescriptor readable = OpenAt(FFolder.Get(), ".", O_RDONLY | O_DIRECTORY);
    if (readable)
        FFolder = std::move(readable);
}

void TPinnedFile::Walk(TUse use)
{
    std::deque<std::string> parts = Components(FFileName);
    const bool absolute = FFileName.front() == '/';
    std::string walked = absolute ? "" : CurrentFolder();
    FFolder = TFileDescriptor(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!FFolder)
        Fail(FFileName, use, errno);
    std::vector<TFollowedLink> followed;
    for (int links = 0; !parts.empty();) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        const std::string path = Joined(walked, part);
        TFileDescriptor entry = OpenAt(FFolder.Get(), part, O_PATH | O_NOFOLLOW);
        struct stat status {};
        if (!entry && errno == ENOENT && parts.empty() && use != TUse::Read) {
            CheckLinkEnds(followed, 0, nullptr, path, use);
            Found(part, walked, links > 0);
            return;
        }
        if (!entry || fstat(entry.Get(), &status) != 0)
            Fail(FFileName, use, errno);
        if (S_ISLNK(status.st_mode)) {
            CheckLink(status, path, walked, use);
            const std::string target = LinkTarget(entry.Get());
            if (++links > MaxLinks)
                errno = ELOOP;
            if (target.empty() || links > MaxLinks)
                Fail(FFileName, use, errno);
            if (FollowedOnlyToItsOwners(status))
                followed.push_back({.Path = path, .Owner = status.st_uid, .Rest = parts.size()});
            if (target.front() == '/') {
                FFolder = TFileDescriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                walked.clear();
            }
            const std::deque<std::string> more = Components(target);
            parts.insert(parts.begin(), more.begin(), more.end());
            continue;
        }
        if (parts.empty()) {
            Found(part, walked, links > 0);
            FFile = OpenName(use);
            // Judged by the file held, not by the look at the name before it was opened.
            struct stat file {};
            if (FFile && fstat(FFile.Get(), &file) != 0)
                Fail(FFileName, use, errno);
            CheckLinkEnds(followed, 0, FFile ? &file : nullptr, path, use);
            return;
        }
        if (!S_ISDIR(status.st_mode))
            Fail(FFileName, use, ENOTDIR);
        CheckLinkEnds(followed, parts.size(), &status, path, use);
        FFolder = std::move(entry);
        walked = path;
    }
}

void TPinnedFile::CheckLink(const struct stat &link, const std::string &path, const std::string &walked, TUse use) const
{
    struct stat folder {};
    if (fstat(FFolder.Get(), &folder) != 0)
        Fail(FFileName, use, errno);
    if (!KernelWouldFollow(link, folder)) {
        const std::string message = Format(
            use == TUse::Read
                ? Translated("TPinnedFile", "Cannot open file %s: the symbolic link %s belongs to %s and lies in %s, a "
                                            "folder that everyone may write to, so it is not followed. Give the name "
                                            "of the file it points to, or remove the link.")
                : Translated("TPinnedFile", "Cannot write file %s: the symbolic link %s belongs to %s and lies in %s, "
                                            "a folder that everyone may write to, so it is not followed. Give the "
                                            "name of the file it points to, or remove the link."),
            {FFileName, path, UserText(link.st_uid), FolderText(walked)});
        if (use == TUse::Read)
            throw EStreamError(message);
        throw EWriteRefused(message);
    }
    if (use == TUse::Script && OthersMayChange(folder))
        throw EWriteRefused(Format(
            Translated("TPinnedFile", "Cannot write file %s: the symbolic link %s lies in %s, a folder that other "
                                      "users may change, so the script is not written through it. Give the name of "
                                      "the file it points to, or write the script into a folder that only you can "
                                      "change."),
            {FFileName, path, FolderText(walked)}));
}

void TPinnedFile::CheckLinkEnds(std::vector<TFollowedLink> &followed, size_t rest, const struct stat *target,
                                const std::string &path, TUse use) const
{
    // A link that leads to a link ends where that one ends: the last one met is judged first.
    for (; !followed.empty() && followed.back().Rest == rest; followed.pop_back()) {
        const TFollowedLink &link = followed.back();
        if (target != nullptr && target->st_uid == link.Owner)
            continue;
        const std::string owner = UserText(link.Owner);
        if (target == nullptr)
            throw EWriteRefused(Format(
                Translated("TPinnedFile", "Cannot write file %s: the symbolic link %s belongs to %s and leads to "
                                          "%s, which does not exist. As root, Kalmora follows another user's link "
                                          "only to a file or folder of that user's. Give the name of the file it "
                                          "points to, or remove the link."),
                {FFileName, link.Path, owner, path}));
        const std::string message = Format(
            use == TUse::Read
                ? Translated("TPinnedFile", "Cannot open file %s: the symbolic link %s belongs to %s, but %s, where "
                                            "it leads, belongs to %s. As root, Kalmora follows another user's link "
                                            "only to a file or folder of that user's. Give the name of the file it "
                                            "points to, or remove the link.")
                : Translated("TPinnedFile", "Cannot write file %s: the symbolic link %s belongs to %s, but %s, where "
                                            "it leads, belongs to %s. As root, Kalmora follows another user's link "
                                            "only to a file or folder of that user's. Give the name of the file it "
                                            "points to, or remove the link."),
            {FFileName, link.Path, owner, path, UserText(target->st_uid)});
        if (use == TUse::Read)
            throw EStreamError(message);
        throw EWriteRefused(message);
    }
}

void TPinnedFile::Found(const std::string &name, const std::string &walked, bool throughLinks)
{
    FName = name;
    FFolderPath = FolderText(walked);
    FFinalPath = throughLinks ? Joined(walked, name) : FFileName;
}

TFileDescriptor TPinnedFile::OpenName(TUse use) const
{
    TFileDescriptor entry = OpenAt(FFolder.Get(), FName, O_PATH | O_NOFOLLOW);
    struct stat status {};
    if (!entry && errno == ENOENT && use != TUse::Read)
        return {};
    if (!entry || fstat(entry.Get(), &status) != 0)
        Fail(FFileName, use, errno);
    // A device, a pipe, a folder, or a link where no link is followed any more.
    if (!S_ISREG(status.st_mode))
        throw ENotRegularFile(FFileName,
                              use == TUse::Read ? ENotRegularFile::TUse::Read : ENotRegularFile::TUse::Write);
    // Without O_NONBLOCK a pipe that took the file's place meanwhile would block the open.
    TFileDescriptor file = OpenAt(FFolder.Get(), FName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    // A file that may be written but not read: its status and name are enough.
    if (!file && errno == EACCES && use != TUse::Read)
        return entry;
    struct stat opened {};
    if (!file || fstat(file.Get(), &opened) != 0)
        Fail(FFileName, use, errno);
    // Another file took the name between the two opens.
    if (!SameFile(opened, status))
        Fail(FFileName, use, EAGAIN);
    return file;
}

bool TPinnedFile::StillNamed() const
{
    struct stat named {};
    if (!NamedStatus(named))
        return errno == ENOENT && !FFile;
    struct stat pinned {};
    return FFile && fstat(FFile.Get(), &pinned) == 0 && SameFile(named, pinned);
}

bool TPinnedFile::NamedStatus(struct stat &status) const
{
    return fstatat(FFolder.Get(), FName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

TFileDescriptor TPinnedFile::OpenWritable() const
{
    if (!FFile) {
        errno = ENOENT;
        return {};
    }
    if (Replaced() || !StillNamed()) {
        errno = ESTALE;
        return {};
    }
    TFileDescriptor file = OpenAt(FFolder.Get(), FName, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
    struct stat opened {};
    struct stat pinned {};
    if (!file || fstat(file.Get(), &opened) != 0 || fstat(FFile.Get(), &pinned) != 0)
        return {};
    if (!SameFile(opened, pinned)) {
        errno = ESTALE;
        return {};
    }
    return file;
}

void TPinnedFile::Repin()
{
    TFileDescriptor named = OpenName(TUse::Write);
    if (!FOriginal)
        FOriginal = std::move(FFile);
    FFile = std::move(named);
    // The original back under its name is no other file.
    struct stat now {};
    struct stat original {};
    const bool same = FFile && *FOriginal && fstat(FFile.Get(), &now) == 0 && fstat(FOriginal->Get(), &original) == 0
                      && SameFile(now, original);
    if (same || (!FFile && !*FOriginal))
        FOriginal.reset();
}

void TPinnedFile::Replace(TFileDescriptor file)
{
    FFile = std::move(file);
    FOriginal.reset();
}
