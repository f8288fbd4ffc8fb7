// The update script runs as root on the router, built from outside data:
// the provider definitions and the account. Whatever bytes those hold, the
// script either is refused or every line splits into exactly the shell words
// it is meant to hold, each decoded word equal to the bytes expected, with
// no expansion but $MYIP, $ANSWER and the $local of its first lines. Any
// other "$", a backquote, an unquoted operator or line break, a control byte
// in the script, a crash or a hang is a fault.
//
// Input: the fields below, each ended by the byte 0x1E.
#include "FuzzFiles.h"
#include "TShellWords.h"
#include "base64.h"
#include "u_AccountRules.h"
#include "u_AppInfo.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsAccounts.h"
#include "u_DynDnsScript.h"
#include "u_HostNames.h"
#include "u_Kalmora.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

enum TField { Name, Url, Host, Port, AuthBasic, User, Password, Hostname, Domain, Fields };

std::vector<std::string> FieldsOf(const uint8_t *data, size_t size)
{
    std::vector<std::string> fields = {"P", "/u?ip=${MYIP}", "127.0.0.1", "80", "yes", "u", "p", "h", "d"};
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    for (size_t field = 0; field < Fields && start <= input.size(); ++field) {
        const size_t end = input.find('\x1E', start);
        fields[field] = input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return fields;
}

std::string ProviderFile(const std::vector<std::string> &fields)
{
    return "PROVIDER_F_NAME='" + fields[Name] + "'\nPROVIDER_F_REQUEST_URL='" + fields[Url]
           + "'\nPROVIDER_F_REQUEST_HOST='" + fields[Host] + "'\nPROVIDER_F_REQUEST_PORT='" + fields[Port]
           + "'\nPROVIDER_F_REQUEST_AUTHBASIC='" + fields[AuthBasic] + "'\nPROVIDER_F_DOMAIN_N='0'\n";
}

// What the request's placeholders are meant to become: the values
// percent-encoded, $MYIP left to the shell.
std::string PercentEncoded(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                                || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            result += c;
        } else {
            result += '%';
            result += Hex[byte >> 4];
            result += Hex[byte & 0x0F];
        }
    }
    return result;
}

// Control bytes cannot stand in the fields, so this marks where $MYIP goes.
constexpr std::string_view AddressMark = "\x01MYIP\x01";

std::vector<TWordPiece> RequestPieces(const TProviderData &provider, const TDynDnsEntry &account)
{
    const TScriptVariables variables = {
        "DYNDNS_USER=" + PercentEncoded(account.Username), "DYNDNS_PASSWORD=" + PercentEncoded(account.Password),
        "DYNDNS_HOST=" + PercentEncoded(account.Hostname), "DYNDNS_DOMAIN=" + PercentEncoded(account.Domain),
        "MYIP=" + std::string(AddressMark)};
    const std::string line = "GET " + ExpandVars(provider.UpdateMethod().Url(), variables) + " HTTP/1.1";
    std::vector<TWordPiece> pieces;
    size_t start = 0;
    for (size_t mark = line.find(AddressMark); mark != std::string::npos; mark = line.find(AddressMark, start)) {
        pieces.push_back(Bytes(line.substr(start, mark - start)));
        pieces.push_back(Parameter("MYIP", true));
        start = mark + AddressMark.size();
    }
    pieces.push_back(Bytes(line.substr(start)));
    return pieces;
}

using TTokens = std::vector<TShellToken>;

TShellToken Answer()
{
    return ShellWord({Parameter("ANSWER", false)});
}

TTokens Echo(std::string_view text)
{
    return {ShellWord("echo"), ShellWord(text)};
}

TTokens Appended(TTokens tokens)
{
    tokens.push_back(ShellOperator(">>"));
    tokens.push_back(Answer());
    return tokens;
}

// The answer file's name stands unquoted: a short token of safe characters.
bool IsAnswerAssignment(const TShellLine &line)
{
    constexpr std::string_view Start = "ANSWER=/var/run/answer.";
    if (line.Tokens.size() != 1 || line.Tokens[0].Operator || line.Tokens[0].Pieces.size() != 1
        || line.Tokens[0].Pieces[0].Parameter)
        return false;
    const std::string &word = line.Tokens[0].Pieces[0].Text;
    if (!word.starts_with(Start) || word.size() > Start.size() + 64)
        return false;
    for (const char c : std::string_view(word).substr(Start.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
              || c == '-'))
            return false;
    return true;
}

// A request line: printf ends it with CR LF, its text standing as "%s"'s
// argument.
TTokens CrLfLine(std::vector<TWordPiece> text)
{
    return {ShellWord("printf"), ShellWord("%s\\r\\n"), ShellWord(std::move(text))};
}

TTokens CrLfLine(std::string_view text)
{
    return CrLfLine(std::vector<TWordPiece>{Bytes(text)});
}

TTokens Words(std::initializer_list<std::string_view> words)
{
    TTokens tokens;
    for (const std::string_view word : words)
        tokens.push_back(ShellWord(word));
    return tokens;
}

