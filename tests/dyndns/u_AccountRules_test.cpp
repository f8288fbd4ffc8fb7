// The rulebook: what each moment finds in an account, in which order, and
// what a value read from the file and left alone is spared.
#include "RowNames.h"
#include "TestFiles.h"
#include "u_AccountRules.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

class AccountRules : public ::testing::Test {
protected:
    AccountRules()
        : Providers(Dir.Write("dyndns.conf", ReadBytes(KALMORA_TEST_DATA "/editor-providers.conf"))), Rules(Providers)
    {
        Stored.ProviderId = "DYN";
        Stored.Provider = "Dyn";
        Stored.Username = "alice";
        Stored.Password = "secret1";
        Stored.Hostname = "home";
        Stored.Domain = "dyndns.org";
    }

    std::vector<TAccountFinding> Edit(const TAccountEdit &edit) const
    {
        return Rules.OfEdit(edit, Stored, 0, TTextEncoding::Utf8, AccountVariablesOf(edit.Values, 1));
    }
    std::vector<std::string> Messages(const std::vector<TAccountFinding> &findings, TRuling ruling) const
    {
        std::vector<std::string> messages;
        for (const TAccountFinding &finding : findings)
            if (finding.Ruling == ruling)
                messages.push_back(finding.Message);
        return messages;
    }

    TScratchDir Dir;
    TDynDnsProviders Providers;
    TAccountRules Rules;
    TDynDnsEntry Stored;
};

const std::string Forms =
    ". A hostname holds letters, digits, \"-\", \"_\" and \".\"; it may also be \"@\" (the domain "
    "itself) or \"*\", begin with \"*.\" (a wildcard), or list such names separated by commas.";

struct TEditCase {
    const char *Name;
    void (*Change)(TAccountEdit &edit);
    std::string First; // the refusal Update shows; "" when it takes the edit
    std::optional<TAccountField> Field;
};

// Update shows the first refusal, so each row breaks the field that comes
// first among those it breaks.
const TEditCase EditCases[] = {
    {"taken", [](TAccountEdit &e) { e.Values.Hostname = "*.home,office"; }, "", std::nullopt},
    {"no provider",
     [](TAccountEdit &e) {
         e.Values.ProviderId = "GONE";
         e.Values.Domain = "";
     },
     "You must select a provider.", TAccountField::Provider},
    {"no domain",
     [](TAccountEdit &e) {
         e.Values.Domain = "";
         e.Values.Hostname = "";
     },
     "You must enter or select a domain.", TAccountField::Domain},
    {"no hostname",
     [](TAccountEdit &e) {
         e.Values.Hostname = "";
         e.Values.Username = "";
     },
     "You must enter a hostname.", TAccountField::Hostname},
    {"no username",
     [](TAccountEdit &e) {
         e.Values.Username = "";
         e.Values.Password = "";
     },
     "You must enter a username.", TAccountField::Username},
    {"no password", [](TAccountEdit &e) { e.Values.Password = ""; }, "You must enter a password.",
     TAccountField::Password},
    {"what the file cannot store",
     [](TAccountEdit &e) {
         e.Unstorable[static_cast<size_t>(TAccountField::Password)] = true;
         e.Values.Hostname = "bad host";
     },
     "The password holds a character that the file's encoding, UTF-8, cannot store.", TAccountField::Password},
    {"a control byte typed",
     [](TAccountEdit &e) {
         e.Values.Password = "pay\t5";
         e.Values.Hostname = "bad host";
     },
     "The password of the account bad host.dyndns.org (DYNDNS_PASSWORD_1) holds the control character 0x09, which "
     "the router's update script cannot carry. Remove it, then try again.",
     TAccountField::Password},
    {"a value that would not read back",
     [](TAccountEdit &e) {
         e.Values.Password = "a' #b";
         e.Values.Hostname = "bad host";
     },
     "The account bad host.dyndns.org cannot be saved: DYNDNS_PASSWORD_1 would not read back unchanged from the "
     "file (a line break, or a quote followed by \"#\").",
     TAccountField::Password},
    {"a name typed that no provider updates", [](TAccountEdit &e) { e.Values.Hostname = "bad host/!'x"; },
     "The hostname \"bad host/!'x\" contains a space" + Forms, TAccountField::Hostname},
};

