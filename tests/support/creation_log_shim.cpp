// Preloaded into a program under test: it makes the system look like one
// whose file systems make no unnamed files (O_TMPFILE fails), and it writes
// the mode of every file the program creates, taken right after creation,
// to the file that KALMORA_CREATION_LOG names: "0600 /path", the path in
// full also for a file made relative to a folder.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using TOpen = int (*)(const char *, int, ...);
using TOpenAt = int (*)(int, const char *, int, ...);

bool WantsUnnamedFile(int flags)
{
    return (flags & O_TMPFILE) == O_TMPFILE;
}

bool TakesMode(int flags)
{
    return (flags & O_CREAT) != 0 || WantsUnnamedFile(flags);
}

void Log(int fd)
{
    const char *log = std::getenv("KALMORA_CREATION_LOG");
    struct stat info {};
    if (log == nullptr || fstat(fd, &info) != 0)
        return;
    char path[4096] = {};
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (readlink(self.c_str(), path, sizeof path - 1) < 0)
        return;
    static const auto realOpen = reinterpret_cast<TOpen>(dlsym(RTLD_NEXT, "open"));
    const int out = realOpen(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    char line[4200];
    const int size = std::snprintf(line, sizeof line, "%04o %s\n", info.st_mode & 07777, path);
    if (size > 0) [[maybe_unused]]
        const ssize_t written = write(out, line, static_cast<size_t>(size));
    close(out);
}

int Opened(int fd, int flags)
{
    if (fd >= 0 && (flags & O_CREAT) != 0) {
        const int saved = errno;
        Log(fd);
        errno = saved;
    }
    return fd;
}

mode_t ModeArgument(int flags, va_list arguments)
{
    return TakesMode(flags) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

int ShimOpen(const char *name, const char *path, int flags, mode_t mode)
{
    if (WantsUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const auto real = reinterpret_cast<TOpen>(dlsym(RTLD_NEXT, name));
    return Opened(real(path, flags, mode), flags);
}

int ShimOpenAt(const char *name, int folder, const char *path, int flags, mode_t mode)
{
    if (WantsUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const auto real = reinterpret_cast<TOpenAt>(dlsym(RTLD_NEXT, name));
    return Opened(real(folder, path, flags, mode), flags);
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return ShimOpen("open", path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return ShimOpen("open64", path, flags, mode);
}

int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return ShimOpenAt("openat", folder, path, flags, mode);
}

int openat64(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return ShimOpenAt("openat64", folder, path, flags, mode);
}
}
