#include "BoundedRun.h"
#include "RowNames.h"
#include "TLocalHttpPeer.h"
#include "TThreadedPeer.h"
#include "TWebServer.h"
#include "TestFiles.h"
#include "u_DynDnsAccounts.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <future>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <ostream>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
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
    return p + "NAME='" + definition.Name + "'\n" + p + "REQUEST_URL='" + definition.Url + "'\n" + p + "REQUEST_HOST='"
           + definition.Host + "'\n" + p + "REQUEST_PORT='" + std::to_string(definition.Port) + "'\n" + p
           + "REQUEST_AUTHBASIC='" + (definition.AuthBasic ? "yes" : "no") + "'\n" + p + "DOMAIN_N='0'\n";
}

const TProviderDefinition Dyn = {
    "DYN", "Dyn", "/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}", "members.dyndns.org", 80, true};
// A request that names the host part and the address only.
const TProviderDefinition Ex = {"EX", "Ex", "/update?host=${DYNDNS_HOST}&ip=${MYIP}", "update.ex.example", 8245, false};

// The line that starts with the text, and those after it; none when no line does.
std::vector<std::string> LinesFrom(const std::vector<std::string> &lines, const std::string &start)
{
    const auto found =
        std::find_if(lines.begin(), lines.end(), [&](const std::string &line) { return line.starts_with(start); });
    return {found, lines.end()};
}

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

TEST_F(DynDnsScript, StartsEveryRequestAtOnceThenAnswersInListOrder)
{
    Define({Dyn, Ex});
    Add("dyn", "alice", "s3cret", "home", "dyndns.org");
    Add("Stale name", "bob", "pw", "home", "ex.net").ProviderId = "EX";
    EXPECT_EQ(Script(), R"SCRIPT(#!/bin/sh
# created by Kalmora
export LC_ALL=C
MYIP=$local
R=/var/run/dyndns.$$
if sleep 0.01 2> /dev/null ; then STEP=0.1 ; STEPS="1 2 3 4 5 6 7 8 9 10" ; else STEP=1 ; STEPS=1 ; fi
HOLD=yes
/usr/local/bin/netcat -h 2>&1 | ( read -r L ; case $L in *OpenBSD*) exit 0 ;; esac ; exit 1 ) && HOLD=no
rm -f $R.1.end $R.1.late $R.1.pid
if [ -n "$MYIP" ] ; then
(printf '%s\r\n' "GET /nic/update?hostname=home.dyndns.org&myip=$MYIP HTTP/1.1"
 printf '%s\r\n' "Host: members.dyndns.org"
 printf '%s\r\n' "Authorization: Basic YWxpY2U6czNjcmV0"
 printf '%s\r\n' "User-Agent: dyndns/0.3.1 kalmora@example.org"
 printf '%s\r\n' "Connection: close"
 printf '\r\n'
 [ $HOLD = yes ] || exec > /dev/null
 for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 ; do for _ in $STEPS ; do sleep $STEP ; [ -f $R.1.end ] && exit ; done ; done
 read P < $R.1.pid && kill $P 2> /dev/null ; : > $R.1.late ) | ( ulimit -f 128 ; /bin/sh -c 'echo $$ > "$0" ; exec "$@"' $R.1.pid /usr/local/bin/netcat -w 10 "members.dyndns.org" "80" ; : > $R.1.end ) > $R.1.reply &
else
echo "no address was given: the update was not sent" > $R.1.reply &
fi
P1=$!
rm -f $R.2.end $R.2.late $R.2.pid
if [ -n "$MYIP" ] ; then
(printf '%s\r\n' "GET /update?host=home&ip=$MYIP HTTP/1.1"
 printf '%s\r\n' "Host: update.ex.example:8245"
 printf '%s\r\n' "User-Agent: dyndns/0.3.1 kalmora@example.org"
 printf '%s\r\n' "Connection: close"
 printf '\r\n'
 [ $HOLD = yes ] || exec > /dev/null
 for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 ; do for _ in $STEPS ; do sleep $STEP ; [ -f $R.2.end ] && exit ; done ; done
 read P < $R.2.pid && kill $P 2> /dev/null ; : > $R.2.late ) | ( ulimit -f 128 ; /bin/sh -c 'echo $$ > "$0" ; exec "$@"' $R.2.pid /usr/local/bin/netcat -w 10 "update.ex.example" "8245" ; : > $R.2.end ) > $R.2.reply &
else
echo "no address was given: the update was not sent" > $R.2.reply &
fi
P2=$!
wait $P1
echo "Setting up dynamic hostname on Dyn"
ANSWER=/var/run/answer.Dyn
if [ -f $ANSWER ] ; then
  echo >> $ANSWER
fi
echo "-----------------------------------------" >> $ANSWER
date >> $ANSWER
echo "-----------------------------------------" >> $ANSWER
cat $R.1.reply >> $ANSWER
if [ -f $R.1.late ] ; then echo "the update timed out after 20 s" >> $ANSWER ; elif [ ! -s $R.1.reply ] ; then echo "no reply: the server could not be reached, or sent nothing" >> $ANSWER ; fi
rm -f $R.1.reply $R.1.end $R.1.late $R.1.pid
echo "done"
echo ""
wait $P2
echo "Setting up dynamic hostname on Ex"
ANSWER=/var/run/answer.Ex
if [ -f $ANSWER ] ; then
  echo >> $ANSWER
fi
echo "-----------------------------------------" >> $ANSWER
date >> $ANSWER
echo "-----------------------------------------" >> $ANSWER
cat $R.2.reply >> $ANSWER
if [ -f $R.2.late ] ; then echo "the update timed out after 20 s" >> $ANSWER ; elif [ ! -s $R.2.reply ] ; then echo "no reply: the server could not be reached, or sent nothing" >> $ANSWER ; fi
rm -f $R.2.reply $R.2.end $R.2.late $R.2.pid
echo "done"
echo ""
)SCRIPT");
}

TEST_F(DynDnsScript, TakesTheRequestOfTheProviderThatTheIdentifierNames)
{
    Define({{"TWIN_A", "Twin", "/a", "a.example"}, {"TWIN_B", "Twin", "/b", "b.example"}});
    Add("Twin", "u", "p", "h", "d").ProviderId = "TWIN_B";
    const std::vector<std::string> lines = LinesFrom(LinesOf(Script()), "(printf");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "(printf '%s\\r\\n' \"GET /b HTTP/1.1\"");
    EXPECT_EQ(lines[1], " printf '%s\\r\\n' \"Host: b.example\"");
}

struct TAnswerCase {
    const char *Name;
    std::string Provider;
    std::string Echo;
    std::string Answer;
};
const TAnswerCase AnswerCases[] = {
    {"plain", "Ex", "echo \"Setting up dynamic hostname on Ex\"", "ANSWER=/var/run/answer.Ex"},
    {"dot, underscore, hyphen and digit", "a.b_c-D9", "echo \"Setting up dynamic hostname on a.b_c-D9\"",
     "ANSWER=/var/run/answer.a.b_c-D9"},
    {"blank, slashes and star", "My DNS/../x*", "echo \"Setting up dynamic hostname on My DNS/../x*\"",
     "ANSWER=/var/run/answer.My_DNS_.._x_"},
    {"quotes and command substitutions", "Say \"hi\" $(id) `id`; x",
     "echo \"Setting up dynamic hostname on Say \\\"hi\\\" \\$(id) \\`id\\`; x\"",
     "ANSWER=/var/run/answer.Say__hi____id___id___x"},
    // The script holds ASCII alone: printf's format takes the bytes as octal escapes.
    {"letters outside ASCII", "J\xC3\xBCrg 100% 'x'",
     "printf 'Setting up dynamic hostname on J\\303\\274rg 100%% \\047x\\047\\n'",
     "ANSWER=/var/run/answer.J__rg_100___x_"},
    // A router's file system takes names of some length only.
    {"name of 300 letters", std::string(300, 'L'),
     "echo \"Setting up dynamic hostname on " + std::string(300, 'L') + "\"",
     "ANSWER=/var/run/answer." + std::string(64, 'L')},
};
void PrintTo(const TAnswerCase &row, std::ostream *out)
{
    *out << row.Name;
}

