#include "u_BwFileWriter.h"

#include "u_AccessAttributes.h"
#include "u_ContentHash.h"
#include "u_FileIdentity.h"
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

struct TBwFileWriter::TState {
    TState(std::unique_ptr<TPinnedFile> ownPin, TPinnedFile &pin, TAccess access)
        : OwnPin(std::move(ownPin)), Pin(pin), FileName(pin.FileName()), Access(access)
    {}

    std::unique_ptr<TPinnedFile> OwnPin; // a file not read before, pinned by the writer
    TPinnedFile &Pin;
    std::string FileName;
    TAccess Access;
    // Whether the name held a file when the writer was made, and its status:
    // what a new file replaces.
    bool Exists = false;
    struct stat Named {};
    // The original's status when the writer was made: what a new file takes.
    bool HasOriginal = false;
    struct stat Original {};
    std::unique_ptr<TReplacementFile> Replacement;
    int OwnWritable = -1; // the original opened for writing by the writer itself
    int InPlace = -1;     // the original, open for writing, when it is written in place
    std::string Buffer;
    std::string LineEnd = "\r\n";
    TContentHash WrittenHash;
    TFileIdentity Identity;
    TSaveNotes Notes;
};

TBwFileWriter::TBwFileWriter(const std::string &fileName, TAccess access)
{
    auto pin = std::make_unique<TPinnedFile>(
        fileName, access == TAccess::OwnerOnlyExecutable ? TPinnedFile::TUse::Script : TPinnedFile::TUse::Write);
    TPinnedFile &pinned = *pin;
    FState = std::make_unique<TState>(std::move(pin), pinned, access);
    Open(-1);
}

TBwFileWriter::TBwFileWriter(TPinnedFile &pinned, int writable)
    : FState(std::make_unique<TState>(nullptr, pinned, TAccess::KeepExisting))
{
    Open(writable);
}

TBwFileWriter::~TBwFileWriter()
{
    // An uncommitted replacement is discarded with it.
    if (FState->OwnWritable >= 0)
        close(FState->OwnWritable);
}

std::string_view TBwFileWriter::LineEnd() const
{
    return FState->LineEnd;
}

void TBwFileWriter::SetLineEnd(std::string_view lineEnd)
{
    FState->LineEnd = lineEnd;
}

const TFileIdentity &TBwFileWriter::Identity() const
{
    return FState->Identity;
}

const TSaveNotes &TBwFileWriter::Notes() const
{
    return FState->Notes;
}

void TBwFileWriter::Open(int writable)
{
    // Taken from the files that were found, never from a later look at the name.
    const TPinnedFile &pin = FState->Pin;
    FState->Exists = pin.File() >= 0;
    if (FState->Exists && fstat(pin.File(), &FState->Named) != 0)
        throw EFCreateError(FState->FileName, errno);
    FState->HasOriginal = pin.Original() >= 0;
    if (FState->HasOriginal && fstat(pin.Original(), &FState->Original) != 0)
        throw EFCreateError(FState->FileName, errno);
    if (FState->Access == TAccess::OwnerOnlyExecutable) {
        OpenScript();
        return;
    }
    // Another file that took the name, a second name of anything at all
    // perhaps, is never written into: a new file of the original's takes its place.
    if (pin.Replaced()) {
        if (!OpenReplacement())
            throw EFCreateError(FState->FileName, errno);
        return;
    }
    // A new file would part the names of a file of several: the others would keep the old bytes.
    const bool mayReplace =
        !FState->HasOriginal || (CanKeepOwnership(FState->Original) && FState->Original.st_nlink == 1);
    if (mayReplace && OpenReplacement())
        return;
    // A folder that takes no new file still lets us write the file itself.
    if (!FState->Exists)
        throw EFCreateError(FState->FileName, errno);
    OpenInPlace(writable);
}

std::string TBwFileWriter::NameInMessages() const
{
    return FState->Pin.FinalPath() == FState->FileName ? FState->FileName
                                                       : FState->FileName + " (" + FState->Pin.FinalPath() + ")";
}

