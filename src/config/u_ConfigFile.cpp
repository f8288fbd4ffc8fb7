#include "u_ConfigFile.h"

#include "u_BwFileReader.h"
#include "u_BwFileWriter.h"
#include "u_FileIdentity.h"
#include "u_PinnedFile.h"
#include "u_UserNames.h"

#include <cerrno>
#include <sys/stat.h>

#include <utility>

struct TConfigFile::TState {
    std::string LineEnd = "\r\n";
    TTextEncoding Encoding = TTextEncoding::Utf8;
    // The folder and the file as they were read or last written.
    std::unique_ptr<TPinnedFile> Pin;
    TFileIdentity OnDisk;
    TSaveNotes SaveNotes;
    bool ByteOrderMark = false;
    // The bytes as read, which the lines read from them look into.
    TFileContent Content;
};

TConfigFile::TConfigFile(std::string fileName) : FileName(std::move(fileName)), FState(std::make_unique<TState>())
{}

TConfigFile::~TConfigFile() = default;

const char *TConfigFile::ClassName() const
{
    return "TConfigFile";
}

const std::string &TConfigFile::LineEnd() const
{
    return FState->LineEnd;
}

TTextEncoding TConfigFile::Encoding() const
{
    return FState->Encoding;
}

const TSaveNotes &TConfigFile::LastSaveNotes() const
{
    return FState->SaveNotes;
}

bool TConfigFile::StartsWithByteOrderMark() const
{
    return FState->ByteOrderMark;
}

bool TConfigFile::UnchangedOnDisk() const
{
    // The name must still hold the file that was read or written, and the file the same bytes.
    const TPinnedFile *pin = FState->Pin.get();
    if (pin == nullptr || !pin->StillNamed())
        return false;
    return pin->File() < 0 || FState->OnDisk.StillHolds(pin->File(), FState->Content.View());
}

TDiskChange TConfigFile::ChangeOnDisk() const
{
    using TKind = TDiskChange::TKind;
    if (UnchangedOnDisk())
        return {};
    const TPinnedFile *pin = FState->Pin.get();
    if (pin == nullptr || pin->StillNamed())
        return {.Kind = TKind::Changed, .Owner = {}};
    struct stat named {};
    if (!pin->NamedStatus(named))
        return {.Kind = errno == ENOENT ? TKind::Removed : TKind::Changed, .Owner = {}};
    return {.Kind = TKind::Replaced, .Owner = UserText(named.st_uid)};
}

void TConfigFile::TakeRead(TBwFileReader &reader)
{
    FState->LineEnd = reader.FirstLineEnd();
    FState->Encoding = EncodingOf(reader.Remaining());
    FState->ByteOrderMark = FState->Encoding == TTextEncoding::Utf8 && reader.SkipByteOrderMark();
    FState->OnDisk = reader.Identity();
    FState->Pin = reader.TakePin();
}

void TConfigFile::KeepContent(TFileContent content)
{
    FState->Content = std::move(content);
}

TPinnedFile &TConfigFile::Pin() const
{
    return *FState->Pin;
}

void TConfigFile::TakeWritten(const TBwFileWriter &writer)
{
    FState->OnDisk = writer.Identity();
    FState->SaveNotes = writer.Notes();
    // No line holds the mark, so what was written went without it.
    FState->SaveNotes.ByteOrderMarkDropped = std::exchange(FState->ByteOrderMark, false);
}

void TConfigFile::Repin()
{
    FState->Pin->Repin();
    if (FState->Pin->File() >= 0)
        FState->OnDisk = TFileIdentity::Of(FState->Pin->File(), FileName);
}
