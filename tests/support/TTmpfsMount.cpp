/*
 * Puts a size-limited tmpfs over a temporary folder, so that writes below Path() can run out of
 * space for real. The constructor records a failed mount instead of throwing, and WhyNotMounted()
 * words the stored error. FillLeaving() measures with FreeBytes() before each write.
 */
#include "TTmpfsMount.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

// FRoot is computed from FDir, so FDir must stay declared before it.
TTmpfsMount::TTmpfsMount(size_t bytes) : FRoot(QFile::encodeName(FDir.path()).toStdString())
{
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    FMounted = FDir.isValid() && mount("tmpfs", FRoot.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!FMounted)
        FMountError = errno;
}

const char *TTmpfsMount::WhyNotMounted() const
{
    return FMountError == EPERM ? "mounting a small tmpfs needs root" : "cannot mount a tmpfs here";
}

// Detaching works even while a file inside is still open. It runs before FDir is destroyed and
// removes the folder.
TTmpfsMount::~TTmpfsMount()
{
    if (FMounted)
        umount2(FRoot.c_str(), MNT_DETACH);
}

std::string TTmpfsMount::Path(const std::string &name) const
{
    return FRoot + "/" + name;
}

size_t TTmpfsMount::FreeBytes() const
{
    struct statvfs info {};
    if (statvfs(FRoot.c_str(), &info) != 0)
        throw std::runtime_error("statvfs failed");
    return info.f_bavail * info.f_frsize;
}

void TTmpfsMount::FillLeaving(size_t bytesLeft) const
{
    const int fd = open(Path("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create the filler");
    const std::vector<char> block(4096, 'f');
    // Space goes in whole blocks: with 4096-byte blocks, 4096 free and 1000 to leave, writing 3096
    // bytes leaves 0.
    while (FreeBytes() > bytesLeft) {
        const size_t chunk = std::min(block.size(), FreeBytes() - bytesLeft);
        if (write(fd, block.data(), chunk) <= 0)
            break;
    }
    close(fd);
}
