#include "u_DynDnsScript.h"

#include "base64.h"
#include "u_AccountRules.h"
#include "u_AppInfo.h"
#include "u_BwFileWriter.h"
#include "u_BwStreamUtils.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsAccounts.h"
#include "u_HostNames.h"
#include "u_Kalmora.h"
#include "u_Translated.h"

#include <QtGlobal>

#include <algorithm>
#include <optional>

namespace {

#ifdef _WIN32
constexpr char PathDelimiter = '\\';
#else
constexpr char PathDelimiter = '/';
#endif

// The account values a request can name.
struct TAccountPlaceholder {
    const char *Name;
    std::string TDynDnsEntry::*Field;
};
const TAccountPlaceholder AccountPlaceholders[] = {
    {"DYNDNS_USER", &TDynDnsEntry::Username},
    {"DYNDNS_PASSWORD", &TDynDnsEntry::Password},
    {"DYNDNS_HOST", &TDynDnsEntry::Hostname},
    {"DYNDNS_DOMAIN", &TDynDnsEntry::Domain},
};
// The shell expands it when the script runs, to the router's address.
constexpr const char *AddressVariable = "MYIP=$MYIP";

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsPlaceholderNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || c == '_';
}

// RFC 3986: only the unreserved characters go into a URL as they are, so a
// value holding "&", "#", "%" or a space still reaches the provider as typed.
std::string PercentEncoded(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string result;
    for (const char c : text) {
        if (IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            result += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            result += '%';
            result += Hex[byte >> 4];
            result += Hex[byte & 0x0F];
        }
    }
    return result;
}

// Inside double quotes the shell gives these four a meaning; a backslash
// before each makes them plain characters.
std::string EscapedForDoubleQuotes(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        if (c == '\\' || c == '"' || c == '$' || c == '`')
            result += '\\';
        result += c;
    }
    return result;
}

// The answer file's name stands unquoted in the script; these characters
// cannot split it, glob or climb out of its folder, and the length suits any
// file system of the router.
std::string FileNameToken(std::string_view text)
{
    constexpr size_t MaxTokenLength = 64;
    std::string result(text.substr(0, MaxTokenLength));
    for (char &c : result)
        if (!(IsAsciiLetterOrDigit(c) || c == '.' || c == '_' || c == '-'))
            c = '_';
    return result;
}

std::string_view ValueOf(const TScriptVariables &variables, std::string_view name)
{
    for (const std::string &entry : variables) {
        const size_t equals = entry.find('=');
        if (equals != std::string::npos && SameText(std::string_view(entry).substr(0, equals), name))
            return std::string_view(entry).substr(equals + 1);
    }
    return {};
}

struct TPlaceholder {
    size_t Start;
    size_t End;
    std::string_view Name;
};

// The first well-formed ${NAME} at or after from. A "$" that starts none is
// skipped over; the name characters it was followed by hold no "$", so every
// character is looked at a bounded number of times.
std::optional<TPlaceholder> NextPlaceholder(std::string_view text, size_t from)
{
    for (size_t start = text.find("${", from); start != std::string_view::npos; start = text.find("${", start + 1)) {
        const size_t nameStart = start + 2;
        size_t nameEnd = nameStart;
        while (nameEnd < text.size() && IsPlaceholderNameChar(text[nameEnd]))
            ++nameEnd;
        if (nameEnd > nameStart && nameEnd < text.size() && text[nameEnd] == '}')
            return TPlaceholder{start, nameEnd + 1, text.substr(nameStart, nameEnd - nameStart)};
    }
    return std::nullopt;
}

// One pass over the template: its own text goes to out.Literal, the values
// to out.Value, and they are never scanned again.
template <typename TOut>
void Expand(std::string_view text, const TScriptVariables &variables, TOut &out)
{
    size_t done = 0;
    for (auto placeholder = NextPlaceholder(text, 0); placeholder;
         placeholder = NextPlaceholder(text, placeholder->End)) {
        out.Literal(text.substr(done, placeholder->Start - done));
        out.Value(ValueOf(variables, placeholder->Name));
        done = placeholder->End;
    }
    out.Literal(text.substr(done));
}

struct TPlainText {
    void Literal(std::string_view piece) { Text += piece; }
    void Value(std::string_view value) { Text += value; }
    std::string Text;
};

bool IsShellNameChar(char c)
{
    return IsAsciiLetterOrDigit(c) || c == '_';
}

