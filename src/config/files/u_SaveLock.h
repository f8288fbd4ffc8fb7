#pragma once

#include "u_FileDescriptor.h"

class TPinnedFile;

// While it lives, a save holds the pinned file locked: an exclusive lock of
// an open file description (F_OFD_SETLK) on the whole file, which another
// Kalmora that saves the same file, under any of its names, waits for, as it
// waits for any program's fcntl lock on the file. Where the file may not be
// opened for writing, or its name holds another file by now, nothing is
// locked: a save replaces such a file only after its own check of the name.
class TSaveLock {
public:
    // Waits a few seconds for a lock that another program holds; raises
    // EStreamError, naming the file, where it is held still.
    explicit TSaveLock(const TPinnedFile &pinned);

    // The locked file, open for reading and writing; -1 where nothing is locked.
    int Writable() const { return FWritable.Get(); }

private:
    TFileDescriptor FWritable;
};
