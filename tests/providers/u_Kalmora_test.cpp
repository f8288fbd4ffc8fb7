#include "TestFiles.h"
#include "u_BwException.h"
#include "u_Kalmora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The variables of a provider that reads without an error, one a line.
std::vector<std::string> GoodProvider(const std::string &id, const std::string &name)
{
    const std::string p = "PROVIDER_" + id + "_";
    return {p + "NAME='" + name + "'",
            p + "REQUEST_URL='/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}'",
            p + "REQUEST_HOST='update.example.net'",
            p + "REQUEST_PORT='8245'",
            p + "REQUEST_AUTHBASIC='yes'",
            p + "DOMAIN_N='2'",
            p + "DOMAIN_1='one.example'",
            p + "DOMAIN_2='two.example'"};
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

class Providers : public ::testing::Test {
protected:
    std::unique_ptr<TDynDnsProviders> Read(const std::string &text)
    {
        return std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", text));
    }
    // The message of the EProviderConfig that reading raises, or "" when it raises none.
    std::string MessageOf(const std::string &text)
    {
        try {
            Read(text);
        } catch (const EProviderConfig &e) {
            return e.what();
        }
        return "";
    }

    TScratchDir Dir;
};

TEST_F(Providers, ReadsEveryPartOfAProviderInFileOrder)
{
    // B's name stands first, A's variables before it: the list follows the names.
    std::vector<std::string> a = GoodProvider("ZONE_EDIT", "Zone");
    a[4] = "PROVIDER_ZONE_EDIT_REQUEST_AUTHBASIC='Yes'";
    a[6] = "PROVIDER_ZONE_EDIT_DOMAIN_1=''";
    const std::string nameOfA = a.front();
    a.erase(a.begin());
    const auto providers = Read("# comment\n" + Joined(a) + "provider_x_name='lower case is no variable'\n"
                                + Joined(GoodProvider("B", "Bee")) + nameOfA + "\n");
    ASSERT_EQ(providers->Count(), 2);
    EXPECT_EQ(providers->Providers(0).Name(), "Bee");

    const TProviderData &zone = providers->Providers(1);
    EXPECT_EQ(zone.Id(), "ZONE_EDIT");
    EXPECT_EQ(zone.Name(), "Zone");
    const TUpdateMethod &method = zone.UpdateMethod();
    EXPECT_EQ(method.Url(), "/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}");
    EXPECT_EQ(method.Host(), "update.example.net");
    EXPECT_EQ(method.Port(), 8245);
    EXPECT_FALSE(method.AuthBasic()) << "only the exact 'yes' asks for Basic authentication";
    ASSERT_EQ(zone.DomainCount(), 1) << "an empty domain is left out";
    EXPECT_EQ(zone.Domain(0), "two.example");
    EXPECT_TRUE(providers->Providers(0).UpdateMethod().AuthBasic());
    EXPECT_EQ(providers->Providers(0).DomainCount(), 2);
}

TEST_F(Providers, EachFaultHasItsMessageNamingTheVariableAndTheProvider)
{
    const struct {
        const char *variable; // the line that is changed
        const char *replacement; // nullptr drops the line
        const char *message;
    } cases[] = {
        {"REQUEST_URL", nullptr, "PROVIDER_X_REQUEST_URL entry for provider Ex not found."},
        {"REQUEST_HOST", nullptr, "PROVIDER_X_REQUEST_HOST entry for provider Ex not found."},
        {"REQUEST_PORT", nullptr, "PROVIDER_X_REQUEST_PORT entry for provider Ex not found."},
        {"REQUEST_PORT", "'0'", "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0."},
        {"REQUEST_PORT", "'-1'", "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0."},
        {"REQUEST_PORT", "'abc'", "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0."},
        {"REQUEST_PORT", "'99999999999'", "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0."},
        {"REQUEST_PORT", "''", "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0."},
        {"REQUEST_AUTHBASIC", nullptr, "PROVIDER_X_REQUEST_AUTHBASIC entry for provider Ex not found."},
        {"DOMAIN_N", nullptr, "PROVIDER_X_DOMAIN_N entry for provider Ex not found."},
        {"DOMAIN_2", nullptr, "PROVIDER_X_DOMAIN_2 entry for provider Ex not found."},
        // The count ends at the first missing domain, not after two billion lookups.
        {"DOMAIN_N", "'2000000000'", "PROVIDER_X_DOMAIN_3 entry for provider Ex not found."},
    };
    for (const auto &c : cases) {
        std::vector<std::string> lines = GoodProvider("X", "Ex");
        const std::string name = std::string("PROVIDER_X_") + c.variable;
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string &l) { return l.starts_with(name + "="); });
        ASSERT_NE(line, lines.end()) << name;
        if (c.replacement == nullptr)
            lines.erase(line);
        else
            *line = name + "=" + c.replacement;
        EXPECT_EQ(MessageOf(Joined(lines)), c.message) << name << "=" << (c.replacement ? c.replacement : "");
    }
}

