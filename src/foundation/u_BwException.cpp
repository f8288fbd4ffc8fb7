#include "u_BwException.h"

#include "u_Translated.h"

#include <cstring>

const char *EAbort::what() const noexcept
{
    return "Operation aborted";
}

namespace {
const char *BaseName(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}
} // namespace

EAssertionFailed::EAssertionFailed(const char *file, int line)
    : std::runtime_error(Format("Assertion failure (%s, line %d)", {BaseName(file), line}))
{}

EBrimwellException::EBrimwellException(const std::string &message) : std::runtime_error(message)
{}

EBrimwellException::EBrimwellException(std::string_view format, std::initializer_list<TFormatArg> args)
    : std::runtime_error(Format(format, args))
{}

TObjectList *EBrimwellException::AttachedObjects()
{
    return FAttached.get();
}

void EBrimwellException::Attach(TBwObject *object)
{
    if (!FAttached)
        FAttached.reset(new TObjectList, [](TObjectList *list) { FreeObjectList(list); });
    FAttached->push_back(object);
}

ECollectionIndexOutOfRange::ECollectionIndexOutOfRange(int32_t index) : ECollection(MessageFor(index))
{}

std::string ECollectionIndexOutOfRange::MessageFor(int32_t index)
{
    return Format("Collection index out of range (%d)", {index});
}

const char *const ECollectionOverflow::Message = "Collection overflow";

ECollectionOverflow::ECollectionOverflow() : ECollection(std::string(Message))
{}

namespace {
// The message first, the system's reason after it: "Cannot open file x:
// No such file or directory".
std::string WithReason(std::string message, int error)
{
    if (error != 0)
        message.append(": ").append(std::strerror(error));
    return message;
}
} // namespace

EFOpenError::EFOpenError(const std::string &fileName, int error)
    : EStreamError(WithReason(Format(Translated("EStreamError", "Cannot open file %s"), {fileName}), error))
{}

EFCreateError::EFCreateError(const std::string &fileName, int error)
    : EStreamError(WithReason(Format(Translated("EStreamError", "Cannot create file %s"), {fileName}), error))
{}

EReadError::EReadError(const std::string &fileName, int error)
    : EStreamError(WithReason(Format(Translated("EStreamError", "Cannot read file %s"), {fileName}), error))
{}

EWriteError::EWriteError(const std::string &fileName, int error)
    : EStreamError(WithReason(Format(Translated("EStreamError", "Cannot write file %s"), {fileName}), error))
{}

EChangedOnDisk::EChangedOnDisk(const std::string &fileName)
    : EStreamError(Format(Translated("EStreamError", "Cannot write file %s: another program changed, replaced or "
                                                     "removed it meanwhile, so it was left as it is. Try again."),
                          {fileName})),
      FFileName(fileName)
{}

ENotRegularFile::ENotRegularFile(const std::string &fileName, TUse use)
    : EStreamError(Format(use == TUse::Read
                              ? Translated("EStreamError", "Cannot open file %s: it is not a regular file.")
                              : Translated("EStreamError", "Cannot write file %s: it is not a regular file."),
                          {fileName}))
{}
