// The files that ship with the package: the provider definitions and the
// example configuration must work with the program as it is.
#include "ReplyCases.h"
#include "RowNames.h"
#include "TestFiles.h"
#include "base64.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"
#include "u_ReplyVerdict.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

const std::string DataDir = std::string(KALMORA_SOURCE_DIR) + "/data/";

TEST(ShippedFiles, ANewAccountMeansAShippedProviderAndOneOfItsDomains)
{
    const TDynDnsProviders providers(DataDir + "dyndns.conf");
    const TProviderData *provider = providers.FindByName(DefaultAccountProvider);
    ASSERT_NE(provider, nullptr);
    bool offered = false;
    for (int32_t k = 0; k < provider->DomainCount(); ++k)
        offered = offered || SameText(provider->Domain(k), DefaultAccountProvider);
    EXPECT_TRUE(offered);
    EXPECT_EQ(TDynDnsEntry(providers).ProviderId, provider->Id());
}

TEST(ShippedFiles, EveryProviderHasItsOwnIdentifierAndKnownPlaceholders)
{
    const TDynDnsProviders providers(DataDir + "dyndns.conf");
    EXPECT_GE(providers.Count(), 6);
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
        // All of them answer over HTTPS too; a router without openssl goes on with plain HTTP.
        EXPECT_EQ(provider.UpdateMethod().Tls(), TTlsUse::Prefer) << provider.Name();
        EXPECT_EQ(provider.UpdateMethod().TlsPort(), 443) << provider.Name();
        // A token provider takes the token from the password, in the request or in the credentials.
        EXPECT_TRUE(provider.UpdateMethod().AuthBasic() || url.find("${DYNDNS_PASSWORD}") != std::string::npos)
            << provider.Name();
    }
}

// deSEC removes a name's AAAA record on an update that names no IPv6 address.
TEST(ShippedFiles, DeSecKeepsTheIpv6AddressOfAnIpv4Update)
{
    const TDynDnsProviders providers(DataDir + "dyndns.conf");
    const TProviderData *desec = providers.FindById("DESEC");
    ASSERT_NE(desec, nullptr);
    EXPECT_TRUE(desec->UpdateMethod().Url().ends_with("&myipv4=${MYIP}&myipv6=preserve"))
        << desec->UpdateMethod().Url();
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

} // namespace
