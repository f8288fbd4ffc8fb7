#include "RowNames.h"
#include "TestFiles.h"
#include "u_BwException.h"
#include "u_Kalmora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {
using namespace std::string_literals;

// The variables of a provider that reads without an error, one a line.
std::vector<std::string> GoodProvider(const std::string &id, const std::string &name)
{
    const std::string p = "PROVIDER_" + id + "_";
    return {p + "NAME='" + name + "'",
            p + "REQUEST_URL='/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}'",
            p + "REQUEST_HOST='update.example.net'",
            p + "REQUEST_PORT='8245'",
            p + "REQUEST_AUTHBASIC='yes'",
            p + "REQUEST_TLS='prefer'",
            p + "REQUEST_TLS_PORT='8443'",
            p + "DOMAIN_N='2'",
            p + "DOMAIN_1='one.example'",
            p + "DOMAIN_2='two.example'",
            p + "REPLY_GOOD='good 1|ok'",
            p + "REPLY_WAIT='911'",
            p + "REPLY_LINES='first'"};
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
    // The message of the EProviderConfig that reading raises, without the
    // line that names the file, which every such message ends with; "" when
    // reading raises none.
    std::string MessageOf(const std::string &text)
    {
        try {
            Read(text);
        } catch (const EProviderConfig &e) {
            const std::string message = e.what();
            const std::string inFile = "\n(in " + Dir.Path("dyndns.conf") + ")";
            EXPECT_TRUE(message.ends_with(inFile)) << message;
            return message.substr(0, message.size() - std::min(inFile.size(), message.size()));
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
    a[8] = "PROVIDER_ZONE_EDIT_DOMAIN_1=''";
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
    EXPECT_EQ(method.Tls(), TTlsUse::Prefer);
    EXPECT_EQ(method.TlsPort(), 8443);
    ASSERT_EQ(zone.DomainCount(), 1) << "an empty domain is left out";
    EXPECT_EQ(zone.Domain(0), "two.example");
    EXPECT_TRUE(providers->Providers(0).UpdateMethod().AuthBasic());
    EXPECT_EQ(providers->Providers(0).DomainCount(), 2);
}

// The reply rules are optional: without them the HTTP status judges a reply.
TEST_F(Providers, ReadsTheReplyRulesOrNone)
{
    std::vector<std::string> bare = GoodProvider("B", "Bee");
    bare.resize(10); // without its reply rules
    bare.push_back("PROVIDER_B_REPLY_UNCHANGED=''");
    const auto providers = Read(Joined(GoodProvider("A", "Ay")) + Joined(bare));
    ASSERT_EQ(providers->Count(), 2);
    const TReplyRules &rules = providers->Providers(0).ReplyRules();
    EXPECT_FALSE(rules.Empty());
    EXPECT_EQ(rules.Lines(), TReplyLines::First);
    EXPECT_EQ(rules.Patterns(TReplyKind::Good), (TReplyRules::TPatterns{"good 1", "ok"}));
    EXPECT_EQ(rules.Patterns(TReplyKind::Wait), TReplyRules::TPatterns{"911"});
    EXPECT_EQ(rules.Patterns(TReplyKind::Refused), TReplyRules::TPatterns{});

    const TReplyRules &none = providers->Providers(1).ReplyRules();
    EXPECT_TRUE(none.Empty()) << "an empty value holds no pattern";
    EXPECT_EQ(none.Lines(), TReplyLines::Each);
}

// Both TLS variables are optional; each value names its use.
TEST_F(Providers, ReadsTheUseOfTlsAndItsPortOrTheirDefaults)
{
    const struct {
        const char *Tls; // nullptr: no such line
        const char *TlsPort;
        TTlsUse Use;
        int32_t Port;
    } cases[] = {
        {nullptr, nullptr, TTlsUse::No, 443},
        {"'no'", nullptr, TTlsUse::No, 443},
        {"'prefer'", "'8443'", TTlsUse::Prefer, 8443},
        {"'yes'", nullptr, TTlsUse::Only, 443},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tls != nullptr ? c.Tls : "none");
        std::vector<std::string> lines;
        for (const std::string &line : GoodProvider("X", "Ex"))
            if (!line.starts_with("PROVIDER_X_REQUEST_TLS"))
                lines.push_back(line);
        if (c.Tls != nullptr)
            lines.push_back(std::string("PROVIDER_X_REQUEST_TLS=") + c.Tls);
        if (c.TlsPort != nullptr)
            lines.push_back(std::string("PROVIDER_X_REQUEST_TLS_PORT=") + c.TlsPort);
        const auto providers = Read(Joined(lines));
        const TUpdateMethod &method = providers->Providers(0).UpdateMethod();
        EXPECT_EQ(method.Tls(), c.Use);
        EXPECT_EQ(method.TlsPort(), c.Port);
    }
}

// A provider whose request carries its credentials in the query, no Basic authentication.
constexpr const char *TokenQuery = "/u?d=${DYNDNS_HOST}&t=${DYNDNS_PASSWORD}&ip=${MYIP}";
std::vector<std::string> TokenProvider(const std::vector<std::string> &more, const std::string &url = TokenQuery)
{
    std::vector<std::string> lines = {
        "PROVIDER_T_NAME='Tee'",        "PROVIDER_T_REQUEST_URL='" + url + "'", "PROVIDER_T_REQUEST_HOST='t.example'",
        "PROVIDER_T_REQUEST_PORT='80'", "PROVIDER_T_REQUEST_AUTHBASIC='no'",    "PROVIDER_T_DOMAIN_N='0'"};
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// What a definition says of the account's fields is optional; without it an
// account asks for a user name and a password and sends a host list at once.
TEST_F(Providers, ReadsWhatTheFieldsHoldAndHowNamesGoOrTheOldMeaning)
{
    const auto old = Read(Joined(GoodProvider("A", "Ay")));
    const TAccountFields &plain = old->Providers(0).AccountFields();
    EXPECT_EQ(plain.User, TUserField::UserName);
    EXPECT_EQ(plain.Password, TPasswordField::Password);
    EXPECT_EQ(plain.Hint, "");
    EXPECT_EQ(old->Providers(0).UpdateMethod().NamesPerRequest(), TNamesPerRequest::List);

    const auto token = Read(Joined(TokenProvider({"PROVIDER_T_USER_FIELD='none'", "PROVIDER_T_PASSWORD_FIELD='token'",
                                                  "PROVIDER_T_REQUEST_NAMES='one'",
                                                  "PROVIDER_T_HINT='The token stands on the account page.'"}))
                            + "PROVIDER_T_NAME='Tee again'\n");
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TAccountFields &fields = token->Providers(i).AccountFields();
        EXPECT_EQ(fields.User, TUserField::None);
        EXPECT_EQ(fields.Password, TPasswordField::Token);
        EXPECT_EQ(fields.Hint, "The token stands on the account page.");
        EXPECT_EQ(token->Providers(i).UpdateMethod().NamesPerRequest(), TNamesPerRequest::One);
    }

    const struct {
        const char *User;
        const char *Password;
        TUserField UserField;
        TPasswordField PasswordField;
    } words[] = {
        {"user name", "password", TUserField::UserName, TPasswordField::Password},
        {"e-mail address", "key", TUserField::EmailAddress, TPasswordField::Key},
        {"account ID", "token", TUserField::AccountId, TPasswordField::Token},
        {"full host name", "token", TUserField::FullHostName, TPasswordField::Token},
    };
    for (const auto &w : words) {
        SCOPED_TRACE(w.User);
        // Sent as Basic authentication, or in the query alike.
        for (const std::vector<std::string> &request :
             {GoodProvider("X", "Ex"), TokenProvider({}, "/u?u=${DYNDNS_USER}&p=${DYNDNS_PASSWORD}&ip=${MYIP}")}) {
            std::vector<std::string> lines = request;
            const std::string prefix = lines.front().substr(0, lines.front().find("NAME="));
            lines.push_back(prefix + "USER_FIELD='" + w.User + "'");
            lines.push_back(prefix + "PASSWORD_FIELD='" + w.Password + "'");
            const auto providers = Read(Joined(lines));
            EXPECT_EQ(providers->Providers(0).AccountFields().User, w.UserField);
            EXPECT_EQ(providers->Providers(0).AccountFields().Password, w.PasswordField);
        }
    }
}

// A field the definition names must be one its request sends.
TEST_F(Providers, AFieldNamedForARequestThatSendsItNotIsRefused)
{
    EXPECT_EQ(MessageOf(Joined(TokenProvider({"PROVIDER_T_USER_FIELD='user name'"}))),
              "PROVIDER_T_USER_FIELD entry for provider Tee invalid: the request sends no user name, neither in "
              "${DYNDNS_USER} nor as Basic authentication, so it must be none.");
    EXPECT_EQ(MessageOf(Joined(TokenProvider({"PROVIDER_T_PASSWORD_FIELD='token'"}, "/u?d=${DYNDNS_HOST}&ip=${MYIP}"))),
              "PROVIDER_T_PASSWORD_FIELD entry for provider Tee invalid: the request sends no password, neither in "
              "${DYNDNS_PASSWORD} nor as Basic authentication, so it must be none.");
    // Only the placeholder itself sends the value.
    EXPECT_NE(MessageOf(Joined(
                  TokenProvider({"PROVIDER_T_USER_FIELD='user name'"}, "/u?u=${dyndns_user}&p=${DYNDNS_PASSWORD}"))),
              "");
    EXPECT_EQ(MessageOf(Joined(TokenProvider({"PROVIDER_T_USER_FIELD='none'", "PROVIDER_T_PASSWORD_FIELD='none'"}))),
              "PROVIDER_T_PASSWORD_FIELD entry for provider Tee invalid: the request sends the password, in "
              "${DYNDNS_PASSWORD} or as Basic authentication, so it cannot be none.");
}

struct TFaultCase {
    const char *Name;
    const char *Variable;    // the line that is changed
    const char *Replacement; // nullptr drops the line
    const char *Message;
};
const TFaultCase FaultCases[] = {
    {"no request URL", "REQUEST_URL", nullptr, "PROVIDER_X_REQUEST_URL entry for provider Ex not found."},
    // A server refuses a raw space or byte outside ASCII in the request line.
    {"URL with a space", "REQUEST_URL", "'/u?a=b c'",
     "PROVIDER_X_REQUEST_URL entry for provider Ex invalid, must be a request target of printable ASCII characters "
     "without spaces."},
    {"URL with a letter outside ASCII", "REQUEST_URL", "'/u?city=K\xC3\xB6ln'",
     "PROVIDER_X_REQUEST_URL entry for provider Ex invalid, must be a request target of printable ASCII characters "
     "without spaces."},
    {"URL empty", "REQUEST_URL", "''",
     "PROVIDER_X_REQUEST_URL entry for provider Ex invalid, must be a request target of printable ASCII characters "
     "without spaces."},
    {"TLS other than yes, prefer or no", "REQUEST_TLS", "'Yes'",
     "PROVIDER_X_REQUEST_TLS entry for provider Ex invalid, must be yes, prefer or no."},
    {"TLS empty", "REQUEST_TLS", "''",
     "PROVIDER_X_REQUEST_TLS entry for provider Ex invalid, must be yes, prefer or no."},
    {"TLS port 0", "REQUEST_TLS_PORT", "'0'", "PROVIDER_X_REQUEST_TLS_PORT entry for provider Ex invalid, must be >0."},
    {"TLS port of letters", "REQUEST_TLS_PORT", "'https'",
     "PROVIDER_X_REQUEST_TLS_PORT entry for provider Ex invalid, must be >0."},
    {"TLS port 65536", "REQUEST_TLS_PORT", "'65536'",
     "PROVIDER_X_REQUEST_TLS_PORT entry for provider Ex invalid, must be <=65535."},
    {"no request host", "REQUEST_HOST", nullptr, "PROVIDER_X_REQUEST_HOST entry for provider Ex not found."},
    {"host a colon", "REQUEST_HOST", "':'",
     "PROVIDER_X_REQUEST_HOST entry for provider Ex invalid, must be a host name or address."},
    {"host a dot", "REQUEST_HOST", "'.'",
     "PROVIDER_X_REQUEST_HOST entry for provider Ex invalid, must be a host name or address."},
    {"host empty", "REQUEST_HOST", "''",
     "PROVIDER_X_REQUEST_HOST entry for provider Ex invalid, must be a host name or address."},
    {"host with a port", "REQUEST_HOST", "'127.0.0.1:80'",
     "PROVIDER_X_REQUEST_HOST entry for provider Ex invalid, must be a host name or address."},
    {"no port", "REQUEST_PORT", nullptr, "PROVIDER_X_REQUEST_PORT entry for provider Ex not found."},
    {"port 0", "REQUEST_PORT", "'0'", "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0."},
    {"negative port", "REQUEST_PORT", "'-1'", "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0."},
    {"port of letters", "REQUEST_PORT", "'abc'", "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0."},
    {"port beyond 32 bits", "REQUEST_PORT", "'99999999999'",
     "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be <=65535."},
    {"negative port beyond 32 bits", "REQUEST_PORT", "'-99999999999'",
     "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0."},
    {"port empty", "REQUEST_PORT", "''", "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be >0."},
    {"port 65536", "REQUEST_PORT", "'65536'",
     "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid, must be <=65535."},
    {"no Basic flag", "REQUEST_AUTHBASIC", nullptr, "PROVIDER_X_REQUEST_AUTHBASIC entry for provider Ex not found."},
    {"no domain count", "DOMAIN_N", nullptr, "PROVIDER_X_DOMAIN_N entry for provider Ex not found."},
    {"a domain missing", "DOMAIN_2", nullptr, "PROVIDER_X_DOMAIN_2 entry for provider Ex not found."},
    // The count ends at the first missing domain, not after two billion lookups.
    {"a count of two billion", "DOMAIN_N", "'2000000000'", "PROVIDER_X_DOMAIN_3 entry for provider Ex not found."},
    {"reply lines other than each, first or any", "REPLY_LINES", "'Each'",
     "PROVIDER_X_REPLY_LINES entry for provider Ex invalid, must be each, first or any."},
    {"an empty pattern between two separators", "REPLY_GOOD", "'good||ok'",
     "PROVIDER_X_REPLY_GOOD entry for provider Ex invalid: it holds an empty pattern, which would match every line. "
     "Separate the patterns by single | characters."},
    {"a separator at the end", "REPLY_WAIT", "'911|'",
     "PROVIDER_X_REPLY_WAIT entry for provider Ex invalid: it holds an empty pattern, which would match every line. "
     "Separate the patterns by single | characters."},
    // The script's shell would meet such bytes in its locale.
    {"a pattern outside ASCII", "REPLY_GOOD",
     "'gr\xC3\xBC\xC3\x9F"
     "e'",
     "PROVIDER_X_REPLY_GOOD entry for provider Ex invalid: a pattern holds a byte outside printable ASCII, which the "
     "update script cannot match the same way."},
    {"a pattern with a space at its edge", "REPLY_GOOD", "'good | ok'",
     "PROVIDER_X_REPLY_GOOD entry for provider Ex invalid: a pattern begins or ends with a space, which the lines of "
     "a reply are not compared with."},
    {"names other than list or one", "REQUEST_NAMES", "'each'",
     "PROVIDER_X_REQUEST_NAMES entry for provider Ex invalid, must be list or one."},
    {"names empty", "REQUEST_NAMES", "''",
     "PROVIDER_X_REQUEST_NAMES entry for provider Ex invalid, must be list or one."},
    // The window labels the fields from these words: a word it does not know would label nothing.
    {"a user field of another case", "USER_FIELD", "'User name'",
     "PROVIDER_X_USER_FIELD entry for provider Ex invalid, must be user name, e-mail address, account ID, full host "
     "name or none."},
    {"a password field it has no word for", "PASSWORD_FIELD", "'secret'",
     "PROVIDER_X_PASSWORD_FIELD entry for provider Ex invalid, must be password, token, key or none."},
    // An account without them would send an empty user name or password.
    {"no user name where Basic sends one", "USER_FIELD", "'none'",
     "PROVIDER_X_USER_FIELD entry for provider Ex invalid: the request sends the user name, in ${DYNDNS_USER} or as "
     "Basic authentication, so it cannot be none."},
    {"no password where Basic sends one", "PASSWORD_FIELD", "'none'",
     "PROVIDER_X_PASSWORD_FIELD entry for provider Ex invalid: the request sends the password, in "
     "${DYNDNS_PASSWORD} or as Basic authentication, so it cannot be none."},
};
void PrintTo(const TFaultCase &row, std::ostream *out)
{
    *out << row.Name;
}

class ProviderFaults : public Providers, public ::testing::WithParamInterface<TFaultCase> {};

TEST_P(ProviderFaults, EachFaultHasItsMessageNamingTheVariableAndTheProvider)
{
    const TFaultCase &c = GetParam();
    std::vector<std::string> lines = GoodProvider("X", "Ex");
    const std::string name = std::string("PROVIDER_X_") + c.Variable;
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&](const std::string &l) { return l.starts_with(name + "="); });
    if (c.Replacement == nullptr) {
        ASSERT_NE(line, lines.end()) << name;
        lines.erase(line);
    } else if (line == lines.end()) {
        lines.push_back(name + "=" + c.Replacement); // an optional variable the good provider leaves out
    } else {
        *line = name + "=" + c.Replacement;
    }
    EXPECT_EQ(MessageOf(Joined(lines)), c.Message) << name << "=" << (c.Replacement ? c.Replacement : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProviderFaults, ::testing::ValuesIn(FaultCases), TRowNames());

