#include "TestFiles.h"
#include "base64.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {
using namespace std::string_literals;

std::string ProviderText(const std::string &id, const std::string &name, const std::string &domain)
{
    const std::string p = "PROVIDER_" + id + "_";
    return p + "NAME='" + name + "'\n" + p + "REQUEST_URL='/u?h=${DYNDNS_HOST}'\n" + p + "REQUEST_HOST='u.example'\n"
           + p + "REQUEST_PORT='80'\n" + p + "REQUEST_AUTHBASIC='no'\n" + p + "DOMAIN_N='1'\n" + p + "DOMAIN_1='"
           + domain + "'\n";
}

std::vector<const TDynDnsEntry *> Pointers(const std::vector<std::unique_ptr<TDynDnsEntry>> &accounts)
{
    std::vector<const TDynDnsEntry *> pointers;
    for (const auto &account : accounts)
        pointers.push_back(account.get());
    return pointers;
}

class DynDnsAccounts : public ::testing::Test {
protected:
    DynDnsAccounts()
        : Providers(Dir.Write(
            "dyndns.conf", ProviderText("DUCK", "duckdns.org", "duckdns.org") + ProviderText("EX", "Ex", "ex.net")
                               + ProviderText("TWIN_A", "Twin", "a.twin") + ProviderText("TWIN_B", "Twin", "b.twin")))
    {}

