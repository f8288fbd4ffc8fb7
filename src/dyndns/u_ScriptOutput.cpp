#include "u_ScriptOutput.h"

#include "u_BwStringfunc.h"
#include "u_DynDnsScript.h"
#include "u_Translated.h"

#include <QtGlobal>

#include <sys/stat.h>

namespace {
// Whole sentences for each kind, so that a translation can make them agree.
struct TKindText {
    TScriptInput::TKind Kind;
    const char *Message;
};
const TKindText KindTexts[] = {
    {TScriptInput::TKind::PackageFile,
     QT_TRANSLATE_NOOP("TScriptOutput", "The script cannot be written to %s: that is the package file %s, which the "
                                        "script is made from. Choose another name for the script.")},
    {TScriptInput::TKind::ProviderDefinitions,
     QT_TRANSLATE_NOOP("TScriptOutput", "The script cannot be written to %s: that is the provider definitions %s, "
                                        "which the script is made from. Choose another name for the script.")},
};

const char *MessageOf(TScriptInput::TKind kind)
{
    for (const TKindText &entry : KindTexts)
        if (entry.Kind == kind)
            return entry.Message;
    return QT_TRANSLATE_NOOP("TScriptOutput", "The script cannot be written to %s: that is %s, which the script is "
                                              "made from. Choose another name for the script.");
}
} // namespace

void CheckScriptOutput(const std::string &output, const std::vector<TScriptInput> &inputs)
{
    struct stat written {};
    if (stat(output.c_str(), &written) != 0)
        return;
    for (const TScriptInput &input : inputs) {
        struct stat read {};
        if (stat(input.FileName.c_str(), &read) == 0 && read.st_dev == written.st_dev && read.st_ino == written.st_ino)
            throw EScriptOutputRefused(
                Format(Translated("TScriptOutput", MessageOf(input.Kind)), {output, input.FileName}));
    }
}

std::vector<std::string> GenerateScript(const std::string &output, const std::vector<TScriptInput> &inputs,
                                        std::span<const TDynDnsEntry *const> accounts,
                                        const TDynDnsProviders &providers)
{
    CheckScriptOutput(output, inputs);
    return WriteScript(output, accounts, providers).Warnings(output);
}
