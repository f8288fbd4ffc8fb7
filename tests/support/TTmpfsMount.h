#pragma once

#include <QTemporaryDir>

#include <string>

// A tmpfs of a fixed size mounted on a scratch folder for one test, so that a
// full disk is real. Mounting needs root; Mounted() tells whether it worked,
// and WhyNotMounted() gives a test its reason to skip.
class TTmpfsMount {
public:
    explicit TTmpfsMount(size_t bytes);
    ~TTmpfsMount();
    TTmpfsMount(const TTmpfsMount &) = delete;
    TTmpfsMount &operator=(const TTmpfsMount &) = delete;

    bool Mounted() const { return FMounted; }
    const char *WhyNotMounted() const;
    std::string Path(const std::string &name) const;
    // Fills the file system with a file named "filler" until at most
    // bytesLeft remain free.
    void FillLeaving(size_t bytesLeft) const;
    size_t FreeBytes() const;

private:
    QTemporaryDir FDir;
    std::string FRoot;
    bool FMounted = false;
    int FMountError = 0;
};
