#include "u_BwFileWriter.h"

#include "u_AccessAttributes.h"
#include "u_InPlaceWrite.h"
#include "u_ReplacementFile.h"
#include "u_Translated.h"
#include "u_UserNames.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr size_t BufferSize = 1 << 20;
constexpr mode_t OwnerOnly = S_IRWXU;

// As many as the kernel follows in one path.
constexpr int MaxLinks = 40;

// Whether someone other than the writer could put a file or link into the
// folder; root could anyway.
bool OthersMayChange(const struct stat &folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (folder.st_uid != geteuid() && folder.st_uid != 0);
}

// The kernel's protected_symlinks rule: in a sticky folder that everyone may
// write to, a link is followed only by its owner, or when the folder's owner
// owns it too. The kernel never sees the links that the writer resolves itself.
bool KernelWouldFollow(const struct stat &link, const struct stat &folder)
{
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// Where the link points, relative to the link's folder; empty when it cannot be read.
std::string LinkTarget(const std::string &link, const std::string &folder)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t size = readlink(link.c_str(), target.data(), target.size());
    if (size <= 0 || static_cast<size_t>(size) >= target.size())
        return {};
    target.resize(static_cast<size_t>(size));
    if (target.front() == '/')
        return target;
    return (folder == "/" ? "" : folder) + "/" + target;
}

// The folder of path as a message names it: in full, not as "." or relative.
std::string FolderInMessages(const std::string &path)
{
    std::string folder = FolderOf(path);
    if (folder.front() == '/')
        return folder;
    std::string current(PATH_MAX, '\0');
    if (getcwd(current.data(), current.size()) == nullptr)
        return folder;
    current.resize(std::strlen(current.c_str()));
    return folder == "." ? current : current + "/" + folder;
}

bool IsMemberOf(gid_t group)
{
    if (getegid() == group)
        return true;
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    const int got = getgroups(count, groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(got, 0), group) != groups.begin() + std::max(got, 0);
}

// A new file can be given the original's owner and group only by root, or by
// the owner for a group the owner belongs to.
bool CanKeepOwnership(const struct stat &original)
{
    return geteuid() == 0 || (original.st_uid == geteuid() && IsMemberOf(original.st_gid));
}

// Why the folder of path could not be synced; empty when it was.
std::string FolderSyncFailure(const std::string &path)
{
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    return synced ? "" : std::strerror(error);
}

TFileIdentity IdentityOf(int fd, uint64_t contentHash, const std::string &fileName)
{
    struct stat info {};
    if (fstat(fd, &info) != 0)
        throw EWriteError(fileName, errno);
    return TFileIdentity(info, contentHash);
}