    TAccountSettings Load(const std::string &text)
    {
        Original = text;
        Path = Dir.Write("dyndns.txt", text);
        Config.LoadFile(Path);
        return ReadAccounts(Config, Providers);
    }
    void Write(const std::vector<const TDynDnsEntry *> &accounts, bool modified = true, bool optEnabled = true,
               bool saveOutput = true)
    {
        WriteAccounts(Config, "DYNDNS", optEnabled, saveOutput, accounts, 0, Providers, modified);
    }
    std::string Saved()
    {
        Config.SaveFile("");
        return ReadBytes(Path);
    }
    // A refused save must leave the set exactly as it was loaded.
    void ExpectRefused(const std::vector<const TDynDnsEntry *> &accounts, const std::string &message)
    {
        ExpectRefused(accounts, 0, message);
    }
    void ExpectRefused(const std::vector<const TDynDnsEntry *> &accounts, int32_t numberedAfter,
                       const std::string &message)
    {
        try {
            WriteAccounts(Config, "DYNDNS", true, true, accounts, numberedAfter, Providers, true);
            ADD_FAILURE() << "the save was not refused";
        } catch (const EAccountsNotSaved &e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_EQ(Saved(), std::string(Original));
    }

    TScratchDir Dir;
    TDynDnsProviders Providers;
    TNorrikConfig Config;
    std::string Path;
    std::string Original;
};

TEST_F(DynDnsAccounts, ANewAccountHasTheDefaults)
{
    const TDynDnsEntry plain;
    EXPECT_EQ(plain.Provider, DefaultAccountProvider);
    EXPECT_EQ(plain.ProviderId, std::nullopt);
    EXPECT_EQ(plain.Username, "username");
    EXPECT_EQ(plain.Password, "mintcake");
    EXPECT_EQ(plain.FullName(), "new.duckdns.org");

    TDynDnsEntry fresh(Providers);
    EXPECT_EQ(fresh.ProviderId, "DUCK");
    fresh.Hostname = "";
    EXPECT_EQ(fresh.FullName(), ".duckdns.org");
}

TEST_F(DynDnsAccounts, ReadsEveryVariableOfTheAccounts)
{
    const TAccountSettings read = Load("OPT_DYNDNS='yes'\n"
                                       "DYNDNS_SAVE_OUTPUT='no'\n"
                                       "DYNDNS_N='3'\n"
                                       "DYNDNS_PROVIDER_1='TWIN_B'\n"
                                       "DYNDNS_USER_1='me'\n"
                                       "DYNDNS_PASSWORD_1=''\n"
                                       "DYNDNS_HOST_1='home'\n"
                                       "DYNDNS_SUBDOMAIN_1='older'\n"
                                       "DYNDNS_DYNDOMAIN_1='older.example'\n" // the newer name wins anywhere
                                       "DYNDNS_DOMAIN_1='b.twin'\n"
                                       "DYNDNS_PROVIDER_3='GONE'\n"
                                       "DYNDNS_SUBDOMAIN_3='old'\n"
                                       "DYNDNS_DYNDOMAIN_3='old.example'\n"
                                       "DYNDNS_PROVIDER_01='EX'\n"
                                       "DYNDNS_PROVIDER_4='EX'\n"
                                       "DYNDNS_USER_1='later'\n"
                                       "DYNDNS_PROVIDER_1='DUCK'\n"); // the first of a name counts
    EXPECT_TRUE(read.OptEnabled);
    EXPECT_FALSE(read.SaveOutput);
    ASSERT_EQ(read.Accounts.size(), 2u) << "no DYNDNS_PROVIDER_2; 01 is no account number; 4 is above the count";
    const TDynDnsEntry &first = *read.Accounts[0];
    EXPECT_EQ(first.Provider, "Twin");
    EXPECT_EQ(first.ProviderId, "TWIN_B");
    EXPECT_EQ(first.Username, "me");
    EXPECT_EQ(first.Password, "") << "an empty value counts as present";
    EXPECT_EQ(first.FullName(), "home.b.twin");
    const TDynDnsEntry &third = *read.Accounts[1];
    EXPECT_EQ(third.Provider, "") << "no provider has the identifier";
    EXPECT_EQ(third.ProviderId, "GONE");
    EXPECT_EQ(third.Username, "username");
    EXPECT_EQ(third.Password, "mintcake");
    EXPECT_EQ(third.FullName(), "old.old.example");
}

TEST_F(DynDnsAccounts, TheSwitchAndTheFlagNeedTheExactYes)
{
    const struct {
        const char *text;
        bool optEnabled;
        bool saveOutput;
    } cases[] = {
        {"", false, true},
        {"OPT_DYNDNS='Yes'\nDYNDNS_SAVE_OUTPUT='YES'\n", false, false},
        {"OPT_DYNDNS='yes'\nDYNDNS_SAVE_OUTPUT='yes'\n", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        TNorrikConfig config;
        config.LoadFile(Dir.Write("flags.txt", c.text));
        const TAccountSettings read = ReadAccounts(config, Providers);
        EXPECT_EQ(read.OptEnabled, c.optEnabled);
        EXPECT_EQ(read.SaveOutput, c.saveOutput);
    }
}

TEST_F(DynDnsAccounts, ACountThatIsNoWholeNumberReadsNoAccounts)
{
    for (const char *count : {"", "DYNDNS_N='two'\n", "DYNDNS_N='2 x'\n", "DYNDNS_N=' '\n", "DYNDNS_N=''\n",
                              "DYNDNS_N='0'\n", "DYNDNS_N='-1'\n"}) {
        SCOPED_TRACE(::testing::PrintToString(count));
        TNorrikConfig config;
        config.LoadFile(Dir.Write("count.txt", std::string(count) + "DYNDNS_PROVIDER_1='EX'\n"));
        EXPECT_TRUE(ReadAccounts(config, Providers).Accounts.empty());
    }
}

TEST_F(DynDnsAccounts, AHugeCountReadsTheAccountsThatExist)
{
    const TAccountSettings read = Load("DYNDNS_N='2000000000'\nDYNDNS_PROVIDER_7='EX'\nDYNDNS_PROVIDER_2='DUCK'\n"
                                       "DYNDNS_PROVIDER_2000000000='TWIN_A'\nDYNDNS_PROVIDER_2000000001='TWIN_B'\n"
                                       "DYNDNS_PROVIDER_4294967303='GONE'\nDYNDNS_PROVIDER_10000000007='GONE'\n");
    ASSERT_EQ(read.Accounts.size(), 3u) << "above the count, or beyond any count";
    EXPECT_EQ(read.Accounts[0]->ProviderId, "DUCK") << "in the order of their numbers";
    EXPECT_EQ(read.Accounts[1]->ProviderId, "EX");
    EXPECT_EQ(read.Accounts[2]->ProviderId, "TWIN_A");
}

// What reading an account means, one lookup a variable: the first line of
// each name, the older name only where the newer is missing.
std::vector<std::string> AccountsByLookup(const TNorrikConfig &config, int32_t count)
{
    const auto value = [&](const std::string &name) -> std::optional<std::string> {
        const TConfigLine *line = config.FindLine(name);
        return line != nullptr ? std::optional<std::string>(line->Value()) : std::nullopt;
    };
    std::vector<std::string> accounts;
    for (int32_t n = 1; n <= count; ++n) {
        const std::string k = std::to_string(n);
        const auto provider = value("DYNDNS_PROVIDER_" + k);
        if (!provider)
            continue;
        const std::string host = value("DYNDNS_HOST_" + k).value_or(value("DYNDNS_SUBDOMAIN_" + k).value_or("new"));
        const std::string domain =
            value("DYNDNS_DOMAIN_" + k).value_or(value("DYNDNS_DYNDOMAIN_" + k).value_or("duckdns.org"));
        accounts.push_back(*provider + "|" + value("DYNDNS_USER_" + k).value_or("username") + "|"
                           + value("DYNDNS_PASSWORD_" + k).value_or("mintcake") + "|" + host + "|" + domain);
    }
    return accounts;
}

TEST_F(DynDnsAccounts, ReadsWhatALookupOfEveryVariableFinds)
{
    const char *const names[] = {"PROVIDER", "USER", "PASSWORD", "HOST", "SUBDOMAIN", "DOMAIN", "DYNDOMAIN", "SECRET"};
    const char *const numbers[] = {"1", "2", "3", "4", "02", "0", "x", ""};
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        const int32_t count = static_cast<int32_t>(random() % 5);
        std::string text = "DYNDNS_N='" + std::to_string(count) + "'\n";
        for (int line = 0, lines = static_cast<int>(random() % 60); line < lines; ++line)
            text += std::string("DYNDNS_") + names[random() % std::size(names)] + "_"
                    + numbers[random() % std::size(numbers)] + "='v" + std::to_string(line) + "'\n";
        SCOPED_TRACE(text);
        TNorrikConfig config;
        config.LoadFile(Dir.Write("random.txt", text));
        std::vector<std::string> read;
        for (const auto &account : ReadAccounts(config, Providers).Accounts)
            read.push_back(*account->ProviderId + "|" + account->Username + "|" + account->Password + "|"
                           + account->Hostname + "|" + account->Domain);
        ASSERT_EQ(read, AccountsByLookup(config, count));
    }
}

TEST_F(DynDnsAccounts, WritesNewVariablesBehindThePackageInOrder)
{
    Load("# dyndns\nOPT_DYNDNS='no'\nOPT_NTP='yes'\nNTP_SERVER='pool'\n");
    const TDynDnsEntry first(Providers);
    TDynDnsEntry second;
    second.Provider = "ex"; // no identifier: the display name decides, without regard to case
    second.Username = "me";
    second.Password = "pw";
    second.Hostname = "a";
    second.Domain = "ex.net";
    Write({&first, &second}, true, true, false);
    EXPECT_EQ(Saved(), std::string("# dyndns\n"
                                   "OPT_DYNDNS='yes'\n"
                                   "DYNDNS_SAVE_OUTPUT='no'\t# make answers available in webbrowser\n"
                                   "DYNDNS_SCRIPT='/etc/ppp/ip-up.dyndns'\t# Do not change!\n"
                                   "DYNDNS_N='2'\t# number of accounts\n"
                                   "DYNDNS_PROVIDER_1='DUCK'\t# Provider for account 1\n"
                                   "DYNDNS_USER_1='username'\t# Username for account 1\n"
                                   "DYNDNS_PASSWORD_1='mintcake'\t# Password for account 1\n"
                                   "DYNDNS_SECRET_1='dXNlcm5hbWU6bWludGNha2U='\n"
                                   "DYNDNS_HOST_1='new'\t# Hostname part of new.duckdns.org\n"
                                   "DYNDNS_DOMAIN_1='duckdns.org'\t# Domain part of new.duckdns.org\n"
                                   "DYNDNS_PROVIDER_2='EX'\t# Provider for account 2\n"
                                   "DYNDNS_USER_2='me'\t# Username for account 2\n"
                                   "DYNDNS_PASSWORD_2='pw'\t# Password for account 2\n"
                                   "DYNDNS_SECRET_2='bWU6cHc='\n"
                                   "DYNDNS_HOST_2='a'\t# Hostname part of a.ex.net\n"
                                   "DYNDNS_DOMAIN_2='ex.net'\t# Domain part of a.ex.net\n"
                                   "OPT_NTP='yes'\n"
                                   "NTP_SERVER='pool'\n"));
}

TEST_F(DynDnsAccounts, ExistingVariablesKeepTheirCommentsAndPlaces)
{
    const TAccountSettings read = Load("OPT_DYNDNS='yes'\n"
                                       "DYNDNS_N = '1'   # count\n"
                                       "DYNDNS_PROVIDER_1='EX'\n"
                                       "DYNDNS_USER_1='me'  # who\n"
                                       "DYNDNS_PASSWORD_1='pw'\n"
                                       "DYNDNS_SECRET_1='stale'\n"
                                       "DYNDNS_HOST_1='a'\t# Hostname part of a.ex.net\n"
                                       "DYNDNS_DOMAIN_1='ex.net'\n"
                                       "DYNDNS_SCRIPT='/opt/other'\n");
    read.Accounts[0]->Hostname = "b";
    Write(Pointers(read.Accounts));
    EXPECT_EQ(Saved(), std::string("OPT_DYNDNS='yes'\n"
                                   "DYNDNS_N='1'   # count\n"
                                   "DYNDNS_PROVIDER_1='EX'\n"
                                   "DYNDNS_USER_1='me'  # who\n"
                                   "DYNDNS_PASSWORD_1='pw'\n"
                                   "DYNDNS_SECRET_1='bWU6cHc='\n"
                                   "DYNDNS_HOST_1='b'\t# Hostname part of a.ex.net\n"
                                   "DYNDNS_DOMAIN_1='ex.net'\n"
                                   "DYNDNS_SCRIPT='/opt/other'\n"
                                   "DYNDNS_SAVE_OUTPUT='yes'\t# make answers available in webbrowser\n"));
}

TEST_F(DynDnsAccounts, WithoutChangesOnlyTheSwitchIsWritten)
{
    Load("OPT_DYNDNS='yes'\nDYNDNS_N='two'\nDYNDNS_PROVIDER_1='EX'\n");
    TDynDnsEntry added;
    Write({&added}, false, false);
    EXPECT_EQ(Saved(), std::string("OPT_DYNDNS='no'\nDYNDNS_N='two'\nDYNDNS_PROVIDER_1='EX'\n"));
}

TEST_F(DynDnsAccounts, AccountsKeepTheProviderIdentifierTheyWereReadWith)
{
    const TAccountSettings read = Load("OPT_DYNDNS='yes'\n"
                                       "DYNDNS_N='3'\n"
                                       "DYNDNS_PROVIDER_1='GONE'\n"
                                       "DYNDNS_PROVIDER_2='TWIN_B'\n"
                                       "DYNDNS_PROVIDER_3=''\n");
    ASSERT_EQ(read.Accounts.size(), 3u);
    EXPECT_EQ(read.Accounts[1]->Provider, "Twin");
    Write(Pointers(read.Accounts));
    for (const auto &[variable, value] :
         {std::pair{"DYNDNS_PROVIDER_1", "GONE"}, std::pair{"DYNDNS_PROVIDER_2", "TWIN_B"},
          std::pair{"DYNDNS_PROVIDER_3", ""}}) {
        SCOPED_TRACE(variable);
        EXPECT_EQ(Config.FindLine(variable)->Value(), value);
    }
}

TEST_F(DynDnsAccounts, OnlyAnAccountWithoutAnyKnownProviderIsRefused)
{
    Load("OPT_DYNDNS='yes'\n");
    const TDynDnsEntry good(Providers);
    TDynDnsEntry lost;
    lost.Provider = "Nobody";
    lost.Hostname = "x";
    lost.Domain = "y";
    ExpectRefused({&good, &lost}, "The account x.y has no provider that the provider definitions know. "
                                  "Choose a provider for it, then save again.");
}

TEST_F(DynDnsAccounts, AValueThatCannotBeStoredIsRefusedByNameNotByValue)
{
    const TAccountSettings read = Load("OPT_DYNDNS='yes'\nDYNDNS_N='2'\n"
                                       "DYNDNS_PROVIDER_1='EX'\nDYNDNS_USER_1='u1'\n"
                                       "DYNDNS_PROVIDER_2='EX'\nDYNDNS_PASSWORD_2='old'\n");
    read.Accounts[0]->Username = "changed";
    read.Accounts[1]->Password = "x' #y";
    read.Accounts[1]->Hostname = "h";
    read.Accounts[1]->Domain = "d";
    ExpectRefused(Pointers(read.Accounts), "The account h.d cannot be saved: DYNDNS_PASSWORD_2 would not read "
                                           "back unchanged from the file (a line break, or a quote followed by "
                                           "\"#\").");
    read.Accounts[1]->Password = "two\nlines";
    ExpectRefused(Pointers(read.Accounts), "The account h.d cannot be saved: DYNDNS_PASSWORD_2 would not read "
                                           "back unchanged from the file (a line break, or a quote followed by "
                                           "\"#\").");
}

// A message is a C string on its way to the user: a NUL read from the file
// would end it.
TEST_F(DynDnsAccounts, ARefusalShowsTheAccountsControlBytesEscaped)
{
    Load("OPT_DYNDNS='yes'\n");
    TDynDnsEntry lost;
    lost.Provider = "Nobody";
    lost.Hostname = "ho\0me"s;
    ExpectRefused({&lost}, "The account ho\\x00me.duckdns.org has no provider that the provider definitions know. "
                           "Choose a provider for it, then save again.");
    TDynDnsEntry broken(Providers);
    broken.Domain = "d\x1b[2J";
    broken.Password = "x' #y";
    ExpectRefused({&broken}, "The account new.d\\x1b[2J cannot be saved: DYNDNS_PASSWORD_1 would not read back "
                             "unchanged from the file (a line break, or a quote followed by \"#\").");
}

// The router's script is where a control byte does harm, and Generate Script
// refuses it there; Save writes such values back as they were read, so that
// the package can still be switched off.
TEST_F(DynDnsAccounts, ControlBytesReadFromTheFileAreWrittenBackAsRead)
{
    const std::string account = "DYNDNS_PROVIDER_1='EX'\n"
                                "DYNDNS_USER_1='u\0x'\n"s
                                "DYNDNS_PASSWORD_1='secret\tword'\n"
                                "DYNDNS_SECRET_1='"
                                + CalcSecret("u\0x:secret\tword"s)
                                + "'\n"
                                  "DYNDNS_HOST_1='\x1b[2J'\n"
                                  "DYNDNS_DOMAIN_1='ex.net'\n";
    const std::string head = "DYNDNS_SAVE_OUTPUT='yes'\nDYNDNS_SCRIPT='/etc/ppp/ip-up.dyndns'\nDYNDNS_N='1'\n";
    const TAccountSettings read = Load("OPT_DYNDNS='yes'\n" + head + account);
    ASSERT_EQ(read.Accounts.size(), 1u);
    Write(Pointers(read.Accounts), true, false);
    EXPECT_EQ(Saved(), "OPT_DYNDNS='no'\n" + head + account);
}

// A CR at a value's end is the value's own; the comment of an added line
// names host and domain, and shows such a byte escaped rather than ending
// its line with it.
TEST_F(DynDnsAccounts, AControlByteOfAValueStaysOutOfTheCommentsWritten)
{
    const std::string account = "DYNDNS_PROVIDER_1='DUCK'\n"
                                "DYNDNS_USER_1='u'\n"
                                "DYNDNS_PASSWORD_1='p'\n"
                                "DYNDNS_SECRET_1='dTpw'\n"
                                "DYNDNS_DOMAIN_1='duckdns.org\r'\n";
    const std::string head = "DYNDNS_SAVE_OUTPUT='yes'\nDYNDNS_SCRIPT='/etc/ppp/ip-up.dyndns'\nDYNDNS_N='1'\n";
    const TAccountSettings read = Load("OPT_DYNDNS='yes'\n" + head + account);
    ASSERT_EQ(read.Accounts.size(), 1u);
    read.Accounts[0]->Hostname = "home\x1b";
    Write(Pointers(read.Accounts), true, false);
    EXPECT_EQ(Saved(), "OPT_DYNDNS='no'\n" + head + account
                           + "DYNDNS_HOST_1='home\x1b'\t# Hostname part of home\\x1b.duckdns.org\\x0d\n");
}

TEST_F(DynDnsAccounts, ASetWithoutTheSwitchIsRefused)
{
    Load("DYNDNS_N='1'\nOPT_OTHER='yes'\n");
    const TDynDnsEntry account(Providers);
    ExpectRefused({&account},
                  "The configuration holds no OPT_DYNDNS switch, so the DynDNS settings cannot be saved into it.");
}

// The router's shell splits no word off at blanks around the count, and
// reads it as Kalmora does then.
TEST_F(DynDnsAccounts, BlanksAroundTheCountAreReadAsTheShellReadsThem)
{
    for (const char *count : {" 2", "2 ", "\t2 \t"}) {
        SCOPED_TRACE(::testing::PrintToString(count));
        TNorrikConfig config;
        config.LoadFile(Dir.Write("count.txt", "DYNDNS_N='" + std::string(count)
                                                   + "'\nDYNDNS_PROVIDER_1='EX'\nDYNDNS_PROVIDER_2='DUCK'\n"));
        const TAccountSettings read = ReadAccounts(config, Providers);
        EXPECT_EQ(read.Accounts.size(), 2u);
        EXPECT_EQ(read.NumberedAfter, 0);
        EXPECT_EQ(StoredAccountCount(config).Number, 2);
        EXPECT_EQ(StoredAccountCount(config).Text, count);
    }
}

// A count that is no number reads as no accounts, which the window tells on
// opening; accounts added then are saved behind the highest number of the
// file's account variables, so that none of those is overwritten, and the
// count written is that of the last.
TEST_F(DynDnsAccounts, AnUnreadableCountNumbersAddedAccountsBehindTheFilesOwn)
{
    const std::string head = "OPT_DYNDNS='yes'\nDYNDNS_SAVE_OUTPUT='yes'\nDYNDNS_SCRIPT='/etc/ppp/ip-up.dyndns'\n";
    const std::string accounts = "DYNDNS_PROVIDER_1='EX'\nDYNDNS_USER_1='alice'\nDYNDNS_PASSWORD_1='p1'\n"
                                 "DYNDNS_PROVIDER_2='EX'\nDYNDNS_SECRET_3='s3'\nDYNDNS_USER_03='not a number'\n";
    for (const char *count : {"x", ""}) {
        SCOPED_TRACE(::testing::PrintToString(count));
        TNorrikConfig config;
        const std::string path = Dir.Write("count.txt", head + "DYNDNS_N='" + count + "'\n" + accounts);
        config.LoadFile(path);
        const TAccountSettings read = ReadAccounts(config, Providers);
        EXPECT_TRUE(read.Accounts.empty());
        EXPECT_EQ(read.NumberedAfter, 3);
        EXPECT_EQ(AccountsNumberedAfter(config), 3);
        EXPECT_EQ(StoredAccountCount(config).Text, count);
        EXPECT_EQ(StoredAccountCount(config).Number, std::nullopt);
        const TDynDnsEntry added(Providers);
        const std::vector<const TDynDnsEntry *> one = {&added};
        WriteAccounts(config, "DYNDNS", true, true, one, read.NumberedAfter, Providers, true);
        config.SaveFile("");
        EXPECT_EQ(ReadBytes(path), head + "DYNDNS_N='4'\n" + accounts
                                       + "DYNDNS_PROVIDER_4='DUCK'\t# Provider for account 4\n"
                                         "DYNDNS_USER_4='username'\t# Username for account 4\n"
                                         "DYNDNS_PASSWORD_4='mintcake'\t# Password for account 4\n"
                                         "DYNDNS_SECRET_4='dXNlcm5hbWU6bWludGNha2U='\n"
                                         "DYNDNS_HOST_4='new'\t# Hostname part of new.duckdns.org\n"
                                         "DYNDNS_DOMAIN_4='duckdns.org'\t# Domain part of new.duckdns.org\n");
        // The window goes on with the numbers it read the file with.
        WriteAccounts(config, "DYNDNS", true, true, {}, read.NumberedAfter, Providers, true);
        config.SaveFile("");
        EXPECT_EQ(ReadBytes(path), head + "DYNDNS_N='3'\n" + accounts
                                       + "DYNDNS_PROVIDER_4='DUCK'\t# Provider for account 4\n"
                                         "DYNDNS_USER_4='username'\t# Username for account 4\n"
                                         "DYNDNS_PASSWORD_4=''\t# Password for account 4\n"
                                         "DYNDNS_SECRET_4=''\n"
                                         "DYNDNS_HOST_4='new'\t# Hostname part of new.duckdns.org\n"
                                         "DYNDNS_DOMAIN_4='duckdns.org'\t# Domain part of new.duckdns.org\n");
    }
    for (const char *text : {"DYNDNS_N='x'\n# DYNDNS_PROVIDER_7='EX'\nDYNDNS_OTHER_7='7'\n", // no account variable
                             "DYNDNS_N='3'\nDYNDNS_PROVIDER_5='EX'\n"}) {                    // a count that reads
        SCOPED_TRACE(text);
        TNorrikConfig config;
        config.LoadFile(Dir.Write("count.txt", text));
        EXPECT_EQ(AccountsNumberedAfter(config), 0);
    }
}

// Numbers beyond the 32-bit range are no account numbers, which a file may
// come close to all the same.
TEST_F(DynDnsAccounts, AccountsNumberedPastTheLastNumberAreRefused)
{
    Load("OPT_DYNDNS='yes'\nDYNDNS_N='x'\nDYNDNS_HOST_2147483646='h'\n");
    ASSERT_EQ(AccountsNumberedAfter(Config), 2147483646);
    const TDynDnsEntry one(Providers);
    const TDynDnsEntry two(Providers);
    WriteAccounts(Config, "DYNDNS", true, true, std::vector<const TDynDnsEntry *>{&one}, 2147483646, Providers, true);
    EXPECT_EQ(Config.FindLine("DYNDNS_N")->Value(), "2147483647");
    Original = Saved();
    ExpectRefused({&one, &two}, 2147483646,
                  "The accounts cannot be saved behind account 2147483646 of the file: their numbers would pass "
                  "2147483647. Correct DYNDNS_N in the file first.");
}

TEST_F(DynDnsAccounts, TheCheckAloneTellsEveryRefusalAndChangesNothing)
{
    Load("DYNDNS_N='x'\n");
    TDynDnsEntry lost;
    lost.Provider = "Nobody";
    TDynDnsEntry broken(Providers);
    broken.Username = "two\nlines";
    broken.Password = "x' #y";
    const std::vector<const TDynDnsEntry *> accounts = {&lost, &broken};
    std::vector<std::string> refusals;
    CheckAccountsSave(Config, "DYNDNS", true, true, accounts, 0, Providers, true,
                      [&](const TAccountFinding &refusal) { refusals.push_back(refusal.Message); });
    const std::string unreadable = " would not read back unchanged from the file (a line break, or a quote "
                                   "followed by \"#\").";
    EXPECT_EQ(refusals,
              (std::vector<std::string>{
                  "The configuration holds no OPT_DYNDNS switch, so the DynDNS settings cannot be saved into it.",
                  "The account new.duckdns.org has no provider that the provider definitions know. "
                  "Choose a provider for it, then save again.",
                  "The account new.duckdns.org cannot be saved: DYNDNS_USER_2" + unreadable,
                  "The account new.duckdns.org cannot be saved: DYNDNS_PASSWORD_2" + unreadable}));
    EXPECT_EQ(Saved(), Original);
}

TEST_F(DynDnsAccounts, DeletedAccountsLeaveNoCredentialsBehind)
{
    const TAccountSettings read = Load("OPT_DYNDNS='yes'\n"
                                       "DYNDNS_SAVE_OUTPUT='yes'\n"
                                       "DYNDNS_SCRIPT='/etc/ppp/ip-up.dyndns'\n"
                                       "DYNDNS_N='3'\n"
                                       "DYNDNS_PROVIDER_1='EX'\nDYNDNS_USER_1='u1'\nDYNDNS_PASSWORD_1='p1'\n"
                                       "DYNDNS_SECRET_1='s1'\nDYNDNS_HOST_1='h1'\nDYNDNS_DOMAIN_1='ex.net'\n"
                                       "DYNDNS_PROVIDER_2='EX'\nDYNDNS_USER_2='u2'\nDYNDNS_PASSWORD_2='p2'\n"
                                       "DYNDNS_SECRET_2='s2'\nDYNDNS_HOST_2='h2'\nDYNDNS_DOMAIN_2='ex.net'\n"
                                       "DYNDNS_PASSWORD_3='p3'\n"
                                       "DYNDNS_PASSWORD_4='parked'\n");
    ASSERT_EQ(read.Accounts.size(), 2u);
    Write({read.Accounts[1].get()}); // the first one deleted
    EXPECT_EQ(Saved(), std::string("OPT_DYNDNS='yes'\n"
                                   "DYNDNS_SAVE_OUTPUT='yes'\n"
                                   "DYNDNS_SCRIPT='/etc/ppp/ip-up.dyndns'\n"
                                   "DYNDNS_N='1'\n"
                                   "DYNDNS_PROVIDER_1='EX'\nDYNDNS_USER_1='u2'\nDYNDNS_PASSWORD_1='p2'\n"
                                   "DYNDNS_SECRET_1='dTI6cDI='\nDYNDNS_HOST_1='h2'\nDYNDNS_DOMAIN_1='ex.net'\n"
                                   "DYNDNS_PROVIDER_2='EX'\nDYNDNS_USER_2='u2'\nDYNDNS_PASSWORD_2=''\n"
                                   "DYNDNS_SECRET_2=''\nDYNDNS_HOST_2='h2'\nDYNDNS_DOMAIN_2='ex.net'\n"
                                   "DYNDNS_PASSWORD_3=''\n"
                                   "DYNDNS_PASSWORD_4='parked'\n"));
}

TEST_F(DynDnsAccounts, AHugeOldCountClearsOnlyTheLinesThatExist)
{
    Load("OPT_DYNDNS='yes'\nDYNDNS_N='2000000000'\nDYNDNS_PROVIDER_1='EX'\nDYNDNS_PASSWORD_1='p1'\n"
         "DYNDNS_SECRET_5='s5'\nDYNDNS_PASSWORD_05='not an account number'\n");
    Write({});
    EXPECT_EQ(Saved(), std::string("OPT_DYNDNS='yes'\n"
                                   "DYNDNS_N='0'\n"
                                   "DYNDNS_PROVIDER_1='EX'\nDYNDNS_PASSWORD_1=''\n"
                                   "DYNDNS_SECRET_5=''\nDYNDNS_PASSWORD_05='not an account number'\n"
                                   "DYNDNS_SAVE_OUTPUT='yes'\t# make answers available in webbrowser\n"
                                   "DYNDNS_SCRIPT='/etc/ppp/ip-up.dyndns'\t# Do not change!\n"));
}

TEST_F(DynDnsAccounts, AnAccountReadFromHigherNumbersIsWrittenAsTheFirst)
{
    const TAccountSettings read = Load("OPT_DYNDNS='yes'\n"
                                       "DYNDNS_N='2'\n"
                                       "DYNDNS_PROVIDER_2='EX'\n"
                                       "DYNDNS_USER_2='u'\n"
                                       "DYNDNS_PASSWORD_2='p'\n"
                                       "DYNDNS_SUBDOMAIN_2='h'\n"
                                       "DYNDNS_DYNDOMAIN_2='ex.net'\n");
    ASSERT_EQ(read.Accounts.size(), 1u);
    Write(Pointers(read.Accounts));
    EXPECT_EQ(Saved(), std::string("OPT_DYNDNS='yes'\n"
                                   "DYNDNS_N='1'\n"
                                   "DYNDNS_PROVIDER_2='EX'\n"
                                   "DYNDNS_USER_2='u'\n"
                                   "DYNDNS_PASSWORD_2=''\n"
                                   "DYNDNS_SUBDOMAIN_2='h'\n"
                                   "DYNDNS_DYNDOMAIN_2='ex.net'\n"
                                   "DYNDNS_SAVE_OUTPUT='yes'\t# make answers available in webbrowser\n"
                                   "DYNDNS_SCRIPT='/etc/ppp/ip-up.dyndns'\t# Do not change!\n"
                                   "DYNDNS_PROVIDER_1='EX'\t# Provider for account 1\n"
                                   "DYNDNS_USER_1='u'\t# Username for account 1\n"
                                   "DYNDNS_PASSWORD_1='p'\t# Password for account 1\n"
                                   "DYNDNS_SECRET_1='dTpw'\n"
                                   "DYNDNS_HOST_1='h'\t# Hostname part of h.ex.net\n"
                                   "DYNDNS_DOMAIN_1='ex.net'\t# Domain part of h.ex.net\n"));
}

} // namespace