// The host is connected to and named in the request as it stands, so it must
// be a name or an address and nothing a shell or netcat would read otherwise.
TEST_F(Providers, HostsAreNamesOrAddresses)
{
    const auto hostIs = [&](const std::string &host) {
        std::vector<std::string> lines = GoodProvider("X", "Ex");
        lines[2] = "PROVIDER_X_REQUEST_HOST='" + host + "'";
        return MessageOf(Joined(lines)).empty();
    };
    for (const char *good : {"members.dyndns.org", "members.dyndns.org.", "localhost", "127.0.0.1", "::1",
                             "2001:db8::1", "xn--bcher-kva.example", "a-b.c0"}) {
        SCOPED_TRACE(::testing::PrintToString(good));
        EXPECT_TRUE(hostIs(good));
    }
    for (const char *bad :
         {"127.0.0.1;touch x", "$(touch x)", "`touch x`", "\"h\"", "127.0.0.1 80", "-e/bin/sh", "h\x01st",
          "h\xC3\xB6st", "h\\x", "a..b", "-a.b", "a-.b", "under_score.example", "::1:80:x", "[::1]"}) {
        SCOPED_TRACE(::testing::PrintToString(bad));
        EXPECT_FALSE(hostIs(bad));
    }
    EXPECT_FALSE(hostIs("::1\0;touch PWNED;"s)) << "an address up to a NUL, a command behind it";
    EXPECT_FALSE(hostIs(std::string(64, 'a') + ".example")) << "a label of 64 characters";
    EXPECT_TRUE(hostIs(std::string(63, 'a') + ".example"));
}

