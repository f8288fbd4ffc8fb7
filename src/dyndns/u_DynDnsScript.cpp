#include "u_DynDnsScript.h"

#include "base64.h"
#include "u_AppInfo.h"
#include "u_BwFileWriter.h"
#include "u_BwStreamUtils.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsAccounts.h"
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
// escaping inside double quotes prevents, so a backslash is refused outright.
// The host needs no check: the definitions accept only names and addresses.
struct TProviderCheck {
    bool (*Refuses)(const TProviderData &provider);
    const char *Message;
};
const TProviderCheck ProviderChecks[] = {
    {[](const TProviderData &p) { return HasBackslash(p.Name()); },
     QT_TRANSLATE_NOOP("TDynDnsScript", "The provider %s cannot go into the update script: its name holds a "
                                        "backslash, which the router's echo would take for a control sequence.")},
    {[](const TProviderData &p) { return HasBackslash(p.UpdateMethod().Url()); },
     QT_TRANSLATE_NOOP("TDynDnsScript", "The provider %s cannot go into the update script: its request URL holds "
                                        "a backslash, which the router's echo would take for a control sequence.")},
};

const TProviderData &CheckedProvider(const TDynDnsEntry &account, const TDynDnsProviders &providers)
{
    const std::vector<std::string> refusals = ScriptRefusals(account, providers);
    if (!refusals.empty())
        throw EScriptRefused(refusals.front());
    return *ProviderOf(account, providers);
}

void AddLine(std::string &script, std::string_view line)
{
    script.append(line).append("\n");
}

void AddBlock(std::string &script, const TDynDnsEntry &account, const TProviderData &provider)
{
    const TUpdateMethod &method = provider.UpdateMethod();
    const std::string name = EscapedForDoubleQuotes(provider.Name());
    const std::string host = EscapedForDoubleQuotes(method.Host());
    const std::string separator = "echo \"" + std::string(41, '-') + "\" >> $ANSWER";
    AddLine(script, Format("echo \"Setting up dynamic hostname on %s\"", {name}));
    AddLine(script, Format("ANSWER=/var/run/answer.%s", {FileNameToken(provider.Name())}));
    AddLine(script, "if [ -f $ANSWER ] ; then");
    AddLine(script, "  echo >> $ANSWER");
    AddLine(script, "fi");
    AddLine(script, separator);
    AddLine(script, "date >> $ANSWER");
    AddLine(script, separator);
    AddLine(script, Format("(echo \"GET %s HTTP/1.1\"", {ScriptRequestTarget(method.Url(), ScriptVariables(account))}));
    AddLine(script, Format(" echo \"Host: %s\"", {host}));
    // The secret is made from the raw values: it is base64, which needs no escaping.
    if (method.AuthBasic())
        AddLine(script, Format(" echo \"Authorization: Basic %s\"",
                               {CalcSecret(account.Username + ":" + account.Password)}));
    AddLine(script, Format(" echo \"User-Agent: %s/%s %s\"",
                           {AppInfo::ProductToken, AppInfo::Version, AppInfo::ContactAddress}));
    // Without it an HTTP/1.1 server keeps the connection open and netcat, with
    // it the router's ip-up, waits for the server's idle timeout.
    AddLine(script, " echo \"Connection: close\"");
    AddLine(script, Format(" echo \"\" ) | /usr/local/bin/netcat %s %d >> $ANSWER", {host, method.Port()}));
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

std::vector<std::string> ScriptRefusals(const TDynDnsEntry &account, const TDynDnsProviders &providers)
{
    const TProviderData *provider = ProviderOf(account, providers);
    if (provider == nullptr)
        return {Format(Translated("TDynDnsScript", "The account %s has no provider that the provider definitions "
                                                   "know. Choose a provider for it, then generate the script again."),
                       {account.FullName()})};
    std::vector<std::string> refusals;
    for (const TProviderCheck &check : ProviderChecks)
        if (check.Refuses(*provider))
            refusals.push_back(Format(Translated("TDynDnsScript", check.Message), {provider->Name()}));
    return refusals;
}

void CheckScriptAccounts(std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers)
{
    for (const TDynDnsEntry *account : accounts)
        CheckedProvider(*account, providers);
}

std::string ScriptText(std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers)
{
    std::string script;
    AddLine(script, "#!/bin/sh");
    AddLine(script, "# created by Kalmora");
    AddLine(script, "MYIP=$local");
    for (const TDynDnsEntry *account : accounts)
        AddBlock(script, *account, CheckedProvider(*account, providers));
    return script;
}

void WriteScript(const std::string &fileName, std::span<const TDynDnsEntry *const> accounts,
                 const TDynDnsProviders &providers)
{
    // The text is complete before the file is created, so a refusal leaves no
    // trace. Its lines end with LF alone: every CR would end up inside the
    // router's commands.
    const std::string script = ScriptText(accounts, providers);
    TBwFileWriter writer(fileName, TBwFileWriter::TAccess::OwnerOnlyExecutable);
    WriteString(writer, script);
    writer.Commit();
}