class DynDnsScriptAnswerFiles : public DynDnsScript, public ::testing::WithParamInterface<TAnswerCase> {};

TEST_P(DynDnsScriptAnswerFiles, NamesTheAnswerFileWithASafeTokenAndEchoesTheNameEscaped)
{
    const TAnswerCase &c = GetParam();
    Define({{"P", c.Provider, "/", "h.example"}});
    Add(c.Provider, "u", "p", "h", "d");
    const std::vector<std::string> lines = LinesFrom(LinesOf(Script()), "wait $P1");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], c.Echo) << c.Provider;
    EXPECT_EQ(lines[2], c.Answer) << c.Provider;
}

INSTANTIATE_TEST_SUITE_P(Cases, DynDnsScriptAnswerFiles, ::testing::ValuesIn(AnswerCases), TRowNames());

TEST(ExpandVars, ReplacesWellFormedPlaceholdersOnceAndLeavesTheRest)
{
    const TScriptVariables variables = {
        "DYNDNS_HOST=home",   "lower=x", "EQ=a=b", "SELF=${SELF}", "OTHER=${DYNDNS_HOST}",
        "DYNDNS_HOST=second", "NOEQUALS"};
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
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Text));
        EXPECT_EQ(ExpandVars(c.Text, variables), c.Expected);
    }
}

// The target of the GET line, as the script of one account of a provider
// with this request template sends it.
class DynDnsScriptTarget : public DynDnsScript {
protected:
    std::string Target(const std::string &urlTemplate)
    {
        Define({{"P", "P", urlTemplate, "h.example"}});
        const std::string start = "(printf '%s\\r\\n' \"GET ";
        const std::string end = " HTTP/1.1\"";
        const std::vector<std::string> lines = LinesFrom(LinesOf(Script()), start);
        if (lines.empty() || !lines.front().ends_with(end))
            return "no GET line";
        return lines.front().substr(start.size(), lines.front().size() - start.size() - end.size());
    }
};

TEST_F(DynDnsScriptTarget, PercentEncodesTheAccountValuesAndReferencesMyIp)
{
    Add("P", "J\xFCrgen a@b", "\" $ \\ ` ' & # % ~-._Zz09", "home", "d.example");
    EXPECT_EQ(
        Target("/u?u=${DYNDNS_USER}&p=${DYNDNS_PASSWORD}&h=${DYNDNS_HOST}&d=${DYNDNS_DOMAIN}&ip=${MYIP}"),
        "/u?u=J%FCrgen%20a%40b&p=%22%20%24%20%5C%20%60%20%27%20%26%20%23%20%25%20~-._Zz09&h=home&d=d.example&ip=$MYIP");
}

TEST_F(DynDnsScriptTarget, EscapesTheTemplatesOwnTextSoThatOnlyMyIpExpands)
{
    Add("P", "u", "a&b", "h", "d.example");
    EXPECT_EQ(Target("/u?p=${DYNDNS_PASSWORD}&lit=$HOME\"`id`${host}&ip=${MYIP}"),
              "/u?p=a%26b&lit=\\$HOME\\\"\\`id\\`\\${host}&ip=$MYIP");
}

// The shell reads the longest name after "$": where a letter, digit or "_"
// follows, $MYIP needs its braces, or the request carries another variable.
TEST_F(DynDnsScriptTarget, BracesMyIpWhereANameCharacterFollows)
{
    Add("P", "u", "p", "home", "d.example");
    const struct {
        const char *Template;
        const char *Target;
    } cases[] = {
        {"/u?ip=${MYIP}", "/u?ip=$MYIP"},
        {"/u?ip=${MYIP}&v=4", "/u?ip=$MYIP&v=4"},
        {"/u?ip=${MYIP}_v4", "/u?ip=${MYIP}_v4"},
        {"/u?ip=${MYIP}4", "/u?ip=${MYIP}4"},
        {"/u?ip=${MYIP}${DYNDNS_HOST}", "/u?ip=${MYIP}home"},
        {"/u?ip=${MYIP}${DYNDNS_DOMAIN}x", "/u?ip=${MYIP}d.examplex"},
        {"/u?ip=${MYIP}${MYIP}", "/u?ip=$MYIP$MYIP"},
        // A bare reference means the address as the shell would read it.
        {"/u?ip=$MYIP", "/u?ip=$MYIP"},
        {"/u?ip=$MYIP&h=${DYNDNS_HOST}$MYIP", "/u?ip=$MYIP&h=home$MYIP"},
        {"/u?ip=$MYIP_v4", "/u?ip=\\$MYIP_v4"},
        {"/u?ip=$MYIPS$myip${MYIP", "/u?ip=\\$MYIPS\\$myip\\${MYIP"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Template));
        EXPECT_EQ(Target(c.Template), c.Target);
    }
}

// What --check shows is what the script sends: a bare $MYIP is the address
// too, braced where a name character follows, as a literal $MYIPd is not.
TEST_F(DynDnsScript, ShowsTheRequestWithItsAddressAndWithoutThePassword)
{
    Define({{"X", "X", "/u?a=$MYIP&b=${MYIP}&p=${DYNDNS_PASSWORD}&u=${DYNDNS_USER}&c=${MYIP}d&e=$MYIPd", "x.example",
             80, true}});
    Add("X", "a b", "secret", "h", "d");
    EXPECT_EQ(ShownRequest(*Accounts[0], Providers->Providers(0)),
              (std::vector<std::string>{"GET /u?a=$MYIP&b=$MYIP&p=***&u=a%20b&c=${MYIP}d&e=$MYIPd HTTP/1.1",
                                        "Authorization: Basic ***"}));
}

TEST(ToNativePath, TurnsBothDelimitersIntoTheSystemsOne)
{
    EXPECT_EQ(ToNativePath("../opt/etc/ppp"), "../opt/etc/ppp");
    EXPECT_EQ(ToNativePath("..\\opt/etc\\ppp\\"), "../opt/etc/ppp/");
}

// The name goes through echo, which dash lets read backslash sequences; the
// request goes through printf's "%s", which does not.
TEST_F(DynDnsScript, RefusesABackslashInTheProvidersNameOnly)
{
    Define({Ex, {"BAD", "B\\nad", "/", "h.example"}, {"URL", "Url", "/u?a=\\c\\n", "h.example"}});
    Add("Ex", "u", "p", "h", "d");
    Add("Url", "u", "p", "h", "d");
    EXPECT_EQ(Refusal(), "");
    Add("B\\nad", "u", "p", "h", "d");
    EXPECT_EQ(Refusal(), "The provider B\\nad cannot go into the update script: its name holds a backslash, "
                         "which the router's echo would take for a control sequence.");
}

