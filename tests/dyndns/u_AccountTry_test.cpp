#include "RowNames.h"
#include "TestFiles.h"
#include "u_AccountRules.h"
#include "u_AccountTry.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

std::string ProviderText(const std::string &url, const std::string &tls)
{
    return "PROVIDER_T_NAME='T'\nPROVIDER_T_REQUEST_HOST='update.example'\nPROVIDER_T_REQUEST_PORT='8080'\n"
           "PROVIDER_T_REQUEST_URL='"
           + url + "'\nPROVIDER_T_REQUEST_AUTHBASIC='yes'\nPROVIDER_T_REQUEST_TLS='" + tls
           + "'\nPROVIDER_T_REQUEST_TLS_PORT='8443'\nPROVIDER_T_DOMAIN_N='0'\n";
}

TDynDnsEntry Account(const std::string &hosts, const std::string &domain)
{
    TDynDnsEntry account;
    account.Provider = "T";
    account.ProviderId = "T";
    account.Username = "me@example.org";
    account.Password = "s3cret/&";
    account.Hostname = hosts;
    account.Domain = domain;
    return account;
}

class AccountTryTest : public ::testing::Test {
protected:
    const TDynDnsProviders &Read(const std::string &url, const std::string &tls = "yes")
    {
        Providers = std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", ProviderText(url, tls)));
        return *Providers;
    }

    TScratchDir Dir;
    std::unique_ptr<TDynDnsProviders> Providers;
};

const std::string DynUrl = "/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}";

struct TNameCase {
    const char *Name;
    const char *Hosts;
    const char *Domain;
    const char *Url;
    const char *LookedUp;
    bool OfHostList;
    const char *Target;
};
void PrintTo(const TNameCase &row, std::ostream *out)
{
    *out << row.Name;
}

// Only the first name of a host list is tried, so the others stay put.
const TNameCase NameCases[] = {
    {"one name", "home", "example.org", DynUrl.c_str(), "home.example.org", false,
     "/nic/update?hostname=home.example.org&myip=192.0.2.1"},
    {"host list", "home,office", "example.org", DynUrl.c_str(), "home.example.org", true,
     "/nic/update?hostname=home.example.org&myip=192.0.2.1"},
    {"the domain itself", "@", "example.org", DynUrl.c_str(), "example.org", false,
     "/nic/update?hostname=example.org&myip=192.0.2.1"},
    {"list of the domain first", "@,www", "example.org", DynUrl.c_str(), "example.org", true,
     "/nic/update?hostname=example.org&myip=192.0.2.1"},
    {"host alone in the request", "myhome,other", "duckdns.org", "/update?domains=${DYNDNS_HOST}&ip=${MYIP}",
     "myhome.duckdns.org", true, "/update?domains=myhome&ip=192.0.2.1"},
    {"values encoded", "home", "example.org", "/u?user=${DYNDNS_USER}&pass=${DYNDNS_PASSWORD}&ip=$MYIP",
     "home.example.org", false, "/u?user=me%40example.org&pass=s3cret%2F%26&ip=192.0.2.1"},
};

class AccountTryNames : public AccountTryTest, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(AccountTryNames, TriesTheFirstNameAlone)
{
    const TNameCase &c = GetParam();
    const TAccountTry attempt(Account(c.Hosts, c.Domain), 0, Read(c.Url));
    EXPECT_EQ(attempt.Name(), c.LookedUp);
    EXPECT_EQ(attempt.OfHostList(), c.OfHostList);
    EXPECT_EQ(attempt.HostListNote().empty(), !c.OfHostList);
    EXPECT_EQ(attempt.Request("192.0.2.1").Target, c.Target);
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountTryNames, ::testing::ValuesIn(NameCases), TRowNames());

TEST_F(AccountTryTest, RequestWithoutTheAddressIsTold)
{
    EXPECT_TRUE(TAccountTry(Account("home", "example.org"), 0, Read(DynUrl)).SendsAddress());
    EXPECT_TRUE(TAccountTry(Account("home", "example.org"), 0, Read("/u?ip=$MYIP")).SendsAddress());
    EXPECT_FALSE(TAccountTry(Account("home", "example.org"), 0, Read("/u?h=${DYNDNS_HOST}")).SendsAddress());
    // A name that only begins like the address is another name.
    EXPECT_FALSE(TAccountTry(Account("home", "example.org"), 0, Read("/u?ip=${MYIPV6}")).SendsAddress());
}

