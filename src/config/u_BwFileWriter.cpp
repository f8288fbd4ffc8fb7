#include "u_BwFileWriter.h"

#include "u_AccessAttributes.h"
#include "u_InPlaceWrite.h"
#include "u_PinnedFile.h"
#include "u_ReplacementFile.h"
#include "u_Translated.h"
#include "u_UserNames.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr size_t BufferSize = 1 << 20;
constexpr mode_t OwnerOnly = S_IRWXU;
// A configuration file is no program: the bits that run it as its owner or group stay off.
constexpr mode_t KeptModeBits = 07777 & ~(S_ISUID | S_ISGID);

// Whether someone other than the writer could put a file or link into the
// folder; root could anyway.
bool OthersMayChange(const struct stat &folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (folder.st_uid != geteuid() && folder.st_uid != 0);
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
    : FOwnPin(std::make_unique<TPinnedFile>(
        fileName, access == TAccess::OwnerOnlyExecutable ? TPinnedFile::TUse::Script : TPinnedFile::TUse::Write)),
      FPin(*FOwnPin), FFileName(fileName), FAccess(access)
{
    Open(-1);
}

TBwFileWriter::TBwFileWriter(TPinnedFile &pinned, int writable)
    : FPin(pinned), FFileName(pinned.FileName()), FAccess(TAccess::KeepExisting)
{
    Open(writable);
}

TBwFileWriter::~TBwFileWriter()
{
    // An uncommitted replacement is discarded with it.
    if (FOwnWritable >= 0)
        close(FOwnWritable);
}

void TBwFileWriter::Open(int writable)
{
    // Taken from the file that was found, never from a later look at its name.
    FExists = FPin.File() >= 0;
    if (FExists && fstat(FPin.File(), &FOriginal) != 0)
        throw EFCreateError(FFileName, errno);
    if (FAccess == TAccess::OwnerOnlyExecutable) {
        OpenScript();
        return;
    }
    // A new file would part the names of a file of several: the others would keep the old bytes.
    const bool mayReplace = !FExists || (CanKeepOwnership(FOriginal) && FOriginal.st_nlink == 1);
    if (mayReplace && OpenReplacement())
        return;
    // A folder that takes no new file still lets us write the file itself.
    if (!FExists)
        throw EFCreateError(FFileName, errno);
    OpenInPlace(writable);
}

std::string TBwFileWriter::NameInMessages() const
{
    return FPin.FinalPath() == FFileName ? FFileName : FFileName + " (" + FPin.FinalPath() + ")";
}

void TBwFileWriter::OpenScript()
{
    const std::string &folder = FPin.FolderPath();
    struct stat place {};
    if (FExists && fstat(FPin.Folder(), &place) == 0 && OthersMayChange(place)) {
        // Someone else may have put it there to catch the script, or to have
        // the script replace a file of theirs.
        if (FOriginal.st_uid != geteuid())
            throw EWriteRefused(Format(
                Translated("TBwFileWriter", "Cannot write file %s: it belongs to %s, and other users may change its "
                                            "folder %s, so it may have been put there to catch the script. Remove "
                                            "it, or write the script into a folder that only you can change."),
                {NameInMessages(), UserText(FOriginal.st_uid), folder}));
        if (FOriginal.st_nlink > 1)
            throw EWriteRefused(Format(
                Translated("TBwFileWriter", "Cannot write file %s: it has other names (hard links), and other users "
                                            "may change its folder %s. Remove it, or write the script into a folder "
                                            "that only you can change."),
                {NameInMessages(), folder}));
    }
    if (OpenReplacement())
        return;
    const std::string why = std::strerror(errno);
    throw EWriteRefused(Format(
        Translated("TBwFileWriter", "Cannot write file %s: no new file can be made in the folder %s (%s). The script "
                                    "is always written as a new file: choose a folder where you may create files."),
        {NameInMessages(), folder, why}));
}

bool TBwFileWriter::OpenReplacement()
{
    auto file = std::make_unique<TReplacementFile>(FPin.Folder(), FPin.Name());
    const int fd = file->Handle();
    if (fd < 0)
        return false;
    const bool keeps = FAccess == TAccess::KeepExisting && FExists;
    if (keeps) {
        // chown clears the set-id bits, so the mode comes last.
        if (fchown(fd, FOriginal.st_uid, FOriginal.st_gid) != 0)
            return false;
        FNotes.AccessLoss = CopyAttributes(FPin.File(), FOriginal, fd);
    }
    mode_t mode = OrdinaryNewFileMode();
    if (FAccess == TAccess::OwnerOnlyExecutable)
        mode = OwnerOnly;
    else if (keeps)
        // Without the access list or label of the original, its mode alone
        // could let others in whom the list or label kept out.
        mode = FOriginal.st_mode & (FNotes.AccessLoss.Any() ? S_IRWXU : KeptModeBits);
    if (fchmod(fd, mode) != 0)
        throw EFCreateError(FFileName, errno);
    FReplacement = std::move(file);
    FBuffer.reserve(BufferSize);
    return true;
}

void TBwFileWriter::OpenInPlace(int writable)
{
    if (writable < 0) {
        FOwnWritable = FPin.OpenWritable().Release();
        if (FOwnWritable < 0 && errno == ESTALE)
            throw EChangedOnDisk(FFileName);
        if (FOwnWritable < 0)
            throw EFCreateError(FFileName, errno);
        writable = FOwnWritable;
    }
    FInPlace = writable;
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
    struct stat written {};
    if (FAccess == TAccess::KeepExisting && fstat(fd, &written) != 0)
        throw EWriteError(FFileName, errno);
    switch (FReplacement->PutInPlace(FExists ? &FOriginal : nullptr)) {
    case TReplacementFile::TPut::Done:
        break;
    case TReplacementFile::TPut::Changed:
        throw EChangedOnDisk(FFileName);
    case TReplacementFile::TPut::Failed:
        throw EWriteError(FFileName, errno);
    }
    if (FAccess == TAccess::KeepExisting)
        FIdentity = TFileIdentity(written, FWritten.Value());
    FPin.Replace(FReplacement->TakeHandle());
    FReplacement.reset();
    // Only a synced folder keeps the rename through a power cut; without it
    // the new content is in place all the same.
    if (fsync(FPin.Folder()) != 0)
        FNotes.FolderNotSynced = std::strerror(errno);
}

void TBwFileWriter::CommitInPlace()
{
    switch (WriteInPlace(FInPlace, FBuffer)) {
    case TInPlaceResult::Written:
        break;
    case TInPlaceResult::Failed:
        throw EWriteError(FFileName, errno);
    case TInPlaceResult::Damaged: {
        const std::string why = std::strerror(errno);
        throw EFileDamaged(Format(
            Translated("TBwFileWriter", "Cannot write file %s (%s), and its old content could not be put back either: "
                                        "the file may be damaged. Check the disk, then save again."),
            {FFileName, why}));
    }
    }
    // The bytes are on disk and synced: what fails from here on is no failure
    // to write. A status that cannot be read leaves the time unknown, so that
    // the next look at the file compares its bytes.
    struct stat written = FOriginal;
    if (fstat(FInPlace, &written) != 0) {
        written.st_size = static_cast<off_t>(FBuffer.size());
        written.st_mtim = {};
    }
    FIdentity = TFileIdentity(written, FWritten.Value());
}
