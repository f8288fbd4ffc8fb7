// The account model as the window drives it, without a widget: what it
// counts as changed, what the selection and the edit do, and what a Save
// writes, checked in the bytes of the file.
#include "TestFiles.h"
#include "base64.h"
#include "u_AccountModel.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const std::string TwoAccounts = ReadBytes(KALMORA_TEST_DATA "/two-accounts.txt");

std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

bool Holds(const std::string &text, const std::string &line)
{
    return text.find(line) != std::string::npos;
}

class AccountModel : public ::testing::Test {
protected:
    AccountModel()
        : ProviderFile(Dir.Write("dyndns.conf", ReadBytes(KALMORA_TEST_DATA "/editor-providers.conf"))),
          Model(ProviderFile, std::make_unique<const TDynDnsProviders>(ProviderFile))
    {}

    void Load(const std::string &text)
    {
        Path = Dir.Write("dyndns.txt", text);
        Config = std::make_unique<TNorrikConfig>();
        Config->LoadFile(Path);
        Model.Load(*Config);
    }
    // As the window saves: every check first, then the write.
    void Save()
    {
        Model.PrepareSave(*Config);
        Model.SaveToConfig(*Config);
        Config->SaveFile("");
        Model.SaveSucceeded();
    }
    std::string Saved() const { return ReadBytes(Path); }
    void Type(TAccountField field, const std::string &text) { Model.SetText(field, text); }
    // The first refusal of an Update, as the page shows it; empty when none.
    std::string UpdateRefusal() const
    {
        for (const TAccountFinding &finding : Model.EditFindings())
            if (finding.Ruling == TRuling::Refuse)
                return finding.Message;
        return {};
    }
    void Update()
    {
        ASSERT_EQ(UpdateRefusal(), "");
        Model.TakeOver();
    }

    TScratchDir Dir;
    std::string ProviderFile;
    TAccountModel Model;
    std::unique_ptr<TNorrikConfig> Config;
    std::string Path;
};

TEST_F(AccountModel, OpensWithTheFirstAccountSelectedAndNothingChanged)
{
    Load(TwoAccounts);
    ASSERT_EQ(Model.Count(), 2u);
    EXPECT_EQ(Model.Selected(), 0u);
    EXPECT_EQ(Model.Edit().Values, Model.Account(0));
    EXPECT_TRUE(Model.OptEnabled());
    EXPECT_FALSE(Model.SaveOutput());
    EXPECT_FALSE(Model.EditChanged());
    EXPECT_FALSE(Model.Changed());
    EXPECT_EQ(Model.ProviderFile(), ProviderFile);
    EXPECT_EQ(Model.ConfigFiles(), std::vector<std::string>{Path});

    Load("OPT_DYNDNS='no'\n");
    EXPECT_EQ(Model.Selected(), std::nullopt);
    EXPECT_FALSE(Model.Changed());
}

// One notion of changed: the edit against the stored account, the list and
// the switches against what was loaded. What is typed back, or taken back
// over, is no change.
TEST_F(AccountModel, ChangedIsWhatDiffersFromTheFileAsLoaded)
{
    Load(TwoAccounts);
    Type(TAccountField::Hostname, "house");
    EXPECT_TRUE(Model.EditChanged());
    EXPECT_TRUE(Model.Changed());
    Type(TAccountField::Hostname, "home");
    EXPECT_FALSE(Model.EditChanged());
    EXPECT_FALSE(Model.Changed());

    Type(TAccountField::Password, "n3w");
    Update();
    EXPECT_FALSE(Model.EditChanged());
    EXPECT_TRUE(Model.Changed());
    EXPECT_EQ(Model.Account(0).Password, "n3w");
    Type(TAccountField::Password, "secret1");
    Update();
    EXPECT_FALSE(Model.Changed());

    for (const auto &change : {+[](TAccountModel &m) { m.SetOptEnabled(!m.OptEnabled()); },
                               +[](TAccountModel &m) { m.SetSaveOutput(!m.SaveOutput()); }}) {
        change(Model);
        EXPECT_TRUE(Model.Changed());
        change(Model);
        EXPECT_FALSE(Model.Changed());
    }
    Model.AddNew();
    EXPECT_TRUE(Model.Changed());
    EXPECT_FALSE(Model.EditChanged()) << "nothing to take over in an account just added";
    Model.Delete();
    EXPECT_FALSE(Model.Changed());
}