TEST_F(Providers, TheFirstFailingCheckIsReported)
{
    EXPECT_EQ(MessageOf("PROVIDER_X_NAME='Ex'\n"), "PROVIDER_X_REQUEST_URL entry for provider Ex not found.");
    EXPECT_EQ(MessageOf("PROVIDER_X_NAME='Ex'\nPROVIDER_X_REQUEST_URL='/'\nPROVIDER_X_REQUEST_HOST='h'\n"
                        "PROVIDER_X_REQUEST_PORT='0'\n"),
              "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0.");
}

TEST_F(Providers, IdentifiersRunFromTheFirstPrefixToTheLastNameSuffix)
{
    // An empty identifier is one; its variables carry a doubled underscore.
    std::vector<std::string> empty = GoodProvider("", "Nameless");
    const auto providers = Read(Joined(empty));
    ASSERT_EQ(providers->Count(), 1);
    EXPECT_EQ(providers->Providers(0).Id(), "");
    EXPECT_EQ(providers->NameOfId(""), "Nameless");

    EXPECT_EQ(MessageOf("PROVIDER_X_REQUEST_NAME='Odd'\n"),
              "PROVIDER_X_REQUEST_REQUEST_URL entry for provider Odd not found.");
    EXPECT_EQ(MessageOf("PROVIDER_A_NAME_NAME='Twice'\n"),
              "PROVIDER_A_NAME_REQUEST_URL entry for provider Twice not found.");
    EXPECT_EQ(Read("PROVIDER_NAME='too short'\nPROVIDER_X_NAMES='no suffix'\n")->Count(), 0);
}

TEST_F(Providers, ACountOfNoDomainsLooksForNone)
{
    for (const char *count : {"0", "-1", "abc", "2 "}) {
        std::vector<std::string> lines = GoodProvider("X", "Ex");
        lines[5] = std::string("PROVIDER_X_DOMAIN_N='") + count + "'";
        lines.resize(6); // no DOMAIN_k at all
        const auto providers = Read(Joined(lines));
        ASSERT_EQ(providers->Count(), 1) << count;
        EXPECT_EQ(providers->Providers(0).DomainCount(), 0) << count;
    }
}

TEST_F(Providers, AFaultyProviderAfterGoodOnesLeavesNoList)
{
    std::vector<std::string> faulty = GoodProvider("BAD", "Broken");
    faulty.erase(faulty.begin() + 3); // its port
    EXPECT_EQ(MessageOf(Joined(GoodProvider("A", "Good")) + Joined(faulty) + Joined(GoodProvider("C", "Later"))),
              "PROVIDER_BAD_REQUEST_PORT entry for provider Broken not found.");
}

TEST_F(Providers, LookupsFindTheFirstProvider)
{
    // The same identifier twice, once with another display name, and one display name for two identifiers.
    const auto providers = Read(Joined(GoodProvider("ZONE_EDIT", "Zone")) + "PROVIDER_ZONE_EDIT_NAME='Zone again'\n"
                                + Joined(GoodProvider("TWIN", "zone")));
    ASSERT_EQ(providers->Count(), 3);
    EXPECT_EQ(providers->Providers(1).Name(), "Zone again");
    EXPECT_EQ(providers->Providers(1).Id(), "ZONE_EDIT");
    EXPECT_EQ(providers->Providers(1).DomainCount(), 2);
    EXPECT_EQ(providers->Providers(1).UpdateMethod().Port(), 8245);

    EXPECT_EQ(providers->NameOfId("ZONE_EDIT"), "Zone");
    EXPECT_EQ(providers->NameOfId("zone_edit"), "") << "identifiers are compared case-sensitively";
    EXPECT_EQ(providers->NameOfId("NONE"), "");
    EXPECT_EQ(providers->FindById("TWIN"), &providers->Providers(2));
    EXPECT_EQ(providers->FindById("NONE"), nullptr);
    EXPECT_EQ(providers->FindByName("ZONE"), &providers->Providers(0));
    EXPECT_EQ(providers->FindByName("zone again"), &providers->Providers(1));
    EXPECT_EQ(providers->FindByName("Zon"), nullptr);
}

TEST_F(Providers, AFileWithoutProvidersGivesAnEmptyList)
{
    EXPECT_EQ(Read("")->Count(), 0);
    EXPECT_EQ(Read("# only a comment\nOTHER_NAME='x'\n")->Count(), 0);
}

TEST_F(Providers, AFileThatCannotBeOpenedPassesTheStreamError)
{
    EXPECT_THROW(TDynDnsProviders(Dir.Path("missing.conf")), EFOpenError);
}

} // namespace