class AccountRulesAtUpdate : public AccountRules, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(AccountRulesAtUpdate, RefuseFirstWhatComesFirst)
{
    const TEditCase &c = GetParam();
    TAccountEdit edit{.Values = Stored};
    c.Change(edit);
    const std::vector<TAccountFinding> findings = Edit(edit);
    const std::vector<std::string> refusals = Messages(findings, TRuling::Refuse);
    EXPECT_EQ(refusals.empty() ? "" : refusals.front(), c.First);
    if (!refusals.empty()) {
        EXPECT_EQ(findings.front().Field, c.Field);
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, AccountRulesAtUpdate, ::testing::ValuesIn(EditCases), TRowNames());

// What the file holds and the user did not change stays as it was read: a
// control byte, a name no provider updates, a quote. Generate Script refuses
// the first two whatever their origin.
TEST_F(AccountRules, WhatWasReadAndLeftAloneIsSparedAtUpdateButNotInTheScript)
{
    Stored.Hostname = "my home";
    Stored.Username = "o'neil";
    Stored.Password = "sec\tret";
    TAccountEdit edit{.Values = Stored};
    edit.Values.Domain = "homeip.net";
    EXPECT_TRUE(Edit(edit).empty());

    const std::vector<TAccountFinding> script = Rules.OfScript(Stored, 0);
    std::vector<TAccountRule> rules;
    for (const TAccountFinding &finding : script)
        rules.push_back(finding.Rule);
    EXPECT_EQ(rules, (std::vector<TAccountRule>{TAccountRule::NoControlByte, TAccountRule::UpdatableName}));
    EXPECT_EQ(script[1].Message, "The hostname \"my home\" contains a space" + Forms);
}

TEST_F(AccountRules, AQuoteTypedIsAskedAboutOnceForEveryFieldThatHasOne)
{
    const struct {
        const char *Username;
        const char *Password;
        std::string Question; // "" when none
        std::optional<TAccountField> Field;
    } cases[] = {
        {"alice", "it's",
         "The password contains a single quote ('). A router that reads its configuration with the "
         "shell cannot read this file then.",
         TAccountField::Password},
        {"o'neil", "it''s",
         "The username and the password contain single quotes ('). A router that reads its "
         "configuration with the shell cannot read this file then.",
         TAccountField::Username},
        {"alice", "secret1", "", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Password);
        TAccountEdit edit{.Values = Stored};
        edit.Values.Username = c.Username;
        edit.Values.Password = c.Password;
        const std::vector<TAccountFinding> findings = Edit(edit);
        EXPECT_EQ(Messages(findings, TRuling::Refuse), std::vector<std::string>{});
        const std::vector<std::string> questions = Messages(findings, TRuling::Ask);
        EXPECT_EQ(questions, c.Question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Question});
        if (!c.Question.empty()) {
            EXPECT_EQ(findings.back().Field, c.Field);
        }
    }
    Stored.Password = "it's";
    TAccountEdit kept{.Values = Stored};
    kept.Values.Hostname = "house";
    EXPECT_EQ(Messages(Edit(kept), TRuling::Ask), std::vector<std::string>{}) << "a quote kept is asked no more";
}

// Opening a file warns of a stored name that Generate Script will refuse;
// --check reports that as a refusal already, and warns of quotes instead.
TEST_F(AccountRules, StoredAccountsAreWarnedOfAsTheMomentSays)
{
    TNorrikConfig config;
    config.LoadFile(Dir.Write("dyndns.txt", "OPT_DYNDNS='yes'\nDYNDNS_N='2'\n"
                                            "DYNDNS_PROVIDER_1='DYN'\nDYNDNS_HOST_1='-home'\n"
                                            "DYNDNS_DOMAIN_1='dyndns.org'\nDYNDNS_PROVIDER_2='DYN'\n"
                                            "DYNDNS_HOST_2='home'\nDYNDNS_DOMAIN_2='dyndns.org'\n"
                                            "DYNDNS_PASSWORD_2='it's'\n"));
    const TAccountSettings read = ReadAccounts(config, Providers);
    const std::vector<const TDynDnsEntry *> accounts = {read.Accounts[0].get(), read.Accounts[1].get()};

    const std::vector<TAccountFinding> load = Rules.OfOpenedFile(config, "DYNDNS", accounts, TMoment::Load);
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(load[0].Ruling, TRuling::Warn);
    EXPECT_EQ(load[0].Place, 0u);
    EXPECT_EQ(load[0].Message,
              "Account 1, -home.dyndns.org: The hostname \"-home\" has a part that begins or ends with \"-\"; a part "
              "between dots begins and ends with a letter, a digit or \"_\". Kalmora keeps it as the file has it, but "
              "Generate Script refuses it until it is changed.");

    const std::vector<TAccountFinding> check = Rules.OfOpenedFile(config, "DYNDNS", accounts, TMoment::Check);
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check[0].Message, "The password of the account home.dyndns.org (DYNDNS_PASSWORD_2) contains a single "
                                "quote ('). A router that reads its configuration with the shell cannot read this "
                                "file then.");
}