// Every value of a provider may reach the router's shell or terminal: a
// control byte anywhere in it, a NUL too, is refused by the variable's name.
TEST_F(Providers, AControlByteInAnyValueIsRefusedNamingTheVariable)
{
    const struct {
        const char *Variable;
        std::string Value;
        std::string Message;
    } cases[] = {
        {"REQUEST_HOST", "::1\0;touch PWNED;"s,
         "PROVIDER_X_REQUEST_HOST entry for provider Ex invalid: it holds the control character 0x00, which the "
         "update script cannot carry."},
        {"REQUEST_URL", "/u?a=1\tb",
         "PROVIDER_X_REQUEST_URL entry for provider Ex invalid: it holds the control "
         "character 0x09, which the update script cannot carry."},
        {"REQUEST_PORT", "80\x7f",
         "PROVIDER_X_REQUEST_PORT entry for provider Ex invalid: it holds the control "
         "character 0x7f, which the update script cannot carry."},
        {"DOMAIN_2", "two\x01.example",
         "PROVIDER_X_DOMAIN_2 entry for provider Ex invalid: it holds the control "
         "character 0x01, which the update script cannot carry."},
        {"REPLY_GOOD", "good\0|ok"s,
         "PROVIDER_X_REPLY_GOOD entry for provider Ex invalid: it holds the control "
         "character 0x00, which the update script cannot carry."},
        // The window shows it as text, never as a terminal or a renderer would read it.
        {"HINT", "Token: \x1b[31msee the site",
         "PROVIDER_X_HINT entry for provider Ex invalid: it holds the control "
         "character 0x1b, which the window does not show."},
        // The name is shown escaped, so that the message itself holds none.
        {"NAME", "E\x1b]0;x\ax",
         "PROVIDER_X_NAME entry for provider E\\x1b]0;x\\x07x invalid: it holds the control "
         "character 0x1b, which the update script cannot carry."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Variable);
        std::vector<std::string> lines = GoodProvider("X", "Ex");
        const std::string name = std::string("PROVIDER_X_") + c.Variable;
        const auto line =
            std::find_if(lines.begin(), lines.end(), [&](const std::string &l) { return l.starts_with(name + "="); });
        if (line == lines.end())
            lines.push_back(name + "='" + c.Value + "'");
        else
            *line = name + "='" + c.Value + "'";
        EXPECT_EQ(MessageOf(Joined(lines)), c.Message);
    }
    // Bytes from 0x80 up are letters.
    EXPECT_EQ(MessageOf(Joined(GoodProvider("X", "J\xC3\xBCrgen's \xE9"))), "");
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
    EXPECT_EQ(MessageOf(Joined(GoodProvider("A", "Ay")) + "PROVIDER_NAME='too short'\nPROVIDER_X_NAMES='no suffix'\n"),
              "");
}

