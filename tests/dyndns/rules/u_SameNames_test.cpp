#include "TestFiles.h"
#include "u_DynDnsEntry.h"
#include "u_Kalmora.h"
#include "u_SameNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace std::string_literals;

std::string ProviderText(const std::string &id, const std::string &name)
{
    const std::string p = "PROVIDER_" + id + "_";
    return p + "NAME='" + name + "'\n" + p + "REQUEST_URL='/u'\n" + p + "REQUEST_HOST='u.example'\n" + p
           + "REQUEST_PORT='80'\n" + p + "REQUEST_AUTHBASIC='no'\n" + p + "DOMAIN_N='0'\n";
}

// By the provider they mean, known by its identifier or only by its display
// name, and host and domain without regard to case.
TEST(SameNames, AreTheProviderAndTheNameWithoutRegardToCase)
{
    const TScratchDir dir;
    const TDynDnsProviders providers(dir.Write("dyndns.conf", ProviderText("EX", "Ex")));
    TDynDnsEntry a;
    a.Provider = "ex"; // known by its display name alone
    TDynDnsEntry b;
    b.Provider = "Ex";
    b.ProviderId = "EX";
    b.Hostname = "NEW";
    TDynDnsEntry c(b);
    c.Hostname = "other";
    // Two values that a separator between them would make one key.
    TDynDnsEntry d(b);
    d.Hostname = "x\0y"s;
    d.Domain = "z";
    TDynDnsEntry e(b);
    e.Hostname = "x";
    e.Domain = "y\0z"s;
    const std::vector<const TDynDnsEntry *> accounts = {&a, &c, &b, &d, &e};
    EXPECT_EQ(SameNameGroups(accounts, providers), (std::vector<std::vector<size_t>>{{0, 2}}));
    EXPECT_EQ(SameNameGroupOf(accounts, 2, providers), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(SameNameGroupOf(accounts, 1, providers), std::vector<size_t>{1});
}

} // namespace
