#include "BoundedRun.h"
#include "TLocalHttpPeer.h"
#include "TestFiles.h"
#include "u_DynDnsAccounts.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

struct TProviderDefinition {
    std::string Id;
    std::string Name;
    std::string Url;
    std::string Host;
    int Port = 80;
    bool AuthBasic = false;
};

std::string ProviderText(const TProviderDefinition &definition)
{
    const std::string p = "PROVIDER_" + definition.Id + "_";
    return p + "NAME='" + definition.Name + "'\n" + p + "REQUEST_URL='" + definition.Url + "'\n" + p
           + "REQUEST_HOST='" + definition.Host + "'\n" + p + "REQUEST_PORT='" + std::to_string(definition.Port)
           + "'\n" + p + "REQUEST_AUTHBASIC='" + (definition.AuthBasic ? "yes" : "no") + "'\n" + p
           + "DOMAIN_N='0'\n";
}

const TProviderDefinition Dyn = {"DYN", "Dyn", "/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}",
                                 "members.dyndns.org", 80, true};
// A request that names the host part and the address only.
const TProviderDefinition Ex = {"EX", "Ex", "/update?host=${DYNDNS_HOST}&ip=${MYIP}", "update.ex.example", 8245, false};

std::vector<std::string> LinesOf(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t lf = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

class DynDnsScript : public ::testing::Test {
protected:
    void Define(const std::vector<TProviderDefinition> &definitions)
    {
        std::string text;
        for (const TProviderDefinition &definition : definitions)
            text += ProviderText(definition);
        Providers = std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", text));
    }
    TDynDnsEntry &Add(const std::string &provider, const std::string &user, const std::string &password,
                      const std::string &host, const std::string &domain)
    {
        auto account = std::make_unique<TDynDnsEntry>();
        account->Provider = provider;
        account->Username = user;
        account->Password = password;
        account->Hostname = host;
        account->Domain = domain;
        Accounts.push_back(std::move(account));
        return *Accounts.back();
    }
    std::vector<const TDynDnsEntry *> List() const
    {
        std::vector<const TDynDnsEntry *> list;
        for (const auto &account : Accounts)
            list.push_back(account.get());
        return list;
    }
    std::string Script() const { return ScriptText(List(), *Providers); }
    // The message the script is refused with, or "" when it is not.
    std::string Refusal() const
    {
        try {
            Script();
        } catch (const EScriptRefused &e) {
            return e.what();
        }
        return "";
    }

    TScratchDir Dir;
    std::unique_ptr<TDynDnsProviders> Providers;
    std::vector<std::unique_ptr<TDynDnsEntry>> Accounts;
};

TEST_F(DynDnsScript, WritesTheOpeningLinesAndOneBlockPerAccountInListOrder)
{
    Define({Dyn, Ex});
    Add("dyn", "alice", "s3cret", "home", "dyndns.org");
    Add("Stale name", "bob", "pw", "home", "ex.net").ProviderId = "EX";
    EXPECT_EQ(Script(), R"SCRIPT(#!/bin/sh
# created by Kalmora
MYIP=$local
echo "Setting up dynamic hostname on Dyn"
ANSWER=/var/run/answer.Dyn
if [ -f $ANSWER ] ; then
  echo >> $ANSWER
fi
echo "-----------------------------------------" >> $ANSWER
date >> $ANSWER
echo "-----------------------------------------" >> $ANSWER
(echo "GET /nic/update?hostname=home.dyndns.org&myip=$MYIP HTTP/1.1"
 echo "Host: members.dyndns.org"
 echo "Authorization: Basic YWxpY2U6czNjcmV0"
 echo "User-Agent: dyndns/0.3.1 kalmora@example.org"
 echo "Connection: close"
 echo "" ) | /usr/local/bin/netcat "members.dyndns.org" "80" >> $ANSWER
echo "done"
echo ""
echo "Setting up dynamic hostname on Ex"
ANSWER=/var/run/answer.Ex
if [ -f $ANSWER ] ; then
  echo >> $ANSWER
fi
echo "-----------------------------------------" >> $ANSWER
date >> $ANSWER
echo "-----------------------------------------" >> $ANSWER
(echo "GET /update?host=home&ip=$MYIP HTTP/1.1"
 echo "Host: update.ex.example"
 echo "User-Agent: dyndns/0.3.1 kalmora@example.org"
 echo "Connection: close"
 echo "" ) | /usr/local/bin/netcat "update.ex.example" "8245" >> $ANSWER
echo "done"
echo ""
)SCRIPT");
}

TEST_F(DynDnsScript, TakesTheRequestOfTheProviderThatTheIdentifierNames)
{
    Define({{"TWIN_A", "Twin", "/a", "a.example"}, {"TWIN_B", "Twin", "/b", "b.example"}});
    Add("Twin", "u", "p", "h", "d").ProviderId = "TWIN_B";
    const std::vector<std::string> lines = LinesOf(Script());
    EXPECT_EQ(lines[11], "(echo \"GET /b HTTP/1.1\"");
    EXPECT_EQ(lines[12], " echo \"Host: b.example\"");
}

TEST_F(DynDnsScript, NamesTheAnswerFileWithASafeTokenAndEchoesTheNameEscaped)
{
    const struct {
        std::string Name;
        std::string Echo;
        std::string Answer;
    } cases[] = {
        {"Ex", "echo \"Setting up dynamic hostname on Ex\"", "ANSWER=/var/run/answer.Ex"},
        {"a.b_c-D9", "echo \"Setting up dynamic hostname on a.b_c-D9\"", "ANSWER=/var/run/answer.a.b_c-D9"},
        {"My DNS/../x*", "echo \"Setting up dynamic hostname on My DNS/../x*\"", "ANSWER=/var/run/answer.My_DNS_.._x_"},
        {"Say \"hi\" $(id) `id`; x", "echo \"Setting up dynamic hostname on Say \\\"hi\\\" \\$(id) \\`id\\`; x\"",
         "ANSWER=/var/run/answer.Say__hi____id___id___x"},
        {"J\xC3\xBCrg", "echo \"Setting up dynamic hostname on J\xC3\xBCrg\"", "ANSWER=/var/run/answer.J__rg"},
        // A router's file system takes names of some length only.
        {std::string(300, 'L'), "echo \"Setting up dynamic hostname on " + std::string(300, 'L') + "\"",
         "ANSWER=/var/run/answer." + std::string(64, 'L')},
    };
    for (const auto &c : cases) {
        Define({{"P", c.Name, "/", "h.example"}});
        Accounts.clear();
        Add(c.Name, "u", "p", "h", "d");
        const std::vector<std::string> lines = LinesOf(Script());
        EXPECT_EQ(lines[3], c.Echo) << c.Name;
        EXPECT_EQ(lines[4], c.Answer) << c.Name;
    }
}

TEST(ExpandVars, ReplacesWellFormedPlaceholdersOnceAndLeavesTheRest)
{
    const TScriptVariables variables = {"DYNDNS_HOST=home", "lower=x", "EQ=a=b", "SELF=${SELF}",
                                        "OTHER=${DYNDNS_HOST}", "DYNDNS_HOST=second", "NOEQUALS"};
    const struct {
        const char *Text;
        const char *Expected;
    } cases[] = {
        {"/update?host=${DYNDNS_HOST}&x=1", "/update?host=home&x=1"},
        {"${UNKNOWN}", ""},
        {"${NOEQUALS}", ""},
        {"${LOWER}", "x"},
        {"${EQ}", "a=b"},
        {"${host} ${HOST1} ${}", "${host} ${HOST1} ${}"},
        {"${ $ {DYNDNS_HOST} ${DYNDNS_HOST", "${ $ {DYNDNS_HOST} ${DYNDNS_HOST"},
        {"${x}${DYNDNS_HOST}$${DYNDNS_HOST}", "${x}home$home"},
        {"${${DYNDNS_HOST}}", "${home}"},
        // Inserted text is not searched again: no loop, no second expansion.
        {"${SELF}", "${SELF}"},
        {"${OTHER}", "${DYNDNS_HOST}"},
        // Nor is a placeholder that only a replacement joins together.
        {"$${UNKNOWN}{DYNDNS_HOST}", "${DYNDNS_HOST}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandVars(c.Text, variables), c.Expected) << c.Text;
}

TEST(ScriptVariables, PercentEncodesTheAccountValuesAndReferencesMyIp)
{
    TDynDnsEntry account;
    account.Username = "J\xFCrgen a@b";
    account.Password = "\" $ \\ ` ' & # % ~-._Zz09";
    account.Hostname = "home";
    account.Domain = "";
    EXPECT_EQ(ScriptVariables(account),
              (TScriptVariables{"DYNDNS_USER=J%FCrgen%20a%40b",
                                "DYNDNS_PASSWORD=%22%20%24%20%5C%20%60%20%27%20%26%20%23%20%25%20~-._Zz09",
                                "DYNDNS_HOST=home", "DYNDNS_DOMAIN=", "MYIP=$MYIP"}));
}

TEST(ScriptRequestTarget, EscapesTheTemplatesOwnTextSoThatOnlyMyIpExpands)
{
    TDynDnsEntry account;
    account.Password = "a&b";
    const std::string target =
        ScriptRequestTarget("/u?p=${DYNDNS_PASSWORD}&lit=$HOME\"`id`${host}&ip=${MYIP}", ScriptVariables(account));
    EXPECT_EQ(target, "/u?p=a%26b&lit=\\$HOME\\\"\\`id\\`\\${host}&ip=$MYIP");
}

// The shell reads the longest name after "$": where a letter, digit or "_"
// follows, $MYIP needs its braces, or the request carries another variable.
TEST(ScriptRequestTarget, BracesMyIpWhereANameCharacterFollows)
{
    TDynDnsEntry account;
    account.Hostname = "home";
    account.Domain = "";
    const struct {
        const char *Template;
        const char *Target;
    } cases[] = {
        {"/u?ip=${MYIP}", "/u?ip=$MYIP"},
        {"/u?ip=${MYIP}&v=4", "/u?ip=$MYIP&v=4"},
        {"/u?ip=${MYIP}_v4", "/u?ip=${MYIP}_v4"},
        {"/u?ip=${MYIP}4", "/u?ip=${MYIP}4"},
        {"/u?ip=${MYIP}${DYNDNS_HOST}", "/u?ip=${MYIP}home"},
        {"/u?ip=${MYIP}${DYNDNS_DOMAIN}x", "/u?ip=${MYIP}x"},
        {"/u?ip=${MYIP}${MYIP}", "/u?ip=$MYIP$MYIP"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScriptRequestTarget(c.Template, ScriptVariables(account)), c.Target) << c.Template;
}

TEST(ToNativePath, TurnsBothDelimitersIntoTheSystemsOne)
{
    EXPECT_EQ(ToNativePath("../opt/etc/ppp"), "../opt/etc/ppp");
    EXPECT_EQ(ToNativePath("..\\opt/etc\\ppp\\"), "../opt/etc/ppp/");
}

TEST_F(DynDnsScript, RefusesProvidersThatCannotBeWrittenSafely)
{
    const auto backslash = [](const std::string &name, const std::string &part) {
        return "The provider " + name + " cannot go into the update script: its " + part
               + " holds a backslash, which the router's echo would take for a control sequence.";
    };
    const struct {
        TProviderDefinition Provider;
        std::string Message;
    } cases[] = {
        {{"BAD", "Bad", "/u?a=\\c", "h.example"}, backslash("Bad", "request URL")},
        {{"BAD", "B\\nad", "/", "h.example"}, backslash("B\\nad", "name")},
    };
    for (const auto &c : cases) {
        Define({Ex, c.Provider});
        Accounts.clear();
        Add("Ex", "u", "p", "h", "d");
        Add(c.Provider.Name, "u", "p", "h", "d");
        EXPECT_EQ(Refusal(), c.Message) << c.Provider.Url;
    }
}

TEST_F(DynDnsScript, NamesAnIpv6ServerInBracketsInItsHostHeader)
{
    Define({{"SIX", "Six", "/u", "2001:db8::1"}});
    Add("Six", "u", "p", "h", "d");
    const std::vector<std::string> lines = LinesOf(Script());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " echo \"Host: [2001:db8::1]\""), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        " echo \"\" ) | /usr/local/bin/netcat \"2001:db8::1\" \"80\" >> $ANSWER"),
              lines.end());
}

TEST_F(DynDnsScript, RefusesAnAccountValueThatHoldsAControlByte)
{
    Define({Ex});
    Add("Ex", "u", "p", "h", "ex.net");
    Add("Ex", "u", "pass\x1b[2Jword", "home", "ex.net");
    EXPECT_EQ(Refusal(), "The password of the account home.ex.net (DYNDNS_PASSWORD_2) holds the control character "
                         "0x1b, which the router's update script cannot carry. Remove it, then try again.");
}

TEST_F(DynDnsScript, RefusesAnAccountWhoseProviderIsNotLoaded)
{
    Define({Ex});
    Add("Ex", "u", "p", "h", "ex.net");
    Add("Gone", "u", "secret", "home", "gone.example");
    EXPECT_EQ(Refusal(), "The account home.gone.example has no provider that the provider definitions know. "
                         "Choose a provider for it, then generate the script again.");
    // The identifier decides, even when the display name would be found.
    Accounts.pop_back();
    Add("Ex", "u", "p", "h", "ex.net").ProviderId = "GONE";
    EXPECT_EQ(Refusal(), "The account h.ex.net has no provider that the provider definitions know. "
                         "Choose a provider for it, then generate the script again.");
}

TEST_F(DynDnsScript, WritesTheFileForItsOwnerAloneWithLf)
{
    Define({Dyn});
    Add("Dyn", "u", "p", "h", "d");
    const std::string path = Dir.Write("ip-up.dyndns", "an older script\n");
    ::chmod(path.c_str(), 0644);
    WriteScript(path, List(), *Providers);
    EXPECT_EQ(ReadBytes(path), Script());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(DynDnsScript, ARefusedScriptLeavesTheOldFileAsItWas)
{
    Define({Dyn});
    Add("Dyn", "u", "p", "h", "d");
    Add("Gone", "u", "p", "h", "d");
    const std::string path = Dir.Write("ip-up.dyndns", "an older script\n");
    EXPECT_THROW(WriteScript(path, List(), *Providers), EScriptRefused);
    EXPECT_EQ(ReadBytes(path), "an older script\n");
    EXPECT_EQ(QDir(QString::fromStdString(Dir.Path(""))).entryList(QDir::Files),
              (QStringList{QStringLiteral("dyndns.conf"), QStringLiteral("ip-up.dyndns")}));
}

// The script run for real: /bin/sh, the machine's netcat and a local server.

std::string DecodedBase64(std::string_view text)
{
    static const std::string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string result;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const size_t value = Alphabet.find(c);
        if (value == std::string::npos)
            break;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            result += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return result;
}

std::string PercentDecoded(std::string_view text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            result += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

// The first line of a request and its headers by lower-case name.
struct TRequest {
    std::string RequestLine;
    std::map<std::string, std::string> Headers;

    explicit TRequest(const std::string &head)
    {
        const std::vector<std::string> lines = LinesOf(head);
        RequestLine = lines.empty() ? "" : lines.front();
        for (size_t i = 1; i < lines.size(); ++i) {
            const size_t colon = lines[i].find(": ");
            if (colon == std::string::npos)
                continue;
            std::string name = lines[i].substr(0, colon);
            for (char &c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Headers[name] = lines[i].substr(colon + 2);
        }
    }
    bool Has(const std::string &name) const { return Headers.count(name) != 0; }
    // The query of "GET target HTTP/1.1", its values percent-decoded.
    std::map<std::string, std::string> Query() const
    {
        std::map<std::string, std::string> query;
        const size_t start = RequestLine.find('?');
        const size_t end = RequestLine.rfind(" HTTP/1.1");
        if (start == std::string::npos || end == std::string::npos || end < start)
            return query;
        std::string_view rest = std::string_view(RequestLine).substr(start + 1, end - start - 1);
        while (!rest.empty()) {
            const std::string_view pair = rest.substr(0, rest.find('&'));
            const size_t equals = pair.find('=');
            query[std::string(pair.substr(0, equals))] =
                equals == std::string_view::npos ? "" : PercentDecoded(pair.substr(equals + 1));
            rest.remove_prefix(std::min(pair.size() + 1, rest.size()));
        }
        return query;
    }
};

size_t ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    size_t count = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

constexpr const char *RouterAddress = "192.0.2.7";
constexpr const char *ReplyBody = "good 192.0.2.7";
// A hang check, not a timing: netcat ends at once when the server closes.
constexpr std::chrono::seconds RunLimit(30);

class DynDnsScriptRun : public DynDnsScript {
protected:
    DynDnsScriptRun() : Peer(ReplyBody), Marker(Dir.Path("marker")) {}

    TProviderDefinition AtPeer(const std::string &id, const std::string &name, const std::string &url,
                         bool authBasic) const
    {
        return {id, name, url, "127.0.0.1", Peer.Port(), authBasic};
    }
    // Generates the script into the scratch folder, points it at the machine's
    // netcat and the scratch folder instead of the router's, and runs it.
    TRunOutcome Run()
    {
        const std::string netcat = FindOnPath("nc");
        EXPECT_FALSE(netcat.empty()) << "no nc on PATH; tools/install-deps.sh installs netcat-openbsd";
        const std::string generated = Dir.Path("ip-up.dyndns");
        WriteScript(generated, List(), *Providers);
        std::string text = ReadBytes(generated);
        EXPECT_EQ(ReplaceAll(text, "/usr/local/bin/netcat ", netcat + " "), Accounts.size());
        EXPECT_EQ(ReplaceAll(text, "ANSWER=/var/run/", "ANSWER=" + Dir.Path("")), Accounts.size());
        const std::string runnable = Dir.Write("run.sh", text);
        return RunWithin(RunLimit, "/bin/sh", {runnable}, {"PATH=/usr/bin:/bin", std::string("local=") + RouterAddress},
                         Dir.Path("output.txt"));
    }
    bool MarkerExists() const { return QFile::exists(QString::fromStdString(Marker)); }

    TLocalHttpPeer Peer;
    std::string Marker;
};

const char *const ValueTemplate = "/update?user=${DYNDNS_USER}&pass=${DYNDNS_PASSWORD}&host=${DYNDNS_HOST}"
                                  "&domain=${DYNDNS_DOMAIN}&ip=${MYIP}&tagged=${MYIP}_v4";

TEST_F(DynDnsScriptRun, DeliversEveryAccountsValuesToTheServerAsTyped)
{
    Define({AtPeer("PEER", "Peer", ValueTemplate, true), AtPeer("PLAIN", "Plain Peer", ValueTemplate, false)});
    const std::string password = "p\" $ \\ ` ' & # % x";
    Add("Peer", "alice", password, "home", "example.net");
    Add("Plain Peer", "J\xFCrgen $(touch " + Marker + ")", "`touch " + Marker + "`", "*.cabin_2", "example.net");

    const TRunOutcome outcome = Run();
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0);
    const std::vector<std::string> requests = Peer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (size_t i = 0; i < requests.size(); ++i) {
        const TRequest request(requests[i]);
        const TDynDnsEntry &account = *Accounts[i];
        EXPECT_TRUE(request.RequestLine.starts_with("GET /update?")) << request.RequestLine;
        EXPECT_TRUE(request.RequestLine.ends_with(" HTTP/1.1")) << request.RequestLine;
        EXPECT_EQ(request.Query(), (std::map<std::string, std::string>{{"user", account.Username},
                                                                        {"pass", account.Password},
                                                                        {"host", account.Hostname},
                                                                        {"domain", account.Domain},
                                                                        {"ip", RouterAddress},
                                                                        {"tagged", std::string(RouterAddress) + "_v4"}}));
        EXPECT_EQ(request.Headers.at("host"), "127.0.0.1");
        EXPECT_EQ(request.Headers.at("connection"), "close");
    }
    const TRequest basic(requests[0]);
    ASSERT_TRUE(basic.Has("authorization"));
    const std::string authorization = basic.Headers.at("authorization");
    ASSERT_TRUE(authorization.starts_with("Basic "));
    EXPECT_EQ(DecodedBase64(authorization.substr(6)), "alice:" + password);
    EXPECT_FALSE(TRequest(requests[1]).Has("authorization"));

    EXPECT_NE(ReadBytes(Dir.Path("answer.Peer")).find(ReplyBody), std::string::npos);
    EXPECT_NE(ReadBytes(Dir.Path("answer.Plain_Peer")).find(ReplyBody), std::string::npos);
    EXPECT_NE(ReadBytes(Dir.Path("output.txt")).find("Setting up dynamic hostname on Plain Peer\ndone\n"),
              std::string::npos);
    EXPECT_FALSE(MarkerExists());
}

TEST_F(DynDnsScriptRun, RunsHostileProviderTextAsPlainText)
{
    const std::string touch = "touch " + Marker;
    const std::string name = "Evil \"$(" + touch + ")\" `" + touch + "`; " + touch + " [31m \xE9'";
    const std::string url = "/u?a=$(" + touch + ")&b=`" + touch + "`&c=\";" + touch + ";\"&d=$HOME ${lower} |" + touch
                            + "&ip=${MYIP}";
    Define({AtPeer("EVIL", name, url, false)});
    Add(name, "u", "p", "h", "d");

    const TRunOutcome outcome = Run();
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_FALSE(MarkerExists());
    const std::vector<std::string> requests = Peer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    std::string sent = url;
    ReplaceAll(sent, "${MYIP}", RouterAddress);
    EXPECT_EQ(TRequest(requests[0]).RequestLine, "GET " + sent + " HTTP/1.1");
    EXPECT_NE(ReadBytes(Dir.Path("output.txt")).find("Setting up dynamic hostname on " + name + "\n"),
              std::string::npos);
    const QStringList answers = QDir(QString::fromStdString(Dir.Path(""))).entryList({QStringLiteral("answer.*")});
    ASSERT_EQ(answers.size(), 1);
    EXPECT_NE(ReadBytes(Dir.Path(answers[0].toStdString())).find(ReplyBody), std::string::npos);
}

} // namespace
