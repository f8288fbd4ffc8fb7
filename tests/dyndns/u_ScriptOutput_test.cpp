/*
 * Runs CheckScriptOutput over real files in a scratch directory and compares the exact refusal
 * text. Two inputs are written, then each gets a second name, one by symbolic link and one by hard
 * link. The table pairs every output path with the refusal expected for it, and the loop treats an
 * empty refusal as permission to write.
 */
#include "TestFiles.h"
#include "u_DynDnsScript.h"
#include "u_ScriptOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using TKind = TScriptInput::TKind;

// The script may go anywhere but onto a file it is made from, whatever name
// leads there.
TEST(ScriptOutput, RefusesAFileTheScriptIsMadeFrom)
{
    TScratchDir dir;
    const std::string package = dir.Write("dyndns.txt", "OPT_DYNDNS='yes'\n");
    const std::string providers = dir.Write("dyndns.conf", "PROVIDER_N='0'\n");
    const std::string symbolic = dir.Path("symbolic.dyndns");
    const std::string hard = dir.Path("hard.dyndns");
    // The relative target is resolved from the link's own directory, so the link works whatever
    // the current directory is.
    ASSERT_EQ(symlink("dyndns.txt", symbolic.c_str()), 0);
    // A hard link has no target path to follow; only the file's identity shows that both names are
    // one file.
    ASSERT_EQ(link(providers.c_str(), hard.c_str()), 0);
    const std::vector<TScriptInput> inputs = {{TKind::PackageFile, package}, {TKind::ProviderDefinitions, providers}};
    struct TCase {
        const char *Name;
        std::string Output;
        std::string Refusal; // empty: written
    };
    const TCase cases[] = {
        {"the package file", package, "that is the package file " + package},
        {"the provider definitions", providers, "that is the provider definitions " + providers},
        {"a link to the package file", symbolic, "that is the package file " + package},
        {"another name of the provider definitions", hard, "that is the provider definitions " + providers},
        {"a new file", dir.Path("ip-up.dyndns"), ""},
        {"another existing file", dir.Write("old.dyndns", "#!/bin/sh\n"), ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Refusal.empty()) {
            EXPECT_NO_THROW(CheckScriptOutput(c.Output, inputs));
            continue;
        }
        // Reaching ADD_FAILURE means nothing was thrown. An exception of another type leaves the
        // loop and fails the test.
        try {
            CheckScriptOutput(c.Output, inputs);
            ADD_FAILURE() << "not refused";
        } catch (const EScriptRefused &e) {
            // The message gives the output as the caller spelled it, but the input under its
            // listed name, so a link is reported with both.
            EXPECT_EQ(std::string(e.what()), "The script cannot be written to " + c.Output + ": " + c.Refusal
                                                 + ", which the script is made from. Choose another name for the "
                                                   "script.");
        }
    }
}

} // namespace
