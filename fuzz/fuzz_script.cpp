// The update script runs as root on the router, built from outside data:
// the provider definitions and the account. Whatever bytes those hold, the
// script either is refused or it is ASCII alone, its functions are those of
// every script, and every data line splits into exactly the shell words it
// is meant to hold, each decoded word equal to the bytes expected, with no
// expansion but $MYIP. Run by two shells with clients of the oracle's own in
// place of netcat and openssl, it makes them send exactly the requests
// expected. Any other "$", a backquote, an operator or line break in a data
// line, a control byte or a byte outside ASCII in the script, a crash or a
// hang is a fault. The request is expanded here on its own, not by the
// script's code.
//
// Input: the fields below, each ended by the byte 0x1E: two providers and
// three accounts, the first and third of the first provider.
#include "BoundedRun.h"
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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/stat.h>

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

// The request's target, read from the template here: ${NAME} of capital
// letters and "_", and a bare $MYIP that no letter, digit or "_" follows.
std::vector<TWordPiece> TargetPieces(const TProviderData &provider, const TDynDnsEntry &account)
{
    const std::string &url = provider.UpdateMethod().Url();
    std::vector<TWordPiece> pieces;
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
    return ShellWord(std::move(pieces)).Pieces;
}

// What printf writes for a format of octal escapes and "%%"; any other
// escape or directive is a fault.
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

// The answer file's name: a short token of safe characters, empty for a
// provider without a name.
bool IsAnswerFile(const std::string &path)
{
    constexpr std::string_view Start = "/var/run/answer.";
    if (!path.starts_with(Start) || path.size() > Start.size() + 64)
        return false;
    return std::all_of(path.begin() + Start.size(), path.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
               || c == '-';
    });
}

bool IsAddress(const std::string &host)
{
    in_addr v4{};
    return IsIpv6Address(host)
           || (host.find_first_not_of("0123456789.") == std::string::npos
               && inet_pton(AF_INET, host.c_str(), &v4) == 1);
}