// The lines of one account's block, the answer file's line left out.
std::vector<TTokens> BlockLines(const TProviderData &provider, const TDynDnsEntry &account)
{
    const TUpdateMethod &method = provider.UpdateMethod();
    const std::string separator(41, '-');
    const std::string hostHeader = IsIpv6Address(method.Host()) ? "[" + method.Host() + "]" : method.Host();
    constexpr std::string_view Reply = "/var/run/dyndns.reply";
    TTokens request = CrLfLine(RequestPieces(provider, account));
    request.insert(request.begin(), ShellOperator("("));
    std::vector<TTokens> lines = {
        Echo("Setting up dynamic hostname on " + provider.Name()),
        {ShellWord("if"), ShellWord("["), ShellWord("-f"), Answer(), ShellWord("]"), ShellOperator(";"),
         ShellWord("then")},
        Appended({ShellWord("echo")}),
        {ShellWord("fi")},
        Appended(Echo(separator)),
        Appended({ShellWord("date")}),
        Appended(Echo(separator)),
        Words({"rm", "-f", Reply}),
        request,
        CrLfLine("Host: " + hostHeader),
    };
    if (method.AuthBasic())
        lines.push_back(CrLfLine("Authorization: Basic " + CalcSecret(account.Username + ":" + account.Password)));
    lines.push_back(CrLfLine(std::string("User-Agent: ") + AppInfo::ProductToken + "/" + AppInfo::Version + " "
                             + AppInfo::ContactAddress));
    lines.push_back(CrLfLine("Connection: close"));
    lines.push_back(Words({"printf", "\\r\\n"}));
    TTokens wait = Words({"for", "_", "in", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    const TTokens waitRest = {
        ShellOperator(";"), ShellWord("do"),     ShellWord("sleep"),       ShellWord("1"),
        ShellOperator(";"), ShellWord("["),      ShellWord("-s"),          ShellWord(Reply),
        ShellWord("]"),     ShellOperator("&&"), ShellWord("break"),       ShellOperator(";"),
        ShellWord("done"),  ShellOperator(")"),  ShellOperator("|"),       ShellWord("/usr/local/bin/netcat"),
        ShellWord("-w"),    ShellWord("10"),     ShellWord(method.Host()), ShellWord(IntToStr(method.Port())),
        ShellOperator(">"), ShellWord(Reply)};
    wait.insert(wait.end(), waitRest.begin(), waitRest.end());
    lines.push_back(wait);
    lines.push_back(Appended(Words({"cat", Reply})));
    lines.push_back(Words({"rm", "-f", Reply}));
    lines.push_back(Echo("done"));
    lines.push_back(Echo(""));
    return lines;
}

std::vector<std::string> LinesOf(const std::string &script)
{
    Require(script.ends_with('\n'));
    std::vector<std::string> lines;
    for (size_t start = 0; start < script.size();) {
        const size_t end = script.find('\n', start);
        lines.push_back(script.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void RequireScriptOf(const std::string &script, const TProviderData &provider, const TDynDnsEntry &account)
{
    for (const char c : script)
        Require(c == '\n' || !IsControlByte(c));
    const std::vector<std::string> lines = LinesOf(script);
    const std::vector<TTokens> block = BlockLines(provider, account);
    Require(lines.size() == 3 + 1 + block.size());
    Require(lines[0] == "#!/bin/sh" && lines[1] == "# created by Kalmora");
    Require(SplitShellLine(lines[2]).Tokens == TTokens{ShellWord({Bytes("MYIP="), Parameter("local", false)})});
    std::vector<TShellLine> split;
    for (size_t line = 3; line < lines.size(); ++line) {
        split.push_back(SplitShellLine(lines[line]));
        Require(split.back().Fault.empty());
    }
    Require(split[0].Tokens == block[0]);
    Require(IsAnswerAssignment(split[1]));
    for (size_t line = 1; line < block.size(); ++line)
        Require(split[line + 1].Tokens == block[line]);
}

// What the script is refused for: a control byte in an account's value, a
// hostname or domain that is no name, or a backslash in the provider's name,
// which the router's echo reads.
bool MayBeRefused(const TProviderData &provider, const TDynDnsEntry &account)
{
    for (const std::string *value : {&account.Username, &account.Password, &account.Hostname, &account.Domain})
        if (FirstControlByte(*value))
            return true;
    return !AccountNameProblems(account).empty() || provider.Name().find('\\') != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TFuzzFile file("dyndns.conf");
    const std::vector<std::string> fields = FieldsOf(data, size);
    const std::string text = ProviderFile(fields);
    file.Write(reinterpret_cast<const uint8_t *>(text.data()), text.size());
    std::unique_ptr<TDynDnsProviders> providers;
    try {
        providers = std::make_unique<TDynDnsProviders>(file.Path());
    } catch (const EProviderConfig &) {
        return 0; // the reader's own target checks its refusals
    }
    const TProviderData &provider = providers->Providers(0);
    for (const std::string_view value :
         {std::string_view(provider.Name()), std::string_view(provider.UpdateMethod().Url()),
          std::string_view(provider.UpdateMethod().Host())})
        Require(!FirstControlByte(value));

    TDynDnsEntry account;
    account.Provider = provider.Name();
    account.ProviderId = provider.Id();
    account.Username = fields[User];
    account.Password = fields[Password];
    account.Hostname = fields[Hostname];
    account.Domain = fields[Domain];
    const std::vector<const TDynDnsEntry *> accounts = {&account};
    try {
        RequireScriptOf(ScriptText(accounts, *providers), provider, account);
    } catch (const EScriptRefused &) {
        Require(MayBeRefused(provider, account));
    }
    return 0;
}
