#include "u_ScriptOutput.h"

#include "u_BwStringfunc.h"
#include "u_DynDnsScript.h"

#include <sys/stat.h>

namespace {
struct TKindText {
    TScriptInput::TKind Kind;
    const char *Text;
};
const TKindText KindTexts[] = {
    {TScriptInput::TKind::PackageFile, "the package file"},
    {TScriptInput::TKind::ProviderDefinitions, "the provider definitions"},
};

const char *TextOf(TScriptInput::TKind kind)
{
    for (const TKindText &entry : KindTexts)
        if (entry.Kind == kind)
            return entry.Text;
    return "a file the script is made from";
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
            throw EScriptRefused(Format("The script cannot be written to %s: that is %s %s, which the script is "
                                        "made from. Choose another name for the script.",
                                        {output, TextOf(input.Kind), input.FileName}));
    }
}