// What a try sends is told as unsaved where the file does not hold it: an
// edit, an account taken over or added since the last save.
TEST_F(AccountModel, TheEditIsInTheFileUntilChangedAndAgainOnceSaved)
{
    Load(TwoAccounts);
    EXPECT_TRUE(Model.EditInFile());
    Type(TAccountField::Password, "n3w");
    EXPECT_FALSE(Model.EditInFile());
    Update();
    EXPECT_FALSE(Model.EditInFile()) << "taken over, not saved";
    Save();
    EXPECT_TRUE(Model.EditInFile());
    Model.AddNew();
    EXPECT_FALSE(Model.EditInFile());
    Model.Delete();
    EXPECT_TRUE(Model.EditInFile());
}

TEST_F(AccountModel, ResetAndSelectDropTheEdit)
{
    Load(TwoAccounts);
    Type(TAccountField::Username, "mallory");
    Model.ChooseProvider(Model.Providers().Providers(0));
    Model.Reset();
    EXPECT_EQ(Model.Edit().Values, Model.Account(0));
    Type(TAccountField::Username, "mallory");
    Model.Select(1);
    EXPECT_EQ(Model.Edit().Values.Username, "bob");
    EXPECT_EQ(Model.Account(0).Username, "alice");
    EXPECT_FALSE(Model.Changed());
}

TEST_F(AccountModel, TheSecretFollowsTheEditsUserNameAndPassword)
{
    Load(TwoAccounts);
    EXPECT_EQ(Model.EditSecret(), CalcSecret("alice:secret1"));
    Type(TAccountField::Username, "a:b");
    Type(TAccountField::Password, "");
    EXPECT_EQ(Model.EditSecret(), "YTpiOg==");
    // What the file cannot store has no bytes, and so no secret; Update refuses it.
    Model.SetText(TAccountField::Password, std::nullopt);
    EXPECT_EQ(Model.EditSecret(), std::nullopt);
    EXPECT_TRUE(Model.EditChanged());
}

TEST_F(AccountModel, DeleteSelectsTheAccountAtItsPlaceOrTheLast)
{
    const std::string three =
        Replaced(TwoAccounts, "DYNDNS_N='2'", "DYNDNS_N='3'") + "DYNDNS_PROVIDER_3='DUCK'\nDYNDNS_HOST_3='third'\n";
    const struct {
        const char *Name;
        size_t Deleted;
        std::vector<std::string> Left;
        std::optional<size_t> Selected;
    } cases[] = {
        {"the first", 0, {"cabin.duckdns.org", "third.duckdns.org"}, 0},
        {"the middle", 1, {"home.dyndns.org", "third.duckdns.org"}, 1},
        {"the last", 2, {"home.dyndns.org", "cabin.duckdns.org"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Load(three);
        Model.Select(c.Deleted);
        Type(TAccountField::Hostname, "edited"); // dropped with it, unasked
        Model.Delete();
        std::vector<std::string> left;
        for (const TDynDnsEntry *account : Model.Accounts())
            left.push_back(account->FullName());
        EXPECT_EQ(left, c.Left);
        EXPECT_EQ(Model.Selected(), c.Selected);
        EXPECT_FALSE(Model.EditChanged());
    }
    Load(Replaced(TwoAccounts, "DYNDNS_N='2'", "DYNDNS_N='1'"));
    Model.Delete();
    EXPECT_EQ(Model.Count(), 0u);
    EXPECT_EQ(Model.Selected(), std::nullopt);
}

// The copy is of the account as stored, and updates the same name: it comes
// with the warning that an Update of such an account gives.
TEST_F(AccountModel, DuplicateCopiesTheStoredAccountAndSaysItUpdatesTheSameName)
{
    Load(TwoAccounts);
    Type(TAccountField::Hostname, "edited");
    Model.Reset();
    const auto [copy, warning] = Model.Duplicate();
    EXPECT_EQ(copy, 2u);
    EXPECT_EQ(Model.Selected(), 2u);
    EXPECT_EQ(Model.Account(2), Model.Account(0));
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->Rule, TAccountRule::UniqueName);
    EXPECT_EQ(warning->Message, "These accounts update the same name at the same provider, so the router sends each "
                                "of their updates more than once:\nhome.dyndns.org at Dyn (accounts 1, 3)");
    Type(TAccountField::Hostname, "office");
    EXPECT_EQ(Model.TakeOver(), std::nullopt);
}

// Told when an Update makes the account the same as another, not at every
// later edit of such an account.
TEST_F(AccountModel, AnUpdateThatMakesTwoAccountsAlikeIsWarnedOfOnce)
{
    Load(TwoAccounts);
    Model.Select(1);
    Model.ChooseProvider(*Model.Providers().FindById("DYN"));
    Type(TAccountField::Hostname, "HOME");
    Type(TAccountField::Domain, "dyndns.org");
    ASSERT_EQ(UpdateRefusal(), "");
    const std::optional<TAccountFinding> warning = Model.TakeOver();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->Place, 1u);
    Type(TAccountField::Password, "changed");
    ASSERT_EQ(UpdateRefusal(), "");
    EXPECT_EQ(Model.TakeOver(), std::nullopt);
}