// A double-quoted shell word: the template's own text escaped, the values as
// they are. The shell reads the longest name after a "$", so a bare reference
// such as $MYIP followed by a letter, digit or "_" gets its braces.
class TShellWord {
public:
    void Literal(std::string_view piece) { Append(EscapedForDoubleQuotes(piece)); }
    void Value(std::string_view value)
    {
        Append(value);
        const bool bareReference = value.size() > 1 && value.front() == '$'
                                   && std::all_of(value.begin() + 1, value.end(), IsShellNameChar);
        if (bareReference)
            OpenReference = Text.size() - value.size();
    }
    std::string Text;

private:
    void Append(std::string_view piece)
    {
        if (piece.empty())
            return;
        if (OpenReference && IsShellNameChar(piece.front())) {
            Text.insert(*OpenReference + 1, 1, '{');
            Text += '}';
        }
        OpenReference.reset();
        Text += piece;
    }

    std::optional<size_t> OpenReference; // where a bare reference at the end of Text starts
};

bool HasBackslash(std::string_view text)
{
    return text.find('\\') != std::string_view::npos;
}

// Dash's echo reads backslash sequences ("\c" ends the output), which no
// escaping inside double quotes prevents, so a backslash is refused in what
// an echo carries: the provider's name. The request goes through printf's
// "%s", which takes its argument as it is.
struct TProviderCheck {
    bool (*Refuses)(const TProviderData &provider);
    const char *Message;
};
const TProviderCheck ProviderChecks[] = {
    {[](const TProviderData &p) { return HasBackslash(p.Name()); },
     QT_TRANSLATE_NOOP("TDynDnsScript", "The provider %s cannot go into the update script: its name holds a "
                                        "backslash, which the router's echo would take for a control sequence.")},
};

const TProviderData &CheckedProvider(const TDynDnsEntry &account, int32_t n, const TDynDnsProviders &providers)
{
    const std::vector<std::string> refusals = ScriptRefusals(account, n, providers);
    if (!refusals.empty())
        throw EScriptRefused(refusals.front());
    return *ProviderOf(account, providers);
}

// The number an account is saved under: its place in the list, from 1.
int32_t NumberOf(size_t place)
{
    return static_cast<int32_t>(place) + 1;
}

void AddLine(std::string &script, std::string_view line)
{
    script.append(line).append("\n");
}

// HTTP ends every line of a request's head with CR LF; printf writes the CR
// from its format, so the script itself keeps plain LF lines.
std::string CrLfLine(std::string_view text)
{
    return "printf '%s\\r\\n' \"" + std::string(text) + "\"";
}

// Where netcat puts the reply before it joins the answer file: while it is
// empty, the request's side of the connection stays open.
constexpr const char *ReplyFile = "/var/run/dyndns.reply";
// The seconds that the request's side stays open at most.
constexpr const char *ReplyWait = "1 2 3 4 5 6 7 8 9 10";
// Netcat's bound on the connect and, for openbsd's nc, on an idle connection,
// so that a server that never answers does not hold the router's ip-up.
constexpr int NetcatTimeout = 10;

void AddBlock(std::string &script, const TDynDnsEntry &account, const TProviderData &provider)
{
    const TUpdateMethod &method = provider.UpdateMethod();
    const std::string name = EscapedForDoubleQuotes(provider.Name());
    const std::string host = EscapedForDoubleQuotes(method.Host());
    // An IPv6 address in a Host header stands in brackets, as in a URL.
    const std::string hostHeader = IsIpv6Address(method.Host()) ? "[" + host + "]" : host;
    const std::string separator = "echo \"" + std::string(41, '-') + "\" >> $ANSWER";
    AddLine(script, Format("echo \"Setting up dynamic hostname on %s\"", {name}));
    AddLine(script, Format("ANSWER=/var/run/answer.%s", {FileNameToken(provider.Name())}));
    AddLine(script, "if [ -f $ANSWER ] ; then");
    AddLine(script, "  echo >> $ANSWER");
    AddLine(script, "fi");
    AddLine(script, separator);
    AddLine(script, "date >> $ANSWER");
    AddLine(script, separator);
    // A reply file left by an interrupted run would end the wait at once.
    AddLine(script, Format("rm -f %s", {ReplyFile}));
    const std::string target = ScriptRequestTarget(method.Url(), ScriptVariables(account));
    AddLine(script, "(" + CrLfLine("GET " + target + " HTTP/1.1"));
    AddLine(script, " " + CrLfLine("Host: " + hostHeader));
    // The secret is made from the raw values: it is base64, which needs no escaping.
    if (method.AuthBasic())
        AddLine(script,
                " " + CrLfLine("Authorization: Basic " + CalcSecret(account.Username + ":" + account.Password)));
    AddLine(script, " " + CrLfLine(Format("User-Agent: %s/%s %s",
                                             {AppInfo::ProductToken, AppInfo::Version, AppInfo::ContactAddress})));
    // Without it an HTTP/1.1 server keeps the connection open and netcat, with
    // it the router's ip-up, waits for the server's idle timeout.
    AddLine(script, " " + CrLfLine("Connection: close"));
    AddLine(script, " printf '\\r\\n'");
    // Busybox's nc stops sending when its input ends, and nginx takes that for
    // a client that left while a proxied reply is pending: the input stays
    // open until the reply has begun, or for a bounded time.
    AddLine(script, Format(" for _ in %s ; do sleep 1 ; [ -s %s ] && break ; done ) "
                           "| /usr/local/bin/netcat -w %d \"%s\" \"%d\" > %s",
                           {ReplyWait, ReplyFile, NetcatTimeout, host, method.Port(), ReplyFile}));
    AddLine(script, Format("cat %s >> $ANSWER", {ReplyFile}));
    AddLine(script, Format("rm -f %s", {ReplyFile}));
    AddLine(script, "echo \"done\"");
    AddLine(script, "echo \"\"");
}

} // namespace