// What Save and the script take, but the router then updates nothing with.
TEST_F(AccountRules, CheckWarnsOfAPackageThatUpdatesNothing)
{
    TNorrikConfig config;
    config.LoadFile(Dir.Write("off.txt", "OPT_DYNDNS='Yes'\nDYNDNS_N='0'\n"));
    std::vector<std::string> told;
    for (const TAccountFinding &finding : Rules.OfOpenedFile(config, "DYNDNS", {}, TMoment::Check))
        told.push_back(finding.Message);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "The DynDNS package is switched off (OPT_DYNDNS is 'Yes', not 'yes'), so the router sends "
                        "none of its updates.",
                        "No account was read from the file, so the update script updates no name."}));
    EXPECT_TRUE(Rules.OfOpenedFile(config, "DYNDNS", {}, TMoment::Load).empty()) << "the window shows both";
}

TEST_F(AccountRules, TheScriptRefusesAProviderItCannotCarryOrDoesNotKnow)
{
    TDynDnsEntry lost = Stored;
    lost.ProviderId = "GONE";
    const std::vector<TAccountFinding> refusals = Rules.OfScript(lost, 1);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].Rule, TAccountRule::KnownProvider);
    EXPECT_EQ(refusals[0].Place, 1u);
    EXPECT_EQ(refusals[0].Message, "The account home.dyndns.org has no provider that the provider definitions know. "
                                   "Choose a provider for it, then generate the script again.");
}

std::string OpenedProviders(const std::string &id, const std::string &name)
{
    const std::string p = "PROVIDER_" + id + "_";
    return p + "NAME='" + name + "'\n" + p + "REQUEST_URL='/u'\n" + p + "REQUEST_HOST='u.example'\n" + p
           + "REQUEST_PORT='80'\n" + p + "REQUEST_AUTHBASIC='no'\n" + p + "DOMAIN_N='0'\n";
}

std::string AccountText(int n, const std::string &provider, const std::string &host, const std::string &domain)
{
    const std::string k = std::to_string(n);
    return "DYNDNS_PROVIDER_" + k + "='" + provider + "'\nDYNDNS_HOST_" + k + "='" + host + "'\nDYNDNS_DOMAIN_" + k
           + "='" + domain + "'\n";
}

const std::string RepeatsEnd = "\nKalmora shows and changes the first line of each, but the router uses the last, so "
                               "a change made here may have no effect there.";
const std::string SameNamesStart = "These accounts update the same name at the same provider, so the router sends "
                                   "each of their updates more than once:\n";

struct TOpenedCase {
    const char *Name;
    std::string File;
    // Each problem as its kind and its message, in which @ stands for the file's path.
    std::vector<std::pair<TAccountRule, std::string>> Problems;
};

std::string ManyAccounts(int count)
{
    std::string text = "OPT_DYNDNS='yes'\nDYNDNS_N='" + std::to_string(2 * count) + "'\n";
    for (int n = 1; n <= count; ++n) {
        const std::string host = "h" + std::to_string(n);
        text += AccountText(2 * n - 1, "EX", host, "ex.net") + AccountText(2 * n, "EX", host, "ex.net");
    }
    return text;
}

std::string ManyRepeatedVariables(int variables, int repeats)
{
    std::string text = "OPT_DYNDNS='yes'\n";
    for (int r = 0; r < repeats; ++r)
        for (int v = 1; v <= variables; ++v)
            text += "DYNDNS_X" + std::to_string(v) + "='" + std::to_string(r) + "'\n";
    return text;
}

