#include "u_SaveLock.h"

#include "u_BwException.h"
#include "u_PinnedFile.h"
#include "u_Translated.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <thread>

namespace {
// Long enough for another save of a large file to end, short enough for a
// window that does not answer meanwhile.
constexpr std::chrono::seconds LongestWait{3};
constexpr std::chrono::milliseconds Retry{20};

bool Lock(int fd)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &whole) == 0;
}
} // namespace

TSaveLock::TSaveLock(const TPinnedFile &pinned) : FWritable(pinned.OpenWritable())
{
    if (!FWritable)
        return;
    const auto deadline = std::chrono::steady_clock::now() + LongestWait;
    while (!Lock(FWritable.Get())) {
        // A file system without locks saves without them, as it would without Kalmora's lock.
        if (errno != EAGAIN && errno != EACCES)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            throw EStreamError(Format(
                Translated("TSaveLock", "Cannot save file %s: another program is saving it right now. Save again in "
                                        "a moment; Kalmora then asks before it overwrites what that program saved."),
                {pinned.FileName()}));
        std::this_thread::sleep_for(Retry);
    }
}