std::string ExpandVars(std::string_view text, const TScriptVariables &variables)
{
    TPlainText out;
    Expand(text, variables, out);
    return out.Text;
}

std::string ToNativePath(std::string_view path)
{
    std::string result(path);
    std::replace_if(result.begin(), result.end(), [](char c) { return c == '/' || c == '\\'; }, PathDelimiter);
    return result;
}

std::vector<std::string> ShownRequest(const TDynDnsEntry &account, const TProviderData &provider)
{
    constexpr const char *Hidden = "***";
    TScriptVariables variables;
    for (const TAccountPlaceholder &placeholder : AccountPlaceholders) {
        const bool hidden = placeholder.Field == &TDynDnsEntry::Password;
        variables.push_back(Format("%s=%s", {placeholder.Name, hidden ? std::string(Hidden)
                                                                      : PercentEncoded(account.*placeholder.Field)}));
    }
    variables.emplace_back(AddressVariable);
    const TUpdateMethod &method = provider.UpdateMethod();
    std::vector<std::string> lines = {Format("GET %s HTTP/1.1", {ExpandVars(method.Url(), variables)})};
    if (method.AuthBasic())
        lines.push_back(std::string("Authorization: Basic ") + Hidden);
    return lines;
}

TScriptVariables ScriptVariables(const TDynDnsEntry &account)
{
    TScriptVariables variables;
    for (const TAccountPlaceholder &placeholder : AccountPlaceholders)
        variables.push_back(
            Format("%s=%s", {placeholder.Name, EscapedForDoubleQuotes(PercentEncoded(account.*placeholder.Field))}));
    variables.emplace_back(AddressVariable);
    return variables;
}

std::string ScriptRequestTarget(std::string_view urlTemplate, const TScriptVariables &variables)
{
    TShellWord out;
    Expand(urlTemplate, variables, out);
    return out.Text;
}

std::vector<std::string> ScriptRefusals(const TDynDnsEntry &account, int32_t n, const TDynDnsProviders &providers)
{
    std::vector<std::string> refusals = AccountValueProblems(account, n);
    for (std::string &problem : AccountNameProblems(account))
        refusals.push_back(std::move(problem));
    const TProviderData *provider = ProviderOf(account, providers);
    if (provider == nullptr) {
        refusals.push_back(
            Format(Translated("TDynDnsScript", "The account %s has no provider that the provider definitions know. "
                                               "Choose a provider for it, then generate the script again."),
                   {ShownText(account.FullName())}));
        return refusals;
    }
    for (const TProviderCheck &check : ProviderChecks)
        if (check.Refuses(*provider))
            refusals.push_back(Format(Translated("TDynDnsScript", check.Message), {provider->Name()}));
    return refusals;
}

void CheckScriptAccounts(std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers)
{
    for (size_t place = 0; place < accounts.size(); ++place)
        CheckedProvider(*accounts[place], NumberOf(place), providers);
}

std::string ScriptText(std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers)
{
    std::string script;
    AddLine(script, "#!/bin/sh");
    AddLine(script, "# created by Kalmora");
    AddLine(script, "MYIP=$local");
    for (size_t place = 0; place < accounts.size(); ++place)
        AddBlock(script, *accounts[place], CheckedProvider(*accounts[place], NumberOf(place), providers));
    return script;
}

TSaveNotes WriteScript(const std::string &fileName, std::span<const TDynDnsEntry *const> accounts,
                       const TDynDnsProviders &providers)
{
    // The text is complete before the file is created, so a refusal leaves no
    // trace. Its lines end with LF alone: every CR would end up inside the
    // router's commands.
    const std::string script = ScriptText(accounts, providers);
    TBwFileWriter writer(fileName, TBwFileWriter::TAccess::OwnerOnlyExecutable);
    WriteString(writer, script);
    writer.Commit();
    return writer.Notes();
}
