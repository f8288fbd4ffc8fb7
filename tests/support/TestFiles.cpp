#include "TestFiles.h"

#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr uid_t NobodyId = 65534;
}

TScratchDir::TScratchDir()
{
    if (!FDir.isValid())
        throw std::runtime_error("no scratch folder");
    // Open to "nobody" too, for tests that drop root's rights.
    QFile::setPermissions(FDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

std::string TScratchDir::Path(const std::string &name) const
{
    return QFile::encodeName(FDir.path()).toStdString() + "/" + name;
}

std::string TScratchDir::Write(const std::string &name, const std::string &bytes) const
{
    const std::string path = Path(name);
    WriteBytes(path, bytes);
    return path;
}

QString QtPath(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// By the path's bytes: Qt's own file names would lose those that are not UTF-8.
std::string ReadBytes(const std::string &path)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        throw std::runtime_error("cannot read " + path);
    std::string bytes;
    char piece[1 << 16];
    ssize_t got = 0;
    while ((got = read(file, piece, sizeof piece)) > 0)
        bytes.append(piece, static_cast<size_t>(got));
    close(file);
    if (got < 0)
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

void WriteBytes(const std::string &path, const std::string &bytes)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool written = file >= 0;
    for (size_t at = 0; written && at < bytes.size();) {
        const ssize_t put = write(file, bytes.data() + at, bytes.size() - at);
        written = put > 0;
        at += written ? static_cast<size_t>(put) : 0;
    }
    if (file >= 0 && close(file) != 0)
        written = false;
    if (!written)
        throw std::runtime_error("cannot write " + path);
}

bool RunningAsRoot()
{
    return geteuid() == 0;
}

TUnprivileged::TUnprivileged()
{
    if (!RunningAsRoot())
        return;
    // Only the effective ids change, so the destructor can take root's back.
    if (setegid(NobodyId) != 0 || seteuid(NobodyId) != 0)
        throw std::runtime_error("cannot drop privileges");
    FDropped = true;
}

TUnprivileged::~TUnprivileged()
{
    if (FDropped) {
        [[maybe_unused]] const int restoredUser = seteuid(0);
        [[maybe_unused]] const int restoredGroup = setegid(0);
    }
}

bool RunAsNobody(const std::function<void()> &work)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(NobodyId, NobodyId, NobodyId) != 0
            || setresuid(NobodyId, NobodyId, NobodyId) != 0)
            _exit(2);
        try {
            work();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
