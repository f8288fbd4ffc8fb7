#include "u_BwFileWriter.h"

#include "u_BwException.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace {
constexpr size_t BufferSize = 1 << 20;

constexpr QFileDevice::Permissions OwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Replacing a file gives it a new owner and inode: not ours to do for another
// user's file (root saving it must not take it over) or for a device or pipe.
bool MustWriteInPlace(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && (!info.isFile() || info.ownerId() != geteuid());
}
} // namespace

TBwFileWriter::TBwFileWriter(const std::string &fileName, TAccess access)
    : FileName(fileName)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(fileName));
    if (MustWriteInPlace(path)) {
        File = std::make_unique<QFile>(path);
    } else {
        auto saveFile = std::make_unique<QSaveFile>(path);
        // A folder that takes no new file still lets us write the file itself.
        saveFile->setDirectWriteFallback(true);
        File = std::move(saveFile);
    }
    if (!File->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(fileName);
    if (access == TAccess::OwnerOnlyExecutable && !File->setPermissions(OwnerOnly))
        throw EFCreateError(fileName);
    Buffer.reserve(BufferSize);
}

// QSaveFile discards an uncommitted save when it is destroyed.
TBwFileWriter::~TBwFileWriter() = default;

int64_t TBwFileWriter::Write(std::string_view data)
{
    if (Buffer.size() + data.size() > BufferSize)
        Flush();
    if (data.size() >= BufferSize) {
        if (File->write(data.data(), static_cast<qint64>(data.size())) != static_cast<qint64>(data.size()))
            throw EWriteError(FileName);
    } else {
        Buffer.append(data);
    }
    return static_cast<int64_t>(data.size());
}

void TBwFileWriter::Flush()
{
    if (Buffer.empty())
        return;
    if (File->write(Buffer.data(), static_cast<qint64>(Buffer.size())) != static_cast<qint64>(Buffer.size()))
        throw EWriteError(FileName);
    Buffer.clear();
}

void TBwFileWriter::Commit()
{
    Flush();
    if (auto *saveFile = dynamic_cast<QSaveFile *>(File.get())) {
        // commit() flushes, syncs to disk and renames; any failure leaves the original.
        if (!saveFile->commit())
            throw EWriteError(FileName);
        return;
    }
    if (!File->flush())
        throw EWriteError(FileName);
    // A device or pipe has nothing to sync.
    if (QFileInfo(File->fileName()).isFile() && ::fsync(File->handle()) != 0)
        throw EWriteError(FileName);
    File->close();
}
