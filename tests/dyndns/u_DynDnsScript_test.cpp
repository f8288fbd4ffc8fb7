#include "BoundedRun.h"
#include "RowNames.h"
#include "ShippedRequestCases.h"
#include "TLocalHttpPeer.h"
#include "TShellWords.h"
#include "TTestCa.h"
#include "TThreadedPeer.h"
#include "TTlsPeer.h"
#include "TWebServer.h"
#include "TestFiles.h"
#include "u_DynDnsAccounts.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"
#include "u_UpdateRequest.h"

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
#include <regex>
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
    std::string Tls = ""; // REQUEST_TLS, none when empty
    int TlsPort = 0;      // REQUEST_TLS_PORT, none when 0
};

std::string ProviderText(const TProviderDefinition &definition)
{
    const std::string p = "PROVIDER_" + definition.Id + "_";
    std::string text = p + "NAME='" + definition.Name + "'\n" + p + "REQUEST_URL='" + definition.Url + "'\n" + p
                       + "REQUEST_HOST='" + definition.Host + "'\n" + p + "REQUEST_PORT='"
                       + std::to_string(definition.Port) + "'\n" + p + "REQUEST_AUTHBASIC='"
                       + (definition.AuthBasic ? "yes" : "no") + "'\n" + p + "DOMAIN_N='0'\n";
    if (!definition.Tls.empty())
        text += p + "REQUEST_TLS='" + definition.Tls + "'\n";
    if (definition.TlsPort != 0)
        text += p + "REQUEST_TLS_PORT='" + std::to_string(definition.TlsPort) + "'\n";
    return text;
}

const TProviderDefinition Dyn = {
    "DYN", "Dyn", "/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}", "members.dyndns.org", 80, true};
// A request that names the host part and the address only.
const TProviderDefinition Ex = {"EX", "Ex", "/update?host=${DYNDNS_HOST}&ip=${MYIP}", "update.ex.example", 8245, false};

// Splits at LF and drops it. A final LF adds no empty line, but blank lines inside are kept:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> LinesOf(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // Without a further LF, find gives npos and min turns it into the text's end; start then
        // lies beyond the end and the loop stops.
        const size_t lf = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

// The lines of the script's data for the accounts, their function's braces included.
std::string DataOf(const std::string &script)
{
    const size_t start = script.find("\naccounts() {\n");
    return start == std::string::npos ? "no accounts' data" : script.substr(start + 1);
}

// The words that the data lines of account number n give each command, as
// the shell reads them: the pieces of every line of a command, joined.
std::map<std::string, std::vector<TWordPiece>> AccountData(const std::string &script, int n)
{
    std::map<std::string, std::vector<TWordPiece>> data;
    bool inAccount = false;
    for (const std::string &line : LinesOf(DataOf(script))) {
        const TShellLine split = SplitShellLine(line);
        EXPECT_EQ(split.Fault, "") << line;
        if (split.Tokens.size() < 2 || split.Tokens[0].Operator)
            continue;
        const std::string command = split.Tokens[0].Pieces.at(0).Text;
        if (command == "account")
            inAccount = split.Tokens[1] == ShellWord(std::to_string(n));
        if (!inAccount)
            continue;
        std::vector<TWordPiece> &word = data[command];
        for (size_t k = 1; k < split.Tokens.size(); ++k) {
            if (k > 1)
                word.push_back(Bytes(" "));
            for (const TWordPiece &piece : split.Tokens[k].Pieces)
                word.push_back(piece);
        }
        word = ShellWord(word).Pieces; // adjacent bytes in one piece
    }
    return data;
}

class DynDnsScript : public ::testing::Test {
protected:
    // Has to run before Script, Refusal or WriteScript, since Providers is null until then. A
    // second call replaces the definitions as a whole.
    void Define(const std::vector<TProviderDefinition> &definitions)
    {
        std::string text;
        for (const TProviderDefinition &definition : definitions)
            text += ProviderText(definition);
        Providers = std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", text));
    }
    // Returns the new account so that a test can set ProviderId on it. The reference survives
    // later calls, because the vector holds pointers and growing it does not move the entries.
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
    // The pointers are borrowed from Accounts and end with its entries, so the list is built anew
    // for each use. Its order is the order of the Add calls and with it the order of the blocks in
    // the script.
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
        // Catches the refusal alone; another exception passes through and fails the test, instead
        // of looking like a script that was accepted.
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

TEST_F(DynDnsScript, WritesEachAccountAsAFewLinesOfDataBehindItsFunctions)
{
    Define({Dyn, Ex});
    Add("dyn", "alice", "s3cret", "home", "dyndns.org");
    Add("Stale name", "bob", "pw", "home", "ex.net").ProviderId = "EX";
    const std::string script = Script();
    EXPECT_TRUE(script.starts_with("#!/bin/sh\n# Kalmora's update script: it sends each account's update request"))
        << script;
    EXPECT_NE(script.find("\nAGENT='dyndns/0.3.1 kalmora@example.org'\n\naccounts() {\n"), std::string::npos);
    EXPECT_EQ(DataOf(script), R"SCRIPT(accounts() {
  account 1 /var/run/answer.Dyn
  provider Dyn
  host members.dyndns.org
  port 80 no
  secret YWxpY2U6czNjcmV0
  target '/nic/update?hostname=home.dyndns.org&myip='"$MYIP"
  send address

  account 2 /var/run/answer.Ex
  provider Ex
  host update.ex.example
  port 8245 no
  target '/update?host=home&ip='"$MYIP"
  send address
}

update 2
)
)SCRIPT");
}

