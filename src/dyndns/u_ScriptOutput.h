#pragma once

#include "u_DynDnsScript.h"

#include <span>
#include <string>
#include <vector>

class TDynDnsEntry;
class TDynDnsProviders;

// A file that the script is made from.
struct TScriptInput {
    enum class TKind { PackageFile, ProviderDefinitions };
    TKind Kind;
    std::string FileName; // local file-name bytes
};

// The output named is one of the files the script is made from.
class EScriptOutputRefused : public EScriptRefused {
public:
    using EScriptRefused::EScriptRefused;
};

// Raises EScriptOutputRefused when the output is the same file (device and
// inode) as one of the inputs, however it is named: the script would replace it.
void CheckScriptOutput(const std::string &output, const std::vector<TScriptInput> &inputs);

// Generate Script once the accounts and the output are chosen, for the window
// and the command line alike: the output checked against the inputs, then the
// script written, which checks every account before the file exists. Returns
// what the user is to be told of a script that was written all the same.
std::vector<std::string> GenerateScript(const std::string &output, const std::vector<TScriptInput> &inputs,
                                        std::span<const TDynDnsEntry *const> accounts,
                                        const TDynDnsProviders &providers);
