// A save in a process of its own, so that tests can run it under strace or
// with a preloaded library and make its system calls fail for real.
//
//   file_writer_probe keep|script PATH SOURCE   writes the bytes of SOURCE to PATH
//
// Exit status 0 when the save succeeded, with the warnings a user would see
// on standard output; the error's message on standard error and status 1
// when it failed.
#include "u_BwFileWriter.h"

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

int Usage()
{
    std::fputs("usage: file_writer_probe keep|script PATH SOURCE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return Usage();
    const std::string_view use = argv[1];
    if (use != "keep" && use != "script")
        return Usage();
    try {
        TBwFileWriter writer(argv[2], use == "script" ? TBwFileWriter::TAccess::OwnerOnlyExecutable
                                                      : TBwFileWriter::TAccess::KeepExisting);
        writer.Write(BytesOf(argv[3]));
        writer.Commit();
        for (const std::string &warning : writer.Notes().Warnings(argv[2]))
            std::printf("%s\n", warning.c_str());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