// RFC 9110: an IPv6 address in brackets, the port when it is not HTTP's own.
TEST_F(DynDnsScript, NamesTheServerAndItsPortInTheHostHeader)
{
    const struct {
        const char *Host;
        int Port;
        const char *Header;
    } cases[] = {
        {"u.example", 80, "Host: u.example"},
        {"u.example", 8245, "Host: u.example:8245"},
        {"2001:db8::1", 80, "Host: [2001:db8::1]"},
        {"2001:db8::1", 8245, "Host: [2001:db8::1]:8245"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Host) + " " + std::to_string(c.Port));
        Define({{"S", "S", "/u", c.Host, c.Port}});
        Accounts.clear();
        Add("S", "u", "p", "h", "d");
        const std::vector<std::string> lines = LinesOf(Script());
        EXPECT_NE(std::find(lines.begin(), lines.end(), " printf '%s\\r\\n' \"" + std::string(c.Header) + "\""),
                  lines.end());
        const std::vector<std::string> netcat = LinesFrom(lines, " read P");
        ASSERT_FALSE(netcat.empty());
        EXPECT_NE(netcat[0].find(" /usr/local/bin/netcat -w 10 \"" + std::string(c.Host) + "\" \""
                                 + std::to_string(c.Port) + "\" ; "),
                  std::string::npos)
            << netcat[0];
    }
}

TEST_F(DynDnsScript, TellsHowTheRequestGoes)
{
    const auto route = [&](const std::string &host, const std::string &tls) {
        const std::string p = "PROVIDER_T_";
        Providers = std::make_unique<TDynDnsProviders>(
            Dir.Write("dyndns.conf", p + "NAME='T'\n" + p + "REQUEST_URL='/u'\n" + p + "REQUEST_HOST='" + host + "'\n"
                                         + p + "REQUEST_PORT='8245'\n" + p + "REQUEST_AUTHBASIC='no'\n" + tls + p
                                         + "DOMAIN_N='0'\n"));
        return RequestRoute(Providers->Providers(0), TRouteText::AsData);
    };
    EXPECT_EQ(route("u.example", ""), "plain HTTP to u.example:8245");
    EXPECT_EQ(route("u.example", "PROVIDER_T_REQUEST_TLS='prefer'\n"),
              "over TLS to u.example:443, else plain HTTP to u.example:8245");
    EXPECT_EQ(route("2001:db8::1", "PROVIDER_T_REQUEST_TLS='prefer'\nPROVIDER_T_REQUEST_TLS_PORT='8443'\n"),
              "over TLS to [2001:db8::1]:8443, else plain HTTP to [2001:db8::1]:8245");
    EXPECT_EQ(route("u.example", "PROVIDER_T_REQUEST_TLS='yes'\n"), "over TLS only");
}

