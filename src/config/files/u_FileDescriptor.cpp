#include "u_FileDescriptor.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

TFileDescriptor::~TFileDescriptor()
{
    if (FFd < 0)
        return;
    const int error = errno;
    close(FFd);
    errno = error;
}

TFileDescriptor::TFileDescriptor(TFileDescriptor &&other) noexcept : FFd(std::exchange(other.FFd, -1))
{}

TFileDescriptor &TFileDescriptor::operator=(TFileDescriptor &&other) noexcept
{
    if (this != &other) {
        TFileDescriptor old(std::exchange(FFd, std::exchange(other.FFd, -1)));
    }
    return *this;
}

int TFileDescriptor::Release()
{
    return std::exchange(FFd, -1);
}