void TBwFileWriter::OpenScript()
{
    const std::string &folder = FState->Pin.FolderPath();
    struct stat place {};
    if (FState->Exists && fstat(FState->Pin.Folder(), &place) == 0 && OthersMayChange(place)) {
        // Someone else may have put it there to catch the script, or to have
        // the script replace a file of theirs.
        if (FState->Named.st_uid != geteuid())
            throw EWriteRefused(Format(
                Translated("TBwFileWriter", "Cannot write file %s: it belongs to %s, and other users may change its "
                                            "folder %s, so it may have been put there to catch the script. Remove "
                                            "it, or write the script into a folder that only you can change."),
                {NameInMessages(), UserText(FState->Named.st_uid), folder}));
        if (FState->Named.st_nlink > 1)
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
    auto file = std::make_unique<TReplacementFile>(FState->Pin.Folder(), FState->Pin.Name());
    const int fd = file->Handle();
    if (fd < 0)
        return false;
    const bool keeps = FState->Access == TAccess::KeepExisting && FState->HasOriginal;
    // chown clears the set-id bits, so the mode comes last.
    const bool owned = keeps && fchown(fd, FState->Original.st_uid, FState->Original.st_gid) == 0;
    if (keeps && !owned) {
        // Written in place, the original keeps its owner; where the name holds
        // it no more, the new file is the writer's, and its own alone.
        if (!FState->Pin.Replaced())
            return false;
        FState->Notes.OwnerNotKept = UserText(FState->Original.st_uid) + ", " + GroupText(FState->Original.st_gid);
    }
    if (owned)
        FState->Notes.AccessLoss = CopyAttributes(FState->Pin.Original(), FState->Original, fd);
    mode_t mode = OrdinaryNewFileMode();
    if (FState->Access == TAccess::OwnerOnlyExecutable)
        mode = OwnerOnly;
    else if (keeps)
        // Without the access list or label of the original, or without its
        // owner and group, its mode alone could let others in whom they kept out.
        mode = FState->Original.st_mode
               & (!owned || FState->Notes.AccessLoss.Any() ? static_cast<mode_t>(S_IRWXU) : KeptModeBits);
    if (fchmod(fd, mode) != 0)
        throw EFCreateError(FState->FileName, errno);
    FState->Replacement = std::move(file);
    FState->Buffer.reserve(BufferSize);
    return true;
}

void TBwFileWriter::OpenInPlace(int writable)
{
    if (writable < 0) {
        FState->OwnWritable = FState->Pin.OpenWritable().Release();
        if (FState->OwnWritable < 0 && errno == ESTALE)
            throw EChangedOnDisk(FState->FileName);
        if (FState->OwnWritable < 0)
            throw EFCreateError(FState->FileName, errno);
        writable = FState->OwnWritable;
    }
    FState->InPlace = writable;
}

int64_t TBwFileWriter::Write(std::string_view data)
{
    if (FState->Access == TAccess::KeepExisting)
        FState->WrittenHash.Add(data);
    // In place, everything waits for Commit, which must know the new size first.
    if (FState->Replacement && FState->Buffer.size() + data.size() > BufferSize)
        Flush();
    if (!FState->Replacement || data.size() < BufferSize) {
        FState->Buffer.append(data);
        return static_cast<int64_t>(data.size());
    }
    // A large piece goes straight to the file, a buffer's size at a time: one
    // write of a hundred megabytes now and then stalls far longer than the
    // same bytes written in pieces.
    for (std::string_view rest = data; !rest.empty(); rest.remove_prefix(std::min(rest.size(), BufferSize)))
        if (!WriteAll(FState->Replacement->Handle(), rest.substr(0, BufferSize)))
            throw EWriteError(FState->FileName, errno);
    return static_cast<int64_t>(data.size());
}

void TBwFileWriter::Flush()
{
    if (FState->Buffer.empty())
        return;
    if (!WriteAll(FState->Replacement->Handle(), FState->Buffer))
        throw EWriteError(FState->FileName, errno);
    FState->Buffer.clear();
}

void TBwFileWriter::Commit()
{
    if (FState->Replacement)
        CommitReplacement();
    else
        CommitInPlace();
}

void TBwFileWriter::CommitReplacement()
{
    Flush();
    const int fd = FState->Replacement->Handle();
    if (fsync(fd) != 0)
        throw EWriteError(FState->FileName, errno);
    // A rename keeps the inode, its size and its time.
    struct stat written {};
    if (FState->Access == TAccess::KeepExisting && fstat(fd, &written) != 0)
        throw EWriteError(FState->FileName, errno);
    switch (FState->Replacement->PutInPlace(FState->Exists ? &FState->Named : nullptr)) {
    case TReplacementFile::TPut::Done:
        break;
    case TReplacementFile::TPut::Changed:
        throw EChangedOnDisk(FState->FileName);
    case TReplacementFile::TPut::Failed:
        throw EWriteError(FState->FileName, errno);
    }
    if (FState->Access == TAccess::KeepExisting)
        FState->Identity = TFileIdentity(written, FState->WrittenHash.Value());
    FState->Pin.Replace(FState->Replacement->TakeHandle());
    FState->Replacement.reset();
    // Only a synced folder keeps the rename through a power cut; without it
    // the new content is in place all the same.
    if (fsync(FState->Pin.Folder()) != 0)
        FState->Notes.FolderNotSynced = std::strerror(errno);
}

void TBwFileWriter::CommitInPlace()
{
    switch (WriteInPlace(FState->InPlace, FState->Buffer)) {
    case TInPlaceResult::Written:
        break;
    case TInPlaceResult::Failed:
        throw EWriteError(FState->FileName, errno);
    case TInPlaceResult::Damaged: {
        const std::string why = std::strerror(errno);
        throw EFileDamaged(Format(
            Translated("TBwFileWriter", "Cannot write file %s (%s), and its old content could not be put back either: "
                                        "the file may be damaged. Check the disk, then save again."),
            {FState->FileName, why}));
    }
    }
    // The bytes are on disk and synced: what fails from here on is no failure
    // to write. A status that cannot be read leaves the time unknown, so that
    // the next look at the file compares its bytes.
    struct stat written = FState->Original;
    if (fstat(FState->InPlace, &written) != 0) {
        written.st_size = static_cast<off_t>(FState->Buffer.size());
        written.st_mtim = {};
    }
    FState->Identity = TFileIdentity(written, FState->WrittenHash.Value());
}
