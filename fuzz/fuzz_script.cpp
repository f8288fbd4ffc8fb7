// The update script runs as root on the router, built from outside data:
// the provider definitions and the account. Whatever bytes those hold, the
// script either is refused or every line splits into exactly the shell words
// it is meant to hold, each decoded word equal to the bytes expected, with
// no expansion but $MYIP, $ANSWER and the $local of its first lines. Any
// other "$", a backquote, an unquoted operator or line break, a control byte
// or a byte outside ASCII in the script, a crash or a hang is a fault. The
// request is expanded here on its own, not by the script's code.
//
// Input: the fields below, each ended by the byte 0x1E: two providers and
// three accounts, the first and third of the first provider.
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

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

enum TProviderField : size_t { Name, Url, Host, Port, AuthBasic };
enum TAccountField : size_t { User, Password, Hostname, Domain };
constexpr size_t ProviderFields = 5;
constexpr size_t AccountFields = 4;
constexpr size_t ProviderCount = 2;
constexpr size_t AccountCount = 3;
// The first provider and account come first, so that older inputs keep their meaning.
constexpr size_t FirstAccountAt = ProviderFields;
constexpr size_t SecondProviderAt = ProviderFields + AccountFields;
constexpr size_t MoreAccountsAt = SecondProviderAt + ProviderFields;
constexpr size_t TlsAt = MoreAccountsAt + (AccountCount - 1) * AccountFields;
// Each provider's REQUEST_TLS and REQUEST_TLS_PORT; an empty one stands for none.
constexpr size_t TlsFields = 2;
constexpr size_t Fields = TlsAt + ProviderCount * TlsFields;

size_t ProviderFieldAt(size_t provider, TProviderField field)
{
    return (provider == 0 ? 0 : SecondProviderAt) + field;
}

size_t AccountFieldAt(size_t account, TAccountField field)
{
    return (account == 0 ? FirstAccountAt : MoreAccountsAt + (account - 1) * AccountFields) + field;
}