// Openssl checks the name of the certificate, or the address where the
// server is named by one; the Host header names the port for TLS.
TEST_F(DynDnsScript, ChecksTheServersNameOrAddressOverTls)
{
    const struct {
        const char *Host;
        const char *TlsPort;
        const char *Client;
        const char *Header;
    } cases[] = {
        {"u.example", "443", "-connect \"u.example:443\" -servername \"u.example\" -verify_hostname \"u.example\"",
         "Host: u.example"},
        {"u.example", "8443", "-connect \"u.example:8443\" -servername", "Host: u.example:8443"},
        {"192.0.2.1", "443", "-connect \"192.0.2.1:443\" -verify_ip \"192.0.2.1\" -verify_return_error",
         "Host: 192.0.2.1"},
        {"2001:db8::1", "443", "-connect \"[2001:db8::1]:443\" -verify_ip \"2001:db8::1\" -verify_return_error",
         "Host: [2001:db8::1]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Host);
        const std::string p = "PROVIDER_T_";
        Providers = std::make_unique<TDynDnsProviders>(Dir.Write(
            "dyndns.conf", p + "NAME='T'\n" + p + "REQUEST_URL='/u'\n" + p + "REQUEST_HOST='" + c.Host + "'\n" + p
                               + "REQUEST_PORT='80'\n" + p + "REQUEST_AUTHBASIC='no'\n" + p + "REQUEST_TLS='yes'\n" + p
                               + "REQUEST_TLS_PORT='" + c.TlsPort + "'\n" + p + "DOMAIN_N='0'\n"));
        Accounts.clear();
        Add("T", "u", "p", "h", "d");
        const std::string script = Script();
        EXPECT_NE(script.find(" openssl s_client -quiet " + std::string(c.Client)), std::string::npos) << script;
        EXPECT_NE(script.find(" printf '%s\\r\\n' \"" + std::string(c.Header) + "\"\n"), std::string::npos) << script;
        // TLS only: no plain netcat for the account, the script's look at netcat aside.
        EXPECT_EQ(script.find("netcat -w"), std::string::npos) << script;
        EXPECT_NE(script.find("\nTLS=\nif command -v openssl > /dev/null ; then "), std::string::npos) << script;
    }
}

// Where the template joins host and domain, each name of a host list gets
// the domain; where it takes the host alone, the list goes as it is, "@"
// too.
TEST_F(DynDnsScript, GivesEveryNameOfAHostListItsDomain)
{
    const struct {
        const char *Template;
        const char *Host;
        const char *Target;
    } cases[] = {
        {"/u?h=${DYNDNS_HOST}.${DYNDNS_DOMAIN}", "home,*.office", "/u?h=home.d.example%2C%2A.office.d.example"},
        {"/u?h=${DYNDNS_HOST}.${DYNDNS_DOMAIN}", "home", "/u?h=home.d.example"},
        {"/u?h=${DYNDNS_HOST}&d=${DYNDNS_DOMAIN}", "home,office", "/u?h=home%2Coffice&d=d.example"},
        {"/u?h=${DYNDNS_HOST}-${DYNDNS_DOMAIN}", "a,b", "/u?h=a%2Cb-d.example"},
        {"/u?h=${DYNDNS_HOST}.${DYNDNS_HOST}.${DYNDNS_DOMAIN}", "a,b", "/u?h=a%2Cb.a.d.example%2Cb.d.example"},
        // "@" is the domain itself, where the template joins it with a host.
        {"/u?h=${DYNDNS_HOST}.${DYNDNS_DOMAIN}", "@", "/u?h=d.example"},
        {"/u?h=${DYNDNS_HOST}.${DYNDNS_DOMAIN}", "www,@", "/u?h=www.d.example%2Cd.example"},
        {"/u?h=${DYNDNS_HOST}&d=${DYNDNS_DOMAIN}", "@", "/u?h=%40&d=d.example"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Template);
        Define({{"S", "S", c.Template, "u.example"}});
        Accounts.clear();
        Add("S", "u", "p", c.Host, "d.example");
        EXPECT_EQ(ShownRequest(*Accounts[0], Providers->Providers(0)).front(),
                  "GET " + std::string(c.Target) + " HTTP/1.1");
        const std::vector<std::string> lines = LinesFrom(LinesOf(Script()), "(printf");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "(printf '%s\\r\\n' \"GET " + std::string(c.Target) + " HTTP/1.1\"");
    }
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

// The lines of a request head, each ended by CR LF as HTTP wants; a bare CR
// or LF stays inside a line.
std::vector<std::string> CrLfLines(std::string_view head)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < head.size();) {
        const size_t end = std::min(head.find("\r\n", start), head.size());
        lines.emplace_back(head.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

bool IsCrLfHead(const std::string &head)
{
    const std::vector<std::string> lines = CrLfLines(head);
    return head.ends_with("\r\n\r\n") && std::none_of(lines.begin(), lines.end(), [](const std::string &line) {
               return line.find_first_of("\r\n") != std::string::npos;
           });
}

// The query of "GET target HTTP/1.1", its values percent-decoded.
std::map<std::string, std::string> QueryOf(std::string_view requestLine)
{
    std::map<std::string, std::string> query;
    const size_t start = requestLine.find('?');
    const size_t end = requestLine.rfind(" HTTP/1.1");
    if (start == std::string_view::npos || end == std::string_view::npos || end < start)
        return query;
    std::string_view rest = requestLine.substr(start + 1, end - start - 1);
    while (!rest.empty()) {
        const std::string_view pair = rest.substr(0, rest.find('&'));
        const size_t equals = pair.find('=');
        query[std::string(pair.substr(0, equals))] =
            equals == std::string_view::npos ? "" : PercentDecoded(pair.substr(equals + 1));
        rest.remove_prefix(std::min(pair.size() + 1, rest.size()));
    }
    return query;
}

// The first line of a request and its headers by lower-case name.
struct TRequest {
    std::string RequestLine;
    std::map<std::string, std::string> Headers;

    explicit TRequest(const std::string &head)
    {
        const std::vector<std::string> lines = CrLfLines(head);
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
    std::map<std::string, std::string> Query() const { return QueryOf(RequestLine); }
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

// A hang check, not a timing: the script's watchdog ends every netcat
// after 20 seconds.
constexpr std::chrono::seconds RunLimit(60);

// Runs the generated script for real: a shell, a netcat and a server.
class DynDnsScriptRunner : public DynDnsScript {
protected:
    // Generates the script into the scratch folder, points it at the given
    // netcat and the scratch folder instead of the router's, and runs it.
    TRunOutcome Run(const std::string &routerAddress, const std::string &shell = "/bin/sh",
                    const std::string &netcat = FindOnPath("nc"), const std::vector<std::string> &environment = {})
    {
        const std::string runnable = Dir.Write("run.sh", RunnableScript(netcat));
        std::vector<std::string> variables = {"PATH=/usr/bin:/bin", "local=" + routerAddress};
        variables.insert(variables.end(), environment.begin(), environment.end());
        return RunWithin(RunLimit, shell, {runnable}, variables, Dir.Path("output.txt"));
    }
    std::string Answer(const std::string &token) const { return ReadBytes(Dir.Path("answer." + token)); }

    // The script, pointed at the given netcat and the scratch folder instead of the router's.
    std::string RunnableScript(const std::string &netcat) const
    {
        EXPECT_FALSE(netcat.empty()) << "no nc on PATH; tools/install-deps.sh installs netcat-openbsd";
        std::string text = Script();
        // Once to learn which netcat it is, and once a request that may go plain.
        const auto plain = std::count_if(Accounts.begin(), Accounts.end(), [&](const auto &account) {
            return ProviderOf(*account, *Providers)->UpdateMethod().Tls() != TTlsUse::Only;
        });
        EXPECT_EQ(ReplaceAll(text, "/usr/local/bin/netcat ", netcat + " "), static_cast<size_t>(plain) + 1);
        ReplaceAll(text, "/var/run/", Dir.Path(""));
        // As root, a path left out would write into the machine's own /var/run.
        EXPECT_EQ(text.find("/var/run/"), std::string::npos);
        return text;
    }
};

constexpr const char *RouterAddress = "192.0.2.7";
constexpr const char *ReplyBody = "good 192.0.2.7";

class DynDnsScriptRun : public DynDnsScriptRunner {
protected:
    DynDnsScriptRun() : Peer(ReplyBody), Marker(Dir.Path("marker")) {}

    TProviderDefinition AtPeer(const std::string &id, const std::string &name, const std::string &url,
                               bool authBasic) const
    {
        return {id, name, url, "127.0.0.1", Peer.Port(), authBasic};
    }
    bool MarkerExists() const { return QFile::exists(QString::fromStdString(Marker)); }

    TLocalHttpPeer Peer;
    std::string Marker;
};

const std::string ValueQuery = "?user=${DYNDNS_USER}&pass=${DYNDNS_PASSWORD}&host=${DYNDNS_HOST}"
                               "&domain=${DYNDNS_DOMAIN}&ip=${MYIP}&tagged=${MYIP}_v4&bare=$MYIP";
const std::string ValueTemplate = "/update" + ValueQuery;

// The query that ValueQuery makes of the account's values, as a server
// decodes it, for the router at the address.
std::map<std::string, std::string> ValuesSent(const TDynDnsEntry &account, const std::string &address)
{
    return {{"user", account.Username},
            {"pass", account.Password},
            {"host", account.Hostname},
            {"domain", account.Domain},
            {"ip", address},
            {"tagged", address + "_v4"},
            {"bare", address}};
}

TEST_F(DynDnsScriptRun, DeliversEveryAccountsValuesToTheServerAsTyped)
{
    Define({AtPeer("PEER", "Peer", ValueTemplate, true), AtPeer("PLAIN", "Plain Peer", ValueTemplate, false)});
    const std::string password = "p\" $ \\ ` ' & # % x";
    Add("Peer", "alice", password, "home", "example.net");
    Add("Plain Peer", "J\xFCrgen $(touch " + Marker + ")", "`touch " + Marker + "`", "*.cabin_2", "example.net");

    const TRunOutcome outcome = Run(RouterAddress);
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0);
    // The accounts' requests are sent at once and arrive in either order:
    // each is told by its user name, which the query carries.
    std::map<std::string, std::string> requests;
    for (const std::string &head : Peer.Requests())
        requests[TRequest(head).Query()["user"]] = head;
    ASSERT_EQ(requests.size(), 2u);
    for (const auto &account : Accounts) {
        ASSERT_EQ(requests.count(account->Username), 1u) << account->Username;
        const std::string &head = requests[account->Username];
        EXPECT_TRUE(IsCrLfHead(head)) << head;
        const TRequest request(head);
        EXPECT_TRUE(request.RequestLine.starts_with("GET /update?")) << request.RequestLine;
        EXPECT_TRUE(request.RequestLine.ends_with(" HTTP/1.1")) << request.RequestLine;
        EXPECT_EQ(request.Query(), ValuesSent(*account, RouterAddress));
        EXPECT_EQ(request.Headers.at("host"), "127.0.0.1:" + std::to_string(Peer.Port()));
        EXPECT_EQ(request.Headers.at("connection"), "close");
    }
    const TRequest basic(requests[Accounts[0]->Username]);
    ASSERT_TRUE(basic.Has("authorization"));
    const std::string authorization = basic.Headers.at("authorization");
    ASSERT_TRUE(authorization.starts_with("Basic "));
    EXPECT_EQ(DecodedBase64(authorization.substr(6)), "alice:" + password);
    EXPECT_FALSE(TRequest(requests[Accounts[1]->Username]).Has("authorization"));

    // The raw reply, status line and headers too.
    EXPECT_NE(Answer("Peer").find("HTTP/1.1 200 OK\r\n"), std::string::npos);
    EXPECT_TRUE(Answer("Peer").ends_with(ReplyBody));
    EXPECT_TRUE(Answer("Plain_Peer").ends_with(ReplyBody));
    EXPECT_NE(ReadBytes(Dir.Path("output.txt")).find("Setting up dynamic hostname on Plain Peer\ndone\n"),
              std::string::npos);
    EXPECT_FALSE(QFile::exists(QtPath(Dir.Path("dyndns.reply"))));
    EXPECT_FALSE(MarkerExists());
}

TEST_F(DynDnsScriptRun, RunsHostileProviderTextAsPlainText)
{
    const std::string touch = "touch " + Marker;
    const std::string name = "Evil \"$(" + touch + ")\" `" + touch + "`; " + touch + " [31m \xE9'";
    // Backslash sequences too: printf's "%s" takes them as they are. A
    // request target holds no space, so $IFS stands for it.
    const std::string spaceless = "touch$IFS" + Marker;
    const std::string url = "/u?a=$(" + spaceless + ")&b=`" + spaceless + "`&c=\";" + spaceless + ";\"&d=$HOME${lower}|"
                            + spaceless + "&e=\\c\\n\\r%s&ip=${MYIP}";
    Define({AtPeer("EVIL", name, url, false)});
    Add(name, "u", "p", "h", "d");

    const TRunOutcome outcome = Run(RouterAddress);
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

// In a locale of two-byte characters, a byte from 0x80 up joins the byte
// behind it into one character: before an escaping backslash it would free
// the backquote behind, and yash stops at a byte that is no character.
struct TLocaleCase {
    const char *Name;
    const char *Source;  // the locale's definition
    const char *Charmap; // its character set
};
const TLocaleCase LocaleCases[] = {
    {"Gbk", "zh_CN", "GBK"},
    {"Gb18030", "zh_CN", "GB18030"},
    {"ShiftJis", "ja_JP", "SHIFT_JIS"},
};
void PrintTo(const TLocaleCase &row, std::ostream *out)
{
    *out << row.Name;
}
const char *const LocaleShells[] = {"bash", "yash", "ksh93"};

class DynDnsScriptInLocale : public DynDnsScriptRun,
                             public ::testing::WithParamInterface<std::tuple<TLocaleCase, const char *>> {
protected:
    // The locale built into the scratch folder, so that the machine needs
    // none installed; its environment, or none where it cannot be built.
    std::vector<std::string> BuildLocale(const TLocaleCase &locale)
    {
        const std::string localedef = FindOnPath("localedef");
        if (localedef.empty())
            return {};
        const std::string name = std::string(locale.Source) + "." + locale.Charmap;
        // Shift_JIS is no superset of ASCII ("\" is the yen sign), which localedef
        // warns about with a status of 1; the locale is written all the same.
        RunWithin(RunLimit, localedef, {"-f", locale.Charmap, "-i", locale.Source, Dir.Path(name)}, {},
                  Dir.Path("localedef.txt"));
        if (!QFileInfo(QtPath(Dir.Path(name))).isDir())
            return {};
        return {"LOCPATH=" + Dir.Path(""), "LC_ALL=" + name};
    }
};

TEST_P(DynDnsScriptInLocale, RunsNoByteOfANameOrValueAsACommand)
{
    const auto &[locale, shellName] = GetParam();
    const std::string shell = FindOnPath(shellName);
    ASSERT_FALSE(shell.empty()) << "no " << shellName << "; tools/install-deps.sh installs it";
    const std::vector<std::string> environment = BuildLocale(locale);
    if (environment.empty())
        GTEST_SKIP() << "localedef cannot build " << locale.Source << "." << locale.Charmap
                     << "; tools/install-deps.sh installs the locales' sources";
    const std::string touch = "touch " + Marker;
    // Each 0x81 stands before a byte that today's escaping puts a backslash in front of.
    const std::string name = "A\x81`" + touch + "\x81`B \x81$(" + touch + ") \x81\"; " + touch + " \x81'\x81%";
    Define({AtPeer("LOC", name, "/u?user=${DYNDNS_USER}&ip=${MYIP}", false),
            AtPeer("NEXT", "Next", "/u?user=${DYNDNS_USER}&ip=$MYIP", false)});
    const std::string user = "\x81`" + touch + "`\x81\"";
    Add(name, user, "p", "h", "d");
    Add("Next", "u", "p", "h", "d");

    const TRunOutcome outcome = Run(RouterAddress, shell, FindOnPath("nc"), environment);
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0) << ReadBytes(Dir.Path("output.txt"));
    EXPECT_FALSE(MarkerExists());
    // Yash keeps the locale it started in, whatever LC_ALL the script sets,
    // and in Shift_JIS the byte of "\" is the yen sign to its printf: the
    // request lines lose their CR LF there (the handbook says so).
    if (std::string(shellName) == "yash" && std::string(locale.Charmap) == "SHIFT_JIS")
        return;
    const std::string output = ReadBytes(Dir.Path("output.txt"));
    EXPECT_NE(output.find("Setting up dynamic hostname on " + name + "\n"), std::string::npos) << output;
    // Sent at once, the two requests arrive in either order. The account
    // after the name is updated too: no shell stopped at the name.
    using TQuery = std::map<std::string, std::string>;
    const std::vector<std::string> requests = Peer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    std::set<TQuery> queries;
    for (const std::string &head : requests)
        queries.insert(TRequest(head).Query());
    EXPECT_EQ(queries,
              (std::set<TQuery>{{{"user", user}, {"ip", RouterAddress}}, {{"user", "u"}, {"ip", RouterAddress}}}));
    EXPECT_TRUE(Answer("Next").ends_with(ReplyBody));
}

INSTANTIATE_TEST_SUITE_P(Locales, DynDnsScriptInLocale,
                         ::testing::Combine(::testing::ValuesIn(LocaleCases), ::testing::ValuesIn(LocaleShells)),
                         [](const auto &test) {
                             return std::string(std::get<0>(test.param).Name) + "_" + std::get<1>(test.param);
                         });

// A server that takes the connection and never answers: the kernel accepts
// it into the queue of a socket that nobody serves.
class TSilentListener {
public:
    TSilentListener()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (Socket < 0 || ::bind(Socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::listen(Socket, 8) != 0
            || ::getsockname(Socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            ::close(Socket);
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        FPort = ntohs(address.sin_port);
    }
    ~TSilentListener() { ::close(Socket); }
    TSilentListener(const TSilentListener &) = delete;
    TSilentListener &operator=(const TSilentListener &) = delete;
    int Port() const { return FPort; }

private:
    int Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int FPort = 0;
};

struct TNetcatCase {
    const char *Name;
    const char *Program;
    const char *Arguments; // before the host and port
};
void PrintTo(const TNetcatCase &netcat, std::ostream *out)
{
    *out << netcat.Name;
}
// Openbsd's nc ends only when its input has ended; traditional's and
// busybox's end when the server closes. Busybox's -w bounds the connect alone.
const TNetcatCase NetcatCases[] = {
    {"OpenBsd", "nc.openbsd", ""},
    {"Traditional", "nc.traditional", ""},
    {"Busybox", "busybox", " nc"},
};

std::string NetcatCommand(const TNetcatCase &netcat)
{
    const std::string program = FindOnPath(netcat.Program);
    EXPECT_FALSE(program.empty()) << "no " << netcat.Program << "; tools/install-deps.sh installs it";
    return program + netcat.Arguments;
}

// The reply of an HTTP server that tells which request it answers.
std::string EchoedReply(const TPeerConnection &connection)
{
    return TThreadedPeer::Reply("answer to " + connection.Head().substr(0, connection.Head().find("\r\n")));
}

class DynDnsScriptWithNetcat : public DynDnsScriptRunner, public ::testing::WithParamInterface<TNetcatCase> {
protected:
    TRunOutcome RunWithNetcat(const std::string &routerAddress = RouterAddress)
    {
        return Run(routerAddress, "/bin/sh", NetcatCommand(GetParam()));
    }
};

// No server holds the script: a dead one beside a live one, a closed port,
// a server that trickles a byte at a time, one that floods.
TEST_P(DynDnsScriptWithNetcat, AServerThatNeverAnswersHoldsOnlyItsOwnAccount)
{
    const TSilentListener silent;
    TThreadedPeer live([](const TPeerConnection &connection) { connection.Send(EchoedReply(connection)); });
    Define({{"MUTE", "Mute", "/u?ip=${MYIP}", "127.0.0.1", silent.Port(), false},
            {"LIVE", "Live", "/u?n=${DYNDNS_USER}&ip=${MYIP}", "127.0.0.1", live.Port(), false}});
    Add("Mute", "u", "p", "h", "d");
    Add("Live", "one", "p", "h", "d");
    Add("Live", "two", "p", "h", "d");

    const TRunOutcome outcome = RunWithNetcat();
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_EQ(Answer("Mute").find("HTTP/"), std::string::npos);
    // Openbsd's nc gives up after its own ten idle seconds; the others wait
    // for the watchdog.
    if (std::string(GetParam().Name) != "OpenBsd") {
        EXPECT_TRUE(Answer("Mute").ends_with("the update timed out after 20 s\n")) << Answer("Mute");
    }
    const std::string answer = Answer("Live");
    const size_t one = answer.find("answer to GET /u?n=one&ip=192.0.2.7 HTTP/1.1");
    const size_t two = answer.find("answer to GET /u?n=two&ip=192.0.2.7 HTTP/1.1");
    EXPECT_NE(one, std::string::npos) << answer;
    EXPECT_NE(two, std::string::npos) << answer;
    EXPECT_LT(one, two) << answer;
    EXPECT_EQ(QDir(QtPath(Dir.Path(""))).entryList({QStringLiteral("dyndns.*.*")}), QStringList());
}

TEST_P(DynDnsScriptWithNetcat, ATricklingServerIsCutOffByTheWatchdog)
{
    TThreadedPeer trickling([](const TPeerConnection &connection) {
        const std::string reply = TThreadedPeer::Reply("good 192.0.2.7");
        for (const char c : reply)
            if (!connection.Send(std::string_view(&c, 1)) || !connection.Pause(std::chrono::seconds(3)))
                return;
    });
    Define({{"SLOW", "Slow", "/u?ip=${MYIP}", "127.0.0.1", trickling.Port(), false}});
    Add("Slow", "u", "p", "h", "d");

    const TRunOutcome outcome = RunWithNetcat();
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    const std::string answer = Answer("Slow");
    EXPECT_NE(answer.find("\nHTTP/"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("good"), std::string::npos) << answer;
    EXPECT_TRUE(answer.ends_with("the update timed out after 20 s\n")) << answer;
}

TEST_P(DynDnsScriptWithNetcat, KeepsAtMost64KiBOfAFloodingReply)
{
    TThreadedPeer flooding([](const TPeerConnection &connection) {
        const std::string piece(1 << 16, 'x');
        if (!connection.Send("HTTP/1.1 200 OK\r\n\r\n"))
            return;
        while (connection.Send(piece)) {
        }
    });
    Define({{"FLOOD", "Flood", "/u?ip=${MYIP}", "127.0.0.1", flooding.Port(), false}});
    Add("Flood", "u", "p", "h", "d");

    const TRunOutcome outcome = RunWithNetcat();
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    const std::string answer = Answer("Flood");
    const size_t reply = answer.find("HTTP/1.1 200 OK\r\n");
    ASSERT_NE(reply, std::string::npos);
    EXPECT_EQ(answer.size() - reply, 65536u);
}

TEST_P(DynDnsScriptWithNetcat, AClosedPortAndAMissingAddressSendNothing)
{
    TThreadedPeer live([](const TPeerConnection &connection) { connection.Send(EchoedReply(connection)); });
    int closedPort = 0;
    {
        const TSilentListener gone;
        closedPort = gone.Port();
    }
    Define({{"CLOSED", "Closed", "/u?ip=${MYIP}", "127.0.0.1", closedPort, false},
            {"ADDRESS", "Address", "/u?ip=$MYIP", "127.0.0.1", live.Port(), false},
            {"NAME", "Name", "/u?h=${DYNDNS_HOST}", "127.0.0.1", live.Port(), false}});
    Add("Closed", "u", "p", "h", "d");
    Add("Address", "u", "p", "h", "d");
    Add("Name", "u", "p", "h", "d");

    const TRunOutcome outcome = RunWithNetcat("");
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(Answer("Closed"), Answer("Address"));
    EXPECT_TRUE(Answer("Address").ends_with("-\nno address was given: the update was not sent\n")) << Answer("Address");
    // A request that needs no address still goes.
    EXPECT_EQ(live.Heads().size(), 1u);
    EXPECT_NE(Answer("Name").find("answer to GET /u?h=h HTTP/1.1"), std::string::npos) << Answer("Name");

    Accounts.erase(Accounts.begin() + 1, Accounts.end());
    ASSERT_TRUE(RunWithNetcat().Finished);
    EXPECT_EQ(Answer("Closed").find("HTTP/"), std::string::npos) << Answer("Closed");
    EXPECT_TRUE(Answer("Closed").ends_with("-\nno reply: the server could not be reached, or sent nothing\n"))
        << Answer("Closed");
}

INSTANTIATE_TEST_SUITE_P(Netcats, DynDnsScriptWithNetcat, ::testing::ValuesIn(NetcatCases), TRowNames());

// Each run's files carry its process number: two scripts at once keep
// their replies apart.
TEST_F(DynDnsScriptRunner, TwoScriptsAtOnceKeepTheirRepliesApart)
{
    TThreadedPeer late([](const TPeerConnection &connection) {
        if (connection.Pause(std::chrono::milliseconds(500)))
            connection.Send(EchoedReply(connection));
    });
    std::vector<std::future<TRunOutcome>> runs;
    for (const char *name : {"First", "Second"}) {
        Define({{"P", name, std::string("/u?from=") + name, "127.0.0.1", late.Port(), false}});
        Accounts.clear();
        Add(name, "u", "p", "h", "d");
        const std::string runnable = Dir.Write(std::string("run-") + name + ".sh", RunnableScript(FindOnPath("nc")));
        runs.push_back(std::async(std::launch::async, [this, runnable, name] {
            return RunWithin(RunLimit, "/bin/sh", {runnable}, {"PATH=/usr/bin:/bin", "local=192.0.2.7"},
                             Dir.Path(std::string("output-") + name + ".txt"));
        }));
    }
    for (std::future<TRunOutcome> &run : runs)
        ASSERT_TRUE(run.get().Finished);
    EXPECT_NE(Answer("First").find("answer to GET /u?from=First HTTP/1.1"), std::string::npos) << Answer("First");
    EXPECT_NE(Answer("Second").find("answer to GET /u?from=Second HTTP/1.1"), std::string::npos) << Answer("Second");
    EXPECT_EQ(Answer("First").find("Second"), std::string::npos) << Answer("First");
}

// The machine's own web servers, reached through dash with each netcat. They
// take a request only with CR LF line ends, and nginx passing a request on to
// a slow application takes a netcat that stops sending for a client that
// left.

enum class TBackend { None, Slow, ChunkedLater };
struct TServerCase {
    const char *Name;
    TWebServerKind Kind;
    const char *Path;
    TBackend Backend; // where nginx passes the request on to
};
const TServerCase ServerCases[] = {
    {"Apache", TWebServerKind::Apache, "/update", TBackend::None},
    {"Lighttpd", TWebServerKind::Lighttpd, "/update", TBackend::None},
    {"Nginx", TWebServerKind::Nginx, "/update", TBackend::None},
    {"NginxProxy", TWebServerKind::Nginx, "/proxied", TBackend::Slow},
    // Nginx sends the first piece on as a chunk of its own, the rest later.
    {"NginxChunked", TWebServerKind::Nginx, "/proxied", TBackend::ChunkedLater},
};

void PrintTo(const TServerCase &server, std::ostream *out)
{
    *out << server.Name;
}

struct TShellCase {
    const char *Name;
    const char *Program;
    const char *Arguments; // before the script
};
const TShellCase ShellCases[] = {
    {"Dash", "dash", ""},
    {"BusyboxSh", "busybox", "sh"},
};

void PrintTo(const TShellCase &shell, std::ostream *out)
{
    *out << shell.Name;
}

constexpr const char *ServerRouterAddress = "203.0.113.7";
constexpr const char *ServerReplyBody = "good 203.0.113.7";
// Longer than a poll's step, so that a netcat that stopped sending would be
// taken for gone before the reply.
constexpr std::chrono::milliseconds BackendDelay(2000);

std::unique_ptr<TThreadedPeer> Backend(TBackend kind)
{
    switch (kind) {
    case TBackend::None:
        break;
    case TBackend::Slow:
        return std::make_unique<TThreadedPeer>([](const TPeerConnection &connection) {
            if (connection.Pause(BackendDelay))
                connection.Send(TThreadedPeer::Reply(ServerReplyBody));
        });
    case TBackend::ChunkedLater:
        // No length: the reply ends when the backend closes.
        return std::make_unique<TThreadedPeer>([](const TPeerConnection &connection) {
            if (connection.Send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\ngood ")
                && connection.Pause(BackendDelay))
                connection.Send("203.0.113.7");
        });
    }
    return nullptr;
}

// What the body came as: a chunked reply's pieces joined, its sizes left out.
std::string BodyOf(const std::string &answer)
{
    const size_t head = answer.find("\r\n\r\n");
    if (head == std::string::npos)
        return {};
    std::string body = answer.substr(head + 4);
    if (answer.find("Transfer-Encoding: chunked") == std::string::npos)
        return body;
    std::string joined;
    for (size_t at = 0; at < body.size();) {
        const size_t line = body.find("\r\n", at);
        if (line == std::string::npos)
            break;
        const size_t size = std::stoul(body.substr(at, line - at), nullptr, 16);
        joined += body.substr(line + 2, size);
        at = line + 2 + size + 2;
    }
    return joined;
}

class DynDnsScriptOnWebServer : public DynDnsScriptRunner,
                                public ::testing::WithParamInterface<std::tuple<TServerCase, TNetcatCase, TShellCase>> {
};

TEST_P(DynDnsScriptOnWebServer, TakesTheRequestAndAnswersIntoTheAnswerFile)
{
    const auto &[server, netcat, shell] = GetParam();
    const std::string shellProgram = FindOnPath(shell.Program);
    ASSERT_FALSE(shellProgram.empty()) << "no " << shell.Program << "; tools/install-deps.sh installs it";
    const std::unique_ptr<TThreadedPeer> backend = Backend(server.Backend);
    TWebServer web(server.Kind, ServerReplyBody, backend ? backend->Port() : 0);
    if (!web.Problem().empty())
        GTEST_SKIP() << web.Problem();

    const std::string values = "& # % + / ? ' \xC3\xA9";
    Define({{"WEB", "Web", server.Path + ValueQuery, "127.0.0.1", web.Port(), true}});
    // Names hold no such characters; a wildcard and a list are theirs.
    Add("Web", "alice " + values, "p" + values, "*.home_1,office-2", "example.net");

    const std::string runnable = Dir.Write("run.sh", RunnableScript(NetcatCommand(netcat)));
    std::vector<std::string> arguments;
    if (*shell.Arguments != '\0')
        arguments.emplace_back(shell.Arguments);
    arguments.push_back(runnable);
    const TRunOutcome outcome =
        RunWithin(RunLimit, shellProgram, arguments,
                  {"PATH=/usr/bin:/bin", std::string("local=") + ServerRouterAddress}, Dir.Path("output.txt"));
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0) << ReadBytes(Dir.Path("output.txt"));
    const std::string answer = Answer("Web");
    EXPECT_NE(answer.find("HTTP/1.1 200 OK\r\n"), std::string::npos) << answer;
    // The whole reply, however it came.
    EXPECT_TRUE(BodyOf(answer).starts_with(ServerReplyBody)) << answer;
    if (server.Backend == TBackend::ChunkedLater) {
        EXPECT_TRUE(answer.ends_with("\r\n0\r\n\r\n")) << answer;
    }

    const std::vector<std::string> logged = web.StopAndReadLog();
    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
    EXPECT_TRUE(logged[0].starts_with("200 GET " + std::string(server.Path) + "?")) << logged[0];
    EXPECT_EQ(QueryOf(logged[0]), ValuesSent(*Accounts[0], ServerRouterAddress));
}

INSTANTIATE_TEST_SUITE_P(Servers, DynDnsScriptOnWebServer,
                         ::testing::Combine(::testing::ValuesIn(ServerCases), ::testing::ValuesIn(NetcatCases),
                                            ::testing::ValuesIn(ShellCases)),
                         [](const auto &test) {
                             return std::string(std::get<0>(test.param).Name) + "_" + std::get<1>(test.param).Name + "_"
                                    + std::get<2>(test.param).Name;
                         });

// Over TLS: openssl's client with the router's CA bundle, against nginx and
// Apache with certificates of a test CA made here.

// A CA of the test's own and what it signed, made with openssl.
class TTestCa {
public:
    explicit TTestCa(const TScratchDir &dir) : FDir(dir)
    {
        Make({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", Path("ca.key"), "-out", Path("ca.pem"),
              "-days", "2", "-subj", "/CN=Kalmora Test CA"});
        Make({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", Path("stranger.key"), "-out",
              Path("stranger.pem"), "-days", "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"});
    }
    // The CA's certificate: the router's bundle.
    std::string Bundle() const { return Path("ca.pem"); }
    // A certificate for the name, signed by the CA.
    TTlsIdentity Signed(const std::string &name) const
    {
        const std::string key = Path(name + ".key");
        const std::string request = Path(name + ".csr");
        const std::string certificate = Path(name + ".pem");
        Make({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request, "-subj", "/CN=" + name});
        const std::string extensions = FDir.Write(name + ".ext", "subjectAltName=DNS:" + name + "\n");
        Make({"x509", "-req", "-in", request, "-CA", Path("ca.pem"), "-CAkey", Path("ca.key"), "-CAcreateserial",
              "-out", certificate, "-days", "2", "-extfile", extensions});
        return {certificate, key};
    }
    // A certificate for localhost that no CA of the bundle signed.
    TTlsIdentity Stranger() const { return {Path("stranger.pem"), Path("stranger.key")}; }

private:
    std::string Path(const std::string &name) const { return FDir.Path("ca-" + name); }
    void Make(const std::vector<std::string> &arguments) const
    {
        const TRunOutcome outcome =
            RunWithin(RunLimit, FindOnPath("openssl"), arguments, {"PATH=/usr/bin:/bin"}, FDir.Path("openssl.txt"));
        if (!outcome.Finished || outcome.ExitStatus != 0)
            throw std::runtime_error("openssl failed: " + ReadBytes(FDir.Path("openssl.txt")));
    }

    const TScratchDir &FDir;
};

enum class TTlsCertificate { Good, OtherName, UnknownCa };
struct TTlsCase {
    const char *Name;
    TTlsCertificate Certificate;
};
const TTlsCase TlsCases[] = {
    {"Good", TTlsCertificate::Good},
    {"OtherName", TTlsCertificate::OtherName},
    {"UnknownCa", TTlsCertificate::UnknownCa},
};
struct TTlsServerCase {
    const char *Name;
    TWebServerKind Kind;
};
const TTlsServerCase TlsServers[] = {{"Nginx", TWebServerKind::Nginx}, {"Apache", TWebServerKind::Apache}};
void PrintTo(const TTlsCase &row, std::ostream *out)
{
    *out << row.Name;
}
void PrintTo(const TTlsServerCase &row, std::ostream *out)
{
    *out << row.Name;
}

// Listens where the plain request would go, to tell whether anything came.
TThreadedPeer::TBehaviour RecordOnly()
{
    return [](const TPeerConnection &connection) { connection.Send(TThreadedPeer::Reply("plain")); };
}

class DynDnsScriptOverTls : public DynDnsScriptRunner {
protected:
    DynDnsScriptOverTls() : Ca(Dir), Plain(RecordOnly()) {}

    // The TLS provider's definition: localhost, the server's port for TLS
    // and the plain listener's for plain HTTP.
    std::string TlsProvider(const std::string &use, int tlsPort) const
    {
        return "PROVIDER_SAFE_NAME='Safe'\nPROVIDER_SAFE_REQUEST_URL='/update" + ValueQuery
               + "'\nPROVIDER_SAFE_REQUEST_HOST='localhost'\nPROVIDER_SAFE_REQUEST_PORT='"
               + std::to_string(Plain.Port()) + "'\nPROVIDER_SAFE_REQUEST_AUTHBASIC='yes'\nPROVIDER_SAFE_REQUEST_TLS='"
               + use + "'\nPROVIDER_SAFE_REQUEST_TLS_PORT='" + std::to_string(tlsPort)
               + "'\nPROVIDER_SAFE_DOMAIN_N='0'\n";
    }
    // The script with the test CA as the router's bundle, run by the shell;
    // without openssl on its PATH where asked.
    TRunOutcome RunOverTls(const std::string &shell, bool withOpenssl = true)
    {
        std::string text = RunnableScript(FindOnPath("nc"));
        EXPECT_EQ(ReplaceAll(text, "/etc/ssl/certs/ca-certificates.crt ", Ca.Bundle() + " "), 1u);
        const std::string runnable = Dir.Write("run.sh", text);
        std::string path = "/usr/bin:/bin";
        if (!withOpenssl) {
            // Only the tools the script runs: no openssl among them.
            const std::string bin = Dir.Path("bin");
            ::mkdir(bin.c_str(), 0755);
            for (const char *tool : {"sleep", "cat", "rm", "date"})
                ::symlink(FindOnPath(tool).c_str(), (bin + "/" + tool).c_str());
            path = bin;
        }
        return RunWithin(RunLimit, shell, {runnable}, {"PATH=" + path, std::string("local=") + ServerRouterAddress},
                         Dir.Path("output.txt"));
    }

    TTestCa Ca;
    TThreadedPeer Plain;
};

class DynDnsScriptOverTlsWith : public DynDnsScriptOverTls,
                                public ::testing::WithParamInterface<std::tuple<TTlsServerCase, TTlsCase, TShellCase>> {
};

// A certificate that does not verify is a failed update, never a plain one.
TEST_P(DynDnsScriptOverTlsWith, SendsOverTlsOnlyToAServerWhoseCertificateVerifies)
{
    const auto &[server, certificate, shell] = GetParam();
    const TTlsIdentity identity = certificate.Certificate == TTlsCertificate::Good        ? Ca.Signed("localhost")
                                  : certificate.Certificate == TTlsCertificate::OtherName ? Ca.Signed("other.example")
                                                                                          : Ca.Stranger();
    TWebServer web(server.Kind, ServerReplyBody, 0, &identity);
    if (!web.Problem().empty())
        GTEST_SKIP() << web.Problem();
    Providers = std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", TlsProvider("prefer", web.Port())));
    Add("Safe", "alice & bob", "p'ss", "home", "example.net");

    std::string program = FindOnPath(shell.Program);
    ASSERT_FALSE(program.empty()) << "no " << shell.Program << "; tools/install-deps.sh installs it";
    if (*shell.Arguments != '\0') {
        // Busybox runs as sh when called so.
        program = Dir.Path("sh");
        ::symlink(FindOnPath(shell.Program).c_str(), program.c_str());
    }
    const TRunOutcome outcome = RunOverTls(program);
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0) << ReadBytes(Dir.Path("output.txt"));
    const std::string answer = Answer("Safe");
    const std::vector<std::string> logged = web.StopAndReadLog();
    EXPECT_TRUE(Plain.Heads().empty()) << "sent in clear";
    if (certificate.Certificate != TTlsCertificate::Good) {
        EXPECT_TRUE(answer.ends_with(
            "-\nthe update over TLS failed: no connection, or the server's certificate did not verify\n"))
            << answer;
        EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
        return;
    }
    EXPECT_NE(answer.find("HTTP/1.1 200 OK\r\n"), std::string::npos) << answer;
    EXPECT_NE(answer.find(ServerReplyBody), std::string::npos) << answer;
    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
    EXPECT_EQ(QueryOf(logged[0]), ValuesSent(*Accounts[0], ServerRouterAddress));
}

INSTANTIATE_TEST_SUITE_P(Tls, DynDnsScriptOverTlsWith,
                         ::testing::Combine(::testing::ValuesIn(TlsServers), ::testing::ValuesIn(TlsCases),
                                            ::testing::ValuesIn(ShellCases)),
                         [](const auto &test) {
                             return std::string(std::get<0>(test.param).Name) + "_" + std::get<1>(test.param).Name + "_"
                                    + std::get<2>(test.param).Name;
                         });

// Only a router that cannot check a certificate at all goes plain, and only
// where the provider allows it.
TEST_F(DynDnsScriptOverTls, WithoutOpensslPreferGoesPlainAndYesSendsNothing)
{
    for (const char *use : {"prefer", "yes"}) {
        SCOPED_TRACE(use);
        Providers = std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", TlsProvider(use, 1)));
        Accounts.clear();
        Add("Safe", "u", "p", "h", "d");
        const size_t before = Plain.Heads().size();
        const TRunOutcome outcome = RunOverTls(FindOnPath("dash"), false);
        ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
        const std::string answer = Answer("Safe");
        if (std::string(use) == "prefer") {
            EXPECT_EQ(Plain.Heads().size(), before + 1);
            EXPECT_TRUE(answer.ends_with("plain")) << answer;
        } else {
            EXPECT_EQ(Plain.Heads().size(), before);
            EXPECT_TRUE(answer.ends_with("-\nno TLS client or CA bundle on the router: the update was not sent, as the "
                                         "provider takes it over TLS only\n"))
                << answer;
        }
    }
}

} // namespace
