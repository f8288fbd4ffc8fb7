// The rulebook: what each moment finds in an account, in which order, and
// what a value read from the file and left alone is spared.
#include "RowNames.h"
#include "TestFiles.h"
#include "u_AccountRules.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"

#include <gtest/gtest.h>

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
    TDynDnsEntry named = Stored;
    named.Hostname = "-home";
    TDynDnsEntry quoted = Stored;
    quoted.Password = "it's";
    const std::vector<const TDynDnsEntry *> accounts = {&named, &quoted};

    const std::vector<TAccountFinding> load = Rules.OfStoredAccounts(accounts, TMoment::Load);
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(load[0].Ruling, TRuling::Warn);
    EXPECT_EQ(load[0].Place, 0u);
    EXPECT_EQ(load[0].Message,
              "Account 1, -home.dyndns.org: The hostname \"-home\" has a part that begins or ends with \"-\"; a part "
              "between dots begins and ends with a letter, a digit or \"_\". Kalmora keeps it as the file has it, but "
              "Generate Script refuses it until it is changed.");

    const std::vector<TAccountFinding> check = Rules.OfStoredAccounts(accounts, TMoment::Check);
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check[0].Message, "The password of the account home.dyndns.org (DYNDNS_PASSWORD_2) contains a single "
                                "quote ('). A router that reads its configuration with the shell cannot read this "
                                "file then.");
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

} // namespace