const TOpenedCase OpenedCases[] = {
    {"none",
     "OPT_DYNDNS='yes'\nDYNDNS_N='2'\n" + AccountText(1, "EX", "a", "ex.net") + AccountText(2, "EX", "b", "ex.net"),
     {}},
    {"no switch",
     "DYNDNS_N='0'\nOPT_OTHER='yes'\n",
     {{TAccountRule::PackageSwitch,
       "The file @ holds no OPT_DYNDNS switch, so the DynDNS settings cannot be saved into it."}}},
    {"a byte-order mark",
     "\xEF\xBB\xBFOPT_DYNDNS='yes'\nDYNDNS_N='0'\n",
     {{TAccountRule::NoByteOrderMark,
       "The file @ begins with a byte-order mark (the bytes EF BB BF that some editors put at "
       "the start of a UTF-8 file). Kalmora reads the file without it, but the router's shell "
       "reads it as part of the first line, which spoils that line there. Save writes the file "
       "without the mark."}}},
    {"lines that begin like a variable but are none, and a count above the accounts",
     "OPT_DYNDNS='yes'\nDYNDNS_N='3'\n" + AccountText(1, "EX", "a", "ex.net")
         + "DYNDNS_HOST_2='my router\nDYNDNS_PROVIDER_3='EX'\nOTHER=x\n# A='b\n",
     {{TAccountRule::WellFormedLines,
       "The file @ holds lines that begin like a variable but are none, so Kalmora passes "
       "them over, while the router's shell reads them otherwise (a quote is missing, or text "
       "follows the closing quote):\nline 6 (DYNDNS_HOST_2)\nline 8 (OTHER)"},
      {TAccountRule::AccountCount, "DYNDNS_N says 3 accounts, but the file holds a DYNDNS_PROVIDER_n for only 2 of the "
                                   "numbers 1 to 3, and Kalmora shows those. Save numbers the accounts shown from 1 on "
                                   "and writes DYNDNS_N as their number."}}},
    {"a count that is no number",
     "OPT_DYNDNS='yes'\nDYNDNS_N='\x1b x'\nDYNDNS_PROVIDER_1='EX'\nDYNDNS_USER_2='u'\n",
     {{TAccountRule::AccountCount,
       "DYNDNS_N holds '\\x1b x', which is no number of accounts, so no account was read, though the file holds "
       "variables of accounts up to number 2. Save numbers the accounts you add from 3 on, so that it overwrites none "
       "of them, and writes DYNDNS_N as the number of the last (2 with none added): the router then reads the "
       "file's accounts as well. If it should not, correct DYNDNS_N in the file first."}}},
    {"a count that is no number in a file without accounts",
     "OPT_DYNDNS='yes'\nDYNDNS_N=''\n",
     {{TAccountRule::AccountCount, "DYNDNS_N holds '', which is no number of accounts, and the file holds no account. "
                                   "Save writes the number of the accounts shown."}}},
    {"blanks around the count",
     "OPT_DYNDNS='yes'\nDYNDNS_N='1 '\n" + AccountText(1, "EX", "a", "ex.net"),
     {{TAccountRule::AccountCount,
       "DYNDNS_N holds '1 ', which Kalmora reads as 1, as the router's shell does. Save writes "
       "it without the blanks, as the number of the accounts shown."}}},
    {"repeated variables with their lines",
     "OPT_DYNDNS='yes'\nDYNDNS_N='0'\nDYNDNS_HOST_1='a'\n# "
     "c\nDYNDNS_HOST_1='b'\nDYNDNS_N='0'\nOTHER_X='1'\nOTHER_X='2'\n",
     {{TAccountRule::SingleVariables, "The file @ sets these DynDNS variables more than once:\n"
                                      "DYNDNS_N (lines 2, 6)\nDYNDNS_HOST_1 (lines 3, 5)"
                                          + RepeatsEnd}}},
    {"ten repeated variables and their ten lines in full",
     ManyRepeatedVariables(10, 10),
     {{TAccountRule::SingleVariables,
       [] {
           std::string lines;
           for (int v = 1; v <= 10; ++v)
               lines += "\nDYNDNS_X" + std::to_string(v) + " (lines " + [&] {
                   std::string numbers;
                   for (int r = 0; r < 10; ++r)
                       numbers += (r > 0 ? ", " : "") + std::to_string(2 + v - 1 + 10 * r);
                   return numbers;
               }() + ")";
           return "The file @ sets these DynDNS variables more than once:" + lines + RepeatsEnd;
       }()}}},
    {"eleven repeated variables of eleven lines listed ten by ten",
     ManyRepeatedVariables(11, 11),
     {{TAccountRule::SingleVariables,
       [] {
           std::string lines;
           for (int v = 1; v <= 10; ++v) {
               std::string numbers;
               for (int r = 0; r < 10; ++r)
                   numbers += (r > 0 ? ", " : "") + std::to_string(2 + v - 1 + 11 * r);
               lines += "\nDYNDNS_X" + std::to_string(v) + " (lines " + numbers + " and 1 more)";
           }
           return "The file @ sets these DynDNS variables more than once:" + lines + "\n... and 1 more." + RepeatsEnd;
       }()}}},
    {"accounts that update the same name",
     "OPT_DYNDNS='yes'\nDYNDNS_N='5'\n" + AccountText(1, "EX", "Home", "ex.net") + AccountText(2, "EX", "b", "ex.net")
         + AccountText(3, "EX", "home", "EX.net") + AccountText(4, "TWO", "b", "ex.net")
         + AccountText(5, "GONE", "b", "ex.net"),
     {{TAccountRule::UniqueName, SameNamesStart + "Home.ex.net at Ex (accounts 1, 3)"}}},
    {"eleven pairs listed ten by ten",
     ManyAccounts(11),
     {{TAccountRule::UniqueName,
       [] {
           std::string lines;
           for (int n = 1; n <= 10; ++n)
               lines += (n > 1 ? "\n" : "") + std::string("h") + std::to_string(n) + ".ex.net at Ex (accounts "
                        + std::to_string(2 * n - 1) + ", " + std::to_string(2 * n) + ")";
           return SameNamesStart + lines + "\n... and 1 more.";
       }()}}},
};