// Shellcheck reads the script as POSIX sh does; of what it warns about, only
// the address that ip-up hands in ($local) is the script's due.
TEST_F(DynDnsScript, PassesShellcheckAndKeepsItsLinesShort)
{
    const std::string shellcheck = FindOnPath("shellcheck");
    ASSERT_FALSE(shellcheck.empty()) << "no shellcheck; tools/install-deps.sh installs it";
    const std::string longText(300, 'L');
    Define({Dyn,
            {"LONG", "J\xC3\xBCrg's " + longText + " 100%", "/u?a=" + longText + "'x'&ip=${MYIP}", "h.example", 80,
             true, "yes", 8443},
            {"ADDR", "Addr", "/u", "2001:db8::1", 8245, false, "prefer", 0}});
    Add("Dyn", "u", "p", "h", "d");
    Add("J\xC3\xBCrg's " + longText + " 100%", std::string(200, 'u'), std::string(200, 'p'), "h", "d");
    Add("Addr", "u", "p", "h", "d");
    const std::string path = Dir.Write("ip-up.dyndns", Script());
    for (const std::string &line : LinesOf(ReadBytes(path)))
        EXPECT_LE(line.size(), 100u) << line;
    const TRunOutcome outcome = RunWithin(std::chrono::seconds(60), shellcheck, {"-s", "sh", "-S", "warning", path},
                                          {"PATH=/usr/bin:/bin"}, Dir.Path("shellcheck.txt"));
    ASSERT_TRUE(outcome.Finished);
    const std::string findings = ReadBytes(Dir.Path("shellcheck.txt"));
    const auto count = [&](const std::string &text) {
        size_t n = 0;
        for (size_t at = findings.find(text); at != std::string::npos; at = findings.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("(warning)"), 1u) << findings;
    EXPECT_EQ(count("SC2154 (warning): local is referenced but not assigned."), 1u) << findings;
}

TEST_F(DynDnsScript, TakesTheRequestOfTheProviderThatTheIdentifierNames)
{
    Define({{"TWIN_A", "Twin", "/a", "a.example"}, {"TWIN_B", "Twin", "/b", "b.example"}});
    Add("Twin", "u", "p", "h", "d").ProviderId = "TWIN_B";
    const auto data = AccountData(Script(), 1);
    EXPECT_EQ(data.at("target"), ShellWord("/b").Pieces);
    EXPECT_EQ(data.at("host"), ShellWord("b.example").Pieces);
}

struct TAnswerCase {
    const char *Name;
    std::string Provider;
    std::string Format; // of printf, for the progress line
    std::string Answer;
};
const TAnswerCase AnswerCases[] = {
    {"plain", "Ex", "Ex", "/var/run/answer.Ex"},
    {"dot, underscore, hyphen and digit", "a.b_c-D9", "a.b_c-D9", "/var/run/answer.a.b_c-D9"},
    {"blank, slashes and star", "My DNS/../x*", "My DNS/../x*", "/var/run/answer.My_DNS_.._x_"},
    {"quotes and command substitutions", "Say \"hi\" $(id) `id`; x", "Say \"hi\" $(id) `id`; x",
     "/var/run/answer.Say__hi____id___id___x"},
    // The script holds ASCII alone: printf's format takes the bytes as octal escapes.
    {"letters outside ASCII", "J\xC3\xBCrg 100% 'x'", "J\\303\\274rg 100%% \\047x\\047",
     "/var/run/answer.J__rg_100___x_"},
    // A router's file system takes names of some length only.
    {"name of 300 letters", std::string(300, 'L'), std::string(300, 'L'), "/var/run/answer." + std::string(64, 'L')},
};
// GoogleTest finds this by the argument's type and prints the row's name in failures, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const TAnswerCase &row, std::ostream *out)
{
    *out << row.Name;
}

class DynDnsScriptAnswerFiles : public DynDnsScript, public ::testing::WithParamInterface<TAnswerCase> {};

TEST_P(DynDnsScriptAnswerFiles, NamesTheAnswerFileWithASafeTokenAndTheProviderAsPrintfsFormat)
{
    const TAnswerCase &c = GetParam();
    Define({{"P", c.Provider, "/", "h.example"}});
    Add(c.Provider, "u", "p", "h", "d");
    const auto data = AccountData(Script(), 1);
    EXPECT_EQ(data.at("account"), ShellWord("1 " + c.Answer).Pieces);
    EXPECT_EQ(data.at("provider"), ShellWord(c.Format).Pieces);
}

INSTANTIATE_TEST_SUITE_P(Cases, DynDnsScriptAnswerFiles, ::testing::ValuesIn(AnswerCases), TRowNames());

TEST(ExpandVars, ReplacesWellFormedPlaceholdersOnceAndLeavesTheRest)
{
    // The entries read NAME=value and are split at the first "=", so EQ holds "a=b". Case does not
    // matter for the name, the first of two equal names wins, and an entry without "=" counts as
    // unknown.
    const TScriptVariables variables = {
        "DYNDNS_HOST=home",   "lower=x", "EQ=a=b", "SELF=${SELF}", "OTHER=${DYNDNS_HOST}",
        "DYNDNS_HOST=second", "NOEQUALS"};
    // The rows draw the line between a placeholder and plain text: ${UNKNOWN} is well formed and
    // becomes empty, while ${host}, ${HOST1} and ${} stay as they are, because small letters,
    // digits or an empty name do not make a placeholder. In "${${DYNDNS_HOST}}" the outer "${" is
    // plain text and only the inner part is replaced, which leaves "${home}".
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

// The target as the shell makes it of the target lines of the script of one
// account of a provider with this request template: bytes and $MYIP.
class DynDnsScriptTarget : public DynDnsScript {
protected:
    std::vector<TWordPiece> Target(const std::string &urlTemplate)
    {
        Define({{"P", "P", urlTemplate, "h.example"}});
        return AccountData(Script(), 1)["target"];
    }
};

const TWordPiece Address = Parameter("MYIP", true);

TEST_F(DynDnsScriptTarget, PercentEncodesTheAccountValuesAndReferencesMyIp)
{
    Add("P", "J\xFCrgen a@b", "\" $ \\ ` ' & # % ~-._Zz09", "home", "d.example");
    EXPECT_EQ(
        Target("/u?u=${DYNDNS_USER}&p=${DYNDNS_PASSWORD}&h=${DYNDNS_HOST}&d=${DYNDNS_DOMAIN}&ip=${MYIP}"),
        (std::vector<TWordPiece>{Bytes("/u?u=J%FCrgen%20a%40b&p=%22%20%24%20%5C%20%60%20%27%20%26%20%23%20%25%20~-._"
                                       "Zz09&h=home&d=d.example&ip="),
                                 Address}));
}

// The template's own text reaches the server as written, whatever it holds;
// only the address expands. Where a letter, digit or "_" follows $MYIP the
// shell still reads the address alone.
TEST_F(DynDnsScriptTarget, KeepsTheTemplatesOwnTextAsWrittenAndExpandsTheAddressAlone)
{
    Add("P", "u", "a&b", "home", "d.example");
    const struct {
        const char *Template;
        std::vector<TWordPiece> Target;
    } cases[] = {
        {"/u?p=${DYNDNS_PASSWORD}&lit=$HOME\"`id`${host}'x'\\c&ip=${MYIP}",
         {Bytes("/u?p=a%26b&lit=$HOME\"`id`${host}'x'\\c&ip="), Address}},
        {"/u?ip=${MYIP}_v4", {Bytes("/u?ip="), Address, Bytes("_v4")}},
        {"/u?ip=${MYIP}4", {Bytes("/u?ip="), Address, Bytes("4")}},
        {"/u?ip=${MYIP}${DYNDNS_HOST}", {Bytes("/u?ip="), Address, Bytes("home")}},
        {"/u?ip=${MYIP}${MYIP}", {Bytes("/u?ip="), Address, Address}},
        {"/u?ip=${MYIP}[1]:h", {Bytes("/u?ip="), Address, Bytes("[1]:h")}},
        // A bare reference means the address as the shell would read it.
        {"/u?ip=$MYIP&h=${DYNDNS_HOST}$MYIP", {Bytes("/u?ip="), Address, Bytes("&h=home"), Address}},
        {"/u?ip=$MYIP_v4", {Bytes("/u?ip=$MYIP_v4")}},
        {"/u?ip=$MYIPS$myip${MYIP", {Bytes("/u?ip=$MYIPS$myip${MYIP")}},
        {"/update", {Bytes("/update")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Template);
        EXPECT_EQ(Target(c.Template), c.Target);
    }
}

// What --check shows is what the script sends: a bare $MYIP is the address too.
TEST_F(DynDnsScript, ShowsTheRequestWithItsAddressAndWithoutThePassword)
{
    Define({{"X", "X", "/u?a=$MYIP&b=${MYIP}&p=${DYNDNS_PASSWORD}&u=${DYNDNS_USER}", "x.example", 80, true}});
    Add("X", "a b", "secret", "h", "d");
    EXPECT_EQ(ShownRequest(*Accounts[0], Providers->Providers(0)),
              (std::vector<std::string>{"GET /u?a=$MYIP&b=$MYIP&p=***&u=a%20b HTTP/1.1", "Authorization: Basic ***"}));
}

// The expected values hold where the system's delimiter is "/". A delimiter at the end is turned
// as well and not dropped.
TEST(ToNativePath, TurnsBothDelimitersIntoTheSystemsOne)
{
    EXPECT_EQ(ToNativePath("../opt/etc/ppp"), "../opt/etc/ppp");
    EXPECT_EQ(ToNativePath("..\\opt/etc\\ppp\\"), "../opt/etc/ppp/");
}

// The name goes into printf's format, where a backslash starts a control
// sequence; the request goes through printf's "%s", which takes it as it is.
TEST_F(DynDnsScript, RefusesABackslashInTheProvidersNameOnly)
{
    Define({Ex, {"BAD", "B\\nad", "/", "h.example"}, {"URL", "Url", "/u?a=\\c\\n", "h.example"}});
    Add("Ex", "u", "p", "h", "d");
    Add("Url", "u", "p", "h", "d");
    EXPECT_EQ(Refusal(), "");
    Add("B\\nad", "u", "p", "h", "d");
    EXPECT_EQ(Refusal(), "The provider B\\nad cannot go into the update script: its name holds a backslash, "
                         "which the router's printf would take for a control sequence.");
}

TEST_F(DynDnsScript, TellsHowTheRequestGoes)
{
    const auto route = [&](const std::string &host, const std::string &tls, int tlsPort) {
        Define({{"T", "T", "/u", host, 8245, false, tls, tlsPort}});
        return RequestRoute(Providers->Providers(0), TRouteText::AsData);
    };
    EXPECT_EQ(route("u.example", "", 0), "plain HTTP to u.example:8245");
    EXPECT_EQ(route("u.example", "prefer", 0), "over TLS to u.example:443, else plain HTTP to u.example:8245");
    EXPECT_EQ(route("2001:db8::1", "prefer", 8443), "over TLS to [2001:db8::1]:8443, else plain HTTP to "
                                                    "[2001:db8::1]:8245");
    EXPECT_EQ(route("u.example", "yes", 0), "over TLS only");
}

// Where the template joins host and domain, each name of a host list gets
// the domain; where it takes the host alone, the list goes as it is.
TEST_F(DynDnsScript, GivesEveryNameOfAHostListItsDomain)
{
    const struct {
        const char *Template;
        const char *Host;
        const char *Target;
    } cases[] = {
        {"/u?h=${DYNDNS_HOST}.${DYNDNS_DOMAIN}", "home,*.office", "/u?h=home.d.example%2C%2A.office.d.example"},
        {"/u?h=${DYNDNS_HOST}.${DYNDNS_DOMAIN}", "home", "/u?h=home.d.example"},
        {"/u?h=${DYNDNS_HOST}.${DYNDNS_DOMAIN}", "@,www", "/u?h=d.example%2Cwww.d.example"},
        {"/u?h=${DYNDNS_HOST}&d=${DYNDNS_DOMAIN}", "home,office", "/u?h=home%2Coffice&d=d.example"},
        {"/u?h=${DYNDNS_HOST}-${DYNDNS_DOMAIN}", "a,b", "/u?h=a%2Cb-d.example"},
        {"/u?h=${DYNDNS_HOST}.${DYNDNS_HOST}.${DYNDNS_DOMAIN}", "a,b", "/u?h=a%2Cb.a.d.example%2Cb.d.example"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Template);
        Define({{"S", "S", c.Template, "u.example"}});
        Accounts.clear();
        Add("S", "u", "p", c.Host, "d.example");
        EXPECT_EQ(ShownRequest(*Accounts[0], Providers->Providers(0)).front(),
                  "GET " + std::string(c.Target) + " HTTP/1.1");
        EXPECT_EQ(AccountData(Script(), 1).at("target"), ShellWord(c.Target).Pieces);
    }
}

TEST_F(DynDnsScript, RefusesAnAccountValueThatHoldsAControlByte)
{
    Define({Ex});
    Add("Ex", "u", "p", "h", "ex.net");
    // The first account is fine and the second is refused, which shows that the number in
    // DYNDNS_PASSWORD_2 is the account's place in the list, counted from 1.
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
    // The name "Ex" alone would be found, as the account added first shows, but a ProviderId that
    // is set is not overridden by it.
    Add("Ex", "u", "p", "h", "ex.net").ProviderId = "GONE";
    EXPECT_EQ(Refusal(), "The account h.ex.net has no provider that the provider definitions know. "
                         "Choose a provider for it, then generate the script again.");
}

TEST_F(DynDnsScript, WritesTheFileForItsOwnerAloneWithLf)
{
    Define({Dyn});
    Add("Dyn", "u", "p", "h", "d");
    // An older file that others may read has to be there first: writing into an existing file
    // leaves its mode alone, so this shows that WriteScript narrows it.
    const std::string path = Dir.Write("ip-up.dyndns", "an older script\n");
    ::chmod(path.c_str(), 0644);
    WriteScript(path, List(), *Providers);
    EXPECT_EQ(ReadBytes(path), Script());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    // 0700 lets the owner read, write and run the script; nobody else may read it, as it holds the
    // accounts' passwords.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(DynDnsScript, ARefusedScriptLeavesTheOldFileAsItWas)
{
    Define({Dyn});
    Add("Dyn", "u", "p", "h", "d");
    // The bad account comes second, so a writer that put out block by block would already have
    // destroyed the old file when the refusal comes.
    Add("Gone", "u", "p", "h", "d");
    const std::string path = Dir.Write("ip-up.dyndns", "an older script\n");
    EXPECT_THROW(WriteScript(path, List(), *Providers), EScriptRefused);
    EXPECT_EQ(ReadBytes(path), "an older script\n");
    // The folder's listing, sorted by name, also shows that no half-written file with a visible
    // name stays behind.
    EXPECT_EQ(QDir(QString::fromStdString(Dir.Path(""))).entryList(QDir::Files),
              (QStringList{QStringLiteral("dyndns.conf"), QStringLiteral("ip-up.dyndns")}));
}

// The script run for real: shells, netcats, openssl and local servers.

std::string DecodedBase64(std::string_view text)
{
    static const std::string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string result;
    uint32_t bits = 0;
    int count = 0;
    // Stops at the first character outside the alphabet, which ends the text at its "=" padding.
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
        // Decodes where two characters follow the "%"; a shorter rest such as "%4" at the end is
        // copied as it is. Two characters that are not hex digits make stoi throw. A "+" stays a
        // plus, since the script writes a blank as %20.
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
        // "A\r\nB\r\n\r\n" gives "A", "B" and "": the blank line that ends a head is kept as an
        // empty last line. Text without a closing CR LF still comes back as a line.
        const size_t end = std::min(head.find("\r\n", start), head.size());
        lines.emplace_back(head.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

bool IsCrLfHead(const std::string &head)
{
    // CrLfLines leaves a lone CR or LF inside its line, so finding one there means that a line was
    // not ended by the full pair.
    const std::vector<std::string> lines = CrLfLines(head);
    return head.ends_with("\r\n\r\n") && std::none_of(lines.begin(), lines.end(), [](const std::string &line) {
               return line.find_first_of("\r\n") != std::string::npos;
           });
}

// The query of "GET target HTTP/1.1", its values percent-decoded.
std::map<std::string, std::string> QueryOf(std::string_view requestLine)
{
    std::map<std::string, std::string> query;
    // Searches for the first "?" and the last " HTTP/1.1", so text in front of the method does no
    // harm; the web server test passes whole log lines such as "200 GET ...". Without either mark
    // the result is empty.
    const size_t start = requestLine.find('?');
    const size_t end = requestLine.rfind(" HTTP/1.1");
    if (start == std::string_view::npos || end == std::string_view::npos || end < start)
        return query;
    std::string_view rest = requestLine.substr(start + 1, end - start - 1);
    while (!rest.empty()) {
        // Pairs are split before decoding, so an encoded "&" or "=" stays inside its value:
        // "a=%26&b" gives a = "&" and b = "". A name that comes twice keeps its last value.
        const std::string_view pair = rest.substr(0, rest.find('&'));
        const size_t equals = pair.find('=');
        query[std::string(pair.substr(0, equals))] =
            equals == std::string_view::npos ? "" : PercentDecoded(pair.substr(equals + 1));
        // Steps over the pair and its "&". The last pair has none, and removing more than the view
        // holds would be undefined.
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
        // Starts behind the request line. The blank line that ends the head has no ": " and is
        // skipped; of two headers with the same name the later one stays.
        for (size_t i = 1; i < lines.size(); ++i) {
            const size_t colon = lines[i].find(": ");
            if (colon == std::string::npos)
                continue;
            std::string name = lines[i].substr(0, colon);
            // HTTP header names do not depend on case, so they are stored in small letters and
            // have to be asked for that way. The cast to unsigned char is needed because tolower
            // is undefined for negative values.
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
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. An empty search text would match at each position and never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

// RFC 3986's percent-encoding, as a server sees a value the script sends.
std::string PercentEncoded(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            result += c;
        } else {
            result += '%';
            result += Hex[byte >> 4];
            result += Hex[byte & 0x0F];
        }
    }
    return result;
}

size_t CountOf(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A hang check, not a timing: the script's watchdog ends every client once
// the run's bound has passed.
constexpr std::chrono::seconds RunLimit(60);
// The bound of runs that wait for it on purpose, instead of the router's 20 s.
constexpr int ShortBound = 3;

// A shell the router may run the script with.
struct TShellCase {
    const char *Name;
    const char *Program;
    const char *Argument; // before the script; none when empty
    bool CalledSh;        // run by the name "sh", as zsh emulates sh only then
};
void PrintTo(const TShellCase &shell, std::ostream *out)
{
    *out << shell.Name;
}
const TShellCase Dash = {"Dash", "dash", "", false};
const TShellCase ShellCases[] = {
    Dash,
    {"BusyboxSh", "busybox", "sh", false},
    {"Bash", "bash", "", false},
    {"BashPosix", "bash", "--posix", false},
    {"Ksh93", "ksh93", "", false},
    {"Mksh", "mksh", "", false},
    {"Posh", "posh", "", false},
    {"Yash", "yash", "", false},
    {"ZshAsSh", "zsh", "", true},
};
// The routers' own.
const TShellCase RouterShells[] = {Dash, {"BusyboxSh", "busybox", "sh", false}};

// Openbsd's nc ends only once its input has ended; traditional's and
// busybox's end when the server closes, and busybox's stops sending when
// its input ends.
struct TNetcatCase {
    const char *Name;
    const char *Program;
    // Appended directly to the program's path, so a text that is not empty has to begin with a
    // blank, as " nc" does.
    const char *Arguments; // before the host and port
};
void PrintTo(const TNetcatCase &netcat, std::ostream *out)
{
    *out << netcat.Name;
}
const TNetcatCase OpenBsd = {"OpenBsd", "nc.openbsd", ""};
const TNetcatCase NetcatCases[] = {
    OpenBsd,
    {"Traditional", "nc.traditional", ""},
    {"Busybox", "busybox", " nc"},
};

std::string NetcatCommand(const TNetcatCase &netcat)
{
    const std::string program = *netcat.Program == '/' ? netcat.Program : FindOnPath(netcat.Program);
    EXPECT_FALSE(program.empty()) << "no " << netcat.Program << "; tools/install-deps.sh installs it";
    return program + netcat.Arguments;
}

// How a run of the script goes, besides the accounts.
struct TRunOptions {
    TShellCase Shell = Dash;
    TNetcatCase Netcat = OpenBsd;
    std::string RouterAddress = "192.0.2.7";
    std::vector<std::string> Environment;
    int Bound = 20;
    // The router's CA bundle, where TLS is to be checked against a test CA.
    std::string Bundle;
    // The tools on PATH, where the machine's are not to be seen: a folder.
    std::string Path = "/usr/bin:/bin";
};

// Runs the generated script for real: a shell, a netcat and a server.
class DynDnsScriptRunner : public DynDnsScript {
protected:
    // Generates the script into the scratch folder, pointed at the netcat and
    // the scratch folder instead of the router's, and runs it.
    TRunOutcome Run(const TRunOptions &options = {})
    {
        const std::string runnable = Dir.Write("run.sh", RunnableScript(options));
        std::vector<std::string> variables = {"PATH=" + options.Path, "local=" + options.RouterAddress};
        variables.insert(variables.end(), options.Environment.begin(), options.Environment.end());
        std::vector<std::string> arguments = ShellArguments(options.Shell);
        arguments.push_back(runnable);
        const TRunOutcome outcome =
            RunWithin(RunLimit, ShellProgram(options.Shell), arguments, variables, Dir.Path("output.txt"));
        EXPECT_FALSE(outcome.LeftProcesses) << "processes of the run outlived it";
        return outcome;
    }
    std::string Answer(const std::string &token) const { return ReadBytes(Dir.Path("answer." + token)); }
    std::string Output() const { return ReadBytes(Dir.Path("output.txt")); }
    // The files the runs left beside the answers: none of a run's own.
    QStringList RunFolders() const
    {
        return QDir(QtPath(Dir.Path(""))).entryList({QStringLiteral("dyndns.??????")}, QDir::AllEntries | QDir::System);
    }

    std::string RunnableScript(const TRunOptions &options) const
    {
        std::string text = Script();
        // Once to learn which netcat it is, once to send.
        EXPECT_EQ(ReplaceAll(text, "/usr/local/bin/netcat ", NetcatCommand(options.Netcat) + " "), 2u);
        ReplaceAll(text, "/var/run/", Dir.Path(""));
        // As root, a path left out would write into the machine's own /var/run.
        EXPECT_EQ(text.find("/var/run/"), std::string::npos);
        EXPECT_EQ(ReplaceAll(text, "\nBOUND=20 ", "\nBOUND=" + std::to_string(options.Bound) + " "), 1u);
        if (!options.Bundle.empty()) {
            EXPECT_EQ(ReplaceAll(text, "/etc/ssl/certs/ca-certificates.crt ", options.Bundle + " "), 1u);
        }
        return text;
    }

    std::string ShellProgram(const TShellCase &shell) const
    {
        const std::string program = FindOnPath(shell.Program);
        EXPECT_FALSE(program.empty()) << "no " << shell.Program << "; tools/install-deps.sh installs it";
        if (!shell.CalledSh)
            return program;
        const std::string sh = Dir.Path("sh");
        ::symlink(program.c_str(), sh.c_str());
        return sh;
    }
    static std::vector<std::string> ShellArguments(const TShellCase &shell)
    {
        if (*shell.Argument == '\0')
            return {};
        return {shell.Argument};
    }
};

constexpr const char *RouterAddress = "192.0.2.7";
constexpr const char *ReplyBody = "good 192.0.2.7";

// The reply of an HTTP server that tells which request it answers.
std::string EchoedReply(const TPeerConnection &connection)
{
    return TThreadedPeer::Reply("answer to " + connection.Head().substr(0, connection.Head().find("\r\n")));
}

class DynDnsScriptRun : public DynDnsScriptRunner {
protected:
    // The marker is a file that the hostile values try to create with touch. If it exists after a
    // run, the shell has executed text that should have been sent.
    DynDnsScriptRun() : Peer(ReplyBody), Marker(Dir.Path("marker")) {}

    // Points a provider at the local peer, whose port is known only once it runs; that is why
    // these definitions cannot be constants like Dyn and Ex.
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

    const TRunOutcome outcome = Run();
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
        EXPECT_EQ(request.Headers.at("user-agent"), "dyndns/0.3.1 kalmora@example.org");
    }
    const TRequest basic(requests[Accounts[0]->Username]);
    ASSERT_TRUE(basic.Has("authorization"));
    const std::string authorization = basic.Headers.at("authorization");
    ASSERT_TRUE(authorization.starts_with("Basic "));
    EXPECT_EQ(DecodedBase64(authorization.substr(6)), "alice:" + password);
    EXPECT_FALSE(TRequest(requests[Accounts[1]->Username]).Has("authorization"));

    // The reply as it came, the CR of its lines shown as cat -v shows it.
    EXPECT_NE(Answer("Peer").find("\nHTTP/1.1 200 OK^M\n"), std::string::npos) << Answer("Peer");
    EXPECT_TRUE(Answer("Peer").ends_with("^M\n" + std::string(ReplyBody) + "\n")) << Answer("Peer");
    EXPECT_TRUE(Answer("Plain_Peer").ends_with(std::string(ReplyBody) + "\n"));
    EXPECT_NE(Output().find("Setting up dynamic hostname on Plain Peer\ndone\n"), std::string::npos);
    EXPECT_EQ(RunFolders(), QStringList());
    EXPECT_FALSE(MarkerExists());
}

// What Try sends is what the script sends: UpdateRequest's target and
// headers are the request line and the header lines that a run delivers.
TEST_F(DynDnsScriptRun, UpdateRequestIsWhatTheScriptSends)
{
    Define({AtPeer("PEER", "Peer", ValueTemplate, true),
            AtPeer("TOKEN", "Token", "/u?n=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&t=${DYNDNS_PASSWORD}&ip=$MYIP", false)});
    Add("Peer", "alice", "p\" $ \\ ` ' & # % x", "home,office", "example.net");
    Add("Token", "bob", "tok/en+1", "@,www", "example.org");
    const TRunOutcome outcome = Run();
    ASSERT_TRUE(outcome.Finished);
    std::map<std::string, std::string> heads; // by request line
    for (const std::string &head : Peer.Requests())
        heads[head.substr(0, head.find("\r\n"))] = head;
    ASSERT_EQ(heads.size(), 2u);
    for (const auto &account : Accounts) {
        const TUpdateRequest request = UpdateRequest(*account, *ProviderOf(*account, *Providers), RouterAddress);
        const std::string line = "GET " + request.Target + " HTTP/1.1";
        ASSERT_EQ(heads.count(line), 1u) << line;
        for (const auto &[name, value] : request.Headers)
            EXPECT_NE(heads[line].find("\r\n" + name + ": " + value + "\r\n"), std::string::npos)
                << name << ": " << value << "\n"
                << heads[line];
        EXPECT_TRUE(request.SendsAddress);
        EXPECT_EQ(request.Host, "127.0.0.1");
        EXPECT_EQ(request.Port, Peer.Port());
    }
}

// A provider that takes one name a request is sent a request for each name
// of a host list, each with its own block in the answer file; one that takes
// a list is sent the list at once.
TEST_F(DynDnsScriptRun, SendsARequestForEachNameWhereTheProviderTakesOne)
{
    const std::string url = "/u?n=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&u=${DYNDNS_USER}&ip=${MYIP}";
    Providers = std::make_unique<TDynDnsProviders>(
        Dir.Write("dyndns.conf", ProviderText(AtPeer("ONE", "One", url, true)) + "PROVIDER_ONE_REQUEST_NAMES='one'\n"
                                     + ProviderText(AtPeer("LIST", "List", url, false))));
    Add("One", "alice", "pw", "a,*.b,@", "ex.net");
    Add("List", "bob", "pw", "c,d", "ex.net");

    const TRunOutcome outcome = Run();
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0);
    std::multiset<std::string> lines;
    for (const std::string &head : Peer.Requests()) {
        const TRequest request(head);
        lines.insert(request.RequestLine);
        EXPECT_EQ(request.Has("authorization"), request.RequestLine.find("u=alice") != std::string::npos);
    }
    EXPECT_EQ(lines, (std::multiset<std::string>{"GET /u?n=a.ex.net&u=alice&ip=192.0.2.7 HTTP/1.1",
                                                 "GET /u?n=%2A.b.ex.net&u=alice&ip=192.0.2.7 HTTP/1.1",
                                                 "GET /u?n=ex.net&u=alice&ip=192.0.2.7 HTTP/1.1",
                                                 "GET /u?n=c.ex.net%2Cd.ex.net&u=bob&ip=192.0.2.7 HTTP/1.1"}));
    const std::string one = Answer("One");
    size_t blocks = 0;
    for (size_t at = one.find(ReplyBody); at != std::string::npos; at = one.find(ReplyBody, at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 3u) << one;
    // --check shows what the router sends.
    EXPECT_EQ(ShownRequest(*Accounts[0], *Providers->FindById("ONE")),
              (std::vector<std::string>{"GET /u?n=a.ex.net&u=alice&ip=$MYIP HTTP/1.1",
                                        "GET /u?n=%2A.b.ex.net&u=alice&ip=$MYIP HTTP/1.1",
                                        "GET /u?n=ex.net&u=alice&ip=$MYIP HTTP/1.1", "Authorization: Basic ***"}));
}

// The router sends each shipped provider what the core's table says its
// documentation asks for: the shipped definition, pointed at a local server.
class ShippedProvidersOnTheWire : public DynDnsScriptRun, public ::testing::WithParamInterface<TShippedRequestCase> {};

TEST_P(ShippedProvidersOnTheWire, TheScriptSendsTheDocumentedRequest)
{
    const TShippedRequestCase &c = GetParam();
    std::string text = ReadBytes(std::string(KALMORA_SOURCE_DIR) + "/data/dyndns.conf");
    const std::string prefix = std::string("PROVIDER_") + c.Name + "_REQUEST_";
    const auto replace = [&](const std::string &variable, const std::string &value) {
        const std::regex line("^" + prefix + variable + "='[^']*'$", std::regex::multiline);
        text = std::regex_replace(text, line, prefix + variable + "='" + value + "'");
    };
    replace("HOST", "127.0.0.1");
    replace("PORT", std::to_string(Peer.Port()));
    replace("TLS", "no");
    Providers = std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", text));
    Add("", c.Account[0], c.Account[1], c.Account[2], c.Account[3]).ProviderId = c.Name;

    TRunOptions options;
    options.RouterAddress = ShippedRouterAddress;
    const TRunOutcome outcome = Run(options);
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    std::multiset<std::string> lines;
    for (const std::string &head : Peer.Requests()) {
        const TRequest request(head);
        lines.insert(request.RequestLine);
        EXPECT_EQ(request.Has("authorization") ? request.Headers.at("authorization") : std::string(),
                  *c.Authorization != '\0' ? std::string("Basic ") + c.Authorization : std::string());
    }
    EXPECT_EQ(lines, std::multiset<std::string>(c.RequestLines.begin(), c.RequestLines.end()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShippedProvidersOnTheWire, ::testing::ValuesIn(ShippedRequestCases), TRowNames());

TEST_F(DynDnsScriptRun, RunsHostileProviderTextAsPlainText)
{
    const std::string touch = "touch " + Marker;
    const std::string name = "Evil \"$(" + touch + ")\" `" + touch + "`; " + touch + " [31m \xE9'";
    // Backslash sequences too: printf's "%s" takes them as they are. A
    // request target holds no space, so $IFS stands for it.
    const std::string spaceless = "touch$IFS" + Marker;
    const std::string url = "/u?a=$(" + spaceless + ")&b=`" + spaceless + "`&c=\";" + spaceless + ";\"&d=$HOME${lower}|"
                            + spaceless + "&e=\\c\\n\\r%s&f='" + spaceless + "'&ip=${MYIP}";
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
    EXPECT_NE(Output().find("Setting up dynamic hostname on " + name + "\n"), std::string::npos) << Output();
    const QStringList answers = QDir(QString::fromStdString(Dir.Path(""))).entryList({QStringLiteral("answer.*")});
    ASSERT_EQ(answers.size(), 1);
    EXPECT_NE(ReadBytes(Dir.Path(answers[0].toStdString())).find(ReplyBody), std::string::npos);
}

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
            || ::listen(Socket, 64) != 0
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
    // Opened before the constructor's body runs. SOCK_CLOEXEC keeps the descriptor out of the
    // shell and netcat that the test starts.
    int Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int FPort = 0;
};

// The locales in which routers' shells may start: C, UTF-8, and those whose
// characters take two bytes, a byte from 0x80 up and the byte behind it,
// which in Shift_JIS is also no superset of ASCII ("\" is the yen sign).
struct TLocaleCase {
    const char *Name;
    const char *Source;  // the locale's definition; none for the C locale
    const char *Charmap; // its character set
};
const TLocaleCase LocaleCases[] = {
    {"C", "", ""},
    {"Utf8", "C", "UTF-8"},
    {"Gbk", "zh_CN", "GBK"},
    {"Gb18030", "zh_CN", "GB18030"},
    {"Big5Hkscs", "zh_HK", "BIG5-HKSCS"},
    {"ShiftJis", "ja_JP", "SHIFT_JIS"},
    {"EucKr", "ko_KR", "EUC-KR"},
};

// The locale built once for every test that wants it, in a folder that
// tests run at once share; its environment, or none where it cannot be built.
std::vector<std::string> LocaleEnvironment(const TLocaleCase &locale)
{
    if (*locale.Source == '\0')
        return {"LC_ALL=C"};
    const std::string folder = QDir::tempPath().toStdString() + "/kalmora-test-locales-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    const std::string name = std::string(locale.Source) + "." + locale.Charmap;
    const std::vector<std::string> environment = {"LOCPATH=" + folder, "LC_ALL=" + name};
    if (QFileInfo(QtPath(folder + "/" + name)).isDir())
        return environment;
    const std::string localedef = FindOnPath("localedef");
    if (localedef.empty())
        return {};
    // Built beside its name and renamed, so that a test never sees half of it.
    const TScratchDir scratch;
    const std::string built = scratch.Path(name);
    // Shift_JIS's "\" makes localedef warn with a status of 1; the locale is written all the same.
    RunWithin(RunLimit, localedef, {"-f", locale.Charmap, "-i", locale.Source, built}, {}, scratch.Path("log"));
    ::rename(built.c_str(), (folder + "/" + name).c_str());
    if (!QFileInfo(QtPath(folder + "/" + name)).isDir())
        return {};
    return environment;
}

class DynDnsScriptInLocale : public DynDnsScriptRun,
                             public ::testing::WithParamInterface<std::tuple<TShellCase, TLocaleCase>> {};

// Each shell sends the same bytes and keeps the same bound and the same cap
// in each locale; no byte of a name or a value runs as a command. A shell that reads the
// byte of a backslash as another character (yash, which keeps the locale it
// started in, in Shift_JIS) sends nothing and says why.
TEST_P(DynDnsScriptInLocale, SendsTheSameBytesAndKeepsTheBound)
{
    const auto &[shell, locale] = GetParam();
    const std::vector<std::string> environment = LocaleEnvironment(locale);
    if (environment.empty())
        GTEST_SKIP() << "localedef cannot build " << locale.Source << "." << locale.Charmap
                     << "; tools/install-deps.sh installs the locales' sources";
    const TSilentListener silent;
    TThreadedPeer flooding([](const TPeerConnection &connection) {
        const std::string piece(1 << 16, 'x');
        while (connection.Send(piece)) {
        }
    });
    const std::string touch = "touch " + Marker;
    // Each 0x81 stands before a byte that a shell would take for an operator.
    const std::string name = "A\x81`" + touch + "\x81`B \x81$(" + touch + ") \x81\"; " + touch + " \x81'\x81%";
    Define({AtPeer("LOC", name, "/u?user=${DYNDNS_USER}&ip=${MYIP}", false),
            AtPeer("NEXT", "Next", "/u?user=${DYNDNS_USER}&ip=$MYIP", false),
            {"MUTE", "Mute", "/u?ip=${MYIP}", "127.0.0.1", silent.Port()},
            {"FLOOD", "Flood", "/u", "127.0.0.1", flooding.Port()}});
    const std::string user = "\x81`" + touch + "`\x81\"";
    Add(name, user, "p", "h", "d");
    Add("Next", "u", "p", "h", "d");
    Add("Mute", "u", "p", "h", "d");
    Add("Flood", "u", "p", "h", "d");

    TRunOptions options;
    options.Shell = shell;
    options.Environment = environment;
    options.Bound = ShortBound;
    const TRunOutcome outcome = Run(options);
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 1) << Output();
    EXPECT_FALSE(MarkerExists());
    if (std::string(shell.Name) == "Yash" && std::string(locale.Name) == "ShiftJis") {
        EXPECT_TRUE(Peer.Requests().empty());
        EXPECT_EQ(Output(), "ip-up.dyndns: nothing was sent: this shell reads a backslash as another character: "
                            "start it in C\n");
        return;
    }
    EXPECT_NE(Output().find("Setting up dynamic hostname on " + name + "\n"), std::string::npos) << Output();
    const auto head = [&](const std::string &target) {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(Peer.Port())
               + "\r\nUser-Agent: dyndns/0.3.1 kalmora@example.org\r\nConnection: close\r\n\r\n";
    };
    const std::vector<std::string> requests = Peer.Requests();
    EXPECT_EQ(std::set<std::string>(requests.begin(), requests.end()),
              (std::set<std::string>{head("/u?user=" + PercentEncoded(user) + "&ip=" + RouterAddress),
                                     head(std::string("/u?user=u&ip=") + RouterAddress)}));
    EXPECT_TRUE(Answer("Next").ends_with(std::string(ReplyBody) + "\n")) << Answer("Next");
    EXPECT_TRUE(Answer("Mute").ends_with("-\nthe update timed out after " + std::to_string(ShortBound) + " s\n"))
        << Answer("Mute");
    // The same cap in every shell, posh without ulimit among them.
    EXPECT_TRUE(Answer("Flood").ends_with("-\n" + std::string(65536, 'x') + "\nthe reply was cut at 64 KiB\n"))
        << Answer("Flood").substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(Shells, DynDnsScriptInLocale,
                         ::testing::Combine(::testing::ValuesIn(ShellCases), ::testing::ValuesIn(LocaleCases)),
                         [](const auto &test) {
                             return std::string(std::get<0>(test.param).Name) + "_" + std::get<1>(test.param).Name;
                         });

class DynDnsScriptWithNetcat : public DynDnsScriptRunner, public ::testing::WithParamInterface<TNetcatCase> {
protected:
    TRunOutcome RunWithNetcat(int bound = 20, const std::string &routerAddress = RouterAddress)
    {
        TRunOptions options;
        options.Netcat = GetParam();
        options.Bound = bound;
        options.RouterAddress = routerAddress;
        return Run(options);
    }
};

// No server holds the script beyond the bound of 20 s: a dead one beside a
// live one ends in its own note, each reply at its place.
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
    EXPECT_EQ(outcome.ExitStatus, 1);
    EXPECT_TRUE(Answer("Mute").ends_with("-\nthe update timed out after 20 s\n")) << Answer("Mute");
    const std::string answer = Answer("Live");
    const size_t one = answer.find("answer to GET /u?n=one&ip=192.0.2.7 HTTP/1.1");
    const size_t two = answer.find("answer to GET /u?n=two&ip=192.0.2.7 HTTP/1.1");
    EXPECT_NE(one, std::string::npos) << answer;
    EXPECT_NE(two, std::string::npos) << answer;
    EXPECT_LT(one, two) << answer;
    EXPECT_EQ(RunFolders(), QStringList());
}

// A server that keeps the connection after its reply, or trickles: what
// came stays, and the note stands on a line of its own.
TEST_P(DynDnsScriptWithNetcat, AServerThatHoldsTheConnectionIsClosedAtTheBound)
{
    TThreadedPeer keepAlive([](const TPeerConnection &connection) {
        if (connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 14\r\n\r\ngood 192.0.2.7"))
            connection.Pause(std::chrono::seconds(60));
    });
    TThreadedPeer trickling([](const TPeerConnection &connection) {
        const std::string reply = TThreadedPeer::Reply("good 192.0.2.7");
        const size_t head = reply.find('\n') + 1;
        if (!connection.Send(reply.substr(0, head)))
            return;
        for (const char c : reply.substr(head))
            if (!connection.Pause(std::chrono::seconds(1)) || !connection.Send(std::string_view(&c, 1)))
                return;
    });
    Define({{"HOLD", "Hold", "/u?ip=${MYIP}", "127.0.0.1", keepAlive.Port(), false},
            {"SLOW", "Slow", "/u?ip=${MYIP}", "127.0.0.1", trickling.Port(), false}});
    Add("Hold", "u", "p", "h", "d");
    Add("Slow", "u", "p", "h", "d");

    const TRunOutcome outcome = RunWithNetcat(ShortBound);
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    const std::string held = "the server held the connection open: it was closed after 3 s\n";
    EXPECT_TRUE(Answer("Hold").ends_with("^M\ngood 192.0.2.7\n" + held)) << Answer("Hold");
    const std::string slow = Answer("Slow");
    EXPECT_NE(slow.find("\nHTTP/1.1 200 OK^M\n"), std::string::npos) << slow;
    EXPECT_EQ(slow.find("good"), std::string::npos) << slow;
    EXPECT_EQ(slow.find("\n" + held), slow.size() - held.size() - 1) << slow;
    EXPECT_NE(slow[slow.size() - held.size() - 2], '\n') << "an empty line before the note: " << slow;
}

// A reply is kept up to 64 KiB, and the answer file says whether more came:
// a reply of exactly that length is whole, a longer one or a flood is cut.
TEST_P(DynDnsScriptWithNetcat, KeepsAtMost64KiBOfAReplyAndSaysWhenItWasCut)
{
    const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
    const auto replying = [&](size_t size) {
        return [head, size](const TPeerConnection &connection) {
            connection.Send(head + std::string(size - head.size(), 'x'));
        };
    };
    TThreadedPeer exact(replying(65536));
    TThreadedPeer longer(replying(65537));
    TThreadedPeer flooding([&](const TPeerConnection &connection) {
        const std::string piece(1 << 16, 'x');
        if (!connection.Send(head))
            return;
        while (connection.Send(piece)) {
        }
    });
    Define({{"EXACT", "Exact", "/u", "127.0.0.1", exact.Port()},
            {"LONGER", "Longer", "/u", "127.0.0.1", longer.Port()},
            {"FLOOD", "Flood", "/u", "127.0.0.1", flooding.Port()}});
    Add("Exact", "u", "p", "h", "d");
    Add("Longer", "u", "p", "h", "d");
    Add("Flood", "u", "p", "h", "d");

    const TRunOutcome outcome = RunWithNetcat();
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    // The two CRs of the head are shown as "^M", a character more each.
    const std::string kept = "HTTP/1.1 200 OK^M\n^M\n" + std::string(65536 - head.size(), 'x') + "\n";
    const std::string cut = "the reply was cut at 64 KiB\n";
    EXPECT_TRUE(Answer("Exact").ends_with("-\n" + kept)) << Answer("Exact").substr(0, 200);
    EXPECT_TRUE(Answer("Longer").ends_with("-\n" + kept + cut)) << Answer("Longer").substr(0, 200);
    EXPECT_TRUE(Answer("Flood").ends_with("-\n" + kept + cut)) << Answer("Flood").substr(0, 200);
    EXPECT_EQ(outcome.ExitStatus, 0);
}

TEST_P(DynDnsScriptWithNetcat, AClosedPortAndAMissingAddressSendNothing)
{
    TThreadedPeer live([](const TPeerConnection &connection) { connection.Send(EchoedReply(connection)); });
    Define({{"CLOSED", "Closed", "/u?ip=${MYIP}", "127.0.0.1", FreeLoopbackPort(), false},
            {"ADDRESS", "Address", "/u?ip=$MYIP", "127.0.0.1", live.Port(), false},
            {"NAME", "Name", "/u?h=${DYNDNS_HOST}", "127.0.0.1", live.Port(), false}});
    Add("Closed", "u", "p", "h", "d");
    Add("Address", "u", "p", "h", "d");
    Add("Name", "u", "p", "h", "d");

    const TRunOutcome outcome = RunWithNetcat(20, "");
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 1);
    EXPECT_EQ(Answer("Closed"), Answer("Address"));
    EXPECT_TRUE(Answer("Address").ends_with("-\nno address was given: the update was not sent\n")) << Answer("Address");
    // A request that needs no address still goes.
    EXPECT_EQ(live.Heads().size(), 1u);
    EXPECT_NE(Answer("Name").find("answer to GET /u?h=h HTTP/1.1"), std::string::npos) << Answer("Name");

    Accounts.erase(Accounts.begin() + 1, Accounts.end());
    ASSERT_TRUE(RunWithNetcat().Finished);
    EXPECT_TRUE(Answer("Closed").ends_with("-\nno reply: the server could not be reached, or sent nothing\n"))
        << Answer("Closed");
}

INSTANTIATE_TEST_SUITE_P(Netcats, DynDnsScriptWithNetcat, ::testing::ValuesIn(NetcatCases), TRowNames());

// Server bytes reach files that the router's web server may show: control
// bytes and NUL stand as cat -v shows them, and the file stays text.
TEST_F(DynDnsScriptRunner, StoresControlBytesOfAReplyEscaped)
{
    static constexpr char Reply[] = "HTTP/1.1 200 OK\r\n\r\ngood \x1b]0;owned\x07 \x1b[6n \0 <b>\x9b\x7f</b>\r\x1b[2K";
    TThreadedPeer hostile(
        [](const TPeerConnection &connection) { connection.Send(std::string_view(Reply, sizeof Reply - 1)); });
    Define({{"P", "P", "/u", "127.0.0.1", hostile.Port()}});
    Add("P", "u", "p", "h", "d");
    ASSERT_TRUE(Run().Finished);
    const std::string answer = Answer("P");
    EXPECT_TRUE(answer.ends_with("^M\ngood ^[]0;owned^G ^[[6n ^@ <b>M-^[^?</b>^M^[[2K\n")) << answer;
    EXPECT_TRUE(std::all_of(answer.begin(), answer.end(), [](char c) {
        return c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f);
    })) << answer;
}

// A caller that sources the script, as ip-up does, under set -eu: an account
// whose server is down, and one run without an address, cost a line of the
// answer file each; the caller goes on, and nothing of the script is left in
// it: no variable, export, option, trap, job, limit or folder.
class DynDnsScriptSourced : public DynDnsScriptRunner, public ::testing::WithParamInterface<TShellCase> {};

TEST_P(DynDnsScriptSourced, LeavesTheCallerAsItWasUnderSetEu)
{
    Define({{"DOWN", "Down", "/u?ip=${MYIP}", "127.0.0.1", FreeLoopbackPort()}});
    Add("Down", "u", "p", "h", "d");
    TRunOptions options;
    options.Shell = GetParam();
    Dir.Write("run.sh", RunnableScript(options));
    // What a shell keeps, but for what it changes by itself as it runs, the
    // ids of the subshells of a pipe among them; the first look makes what
    // a shell makes once a builtin asks (ksh93's _AST_FEATURES).
    const std::string caller = "set -eu\n"
                               "state() {\n"
                               "  set | grep -Ev '^(_|RANDOM|SECONDS|EPOCHREALTIME|EPOCHSECONDS|LINENO|BASH_[A-Z]*"
                               "|OPTIND|PIPESTATUS|BASHPID)='\n"
                               "  export -p; trap; echo \"$-\"; pwd; umask\n"
                               "  { ulimit -a; jobs; } 2> /dev/null || :\n"
                               "}\n"
                               "cd \"$FOLDER\"\n"
                               "state > /dev/null\n"
                               "state > before\n"
                               ". ./run.sh\n"
                               "state > after\n"
                               "unset local\n"
                               "state > before-unset\n"
                               ". ./run.sh\n"
                               "state > after-unset\n"
                               "echo 'the caller went on'\n";
    const std::string path = Dir.Write("caller.sh", caller);
    std::vector<std::string> arguments = ShellArguments(GetParam());
    arguments.push_back(path);
    const TRunOutcome outcome =
        RunWithin(RunLimit, ShellProgram(GetParam()), arguments,
                  {"PATH=/usr/bin:/bin", "local=192.0.2.7", "FOLDER=" + Dir.Path("")}, Dir.Path("output.txt"));
    ASSERT_TRUE(outcome.Finished) << "the caller still ran after " << RunLimit.count() << " s";
    EXPECT_FALSE(outcome.LeftProcesses);
    EXPECT_EQ(outcome.ExitStatus, 0) << Output();
    EXPECT_TRUE(Output().ends_with("the caller went on\n")) << Output();
    EXPECT_EQ(ReadBytes(Dir.Path("after")), ReadBytes(Dir.Path("before")));
    EXPECT_EQ(ReadBytes(Dir.Path("after-unset")), ReadBytes(Dir.Path("before-unset")));
    const std::string answer = Answer("Down");
    EXPECT_EQ(CountOf(answer, "-----------------------------------------\n"), 4u) << answer;
    const size_t noReply = answer.find("\nno reply: the server could not be reached, or sent nothing\n");
    const size_t noAddress = answer.find("\nno address was given: the update was not sent\n");
    EXPECT_NE(noReply, std::string::npos) << answer;
    EXPECT_LT(noReply, noAddress) << answer;
    EXPECT_EQ(RunFolders(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Shells, DynDnsScriptSourced, ::testing::ValuesIn(ShellCases), TRowNames());

// Two runs at once from one shell, sourced in the background with the same
// $$, each in a folder of its own, appending to one answer file: every block
// whole, the replies each in its own run's blocks.
TEST_F(DynDnsScriptRunner, TwoRunsAtOnceKeepTheirFilesAndBlocksApart)
{
    TThreadedPeer late([](const TPeerConnection &connection) {
        if (connection.Pause(std::chrono::milliseconds(300)))
            connection.Send(EchoedReply(connection));
    });
    constexpr int PerRun = 20;
    for (const char *run : {"first", "second"}) {
        Define({{"P", "Shared", std::string("/u?run=") + run + "&n=${DYNDNS_USER}", "127.0.0.1", late.Port()}});
        Accounts.clear();
        for (int n = 0; n < PerRun; ++n)
            Add("Shared", std::to_string(n), "p", "h", "d");
        Dir.Write(std::string("run-") + run + ".sh", RunnableScript({}));
    }
    const std::string caller = "cd \"$FOLDER\"\n( . ./run-first.sh ) &\n( . ./run-second.sh ) &\nwait\n";
    const TRunOutcome outcome =
        RunWithin(RunLimit, FindOnPath("dash"), {Dir.Write("caller.sh", caller)},
                  {"PATH=/usr/bin:/bin", "local=192.0.2.7", "FOLDER=" + Dir.Path("")}, Dir.Path("output.txt"));
    ASSERT_TRUE(outcome.Finished);
    EXPECT_FALSE(outcome.LeftProcesses);
    EXPECT_EQ(RunFolders(), QStringList());
    // Each block: its rule, date and rule, then its reply's eight lines.
    const std::vector<std::string> lines = LinesOf(Answer("Shared"));
    std::map<std::string, int> blocks;
    for (size_t at = 0; at < lines.size(); ++at) {
        if (lines[at] != "-----------------------------------------" || at + 8 >= lines.size()
            || lines[at + 2] != lines[at])
            continue;
        const std::string &body = lines[at + 8];
        EXPECT_TRUE(body.starts_with("answer to GET /u?run=")) << body;
        EXPECT_EQ(lines[at + 3], "HTTP/1.1 200 OK^M");
        ++blocks[body.substr(0, body.find('&'))];
        at += 8;
    }
    EXPECT_EQ(blocks, (std::map<std::string, int>{{"answer to GET /u?run=first", PerRun},
                                                  {"answer to GET /u?run=second", PerRun}}));
}

// A caller that lets programs dump core: a client that crashes leaves no
// core file, which would hold the request with its credentials.
TEST_F(DynDnsScriptRunner, LeavesNoCoreFileWhenTheCallerAllowsThem)
{
    // A client that dies of a signal that dumps core.
    const std::string crashing =
        Dir.Write("crashing-nc", "#!/bin/sh\ncase $1 in -h) exit 1 ;; esac\nkill -s SEGV $$\n");
    ::chmod(crashing.c_str(), 0755);
    const std::string control = "cd \"$FOLDER\" && ulimit -c unlimited && ./crashing-nc h 1 < /dev/null\n";
    RunWithin(RunLimit, FindOnPath("dash"), {Dir.Write("control.sh", control)},
              {"PATH=/usr/bin:/bin", "FOLDER=" + Dir.Path("")}, Dir.Path("control.txt"));
    const auto cores = [&] { return QDir(QtPath(Dir.Path(""))).entryList({QStringLiteral("core*")}); };
    if (cores().isEmpty())
        GTEST_SKIP() << "this machine writes no core file into the folder of a crashed program";
    QDir(QtPath(Dir.Path(""))).remove(cores().front());

    Define({{"P", "P", "/u", "127.0.0.1", 80}});
    Add("P", "u", "p", "h", "d");
    std::string text = Script();
    ReplaceAll(text, "/usr/local/bin/netcat ", crashing + " ");
    ReplaceAll(text, "/var/run/", Dir.Path(""));
    Dir.Write("run.sh", text);
    const std::string caller = "cd \"$FOLDER\"\nulimit -c unlimited\n. ./run.sh\n";
    const TRunOutcome outcome =
        RunWithin(RunLimit, FindOnPath("dash"), {Dir.Write("caller.sh", caller)},
                  {"PATH=/usr/bin:/bin", "local=192.0.2.7", "FOLDER=" + Dir.Path("")}, Dir.Path("output.txt"));
    ASSERT_TRUE(outcome.Finished);
    EXPECT_FALSE(outcome.LeftProcesses);
    EXPECT_EQ(cores(), QStringList());
    EXPECT_EQ(RunFolders(), QStringList());
    EXPECT_TRUE(Answer("P").ends_with("-\nno reply: the server could not be reached, or sent nothing\n"))
        << Answer("P");
}

// A netcat and an openssl that record their arguments and the request's
// head, and answer, so that what the script asks of them shows for any
// server, on no network.
class DynDnsScriptWithRecordingClients : public DynDnsScriptRunner {
protected:
    DynDnsScriptWithRecordingClients()
    {
        ::mkdir(Dir.Path("bin").c_str(), 0755);
        ::mkdir(Dir.Path("records").c_str(), 0755);
        const std::string client = "#!/bin/sh\n"
                                   "case $1 in -h) echo 'OpenBSD netcat (recording)'; exit 1 ;; esac\n"
                                   "echo \"${0##*/} $*\" > \"$RECORDS/$$.args\"\n"
                                   "CR=$(printf '\\r')\n"
                                   "while IFS= read -r LINE; do\n"
                                   "  printf '%s\\n' \"$LINE\" >> \"$RECORDS/$$.head\"\n"
                                   "  [ \"$LINE\" = \"$CR\" ] && break\n"
                                   "done\n"
                                   "printf 'HTTP/1.1 200 OK\\r\\n\\r\\ngood\\n'\n";
        for (const char *name : {"nc", "openssl"}) {
            const std::string path = Dir.Write("bin/" + std::string(name), client);
            ::chmod(path.c_str(), 0755);
        }
    }

    // The arguments and the head that the one client of the run was given.
    std::pair<std::string, std::string> Recorded() const
    {
        const QStringList records = QDir(QtPath(Dir.Path("records"))).entryList({QStringLiteral("*.args")});
        if (records.size() != 1)
            return {"clients: " + std::to_string(records.size()), ""};
        const std::string stem = Dir.Path("records/" + records.front().chopped(5).toStdString());
        std::string head = ReadBytes(stem + ".head");
        ReplaceAll(head, "\n", "");
        ReplaceAll(head, "\r", "\r\n");
        return {ReadBytes(stem + ".args"), head};
    }

    TRunOptions RecordingOptions() const
    {
        TRunOptions options;
        options.Netcat = {"Recording", NetcatPath.c_str(), ""};
        options.Bundle = Bundle;
        options.Path = Dir.Path("bin") + ":/usr/bin:/bin";
        options.Environment = {"RECORDS=" + Dir.Path("records")};
        return options;
    }

    std::string NetcatPath = Dir.Path("bin/nc");
    std::string Bundle = Dir.Write("bundle.pem", "");
};

// RFC 9110: an IPv6 address in brackets, the port when it is not the
// scheme's own. Openssl checks the name in the certificate, or the address
// where the server is named by one.
TEST_F(DynDnsScriptWithRecordingClients, NamesTheServerAndItsPortToTheClientAndInTheHostHeader)
{
    const struct {
        const char *Host;
        int Port;
        const char *Tls;
        int TlsPort;
        std::string Arguments;
        const char *Header;
    } cases[] = {
        {"u.example", 80, "", 0, "nc u.example 80\n", "Host: u.example"},
        {"u.example", 8245, "", 0, "nc u.example 8245\n", "Host: u.example:8245"},
        {"2001:db8::1", 80, "", 0, "nc 2001:db8::1 80\n", "Host: [2001:db8::1]"},
        {"2001:db8::1", 8245, "", 0, "nc 2001:db8::1 8245\n", "Host: [2001:db8::1]:8245"},
        {"u.example", 80, "yes", 0,
         "openssl s_client -quiet -verify_return_error -CAfile " + Bundle
             + " -connect u.example:443 -servername u.example -verify_hostname u.example\n",
         "Host: u.example"},
        {"u.example", 80, "prefer", 8443,
         "openssl s_client -quiet -verify_return_error -CAfile " + Bundle
             + " -connect u.example:8443 -servername u.example -verify_hostname u.example\n",
         "Host: u.example:8443"},
        {"192.0.2.1", 80, "yes", 0,
         "openssl s_client -quiet -verify_return_error -CAfile " + Bundle
             + " -connect 192.0.2.1:443 -verify_ip "
               "192.0.2.1\n",
         "Host: 192.0.2.1"},
        {"2001:db8::1", 80, "prefer", 0,
         "openssl s_client -quiet -verify_return_error -CAfile " + Bundle
             + " -connect [2001:db8::1]:443 -verify_ip 2001:db8::1\n",
         "Host: [2001:db8::1]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Host) + " " + std::to_string(c.Port) + " " + c.Tls);
        Define({{"S", "S", "/u", c.Host, c.Port, false, c.Tls, c.TlsPort}});
        Accounts.clear();
        Add("S", "u", "p", "h", "d");
        QDir(QtPath(Dir.Path("records"))).removeRecursively();
        ::mkdir(Dir.Path("records").c_str(), 0755);
        const TRunOutcome outcome = Run(RecordingOptions());
        ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
        EXPECT_EQ(outcome.ExitStatus, 0) << Output();
        EXPECT_EQ(Recorded(), std::make_pair(c.Arguments, "GET /u HTTP/1.1\r\n" + std::string(c.Header)
                                                              + "\r\nUser-Agent: dyndns/0.3.1 kalmora@example.org\r\n"
                                                                "Connection: close\r\n\r\n"));
    }
}

// The machine's own web servers, reached through the routers' shells with
// each netcat. They take a request only with CR LF line ends, and nginx
// passing a request on to a slow application takes a netcat that stops
// sending for a client that left.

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

constexpr const char *ServerRouterAddress = "203.0.113.7";
constexpr const char *ServerReplyBody = "good 203.0.113.7";
// Longer than it takes a netcat that stopped sending to be taken for gone.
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

// The reply in an answer file as it came: its CRs, which the file shows as
// "^M", back in place.
std::string ReplyIn(std::string answer)
{
    ReplaceAll(answer, "^M", "\r");
    return answer;
}

// What the body came as: a chunked reply's pieces joined, its sizes left out.
std::string BodyOf(const std::string &reply)
{
    const size_t head = reply.find("\r\n\r\n");
    if (head == std::string::npos)
        return {};
    std::string body = reply.substr(head + 4);
    if (reply.find("Transfer-Encoding: chunked") == std::string::npos)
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
    const std::unique_ptr<TThreadedPeer> backend = Backend(server.Backend);
    TWebServer web(server.Kind, ServerReplyBody, backend ? backend->Port() : 0);
    if (!web.Problem().empty())
        GTEST_SKIP() << web.Problem();

    const std::string values = "& # % + / ? ' \xC3\xA9";
    Define({{"WEB", "Web", server.Path + ValueQuery, "127.0.0.1", web.Port(), true}});
    // Names hold no such characters; a wildcard and a list are theirs.
    Add("Web", "alice " + values, "p" + values, "*.home_1,office-2", "example.net");

    TRunOptions options;
    options.Shell = shell;
    options.Netcat = netcat;
    options.RouterAddress = ServerRouterAddress;
    const TRunOutcome outcome = Run(options);
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0) << Output();
    const std::string reply = ReplyIn(Answer("Web"));
    EXPECT_NE(reply.find("HTTP/1.1 200 OK\r\n"), std::string::npos) << reply;
    // The whole reply, however it came.
    EXPECT_TRUE(BodyOf(reply).starts_with(ServerReplyBody)) << reply;
    if (server.Backend == TBackend::ChunkedLater) {
        EXPECT_TRUE(reply.ends_with("\r\n0\r\n\r\n")) << reply;
    }

    const std::vector<std::string> logged = web.StopAndReadLog();
    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
    EXPECT_TRUE(logged[0].starts_with("200 GET " + std::string(server.Path) + "?")) << logged[0];
    EXPECT_EQ(QueryOf(logged[0]), ValuesSent(*Accounts[0], ServerRouterAddress));
}

INSTANTIATE_TEST_SUITE_P(Servers, DynDnsScriptOnWebServer,
                         ::testing::Combine(::testing::ValuesIn(ServerCases), ::testing::ValuesIn(NetcatCases),
                                            ::testing::ValuesIn(RouterShells)),
                         [](const auto &test) {
                             return std::string(std::get<0>(test.param).Name) + "_" + std::get<1>(test.param).Name + "_"
                                    + std::get<2>(test.param).Name;
                         });

// Over TLS: openssl's client with the router's CA bundle, against nginx,
// Apache and a server of the test's own, with certificates of a test CA.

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

    // The TLS provider: localhost, the server's port for TLS and the plain
    // listener's for plain HTTP.
    void DefineTlsProvider(const std::string &use, int tlsPort)
    {
        Define({{"SAFE", "Safe", "/update" + ValueQuery, "localhost", Plain.Port(), true, use, tlsPort}});
        Accounts.clear();
        Add("Safe", "alice & bob", "p'ss", "home", "example.net");
    }
    // The script with the test CA as the router's bundle, run by the shell;
    // without openssl on its PATH where asked.
    TRunOutcome RunOverTls(const TShellCase &shell = Dash, bool withOpenssl = true)
    {
        TRunOptions options;
        options.Shell = shell;
        options.RouterAddress = ServerRouterAddress;
        options.Bundle = Ca.Bundle();
        if (!withOpenssl) {
            // Only the tools the script runs: no openssl among them.
            const std::string bin = Dir.Path("bin");
            ::mkdir(bin.c_str(), 0755);
            for (const char *tool : {"sleep", "cat", "rm", "date", "head", "mktemp", "mkfifo"})
                ::symlink(FindOnPath(tool).c_str(), (bin + "/" + tool).c_str());
            options.Path = bin;
        }
        return Run(options);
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
    DefineTlsProvider("prefer", web.Port());

    const TRunOutcome outcome = RunOverTls(shell);
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    const std::string answer = Answer("Safe");
    const std::vector<std::string> logged = web.StopAndReadLog();
    EXPECT_TRUE(Plain.Heads().empty()) << "sent in clear";
    if (certificate.Certificate != TTlsCertificate::Good) {
        EXPECT_EQ(outcome.ExitStatus, 1);
        EXPECT_TRUE(answer.ends_with(
            "-\nthe update over TLS failed: no connection, or the server's certificate did not verify\n"))
            << answer;
        EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
        return;
    }
    EXPECT_EQ(outcome.ExitStatus, 0) << Output();
    EXPECT_NE(answer.find("HTTP/1.1 200 OK^M\n"), std::string::npos) << answer;
    EXPECT_TRUE(answer.ends_with(std::string(ServerReplyBody) + "\n")) << answer;
    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
    EXPECT_EQ(QueryOf(logged[0]), ValuesSent(*Accounts[0], ServerRouterAddress));
}

INSTANTIATE_TEST_SUITE_P(Tls, DynDnsScriptOverTlsWith,
                         ::testing::Combine(::testing::ValuesIn(TlsServers), ::testing::ValuesIn(TlsCases),
                                            ::testing::ValuesIn(RouterShells)),
                         [](const auto &test) {
                             return std::string(std::get<0>(test.param).Name) + "_" + std::get<1>(test.param).Name + "_"
                                    + std::get<2>(test.param).Name;
                         });

// The outcome is read from what arrived, not from openssl's status: a
// server that drops the connection without close_notify has replied, and a
// flood over TLS is cut like any other.
TEST_F(DynDnsScriptOverTls, JudgesTheReplyThatArrivedNotTheClientsStatus)
{
    const TTlsIdentity identity = Ca.Signed("localhost");
    const TTlsPeer dropping(identity, "HTTP/1.1 200 OK\r\nContent-Length: 14\r\n\r\ngood 192.0.2.7",
                            TTlsPeer::TReply::Once);
    DefineTlsProvider("yes", dropping.Port());
    TRunOutcome outcome = RunOverTls();
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0) << Output();
    EXPECT_TRUE(Answer("Safe").ends_with("^M\n^M\ngood 192.0.2.7\n")) << Answer("Safe");

    const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
    const TTlsPeer flooding(identity, head, TTlsPeer::TReply::Flood);
    DefineTlsProvider("yes", flooding.Port());
    outcome = RunOverTls();
    ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
    EXPECT_EQ(outcome.ExitStatus, 0) << Output();
    const std::string kept = "HTTP/1.1 200 OK^M\n^M\n" + std::string(65536 - head.size(), 'x') + "\n";
    EXPECT_TRUE(Answer("Safe").ends_with("-\n" + kept + "the reply was cut at 64 KiB\n"))
        << Answer("Safe").substr(Answer("Safe").size() - 300);
    EXPECT_TRUE(Plain.Heads().empty()) << "sent in clear";
}

// Only a router that cannot check a certificate at all goes plain, only
// where the provider allows it, and the answer file says so.
TEST_F(DynDnsScriptOverTls, WithoutOpensslPreferGoesPlainAndYesSendsNothing)
{
    for (const char *use : {"prefer", "yes"}) {
        SCOPED_TRACE(use);
        DefineTlsProvider(use, 1);
        const size_t before = Plain.Heads().size();
        const TRunOutcome outcome = RunOverTls(Dash, false);
        ASSERT_TRUE(outcome.Finished) << "the script still ran after " << RunLimit.count() << " s";
        const std::string answer = Answer("Safe");
        if (std::string(use) == "prefer") {
            EXPECT_EQ(Plain.Heads().size(), before + 1);
            EXPECT_TRUE(answer.ends_with("plain\nsent without TLS: no openssl or no CA bundle on this router\n"))
                << answer;
        } else {
            EXPECT_EQ(Plain.Heads().size(), before);
            EXPECT_TRUE(answer.ends_with("-\nnot sent: TLS only, and no openssl or no CA bundle on this router\n"))
                << answer;
        }
    }
}
} // namespace