TEST_F(Providers, ACountOfNoDomainsLooksForNone)
{
    for (const char *count : {"0", "-1", "abc", "2 "}) {
        SCOPED_TRACE(::testing::PrintToString(count));
        std::vector<std::string> lines = GoodProvider("X", "Ex");
        lines[5] = std::string("PROVIDER_X_DOMAIN_N='") + count + "'";
        lines.resize(6); // no DOMAIN_k at all
        const auto providers = Read(Joined(lines));
        ASSERT_EQ(providers->Count(), 1);
        EXPECT_EQ(providers->Providers(0).DomainCount(), 0);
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
    EXPECT_EQ(&providers->Providers(1).ReplyRules(), &providers->Providers(0).ReplyRules()) << "read once, shared";

    EXPECT_EQ(providers->NameOfId("ZONE_EDIT"), "Zone");
    EXPECT_EQ(providers->NameOfId("zone_edit"), "") << "identifiers are compared case-sensitively";
    EXPECT_EQ(providers->NameOfId("NONE"), "");
    EXPECT_EQ(providers->FindById("TWIN"), &providers->Providers(2));
    EXPECT_EQ(providers->FindById("NONE"), nullptr);
    EXPECT_EQ(providers->FindByName("ZONE"), &providers->Providers(0));
    EXPECT_EQ(providers->FindByName("zone again"), &providers->Providers(1));
    EXPECT_EQ(providers->FindByName("Zon"), nullptr);
}

// Without a provider no account could be saved; better said at once than at the first New.
TEST_F(Providers, AFileWithoutProvidersIsRefused)
{
    for (const char *text : {"", "# only a comment\nOTHER_NAME='x'\nPROVIDER_NAME='too short'\n"}) {
        SCOPED_TRACE(::testing::PrintToString(text));
        try {
            Read(text);
            ADD_FAILURE() << "not refused";
        } catch (const EProviderConfig &e) {
            EXPECT_EQ(std::string(e.what()), "The file " + Dir.Path("dyndns.conf")
                                                 + " defines no provider: it holds no PROVIDER_<ID>_NAME variable.");
        }
    }
}

TEST_F(Providers, AFileThatCannotBeOpenedPassesTheStreamError)
{
    EXPECT_THROW(TDynDnsProviders(Dir.Path("missing.conf")), EFOpenError);
}

} // namespace