std::string TlsWord(TTlsUse use)
{
    return use == TTlsUse::No ? "no" : use == TTlsUse::Prefer ? "prefer" : "yes";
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

struct TAccountOf {
    const TProviderData *Provider;
    const TDynDnsEntry *Account;
};

// One account's data lines, as the shell reads them: each command with the
// pieces of all its lines joined, in the order the commands came.
struct TAccountData {
    std::vector<std::string> Commands;
    std::vector<std::vector<TWordPiece>> Words;

    void Add(const TShellLine &line)
    {
        Require(line.Fault.empty() && !line.Tokens.empty());
        for (const TShellToken &token : line.Tokens)
            Require(!token.Operator);
        Require(line.Tokens[0].Pieces.size() == 1 && !line.Tokens[0].Pieces[0].Parameter);
        const std::string &command = line.Tokens[0].Pieces[0].Text;
        if (Commands.empty() || Commands.back() != command) {
            Commands.push_back(command);
            Words.emplace_back();
        } else {
            // A command of pieces: provider, host, address, secret, target.
            Require(line.Tokens.size() == 2);
        }
        for (size_t k = 1; k < line.Tokens.size(); ++k) {
            if (k > 1)
                Words.back().push_back(Bytes(" "));
            for (const TWordPiece &piece : line.Tokens[k].Pieces)
                Words.back().push_back(piece);
        }
        Words.back() = ShellWord(Words.back()).Pieces;
    }
    // The bytes of a word that holds no parameter.
    std::string BytesOf(size_t k) const
    {
        Require(k < Words.size());
        std::string bytes;
        for (const TWordPiece &piece : Words[k]) {
            Require(!piece.Parameter);
            bytes += piece.Text;
        }
        return bytes;
    }
};

bool NeedsAddress(const std::vector<TWordPiece> &target)
{
    return std::any_of(target.begin(), target.end(), [](const TWordPiece &piece) { return piece.Parameter; });
}

void RequireAccountData(const TAccountData &data, const TAccountOf &of, size_t number)
{
    const TUpdateMethod &method = of.Provider->UpdateMethod();
    const std::vector<std::string> commands = {"account", "provider", IsAddress(method.Host()) ? "address" : "host",
                                               "port"};
    std::vector<std::string> expected = commands;
    if (method.AuthBasic())
        expected.emplace_back("secret");
    expected.emplace_back("target");
    expected.emplace_back("send");
    Require(data.Commands == expected);
    const std::string account = data.BytesOf(0);
    Require(account.starts_with(std::to_string(number) + " "));
    Require(IsAnswerFile(account.substr(std::to_string(number).size() + 1)));
    Require(PrintfOutput(data.BytesOf(1)) == of.Provider->Name());
    Require(data.BytesOf(2) == method.Host());
    std::string port = std::to_string(method.Port()) + " " + TlsWord(method.Tls());
    if (method.Tls() != TTlsUse::No)
        port += " " + std::to_string(method.TlsPort());
    Require(data.BytesOf(3) == port);
    size_t at = 4;
    if (method.AuthBasic())
        Require(data.BytesOf(at++) == CalcSecret(of.Account->Username + ":" + of.Account->Password));
    const std::vector<TWordPiece> target = TargetPieces(*of.Provider, *of.Account);
    Require(data.Words[at++] == target);
    Require(data.BytesOf(at) == (NeedsAddress(target) ? "address" : ""));
}

// The script as it is meant to be: ASCII alone, the functions that every
// script shares, then each account's data lines.
void RequireScriptOf(const std::string &script, const std::vector<TAccountOf> &accounts)
{
    // ASCII alone: in GBK or Shift_JIS a byte from 0x80 up would take the
    // byte behind it into its character.
    for (const char c : script)
        Require(c == '\n' || (!IsControlByte(c) && static_cast<unsigned char>(c) < 0x80));
    const std::string data = "\nAGENT='" + std::string(AppInfo::ProductToken) + "/" + AppInfo::Version + " "
                             + AppInfo::ContactAddress + "'\n\naccounts() {\n";
    const size_t start = script.find(data);
    Require(start != std::string::npos);
    static const std::string prelude = script.substr(0, start);
    Require(script.compare(0, start, prelude) == 0);
    const std::vector<std::string> lines = LinesOf(script.substr(start + data.size()));
    size_t at = 0;
    for (size_t k = 0; k < accounts.size(); ++k) {
        if (k > 0)
            Require(at < lines.size() && lines[at++].empty());
        TAccountData account;
        while (at < lines.size() && !lines[at].empty() && lines[at] != "}")
            account.Add(SplitShellLine(lines[at++]));
        RequireAccountData(account, accounts[k], k + 1);
    }
    const std::vector<std::string> end = {"}", "", "update " + std::to_string(accounts.size()), ")"};
    Require(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end()) == end);
}

// What a run of the script makes its clients do, recorded by clients of the
// oracle's own in place of netcat and openssl: their arguments and each
// request's head.
class TRecordedRun {
public:
    TRecordedRun()
    {
        for (const char *folder : {"", "/bin", "/run", "/records"})
            ::mkdir((FFolder + folder).c_str(), 0700);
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
            const std::string path = FFolder + "/bin/" + name;
            WriteFile(path, client);
            ::chmod(path.c_str(), 0700);
        }
        WriteFile(Bundle(), "");
    }
    ~TRecordedRun() { RemoveTree(FFolder); }
    TRecordedRun(const TRecordedRun &) = delete;
    TRecordedRun &operator=(const TRecordedRun &) = delete;

    std::string Bundle() const { return FFolder + "/bundle.pem"; }

    // Runs the script with the shell, the router at 192.0.2.7; what each
    // client was given, as "arguments\nhead", sorted.
    std::vector<std::string> Run(const std::string &shell, std::string script) const
    {
        RemoveTree(FFolder + "/run");
        RemoveTree(FFolder + "/records");
        ::mkdir((FFolder + "/run").c_str(), 0700);
        ::mkdir((FFolder + "/records").c_str(), 0700);
        // Aimed at the clients and the folder where the functions and the
        // answer files name them, not in what the accounts send.
        const size_t data = script.find("\naccounts() {\n");
        std::string functions = script.substr(0, data);
        Require(Replaced(functions, "/usr/local/bin/netcat ", FFolder + "/bin/nc ") == 2);
        Replaced(functions, "/var/run/", FFolder + "/run/");
        Require(Replaced(functions, "/etc/ssl/certs/ca-certificates.crt ", Bundle() + " ") == 1);
        script.replace(0, data, functions);
        for (size_t at = script.find("\n  account "); at != std::string::npos;
             at = script.find("\n  account ", at + 1)) {
            const size_t path = script.find(" /var/run/", at + 1);
            Require(path != std::string::npos && path < script.find('\n', at + 1));
            script.replace(path + 1, 9, FFolder + "/run/");
        }
        WriteFile(FFolder + "/run.sh", script);
        const TRunOutcome outcome =
            RunWithin(std::chrono::seconds(30), shell, {FFolder + "/run.sh"},
                      {"PATH=" + FFolder + "/bin:/usr/bin:/bin", "local=192.0.2.7", "RECORDS=" + FFolder + "/records"},
                      FFolder + "/output.txt");
        Require(outcome.Finished && !outcome.LeftProcesses && outcome.ExitStatus == 0);
        std::vector<std::string> records;
        DIR *folder = ::opendir((FFolder + "/records").c_str());
        Require(folder != nullptr);
        while (const dirent *entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (!name.ends_with(".args"))
                continue;
            const std::string stem = FFolder + "/records/" + name.substr(0, name.size() - 5);
            std::string head = ReadFile(stem + ".head");
            Replaced(head, "\n", "");
            Replaced(head, "\r", "\r\n");
            records.push_back(ReadFile(stem + ".args") + head);
        }
        ::closedir(folder);
        std::sort(records.begin(), records.end());
        return records;
    }

