#pragma once

#include <QTemporaryDir>

#include <functional>
#include <string>

// A scratch folder for one test, removed with it.
class TScratchDir {
public:
    TScratchDir();
    // The full path of a name inside the folder, as local 8-bit bytes.
    std::string Path(const std::string &name) const;
    std::string Write(const std::string &name, const std::string &bytes) const;

private:
    QTemporaryDir FDir;
};

std::string ReadBytes(const std::string &path);
// A path of local 8-bit bytes as Qt takes it.
QString QtPath(const std::string &path);
void WriteBytes(const std::string &path, const std::string &bytes);

// Permission checks mean nothing to root, so a test that needs them runs its
// body with the effective identity of "nobody" while this object lives.
class TUnprivileged {
public:
    TUnprivileged();
    ~TUnprivileged();
    TUnprivileged(const TUnprivileged &) = delete;
    TUnprivileged &operator=(const TUnprivileged &) = delete;

private:
    bool FDropped = false;
};

bool RunningAsRoot();

// Runs work in a child process that is wholly the user "nobody" (real,
// effective and saved ids, no supplementary groups), as another user of the
// machine would be. False when the child could not become nobody (only root
// can) or work raised. The caller waits for it to end.
bool RunAsNobody(const std::function<void()> &work);