// The mode of a file created the ordinary way: 0666 less the umask. The
// program has one thread, so nothing else sees the umask change meanwhile.
mode_t OrdinaryNewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO; // no progress, and so no reason of the system's
        if (written <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

TBwFileWriter::TBwFileWriter(const std::string &fileName, TAccess access)
    : FFileName(fileName), FAccess(access), FFinalPath(EndOfLinks())
{
    struct stat original {};
    const bool exists = stat(FFinalPath.c_str(), &original) == 0;
    if (!exists && errno != ENOENT)
        throw EFCreateError(fileName, errno);
    if (exists && !S_ISREG(original.st_mode))
        throw ENotRegularFile(fileName, ENotRegularFile::TUse::Write);
    if (FAccess == TAccess::OwnerOnlyExecutable) {
        OpenScript(exists ? &original : nullptr);
        return;
    }
    // A new file would part the names of a file of several: the others would keep the old bytes.
    const bool mayReplace = !exists || (CanKeepOwnership(original) && original.st_nlink == 1);
    if (!mayReplace || !OpenReplacement(exists ? &original : nullptr)) {
        // A folder that takes no new file still lets us write the file itself.
        if (!exists)
            throw EFCreateError(fileName);
        OpenInPlace();
    }
}

std::string TBwFileWriter::EndOfLinks() const
{
    std::string path = FFileName;
    for (int depth = 0; depth < MaxLinks; ++depth) {
        struct stat link {};
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return path;
        const std::string folder = FolderOf(path);
        struct stat place {};
        if (stat(folder.c_str(), &place) != 0)
            throw EFCreateError(FFileName, errno);
        if (!KernelWouldFollow(link, place))
            throw EWriteRefused(Format(
                Translated("TBwFileWriter", "Cannot write file %s: the symbolic link %s belongs to %s and lies in %s, "
                                            "a folder that everyone may write to, so it is not followed. Give the "
                                            "name of the file it points to, or remove the link."),
                {FFileName, path, UserText(link.st_uid), FolderInMessages(path)}));
        if (FAccess == TAccess::OwnerOnlyExecutable && OthersMayChange(place))
            throw EWriteRefused(Format(
                Translated("TBwFileWriter", "Cannot write file %s: the symbolic link %s lies in %s, a folder that "
                                            "other users may change, so the script is not written through it. Give "
                                            "the name of the file it points to, or write the script into a folder "
                                            "that only you can change."),
                {FFileName, path, FolderInMessages(path)}));
        path = LinkTarget(path, folder);
        if (path.empty())
            throw EFCreateError(FFileName);
    }
    // Too many links: the kernel refuses the rest.
    return path;
}

std::string TBwFileWriter::NameInMessages() const
{
    return FFinalPath == FFileName ? FFileName : FFileName + " (" + FFinalPath + ")";
}

void TBwFileWriter::OpenScript(const struct stat *existing)
{
    const std::string folder = FolderInMessages(FFinalPath);
    struct stat place {};
    if (existing != nullptr && stat(FolderOf(FFinalPath).c_str(), &place) == 0 && OthersMayChange(place)) {
        // Someone else may have put it there to catch the script, or to have
        // the script replace a file of theirs.
        if (existing->st_uid != geteuid())
            throw EWriteRefused(Format(
                Translated("TBwFileWriter", "Cannot write file %s: it belongs to %s, and other users may change its "
                                            "folder %s, so it may have been put there to catch the script. Remove "
                                            "it, or write the script into a folder that only you can change."),
                {NameInMessages(), UserText(existing->st_uid), folder}));
        if (existing->st_nlink > 1)
            throw EWriteRefused(Format(
                Translated("TBwFileWriter", "Cannot write file %s: it has other names (hard links), and other users "
                                            "may change its folder %s. Remove it, or write the script into a folder "
                                            "that only you can change."),
                {NameInMessages(), folder}));
    }
    if (OpenReplacement(nullptr))
        return;
    const std::string why = std::strerror(errno);
    throw EWriteRefused(Format(
        Translated("TBwFileWriter", "Cannot write file %s: no new file can be made in the folder %s (%s). The script "
                                    "is always written as a new file: choose a folder where you may create files."),
        {NameInMessages(), folder, why}));
}

TBwFileWriter::~TBwFileWriter()
{
    // An uncommitted replacement is discarded with it.
    if (FInPlace >= 0)
        close(FInPlace);
}

bool TBwFileWriter::OpenReplacement(const struct stat *original)
{
    auto file = std::make_unique<TReplacementFile>(FFinalPath);
    const int fd = file->Handle();
    if (fd < 0)
        return false;
    if (original != nullptr) {
        // chown clears the set-id bits, so the mode comes last.
        if (fchown(fd, original->st_uid, original->st_gid) != 0)
            return false;
        FNotes.AccessLoss = CopyAttributes(FFinalPath, *original, fd);
    }
    mode_t mode = OrdinaryNewFileMode();
    if (FAccess == TAccess::OwnerOnlyExecutable)
        mode = OwnerOnly;
    else if (original != nullptr)
        // Without the access list or label of the original, its mode alone
        // could let others in whom the list or label kept out.
        mode = original->st_mode & (FNotes.AccessLoss.Attributes.empty() ? 07777 : S_IRWXU);
    if (fchmod(fd, mode) != 0)
        throw EFCreateError(FFileName, errno);
    FReplacement = std::move(file);
    FBuffer.reserve(BufferSize);
    return true;
}

void TBwFileWriter::OpenInPlace()
{
    // Without O_NONBLOCK a pipe that took the place of the file meanwhile
    // would block the open. Reading lets the old bytes be kept, and glibc's
    // fallocate stand-in needs it.
    FInPlace = open(FFinalPath.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (FInPlace < 0)
        throw EFCreateError(FFileName, errno);
    struct stat info {};
    if (fstat(FInPlace, &info) != 0)
        throw EFCreateError(FFileName, errno);
    if (!S_ISREG(info.st_mode))
        throw ENotRegularFile(FFileName, ENotRegularFile::TUse::Write);
}

int64_t TBwFileWriter::Write(std::string_view data)
{
    if (FAccess == TAccess::KeepExisting)
        FWritten.Add(data);
    // In place, everything waits for Commit, which must know the new size first.
    if (FReplacement && FBuffer.size() + data.size() > BufferSize)
        Flush();
    if (!FReplacement || data.size() < BufferSize) {
        FBuffer.append(data);
        return static_cast<int64_t>(data.size());
    }
    // A large piece goes straight to the file, a buffer's size at a time: one
    // write of a hundred megabytes now and then stalls far longer than the
    // same bytes written in pieces.
    for (std::string_view rest = data; !rest.empty(); rest.remove_prefix(std::min(rest.size(), BufferSize)))
        if (!WriteAll(FReplacement->Handle(), rest.substr(0, BufferSize)))
            throw EWriteError(FFileName, errno);
    return static_cast<int64_t>(data.size());
}

void TBwFileWriter::Flush()
{
    if (FBuffer.empty())
        return;
    if (!WriteAll(FReplacement->Handle(), FBuffer))
        throw EWriteError(FFileName, errno);
    FBuffer.clear();
}

void TBwFileWriter::Commit()
{
    if (FReplacement)
        CommitReplacement();
    else
        CommitInPlace();
}

void TBwFileWriter::CommitReplacement()
{
    Flush();
    const int fd = FReplacement->Handle();
    if (fsync(fd) != 0)
        throw EWriteError(FFileName, errno);
    // A rename keeps the inode, its size and its time.
    if (FAccess == TAccess::KeepExisting)
        FIdentity = IdentityOf(fd, FWritten.Value(), FFileName);
    if (!FReplacement->PutInPlace())
        throw EWriteError(FFileName, errno);
    FReplacement.reset();
    // Only a synced folder keeps the rename through a power cut; without it
    // the new content is in place all the same.
    FNotes.FolderNotSynced = FolderSyncFailure(FFinalPath);
}

void TBwFileWriter::CommitInPlace()
{
    switch (WriteInPlace(FInPlace, FBuffer)) {
    case TInPlaceResult::Written:
        break;
    case TInPlaceResult::Failed:
        throw EWriteError(FFileName);
    case TInPlaceResult::Damaged:
        throw EFileDamaged(Format(
            Translated("TBwFileWriter", "Cannot write file %s, and its old content could not be put back either: the "
                                        "file may be damaged. Check the disk, then save again."),
            {FFileName}));
    }
    FIdentity = IdentityOf(FInPlace, FWritten.Value(), FFileName);
    const int fd = FInPlace;
    FInPlace = -1;
    if (close(fd) != 0)
        throw EWriteError(FFileName, errno);
}
