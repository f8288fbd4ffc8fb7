#pragma once

#include <string>
#include <vector>

// A file that the script is made from.
struct TScriptInput {
    enum class TKind { PackageFile, ProviderDefinitions };
    TKind Kind;
    std::string FileName; // local file-name bytes
};

// Raises EScriptRefused when the output is the same file (device and inode)
// as one of the inputs, however it is named: the script would replace it.
void CheckScriptOutput(const std::string &output, const std::vector<TScriptInput> &inputs);