private:
    static size_t Replaced(std::string &text, const std::string &from, const std::string &to)
    {
        size_t count = 0;
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
            ++count;
        }
        return count;
    }
    static void WriteFile(const std::string &path, const std::string &text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        Require(static_cast<bool>(out));
    }
    static std::string ReadFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void RemoveTree(const std::string &path)
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    const TFuzzFile FPlace{"run"};
    std::string FFolder = FPlace.Path();
};

// What the clients are to be given for the account: netcat the server and
// the port, openssl the server and what it checks, both the request's head
// with the router's address in its target.
std::string ExpectedRecord(const TAccountOf &of, const std::string &bundle)
{
    const TUpdateMethod &method = of.Provider->UpdateMethod();
    const bool tls = method.Tls() != TTlsUse::No;
    const std::string server = IsIpv6Address(method.Host()) ? "[" + method.Host() + "]" : method.Host();
    const int port = tls ? method.TlsPort() : method.Port();
    std::string record;
    if (tls) {
        record = "openssl s_client -quiet -verify_return_error -CAfile " + bundle + " -connect " + server + ":"
                 + std::to_string(port)
                 + (IsAddress(method.Host()) ? " -verify_ip " + method.Host()
                                             : " -servername " + method.Host() + " -verify_hostname " + method.Host())
                 + "\n";
    } else {
        record = "nc " + method.Host() + " " + std::to_string(port) + "\n";
    }
    std::string target;
    for (const TWordPiece &piece : TargetPieces(*of.Provider, *of.Account))
        target += piece.Parameter ? "192.0.2.7" : piece.Text;
    record += "GET " + target + " HTTP/1.1\r\nHost: " + server;
    if (port != (tls ? 443 : 80))
        record += ":" + std::to_string(port);
    record += "\r\n";
    if (method.AuthBasic())
        record += "Authorization: Basic " + CalcSecret(of.Account->Username + ":" + of.Account->Password) + "\r\n";
    record += "User-Agent: " + std::string(AppInfo::ProductToken) + "/" + AppInfo::Version + " "
              + AppInfo::ContactAddress + "\r\nConnection: close\r\n\r\n";
    return record;
}

// The script run by two shells sends the same requests, each as meant.
void RequireRequestsOf(const std::string &script, const std::vector<TAccountOf> &accounts)
{
    static const TRecordedRun run;
    static const std::vector<std::string> shells = {FindOnPath("dash"), FindOnPath("bash")};
    std::vector<std::string> expected;
    for (const TAccountOf &of : accounts)
        expected.push_back(ExpectedRecord(of, run.Bundle()));
    std::sort(expected.begin(), expected.end());
    for (const std::string &shell : shells) {
        Require(!shell.empty());
        Require(run.Run(shell, script) == expected);
    }
}

// What the script is refused for: a control byte in an account's value, a
// hostname or domain that is no name, or a backslash in the provider's name,
// which the script's printf would read.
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
    std::string script;
    try {
        script = ScriptText(list, *providers);
    } catch (const EScriptRefused &) {
        Require(MayBeRefused(accounts, *providers));
        return 0;
    }
    RequireScriptOf(script, accounts);
    RequireRequestsOf(script, accounts);
    return 0;
}