class AccountRulesOnOpening : public ::testing::TestWithParam<TOpenedCase> {
protected:
    AccountRulesOnOpening()
        : Providers(Dir.Write("dyndns.conf", OpenedProviders("EX", "Ex") + OpenedProviders("TWO", "Two")))
    {}

    TScratchDir Dir;
    TDynDnsProviders Providers;
};

// What the window tells when it opens a file, each finding with its rule.
TEST_P(AccountRulesOnOpening, TellWhatWillNotWorkAsExpected)
{
    const TOpenedCase &c = GetParam();
    TNorrikConfig config;
    const std::string path = Dir.Write("dyndns.txt", c.File);
    config.LoadFile(path);
    const TAccountSettings read = ReadAccounts(config, Providers);
    std::vector<const TDynDnsEntry *> accounts;
    for (const auto &account : read.Accounts)
        accounts.push_back(account.get());
    std::vector<std::pair<TAccountRule, std::string>> told;
    for (const TAccountFinding &finding :
         TAccountRules(Providers).OfOpenedFile(config, "DYNDNS", accounts, TMoment::Load))
        told.emplace_back(finding.Rule, finding.Message);
    std::vector<std::pair<TAccountRule, std::string>> expected = c.Problems;
    for (auto &[rule, message] : expected)
        if (const size_t at = message.find('@'); at != std::string::npos)
            message.replace(at, 1, path);
    EXPECT_EQ(told, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountRulesOnOpening, ::testing::ValuesIn(OpenedCases), TRowNames());

// The user name and the password are asked for where the provider's request
// sends them, in its own word for them; a field it does not send is no
// placeholder to ask about either.
TEST(AccountRulesOfFields, AskForWhatTheRequestSends)
{
    const TDynDnsProviders providers(std::string(KALMORA_SOURCE_DIR) + "/data/dyndns.conf");
    const TAccountRules rules(providers);
    const struct {
        const char *Provider;
        bool User;
        const char *UserMissing; // what Update says of an empty one
        const char *PasswordMissing;
    } cases[] = {
        {"DYN", true, "You must enter a username.", "You must enter a password."},
        {"DUCKDNS", false, "", "You must enter the token."},
        {"DESEC", true, "You must enter the full host name, such as home.example.net, as the user name.",
         "You must enter the token."},
        {"VARIOMEDIA", true, "You must enter the e-mail address as the user name.", "You must enter a password."},
        {"FREEDYN", true, "You must enter the account ID as the user name.", "You must enter a password."},
        {"ZONOMI", false, "", "You must enter the key."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Provider);
        TAccountEdit edit;
        edit.Values.ProviderId = c.Provider;
        edit.Values.Hostname = "home";
        edit.Values.Domain = "example.net";
        edit.Values.Username.clear();
        edit.Values.Password.clear();
        EXPECT_EQ(rules.Requires(edit.Values, TAccountField::Username), c.User);
        EXPECT_TRUE(rules.Requires(edit.Values, TAccountField::Password));
        std::vector<std::string> refused;
        for (const TAccountFinding &finding :
             rules.OfEdit(edit, edit.Values, 0, TTextEncoding::Utf8, AccountVariablesOf(edit.Values, 1)))
            if (finding.Rule == TAccountRule::FieldFilledIn)
                refused.push_back(finding.Message);
        std::vector<std::string> expected;
        if (c.User)
            expected.emplace_back(c.UserMissing);
        expected.emplace_back(c.PasswordMissing);
        EXPECT_EQ(refused, expected);

        TDynDnsEntry added(providers);
        added.ProviderId = c.Provider;
        const std::optional<TAccountFinding> asked = rules.OfPlaceholders(added, 0, TMoment::Save);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->Field, c.User ? TAccountField::Username : TAccountField::Password) << asked->Message;
    }
    // Without a provider the definitions know, every field is asked for.
    TDynDnsEntry unknown;
    unknown.ProviderId = "GONE";
    EXPECT_TRUE(rules.Requires(unknown, TAccountField::Username));
}

} // namespace
