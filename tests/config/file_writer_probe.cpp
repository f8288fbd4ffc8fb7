// A save in a process of its own, so that tests can run it under strace or
// with a preloaded library and make its system calls fail for real.
//
//   file_writer_probe keep|script PATH SOURCE   writes the bytes of SOURCE to PATH
//   file_writer_probe config PATH NAME VALUE    sets a variable of the package
//                                               file PATH and saves it, then
//                                               prints "changed on disk: N",
//                                               the files the set would ask about
//
// Exit status 0 when the save succeeded, with the warnings a user would see
// on standard output; the error's message on standard error and status 1
// when it failed.
#include "u_BwFileWriter.h"
#include "u_NorrikConfig.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

std::string BytesOf(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void PrintWarnings(const TSaveNotes &notes, const std::string &fileName)
{
    for (const std::string &warning : notes.Warnings(fileName))
        std::printf("%s\n", warning.c_str());
}

void Write(std::string_view use, const char *path, const char *source)
{
    TBwFileWriter writer(path, use == "script" ? TBwFileWriter::TAccess::OwnerOnlyExecutable
                                               : TBwFileWriter::TAccess::KeepExisting);
    writer.Write(BytesOf(source));
    writer.Commit();
    PrintWarnings(writer.Notes(), path);
}

void SetAndSave(const char *path, const char *name, const char *value)
{
    TNorrikConfig config;
    config.LoadFile(path);
    TConfigFile *file = config.Files().At(0);
    config.SetValue(file, name, value, "");
    config.SaveFile("");
    PrintWarnings(file->LastSaveNotes(), file->FileName);
    std::printf("changed on disk: %zu\n", config.ChangedOnDisk("").size());
}

} // namespace

int main(int argc, char **argv)
{
    const std::string_view use = argc > 1 ? argv[1] : "";
    const bool writes = (use == "keep" || use == "script") && argc == 4;
    const bool sets = use == "config" && argc == 5;
    if (!writes && !sets) {
        std::fputs("usage: file_writer_probe keep|script PATH SOURCE | config PATH NAME VALUE\n", stderr);
        return 2;
    }
    try {
        if (writes)
            Write(use, argv[2], argv[3]);
        else
            SetAndSave(argv[2], argv[3], argv[4]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