// A name read from the file that no provider can update is kept: the account
// can be changed and saved; only a name the user changes is checked.
TEST_F(AccountModel, AStoredNameThatBreaksTheRuleIsKeptWhileOtherFieldsChange)
{
    for (const std::string &host :
         std::vector<std::string>{"-home", "j\xC3\xBCrgen", "my home", std::string(70, 'a')}) {
        SCOPED_TRACE(host);
        Load(Replaced(TwoAccounts, "'home'", "'" + host + "'"));
        Type(TAccountField::Password, "n3w");
        EXPECT_EQ(UpdateRefusal(), "");
        Save();
        EXPECT_TRUE(Holds(Saved(), "DYNDNS_HOST_1='" + host + "'\n"));
        EXPECT_TRUE(Holds(Saved(), "DYNDNS_PASSWORD_1='n3w'\n"));
        EXPECT_TRUE(Model.ScriptRefusal()) << "the script still refuses it";
        Type(TAccountField::Hostname, host + "x");
        EXPECT_NE(UpdateRefusal(), "") << "a name the user typed is checked";
    }
}

// Save writes back a control byte read from the file, so that the package
// can still be switched off; the script is where it would do harm.
TEST_F(AccountModel, AControlByteFromTheFileIsSavedAsReadAndKeepsTheScriptOut)
{
    for (const std::string &control : std::vector<std::string>{"\t", "\r"}) {
        SCOPED_TRACE(static_cast<int>(control[0]));
        Load(Replaced(TwoAccounts, "'secret1'", "'sec" + control + "ret1'"));
        Model.SetOptEnabled(false);
        Save();
        EXPECT_TRUE(Saved().starts_with("# DynDNS package\nOPT_DYNDNS='no'\n"));
        Model.SetOptEnabled(true);
        Type(TAccountField::Hostname, "house");
        Update();
        Save();
        EXPECT_TRUE(Holds(Saved(), "DYNDNS_PASSWORD_1='sec" + control + "ret1'\n"));
        EXPECT_TRUE(Holds(Saved(), "DYNDNS_SECRET_1='" + CalcSecret("alice:sec" + control + "ret1") + "'\n"));
        const std::optional<TAccountFinding> refusal = Model.ScriptRefusal();
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->Rule, TAccountRule::NoControlByte);
        EXPECT_EQ(refusal->Field, TAccountField::Password);
        // Typed or pasted, it is refused by its field.
        Type(TAccountField::Username, "a" + control + "b");
        EXPECT_EQ(Model.EditFindings().front().Field, TAccountField::Username);
    }
}

TEST_F(AccountModel, SaveTakesThePendingEditOverAndThenCountsNothingChanged)
{
    Load(TwoAccounts);
    Type(TAccountField::Password, "n3w");
    Save();
    EXPECT_TRUE(Holds(Saved(), "DYNDNS_PASSWORD_1='n3w'\n"));
    EXPECT_EQ(Model.Account(0).Password, "n3w");
    EXPECT_FALSE(Model.EditChanged());
    EXPECT_FALSE(Model.Changed());
}

TEST_F(AccountModel, APendingEditThatUpdateRefusesStopsTheSaveBeforeAnythingChanges)
{
    Load(TwoAccounts);
    Type(TAccountField::Password, "");
    try {
        Model.SaveToConfig(*Config);
        ADD_FAILURE() << "the save was not refused";
    } catch (const EAccountRefused &refused) {
        EXPECT_STREQ(refused.what(), "You must enter a password.");
        EXPECT_EQ(refused.Finding().Field, TAccountField::Password);
    }
    Config->SaveFile("");
    EXPECT_EQ(Saved(), TwoAccounts);
    EXPECT_TRUE(Model.Changed());
}