// TLS wherever the definition allows it: this computer has a TLS client,
// so "prefer" never falls back to plain HTTP.
TEST_F(AccountTryTest, GoesOverTlsWhereTheDefinitionAllows)
{
    const struct {
        const char *Tls;
        bool OverTls;
        const char *Route;
    } cases[] = {
        {"no", false, "over plain HTTP to update.example:8080"},
        {"prefer", true, "over TLS to update.example:8443"},
        {"yes", true, "over TLS to update.example:8443"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tls);
        const TAccountTry attempt(Account("home", "example.org"), 0, Read(DynUrl, c.Tls));
        EXPECT_EQ(attempt.OverTls(), c.OverTls);
        EXPECT_EQ(attempt.Route(), c.Route);
    }
}

// "updated" tells of another address held only where the provider has a
// word for an unchanged one; Duck DNS answers OK to both.
TEST_F(AccountTryTest, UpdatedIsTold)
{
    const TAccountTry plain(Account("home", "example.org"), 0, Read(DynUrl));
    EXPECT_EQ(plain.UpdatedNote("192.0.2.1"), "T answers an unchanged address as it answers a new one, so this reply "
                                              "does not tell whether the address changed: home.example.org now points "
                                              "to 192.0.2.1, the address that was sent.");
    Providers = std::make_unique<TDynDnsProviders>(
        Dir.Write("dyndns.conf", ProviderText(DynUrl, "yes") + "PROVIDER_T_REPLY_UNCHANGED='nochg'\n"));
    const TAccountTry telling(Account("home", "example.org"), 0, *Providers);
    EXPECT_TRUE(telling.UpdatedNote("192.0.2.1")
                    .starts_with("The provider held another address than DNS showed, for example while a cache still "
                                 "gave the old one: home.example.org now points to 192.0.2.1"));
}

// What a try says of the account's secret follows the provider's own word
// for it, and asks nothing where the request carries none.
TEST_F(AccountTryTest, SpeaksOfTheSecretAsTheProviderNamesIt)
{
    const struct {
        const char *Fields;
        bool SendsSecret;
        const char *InClear;
        const char *Hint;
    } cases[] = {
        {"", true, "the password crosses", ""},
        {"PROVIDER_T_PASSWORD_FIELD='token'\nPROVIDER_T_HINT='The token is on the account page.'\n", true,
         "the token crosses", "What T takes, and where to find it: The token is on the account page."},
        {"PROVIDER_T_PASSWORD_FIELD='key'\n", true, "the key crosses", ""},
        {"PROVIDER_T_PASSWORD_FIELD='none'\n", false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Fields);
        // The request sends the password in its query only, so that "none" can hold.
        const std::string url = std::string(c.SendsSecret ? "/u?t=${DYNDNS_PASSWORD}&ip=${MYIP}" : "/u?ip=${MYIP}");
        std::string text = ProviderText(url, "no") + c.Fields;
        text.replace(text.find("AUTHBASIC='yes'"), 15, "AUTHBASIC='no'");
        Providers = std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", text));
        const TAccountTry attempt(Account("home", "example.org"), 0, *Providers);
        EXPECT_EQ(attempt.SendsSecret(), c.SendsSecret);
        if (c.SendsSecret) {
            EXPECT_NE(attempt.PlainHttpQuestion().find(c.InClear), std::string::npos) << attempt.PlainHttpQuestion();
        }
        EXPECT_EQ(attempt.LoginHint(), c.Hint);
    }
}

TEST_F(AccountTryTest, RefusesWhatTheScriptRefuses)
{
    TDynDnsEntry controlByte = Account("home", "example.org");
    controlByte.Password = "pass\nword";
    TDynDnsEntry badName = Account("home..x", "example.org");
    TDynDnsEntry unknown = Account("home", "example.org");
    unknown.ProviderId = "NONE";
    const TDynDnsProviders &providers = Read(DynUrl);
    for (const TDynDnsEntry *account : {&controlByte, &badName, &unknown}) {
        SCOPED_TRACE(account->FullName());
        EXPECT_THROW(TAccountTry(*account, 0, providers), EAccountRefused);
    }
}

// The address goes into the request as typed: only an IPv4 address in
// dotted decimal, the whole text of it, is taken.
TEST(AccountTryAddress, OnlyAWholeIpv4AddressIsSent)
{
    using namespace std::string_literals;
    for (const std::string &address : {"192.0.2.1"s, "255.255.255.255"s, "0.0.0.0"s})
        EXPECT_FALSE(TAccountTry::AddressProblem(address)) << address;
    for (const std::string &address : {""s, "192.0.2"s, "192.0.2.256"s, "192.0.02.1"s, " 192.0.2.1"s, "::1"s,
                                       "192.0.2.1\0;x"s, "192.0.2.1&x=1"s, "example.org"s})
        EXPECT_TRUE(TAccountTry::AddressProblem(address)) << address;
}

} // namespace