std::vector<std::string> FieldsOf(const uint8_t *data, size_t size)
{
    std::vector<std::string> fields = {"P",
                                       "/u?ip=${MYIP}",
                                       "127.0.0.1",
                                       "80",
                                       "yes",
                                       "u",
                                       "p",
                                       "h",
                                       "d",
                                       "Q",
                                       "/q?h=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&a=$MYIP",
                                       "q.example",
                                       "8245",
                                       "no",
                                       "v",
                                       "w",
                                       "x,y",
                                       "z",
                                       "u3",
                                       "p3",
                                       "*.h3",
                                       "d3",
                                       "",
                                       "",
                                       "prefer",
                                       "8443"};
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
    std::string text;
    for (size_t provider = 0; provider < ProviderCount; ++provider) {
        const std::string p = "PROVIDER_F" + std::to_string(provider) + "_";
        const auto field = [&](TProviderField f) { return fields[ProviderFieldAt(provider, f)]; };
        text += p + "NAME='" + field(Name) + "'\n" + p + "REQUEST_URL='" + field(Url) + "'\n" + p + "REQUEST_HOST='"
                + field(Host) + "'\n" + p + "REQUEST_PORT='" + field(Port) + "'\n" + p + "REQUEST_AUTHBASIC='"
                + field(AuthBasic) + "'\n" + p + "DOMAIN_N='0'\n";
        const std::string &tls = fields[TlsAt + provider * TlsFields];
        const std::string &tlsPort = fields[TlsAt + provider * TlsFields + 1];
        if (!tls.empty())
            text += p + "REQUEST_TLS='" + tls + "'\n";
        if (!tlsPort.empty())
            text += p + "REQUEST_TLS_PORT='" + tlsPort + "'\n";
    }
    return text;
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

using TTokens = std::vector<TShellToken>;

bool IsUpper(char c)
{
    return (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsShellName(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Upper(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// What a placeholder's name is meant to become: an account's value
// percent-encoded, the router's address, or nothing.
void AddValue(std::vector<TWordPiece> &pieces, std::string_view name, const TDynDnsEntry &account)
{
    const std::string upper = Upper(name);
    if (upper == "MYIP") {
        pieces.push_back(Parameter("MYIP", true));
        return;
    }
    const std::pair<const char *, const std::string *> values[] = {{"DYNDNS_USER", &account.Username},
                                                                   {"DYNDNS_PASSWORD", &account.Password},
                                                                   {"DYNDNS_HOST", &account.Hostname},
                                                                   {"DYNDNS_DOMAIN", &account.Domain}};
    for (const auto &[placeholder, value] : values)
        if (upper == placeholder)
            pieces.push_back(Bytes(PercentEncoded(*value)));
}

// The request line, read from the template here: ${NAME} of capital letters
// and "_", and a bare $MYIP that no letter, digit or "_" follows.
std::vector<TWordPiece> RequestPieces(const TProviderData &provider, const TDynDnsEntry &account)
{
    const std::string &url = provider.UpdateMethod().Url();
    std::vector<TWordPiece> pieces = {Bytes("GET ")};
    for (size_t at = 0; at < url.size();) {
        size_t end = at + 2;
        while (end < url.size() && IsUpper(url[end]))
            ++end;
        constexpr std::string_view Joined = "${DYNDNS_HOST}.${DYNDNS_DOMAIN}";
        if (url.compare(at, Joined.size(), Joined) == 0) {
            // Each name of a host list with its domain, the commas encoded;
            // "@" is the domain itself.
            std::string names;
            for (size_t start = 0;;) {
                const size_t comma = account.Hostname.find(',', start);
                const std::string host =
                    account.Hostname.substr(start, comma == std::string::npos ? comma : comma - start);
                names += (host == "@" ? "" : host + ".") + account.Domain;
                if (comma == std::string::npos)
                    break;
                names += ',';
                start = comma + 1;
            }
            pieces.push_back(Bytes(PercentEncoded(names)));
            at += Joined.size();
        } else if (url.compare(at, 2, "${") == 0 && end > at + 2 && end < url.size() && url[end] == '}') {
            AddValue(pieces, std::string_view(url).substr(at + 2, end - at - 2), account);
            at = end + 1;
        } else if (url.compare(at, 5, "$MYIP") == 0 && (at + 5 == url.size() || !IsShellName(url[at + 5]))) {
            AddValue(pieces, "MYIP", account);
            at += 5;
        } else {
            pieces.push_back(Bytes(url.substr(at, 1)));
            ++at;
        }
    }
    pieces.push_back(Bytes(" HTTP/1.1"));
    return ShellWord(std::move(pieces)).Pieces;
}

// What printf writes for a format of octal escapes, "\\n" and "%%"; any
// other escape or directive is a fault.
std::string PrintfOutput(std::string_view format)
{
    std::string output;
    for (size_t at = 0; at < format.size(); ++at) {
        const char c = format[at];
        if (c == '%') {
            Require(at + 1 < format.size() && format[at + 1] == '%');
            output += '%';
            ++at;
        } else if (c == '\\') {
            Require(at + 1 < format.size());
            if (format[at + 1] == 'n') {
                output += '\n';
                ++at;
                continue;
            }
            Require(at + 3 < format.size());
            int byte = 0;
            for (size_t digit = at + 1; digit <= at + 3; ++digit) {
                Require(format[digit] >= '0' && format[digit] <= '7');
                byte = byte * 8 + (format[digit] - '0');
            }
            Require(byte < 256);
            output += static_cast<char>(byte);
            at += 3;
        } else {
            output += c;
        }
    }
    return output;
}

// The line that tells the provider's name: echo where it is ASCII, printf
// with escapes where it is not.
bool TellsName(const TShellLine &line, const std::string &name)
{
    const std::string text = "Setting up dynamic hostname on " + name;
    if (line.Tokens == TTokens{ShellWord("echo"), ShellWord(text)})
        return true;
    if (line.Tokens.size() != 2 || line.Tokens[0] != ShellWord("printf") || line.Tokens[1].Operator
        || line.Tokens[1].Pieces.size() != 1 || line.Tokens[1].Pieces[0].Parameter)
        return false;
    return PrintfOutput(line.Tokens[1].Pieces[0].Text) == text + "\n";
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

bool NeedsAddress(const std::vector<TWordPiece> &request)
{
    return std::any_of(request.begin(), request.end(), [](const TWordPiece &piece) { return piece.Parameter; });
}

// A line of the script as expected: its exact text, or the request line,
// compared by its words, decoded.
struct TExpectedLine {
    std::string Text;
    std::vector<TWordPiece> Request;
    bool IsRequest = false;
};

void AddJobLines(std::vector<TExpectedLine> &lines, const TProviderData &provider, const TDynDnsEntry &account,
                 size_t number, bool tls)
{
    const TUpdateMethod &method = provider.UpdateMethod();
    const std::string r = "$R." + std::to_string(number);
    const std::string crLf = " printf '%s\\r\\n' \"";
    const int port = tls ? method.TlsPort() : method.Port();
    const bool ipv6 = IsIpv6Address(method.Host());
    const std::string target = ipv6 ? "[" + method.Host() + "]" : method.Host();
    std::string host = target;
    if (port != (tls ? 443 : 80))
        host += ":" + std::to_string(port);
    lines.push_back({.Text = {}, .Request = RequestPieces(provider, account), .IsRequest = true});
    const auto add = [&](std::string text) { lines.push_back({.Text = std::move(text), .Request = {}}); };
    add(crLf + "Host: " + host + "\"");
    if (method.AuthBasic())
        add(crLf + "Authorization: Basic " + CalcSecret(account.Username + ":" + account.Password) + "\"");
    add(crLf + "User-Agent: " + AppInfo::ProductToken + "/" + AppInfo::Version + " " + AppInfo::ContactAddress + "\"");
    add(crLf + "Connection: close\"");
    add(" printf '\\r\\n'");
    add(" [ $HOLD = yes ] || exec > /dev/null");
    std::string seconds;
    for (int second = 1; second <= 20; ++second)
        seconds += " " + std::to_string(second);
    add(" for _ in" + seconds + " ; do for _ in $STEPS ; do sleep $STEP ; [ -f " + r + ".end ] && exit ; done ; done");
    const std::string watchdog = " read P < " + r + ".pid && kill $P 2> /dev/null ; : > " + r
                                 + ".late ) | ( ulimit -f 128 ; /bin/sh -c 'echo $$ > \"$0\" ; exec \"$@\"' " + r
                                 + ".pid ";
    if (!tls) {
        add(watchdog + "/usr/local/bin/netcat -w 10 \"" + method.Host() + "\" \"" + std::to_string(method.Port())
            + "\" ; : > " + r + ".end ) > " + r + ".reply &");
        return;
    }
    in_addr v4{};
    const bool address = ipv6
                         || (method.Host().find_first_not_of("0123456789.") == std::string::npos
                             && inet_pton(AF_INET, method.Host().c_str(), &v4) == 1);
    const std::string check = address
                                  ? "-verify_ip \"" + method.Host() + "\""
                                  : "-servername \"" + method.Host() + "\" -verify_hostname \"" + method.Host() + "\"";
    add(watchdog + "openssl s_client -quiet -connect \"" + target + ":" + std::to_string(port) + "\" " + check
        + " -verify_return_error -CAfile \"$TLS\" ; echo $? > " + r + ".end ) > " + r + ".reply 2> /dev/null &");
}

// The lines that start an account's request in the background.
std::vector<TExpectedLine> StartLines(const TProviderData &provider, const TDynDnsEntry &account, size_t number)
{
    const TTlsUse tls = provider.UpdateMethod().Tls();
    const std::string n = std::to_string(number);
    const std::string r = "$R." + n;
    std::vector<TExpectedLine> lines;
    const auto add = [&](std::string text) { lines.push_back({.Text = std::move(text), .Request = {}}); };
    const bool needsAddress = NeedsAddress(RequestPieces(provider, account));
    const std::string noAddress = "echo \"no address was given: the update was not sent\" > " + r + ".reply &";
    add("rm -f " + r + ".end " + r + ".late " + r + ".pid");
    if (tls == TTlsUse::No) {
        if (needsAddress)
            add("if [ -n \"$MYIP\" ] ; then");
        AddJobLines(lines, provider, account, number, false);
        if (needsAddress) {
            add("else");
            add(noAddress);
            add("fi");
        }
    } else {
        if (needsAddress) {
            add("if [ -z \"$MYIP\" ] ; then");
            add(noAddress);
        }
        add(std::string(needsAddress ? "elif" : "if") + " [ -n \"$TLS\" ] ; then");
        AddJobLines(lines, provider, account, number, true);
        add("else");
        if (tls == TTlsUse::Prefer)
            AddJobLines(lines, provider, account, number, false);
        else
            add("echo \"no TLS client or CA bundle on the router: the update was not sent, as the provider takes it "
                "over TLS only\" > "
                + r + ".reply &");
        add("fi");
    }
    add("P" + n + "=$!");
    return lines;
}

// The lines that append an account's reply to its answer file, after its
// name's line and the answer file's.
std::vector<std::string> AnswerLines(size_t number, bool tls)
{
    const std::string n = std::to_string(number);
    const std::string r = "$R." + n;
    const std::string timedOut =
        "if [ -f " + r + ".late ] ; then echo \"the update timed out after 20 s\" >> $ANSWER ; ";
    const std::string tlsFailed = "elif [ -s " + r + ".end ] && read S < " + r
                                  + ".end && [ \"$S\" != 0 ] ; then echo "
                                    "\"the update over TLS failed: no connection, or the server's certificate did not "
                                    "verify\" >> $ANSWER ; ";
    const std::string noReply = "elif [ ! -s " + r
                                + ".reply ] ; then echo \"no reply: the server could not be "
                                  "reached, or sent nothing\" >> $ANSWER ; ";
    const std::string separator = "echo \"" + std::string(41, '-') + "\" >> $ANSWER";
    return {"if [ -f $ANSWER ] ; then",
            "  echo >> $ANSWER",
            "fi",
            separator,
            "date >> $ANSWER",
            separator,
            "cat " + r + ".reply >> $ANSWER",
            timedOut + (tls ? tlsFailed : "") + noReply + "fi",
            "rm -f " + r + ".reply " + r + ".end " + r + ".late " + r + ".pid",
            "echo \"done\"",
            "echo \"\""};
}

const char *const OpeningLines[] = {
    "#!/bin/sh",
    "# created by Kalmora",
    "export LC_ALL=C",
    "MYIP=$local",
    "R=/var/run/dyndns.$$",
    "if sleep 0.01 2> /dev/null ; then STEP=0.1 ; STEPS=\"1 2 3 4 5 6 7 8 9 10\" ; else STEP=1 ; STEPS=1 ; fi",
    "HOLD=yes",
    "/usr/local/bin/netcat -h 2>&1 | ( read -r L ; case $L in *OpenBSD*) exit 0 ;; esac ; exit 1 ) && HOLD=no",
};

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

struct TAccountOf {
    const TProviderData *Provider;
    const TDynDnsEntry *Account;
};

// The next line, which must be the text.
class TLineReader {
public:
    explicit TLineReader(std::vector<std::string> lines) : FLines(std::move(lines)) {}
    const std::string &Next()
    {
        Require(FAt < FLines.size());
        return FLines[FAt++];
    }
    void Expect(const std::string &text) { Require(Next() == text); }
    TShellLine NextSplit()
    {
        TShellLine split = SplitShellLine(Next());
        Require(split.Fault.empty());
        return split;
    }
    bool AtEnd() const { return FAt == FLines.size(); }

private:
    std::vector<std::string> FLines;
    size_t FAt = 0;
};

void RequireScriptOf(const std::string &script, const std::vector<TAccountOf> &accounts)
{
    // ASCII alone: in GBK or Shift_JIS a byte from 0x80 up would take the
    // byte behind it, an escaping backslash say, into its character.
    for (const char c : script)
        Require(c == '\n' || (!IsControlByte(c) && static_cast<unsigned char>(c) < 0x80));
    TLineReader lines(LinesOf(script));
    for (const char *line : OpeningLines)
        lines.Expect(line);
    const auto usesTls = [](const TAccountOf &a) { return a.Provider->UpdateMethod().Tls() != TTlsUse::No; };
    if (std::any_of(accounts.begin(), accounts.end(), usesTls)) {
        lines.Expect("TLS=");
        lines.Expect("if command -v openssl > /dev/null ; then for CA in /etc/ssl/certs/ca-certificates.crt "
                     "/etc/ssl/cert.pem /etc/pki/tls/certs/ca-bundle.crt /etc/ssl/ca-bundle.pem ; do [ -f $CA ] && "
                     "TLS=$CA && break ; done ; fi");
    }
    for (size_t k = 0; k < accounts.size(); ++k) {
        for (const TExpectedLine &line : StartLines(*accounts[k].Provider, *accounts[k].Account, k + 1)) {
            if (!line.IsRequest) {
                lines.Expect(line.Text);
                continue;
            }
            TTokens request = CrLfLine(line.Request);
            request.insert(request.begin(), ShellOperator("("));
            Require(lines.NextSplit().Tokens == request);
        }
    }
    for (size_t k = 0; k < accounts.size(); ++k) {
        lines.Expect("wait $P" + std::to_string(k + 1));
        Require(TellsName(lines.NextSplit(), accounts[k].Provider->Name()));
        Require(IsAnswerAssignment(lines.NextSplit()));
        for (const std::string &line : AnswerLines(k + 1, usesTls(accounts[k])))
            lines.Expect(line);
    }
    Require(lines.AtEnd());
}

// What the script is refused for: a control byte in an account's value, a
// hostname or domain that is no name, or a backslash in the provider's name,
// which the router's echo and printf read.
bool MayBeRefused(const std::vector<TAccountOf> &accounts, const TDynDnsProviders &providers)
{
    const TAccountRules rules(providers);
    const auto badName = [&](const TDynDnsEntry &account) {
        return std::ranges::any_of(rules.OfScript(account, 0), [](const TAccountFinding &refusal) {
            return refusal.Rule == TAccountRule::UpdatableName;
        });
    };
    for (const TAccountOf &a : accounts) {
        for (const std::string *value :
             {&a.Account->Username, &a.Account->Password, &a.Account->Hostname, &a.Account->Domain})
            if (FirstControlByte(*value))
                return true;
        if (badName(*a.Account) || a.Provider->Name().find('\\') != std::string::npos)
            return true;
    }
    return false;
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
    for (int32_t place = 0; place < providers->Count(); ++place) {
        const TUpdateMethod &method = providers->Providers(place).UpdateMethod();
        for (const std::string_view value : {std::string_view(providers->Providers(place).Name()),
                                             std::string_view(method.Url()), std::string_view(method.Host())})
            Require(!FirstControlByte(value));
    }

    TDynDnsEntry entries[AccountCount];
    std::vector<TAccountOf> accounts;
    std::vector<const TDynDnsEntry *> list;
    for (size_t k = 0; k < AccountCount; ++k) {
        // A field that breaks its line may leave a provider undefined.
        const TProviderData &provider = providers->Providers(static_cast<int32_t>(k) % providers->Count());
        TDynDnsEntry &account = entries[k];
        account.Provider = provider.Name();
        account.ProviderId = provider.Id();
        account.Username = fields[AccountFieldAt(k, User)];
        account.Password = fields[AccountFieldAt(k, Password)];
        account.Hostname = fields[AccountFieldAt(k, Hostname)];
        account.Domain = fields[AccountFieldAt(k, Domain)];
        accounts.push_back({&provider, &account});
        list.push_back(&account);
    }
    try {
        RequireScriptOf(ScriptText(list, *providers), accounts);
    } catch (const EScriptRefused &) {
        Require(MayBeRefused(accounts, *providers));
    }
    return 0;
}