// Only the switch, when nothing else changed; one changed account among
// many, and only its lines. An account whose lines a save would change
// (here: no secret yet) is written at the first save that writes accounts.
TEST_F(AccountModel, ASaveWritesWhatChangedAndLeavesTheRestAsItIs)
{
    Load(TwoAccounts);
    Model.SetOptEnabled(false);
    Save();
    EXPECT_EQ(Saved(), Replaced(TwoAccounts, "OPT_DYNDNS='yes'", "OPT_DYNDNS='no'"));

    Model.Select(1);
    Type(TAccountField::Password, "token3");
    Save();
    const std::string first = Saved();
    EXPECT_TRUE(Holds(first, "DYNDNS_SECRET_1='" + CalcSecret("alice:secret1") + "'\n"));
    EXPECT_TRUE(Holds(first, "DYNDNS_SECRET_2='" + CalcSecret("bob:token3") + "'\n"));

    // The file now holds every variable of both: the next save changes account 1's alone.
    Model.Select(0);
    Type(TAccountField::Username, "carol");
    Save();
    EXPECT_EQ(Saved(), Replaced(Replaced(first, "DYNDNS_USER_1='alice'", "DYNDNS_USER_1='carol'"),
                                CalcSecret("alice:secret1"), CalcSecret("carol:secret1")));
}

// A write that failed left its changes in the set: a later save puts the set
// back in step with the model, also where the user changed the account back.
TEST_F(AccountModel, AfterAFailedWriteTheNextSaveBringsTheSetBackInStep)
{
    Load(TwoAccounts);
    Type(TAccountField::Hostname, "house");
    Model.PrepareSave(*Config);
    Model.SaveToConfig(*Config);
    Model.SaveFailed(); // as if the disk had been full
    Type(TAccountField::Hostname, "home");
    Update();
    EXPECT_FALSE(Model.Changed());
    Save();
    EXPECT_TRUE(Holds(Saved(), "DYNDNS_HOST_1='home'\n"));
    EXPECT_FALSE(Holds(Saved(), "house"));
}

TEST_F(AccountModel, AnAccountWithoutAKnownProviderIsWrittenBackAsRead)
{
    Load(Replaced(TwoAccounts, "DYNDNS_PROVIDER_1='DYN'", "DYNDNS_PROVIDER_1='GONE'"));
    Model.SetSaveOutput(true);
    Save();
    EXPECT_TRUE(Holds(Saved(), "DYNDNS_PROVIDER_1='GONE'\n"));
    Type(TAccountField::Hostname, "other");
    EXPECT_EQ(UpdateRefusal(), "You must select a provider.");
    EXPECT_EQ(Model.ScriptRefusal()->Field, TAccountField::Provider);
}

// New fills in placeholders that no provider knows: each such account is
// asked about once at Save and at Generate Script, until the user agrees to
// keep them, or types others. A copy of New's is New's; one read is not.
TEST_F(AccountModel, NewsPlaceholdersAreAskedAboutUntilKept)
{
    Load(TwoAccounts);
    EXPECT_TRUE(Model.PlaceholderQuestions(TMoment::Save).empty());
    const size_t added = Model.AddNew();
    std::vector<TAccountFinding> asked = Model.PlaceholderQuestions(TMoment::Save);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Place, added);
    EXPECT_EQ(asked[0].Field, TAccountField::Username);
    EXPECT_EQ(asked[0].Message, "The new account \"new.duckdns.org\" still has the user name and password that New "
                                "filled in, which no provider knows.");
    Type(TAccountField::Username, "alice"); // the edit counts before it is taken over
    asked = Model.PlaceholderQuestions(TMoment::Script);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Field, TAccountField::Password);
    Model.Reset();
    Model.Duplicate();
    EXPECT_EQ(Model.PlaceholderQuestions(TMoment::Save).size(), 2u);
    Model.KeepPlaceholders(added);
    asked = Model.PlaceholderQuestions(TMoment::Save);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Place, added + 1);

    Save(); // the questions were the page's to ask
    Load(Saved());
    EXPECT_TRUE(Model.PlaceholderQuestions(TMoment::Save).empty()) << "read from a file, they are the user's";
}

TEST_F(AccountModel, TypingTellsAtOnceWhatUpdateWillRefuse)
{
    Load(TwoAccounts);
    EXPECT_TRUE(Model.SetText(TAccountField::Hostname, "house").empty());
    const std::vector<TAccountFinding> tab = Model.SetText(TAccountField::Password, "pay\t5");
    ASSERT_EQ(tab.size(), 1u);
    EXPECT_EQ(tab[0].Rule, TAccountRule::NoControlByte);
    EXPECT_EQ(tab[0].Ruling, TRuling::Warn);
    const std::vector<TAccountFinding> unstorable = Model.SetText(TAccountField::Username, std::nullopt);
    ASSERT_EQ(unstorable.size(), 1u);
    EXPECT_EQ(unstorable[0].Message, "The user name holds a character that the file's encoding, UTF-8, cannot store.");
}

} // namespace
