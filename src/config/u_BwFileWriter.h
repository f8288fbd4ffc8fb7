#pragma once

#include <memory>
#include <string>
#include <string_view>

class QFileDevice;

// A file opened for writing. Where it can, it writes a temporary file beside
// the original and moves it over the original on Commit, keeping the original's
// permissions; without Commit the original stays untouched. Where replacing the
// file is not ours to do (the folder takes no new file, the file belongs to
// another user, or it is no regular file), it writes in place.
class TBwFileWriter {
public:
    enum class TAccess {
        KeepExisting,
        // read, write and execute for the owner alone, also when replacing a file
        OwnerOnlyExecutable,
    };

    // fileName: bytes of the local file-name encoding. Raises EFCreateError.
    explicit TBwFileWriter(const std::string &fileName, TAccess access = TAccess::KeepExisting);
    // Without Commit an atomic save is discarded.
    ~TBwFileWriter();
    TBwFileWriter(const TBwFileWriter &) = delete;
    TBwFileWriter &operator=(const TBwFileWriter &) = delete;

    // Returns the number of bytes taken; a failed or short write raises EWriteError.
    int64_t Write(std::string_view data);
    // Writes out what is buffered, syncs it to disk and puts the file in place.
    void Commit();

private:
    void Flush();

    std::string FileName;
    std::unique_ptr<QFileDevice> File;
    std::string Buffer;
};
