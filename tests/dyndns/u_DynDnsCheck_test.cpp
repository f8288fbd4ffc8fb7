#include "TestFiles.h"
#include "u_DynDnsCheck.h"
#include "u_Kalmora.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TLines = std::vector<std::string>;

std::string ProviderText(const std::string &id, const std::string &name, const std::string &url)
{
    const std::string p = "PROVIDER_" + id + "_";
    return p + "NAME='" + name + "'\n" + p + "REQUEST_URL='" + url + "'\n" + p + "REQUEST_HOST='u.example" + "'\n" + p
           + "REQUEST_PORT='80'\n" + p + "REQUEST_AUTHBASIC='no'\n" + p + "DOMAIN_N='0'\n";
}

std::string AccountText(int n, const std::string &provider, const std::string &host)
{
    const std::string k = std::to_string(n);
    return "DYNDNS_PROVIDER_" + k + "='" + provider + "'\nDYNDNS_USER_" + k + "='u'\nDYNDNS_PASSWORD_" + k
           + "='p'\nDYNDNS_HOST_" + k + "='" + host + "'\nDYNDNS_DOMAIN_" + k + "='example.org'\n";
}

class DynDnsCheck : public ::testing::Test {
protected:
    DynDnsCheck()
        : Providers(Dir.Write("dyndns.conf", ProviderText("EX", "Ex", "/u?h=${DYNDNS_HOST}")
                                                 + ProviderText("BAD", "B\\ad", "/u?a=\\c")))
    {}

    TDynDnsCheck Check(const std::string &text) const { return TDynDnsCheck(Dir.Write("dyndns.txt", text), Providers); }

    TScratchDir Dir;
    TDynDnsProviders Providers;
};

TEST_F(DynDnsCheck, AFileThatSavesAndGeneratesHasNoProblems)
{
    const TDynDnsCheck check =
        Check("OPT_DYNDNS='no'\nDYNDNS_N='2'\n" + AccountText(1, "EX", "home") + AccountText(2, "EX", "cabin"));
    EXPECT_EQ(check.AccountLines(), (TLines{"home.example.org Ex", "cabin.example.org Ex"}));
    EXPECT_EQ(check.Accounts().size(), 2u);
    EXPECT_EQ(check.SaveProblems(), TLines{});
    EXPECT_EQ(check.ScriptProblems(), TLines{});
}

TEST_F(DynDnsCheck, TellsEveryProblemOnceNotOnlyTheFirst)
{
    // No switch; one account whose provider is not loaded; two accounts of a
    // provider that the script refuses.
    const TDynDnsCheck check = Check("DYNDNS_N='3'\n" + AccountText(1, "GONE", "lost") + AccountText(2, "BAD", "one")
                                     + AccountText(3, "BAD", "two"));
    EXPECT_EQ(check.AccountLines(),
              (TLines{"lost.example.org GONE", "one.example.org B\\ad", "two.example.org B\\ad"}));
    EXPECT_EQ(check.ReplyRuleLines(0), TLines{}) << "no provider, no rules";
    EXPECT_EQ(check.ReplyRuleLines(1), TLines{"replies judged by the HTTP status alone"});
    EXPECT_EQ(check.SaveProblems(),
              TLines{"The configuration holds no OPT_DYNDNS switch, so the DynDNS settings cannot be saved into it."});
    EXPECT_EQ(check.ScriptProblems(),
              (TLines{"The account lost.example.org has no provider that the provider definitions know. "
                      "Choose a provider for it, then generate the script again.",
                      "The provider B\\ad cannot go into the update script: its name holds a backslash, "
                      "which the router's printf would take for a control sequence."}));
}

// The script is where a control byte would do harm; Save writes it back as read.
TEST_F(DynDnsCheck, AControlByteStopsTheScriptButNotTheSave)
{
    const TDynDnsCheck check = Check("OPT_DYNDNS='yes'\nDYNDNS_N='1'\n" + AccountText(1, "EX", "ho\tme"));
    const std::string tab = "The hostname of the account ho\\x09me.example.org (DYNDNS_HOST_1) holds the control "
                            "character 0x09, which the router's update script cannot carry. Remove it, then try again.";
    EXPECT_EQ(check.SaveProblems(), TLines{});
    EXPECT_EQ(check.ScriptProblems(), TLines{tab});
    EXPECT_EQ(check.Problems(), TLines{tab});
}

// A name no provider can update stops Generate Script, so --check tells it
// as a problem; Save writes such names back as they were read.
TEST_F(DynDnsCheck, ANameNoProviderCanUpdateStopsTheScriptButNotTheSave)
{
    const TDynDnsCheck check = Check("OPT_DYNDNS='yes'\nDYNDNS_N='1'\n" + AccountText(1, "EX", "bad host/!'x"));
    EXPECT_EQ(check.SaveProblems(), TLines{});
    EXPECT_EQ(check.ScriptProblems(),
              TLines{"The hostname \"bad host/!'x\" contains a space. A hostname holds letters, digits, \"-\", \"_\" "
                     "and \".\"; it may also be \"@\" (the domain itself) or \"*\", begin with \"*.\" (a wildcard), or "
                     "list such names separated by commas."});
    EXPECT_EQ(check.Warnings(), TLines{"The hostname of the account bad host/!'x.example.org (DYNDNS_HOST_1) contains "
                                       "a single quote ('). A router that reads its configuration with the shell "
                                       "cannot read this file then."});
}

// Providers such as Namecheap update the bare domain by the host "@", which
// the request carries percent-encoded; a part may not begin with "-".
TEST_F(DynDnsCheck, TheDomainItselfIsAHostAndAHyphenFirstIsNot)
{
    const TDynDnsCheck check =
        Check("OPT_DYNDNS='yes'\nDYNDNS_N='2'\n" + AccountText(1, "EX", "@") + AccountText(2, "EX", "-home"));
    EXPECT_EQ(check.RequestLines(0), (TLines{"plain HTTP to u.example:80", "GET /u?h=%40 HTTP/1.1"}));
    EXPECT_EQ(check.ScriptProblems(), TLines{"The hostname \"-home\" has a part that begins or ends with \"-\"; a part "
                                             "between dots begins and ends with a letter, a digit or \"_\"."});
}

TEST_F(DynDnsCheck, AnUnreadableCountIsToldBesideAMissingSwitch)
{
    const TDynDnsCheck check = Check("DYNDNS_N='two'\n" + AccountText(1, "EX", "home"));
    EXPECT_EQ(check.AccountLines(), TLines{});
    EXPECT_EQ(check.SaveProblems(),
              TLines{"The configuration holds no OPT_DYNDNS switch, so the DynDNS settings cannot be saved into it."});
    // What the window tells on opening; the switch is Save's problem already.
    EXPECT_EQ(
        check.Warnings(),
        (TLines{"No account was read from the file, so the update script updates no name.",
                "DYNDNS_N holds 'two', which is no number of accounts, so no account was read, though the file "
                "holds variables of accounts up to number 1. Save numbers the accounts you add from 2 on, so that "
                "it overwrites none of them, and writes DYNDNS_N as the number of the last (1 with none added): "
                "the router then reads the file's accounts as well. If it should not, correct DYNDNS_N in the "
                "file first."}));
}

TEST_F(DynDnsCheck, AFileThatCannotBeReadRaisesTheStreamsError)
{
    EXPECT_THROW(TDynDnsCheck(Dir.Path("missing.txt"), Providers), std::runtime_error);
}

} // namespace
