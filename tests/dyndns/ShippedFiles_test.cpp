// The files that ship with the package: the provider definitions and the
// example configuration must work with the program as it is.
#include "ReplyCases.h"
#include "RowNames.h"
#include "ShippedRequestCases.h"
#include "TestFiles.h"
#include "base64.h"
#include "u_AppInfo.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"
#include "u_ReplyVerdict.h"
#include "u_UpdateRequest.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

namespace {

// The folder comes from the source tree, so the tests read the files that ship and not a copy made
// for testing.
const std::string DataDir = std::string(KALMORA_SOURCE_DIR) + "/data/";

TEST(ShippedFiles, ANewAccountMeansAShippedProviderAndOneOfItsDomains)
{
    const TDynDnsProviders providers(DataDir + "dyndns.conf");
    const TProviderData *provider = providers.FindByName(DefaultAccountProvider);
    // The assertion ends the test here, because the loop below dereferences the provider.
    ASSERT_NE(provider, nullptr);
    bool offered = false;
    // The account default is one constant that serves both as provider name and as domain, so that
    // provider must also list it among its domains.
    for (int32_t k = 0; k < provider->DomainCount(); ++k)
        offered = offered || SameText(provider->Domain(k), DefaultAccountProvider);
    EXPECT_TRUE(offered);
    EXPECT_EQ(TDynDnsEntry(providers).ProviderId, provider->Id());
}

TEST(ShippedFiles, EveryProviderHasItsOwnIdentifierAndKnownPlaceholders)
{
    const TDynDnsProviders providers(DataDir + "dyndns.conf");
    EXPECT_GE(providers.Count(), 30);
    const std::set<std::string> known = {"DYNDNS_HOST", "DYNDNS_DOMAIN", "DYNDNS_USER", "DYNDNS_PASSWORD", "MYIP"};
    const std::regex placeholder(R"(\$\{([A-Z_]+)\})");
    std::set<std::string> ids;
    for (int32_t i = 0; i < providers.Count(); ++i) {
        const TProviderData &provider = providers.Providers(i);
        EXPECT_TRUE(ids.insert(provider.Id()).second) << provider.Id();
        const std::string &url = provider.UpdateMethod().Url();
        EXPECT_TRUE(url.starts_with("/")) << provider.Name();
        EXPECT_NE(url.find("${MYIP}"), std::string::npos) << provider.Name();
        for (auto match = std::sregex_iterator(url.begin(), url.end(), placeholder); match != std::sregex_iterator();
             ++match)
            EXPECT_TRUE(known.contains((*match)[1].str())) << provider.Name() << ": " << (*match)[0].str();
        EXPECT_EQ(provider.UpdateMethod().TlsPort(), 443) << provider.Name();
        // The window tells the user where the values are found.
        EXPECT_FALSE(provider.AccountFields().Hint.empty()) << provider.Name();
    }
}

// Each of them asks for what its request sends, in its own words: a token
// provider for no user name, and for a password that is a token.
TEST(ShippedFiles, EachProviderSaysWhatItsFieldsHold)
{
    const TDynDnsProviders providers(DataDir + "dyndns.conf");
    const std::map<std::string, std::pair<TUserField, TPasswordField>> expected = {
        {"DUCKDNS", {TUserField::None, TPasswordField::Token}},
        {"DESEC", {TUserField::FullHostName, TPasswordField::Token}},
        {"DYNV6", {TUserField::None, TPasswordField::Token}},
        {"IPV64", {TUserField::None, TPasswordField::Token}},
        {"ZONOMI", {TUserField::None, TPasswordField::Key}},
        {"VARIOMEDIA", {TUserField::EmailAddress, TPasswordField::Password}},
        {"FREEDYN", {TUserField::AccountId, TPasswordField::Password}},
        {"DYN", {TUserField::UserName, TPasswordField::Password}},
    };
    for (const auto &[id, fields] : expected) {
        const TProviderData *provider = providers.FindById(id);
        ASSERT_NE(provider, nullptr) << id;
        EXPECT_EQ(provider->AccountFields().User, fields.first) << id;
        EXPECT_EQ(provider->AccountFields().Password, fields.second) << id;
    }
}

// deSEC removes a name's AAAA record on an update that names no IPv6
// address, and Dynu sets it from the address the request came from.
TEST(ShippedFiles, AnIpv4UpdateKeepsTheIpv6Address)
{
    const TDynDnsProviders providers(DataDir + "dyndns.conf");
    for (const auto &[id, ending] :
         {std::pair{"DESEC", "&myipv4=${MYIP}&myipv6=preserve"}, std::pair{"DYNU", "&myip=${MYIP}&myipv6=no"}}) {
        const TProviderData *provider = providers.FindById(id);
        ASSERT_NE(provider, nullptr) << id;
        EXPECT_TRUE(provider->UpdateMethod().Url().ends_with(ending)) << provider->UpdateMethod().Url();
    }
}

TEST(ShippedFiles, TheExampleConfigurationIsWrittenBackUnchanged)
{
    const TDynDnsProviders providers(DataDir + "dyndns.conf");
    const std::string original = ReadBytes(DataDir + "dyndns.txt");
    const TScratchDir dir;
    const std::string path = dir.Write("dyndns.txt", original);
    TNorrikConfig config;
    config.LoadFile(path);
    const TAccountSettings read = ReadAccounts(config, providers);
    ASSERT_EQ(read.Accounts.size(), 2u);
    std::vector<const TDynDnsEntry *> accounts;
    for (const auto &account : read.Accounts) {
        EXPECT_NE(account->Provider, "") << account->FullName() << " names a shipped provider";
        accounts.push_back(account.get());
    }
    WriteAccounts(config, "DYNDNS", read.OptEnabled, read.SaveOutput, accounts, read.NumberedAfter, providers, true);
    config.SaveFile("");
    EXPECT_EQ(ReadBytes(path), original) << "every value, comment and secret is as the program writes it";
}

// Each shipped provider's documented replies have the verdict its rules give them.
class ShippedReplies : public ::testing::TestWithParam<TShippedReplyCase> {};

TEST_P(ShippedReplies, EachDocumentedReplyHasItsVerdict)
{
    static const TDynDnsProviders providers(DataDir + "dyndns.conf");
    const TShippedReplyCase &c = GetParam();
    const TProviderData *provider = providers.FindById(c.Provider);
    ASSERT_NE(provider, nullptr) << c.Provider;
    EXPECT_EQ(RouterWords(JudgeReply(c.Reply, provider->ReplyRules())), c.Words);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShippedReplies, ::testing::ValuesIn(ShippedReplyCases), TRowNames());

// Each shipped provider is sent what its documentation asks for: the request
// line and the headers, byte for byte.
class ShippedRequests : public ::testing::TestWithParam<TShippedRequestCase> {};

TEST_P(ShippedRequests, TheAccountSendsWhatTheProviderDocuments)
{
    static const TDynDnsProviders providers(DataDir + "dyndns.conf");
    const TShippedRequestCase &c = GetParam();
    const TProviderData *provider = providers.FindById(c.Name);
    ASSERT_NE(provider, nullptr) << c.Name;
    TDynDnsEntry account;
    account.Username = c.Account[0];
    account.Password = c.Account[1];
    account.Hostname = c.Account[2];
    account.Domain = c.Account[3];
    const TTransport transport = provider->UpdateMethod().Tls() == TTlsUse::No ? TTransport::Plain : TTransport::Tls;
    std::vector<std::string> expected;
    for (const std::string &line : c.RequestLines)
        expected.push_back(line + "\r\nHost: " + c.Host + "\r\n"
                           + (*c.Authorization != '\0' ? std::string("Authorization: Basic ") + c.Authorization + "\r\n"
                                                       : std::string())
                           + "User-Agent: " + AppInfo::ProductToken + "/" + AppInfo::Version + " "
                           + AppInfo::ContactAddress + "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(UpdateRequests(account, *provider, ShippedRouterAddress, transport), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShippedRequests, ::testing::ValuesIn(ShippedRequestCases), TRowNames());

// A provider added to the file without rows would go untested.
TEST(ShippedFiles, EveryProviderHasARequestRowAndAReplyRow)
{
    const TDynDnsProviders providers(DataDir + "dyndns.conf");
    std::set<std::string> requested;
    std::set<std::string> replied;
    for (const TShippedRequestCase &row : ShippedRequestCases)
        requested.insert(row.Name);
    for (const TShippedReplyCase &row : ShippedReplyCases)
        replied.insert(row.Provider);
    for (int32_t i = 0; i < providers.Count(); ++i) {
        EXPECT_TRUE(requested.contains(providers.Providers(i).Id())) << providers.Providers(i).Id();
        EXPECT_TRUE(replied.contains(providers.Providers(i).Id())) << providers.Providers(i).Id();
    }
}

} // namespace
