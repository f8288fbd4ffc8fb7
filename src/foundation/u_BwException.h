#pragma once

#include "u_BwClassUtils.h"
#include "u_BwStringfunc.h"

#include <memory>
#include <stdexcept>
#include <string>

// The program's errors are std::runtime_error and its subclasses: the window
// shows what() in its error box. EAbort is the silent abort, which is shown
// nowhere, so it is no runtime_error.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override;
};

// A programming error; the message names the source file and line.
class EAssertionFailed : public std::runtime_error {
public:
    EAssertionFailed(const char *file, int line);
};

#define BW_ASSERT(condition) ((condition) ? static_cast<void>(0) : throw EAssertionFailed(__FILE__, __LINE__))

class EBrimwellException : public std::runtime_error {
public:
    explicit EBrimwellException(const std::string &message);
    EBrimwellException(std::string_view format, std::initializer_list<TFormatArg> args);

    // Objects attached to the error; freed with the last copy of it.
    TObjectList *AttachedObjects();
    void Attach(TBwObject *object);

private:
    std::shared_ptr<TObjectList> FAttached;
};

class ECollection : public EBrimwellException {
public:
    using EBrimwellException::EBrimwellException;
};

class ECollectionIndexOutOfRange : public ECollection {
public:
    explicit ECollectionIndexOutOfRange(int32_t index);
    static std::string MessageFor(int32_t index);
};

class ECollectionOverflow : public ECollection {
public:
    ECollectionOverflow();
    static const char *const Message;
};

// Errors of the file streams; the message names the file and, where a
// system call failed, its reason: the errno it left, 0 for none.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EFOpenError : public EStreamError {
public:
    explicit EFOpenError(const std::string &fileName, int error = 0);
};

class EFCreateError : public EStreamError {
public:
    explicit EFCreateError(const std::string &fileName, int error = 0);
};

class EReadError : public EStreamError {
public:
    explicit EReadError(const std::string &fileName, int error = 0);
};

class EWriteError : public EStreamError {
public:
    explicit EWriteError(const std::string &fileName, int error = 0);
};

// A save refused before anything was touched because it would not be safe;
// the message names the file, says why and what to do.
class EWriteRefused : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A save that found the file on disk no longer the one it was to replace:
// another program changed, replaced or removed it, or put a file where there
// was none. Nothing was replaced.
class EChangedOnDisk : public EStreamError {
public:
    explicit EChangedOnDisk(const std::string &fileName);
    // The name that the save was given.
    const std::string &FileName() const { return FFileName; }

private:
    std::string FFileName;
};

// A device, pipe or folder where a file was expected: reading it could block
// or never end, and replacing it would swap the node for a file.
class ENotRegularFile : public EStreamError {
public:
    enum class TUse { Read, Write };
    ENotRegularFile(const std::string &fileName, TUse use);
};
