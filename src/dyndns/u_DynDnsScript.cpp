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
#include <arpa/inet.h>
#include <initializer_list>
#include <netinet/in.h>
#include <optional>
#include <unordered_map>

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

// The account's field that a placeholder names; none for any other name.
std::optional<std::string TDynDnsEntry::*> AccountFieldOf(std::string_view name)
{
    for (const TAccountPlaceholder &placeholder : AccountPlaceholders)
        if (SameText(name, placeholder.Name))
            return placeholder.Field;
    return std::nullopt;
}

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
// The encoding holds nothing a double-quoted shell word gives a meaning.
void AppendPercentEncoded(std::string &out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (const char c : text) {
        if (IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
        }
    }
}

std::string PercentEncoded(std::string_view text)
{
    std::string result;
    AppendPercentEncoded(result, text);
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

bool IsShellNameChar(char c)
{
    return IsAsciiLetterOrDigit(c) || c == '_';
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

// The placeholders of a request template: every ${NAME}, and a bare $MYIP
// as the shell would read it (no letter, digit or "_" behind it), which
// definitions written for a script that left the template to the shell use.
std::optional<TPlaceholder> NextRequestPlaceholder(std::string_view text, size_t from)
{
    constexpr std::string_view BareAddress = "$MYIP";
    std::optional<TPlaceholder> braced = NextPlaceholder(text, from);
    const size_t end = braced ? braced->Start : text.size();
    for (size_t start = text.find(BareAddress, from); start < end; start = text.find(BareAddress, start + 1)) {
        const size_t after = start + BareAddress.size();
        if (after == text.size() || !IsShellNameChar(text[after]))
            return TPlaceholder{start, after, text.substr(start + 1, BareAddress.size() - 1)};
    }
    return braced;
}

// A double-quoted shell word, appended to a text: the template's own text
// (escaped, for the script), the values as they are. The shell reads the
// longest name after a "$", so a bare reference such as $MYIP followed by a
// letter, digit or "_" gets its braces.
class TShellWord {
public:
    explicit TShellWord(std::string &text) : FText(text) {}

    void Literal(std::string_view piece) { Append(piece); }
    void Value(std::string_view value)
    {
        Append(value);
        const bool bareReference =
            value.size() > 1 && value.front() == '$' && std::all_of(value.begin() + 1, value.end(), IsShellNameChar);
        if (bareReference)
            FOpenReference = FText.size() - value.size();
    }

private:
    void Append(std::string_view piece)
    {
        if (piece.empty())
            return;
        if (FOpenReference != NoReference && IsShellNameChar(piece.front())) {
            FText.insert(FOpenReference + 1, 1, '{');
            FText += '}';
        }
        FOpenReference = NoReference;
        FText += piece;
    }

    static constexpr size_t NoReference = std::string::npos;
    std::string &FText;
    size_t FOpenReference = NoReference; // where a bare reference at the end of FText starts
};

// The placeholder that a template's "${DYNDNS_HOST}.${DYNDNS_DOMAIN}" becomes:
// each name of a host list joined with the domain. No real name holds a ".".
constexpr std::string_view FullNamesPlaceholder = "DYNDNS_HOST.DYNDNS_DOMAIN";

// The full names of a host list and its domain, both percent-encoded: the
// list's commas stand as "%2C" and "@" as "%40", which nothing else encodes
// to, as "%" is "%25". "@" is the domain itself: "@.example.org" is no name
// that a provider takes for it.
std::string FullNames(std::string_view hosts, std::string_view domain)
{
    constexpr std::string_view Comma = "%2C";
    constexpr std::string_view TheDomain = "%40";
    std::string names;
    for (size_t start = 0;;) {
        const size_t comma = hosts.find(Comma, start);
        const std::string_view host = hosts.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (host != TheDomain)
            names.append(host).append(".");
        names.append(domain);
        if (comma == std::string_view::npos)
            return names;
        names.append(Comma);
        start = comma + Comma.size();
    }
}

// A request template split once into its own text, as written and escaped
// for a double-quoted shell word, and its placeholders, so that the target
// of every account of a provider is made without looking at the template
// again.
class TRequestTemplate {
public:
    explicit TRequestTemplate(std::string_view text)
    {
        size_t done = 0;
        for (auto placeholder = NextRequestPlaceholder(text, 0); placeholder;
             placeholder = NextRequestPlaceholder(text, placeholder->End)) {
            AddLiteral(text.substr(done, placeholder->Start - done));
            AddPlaceholder(placeholder->Name);
            done = placeholder->End;
        }
        AddLiteral(text.substr(done));
    }

    // The names of the placeholders in the order they stand.
    std::vector<std::string_view> PlaceholderNames() const
    {
        std::vector<std::string_view> names;
        for (const TPiece &piece : FPieces)
            if (piece.Placeholder)
                names.push_back(piece.Text);
        return names;
    }

    // valueOf(k, word) puts the value of the k-th placeholder into the word.
    template <typename TValueOf>
    void AppendTarget(std::string &out, TValueOf valueOf) const
    {
        TShellWord word(out);
        size_t placeholder = 0;
        for (const TPiece &piece : FPieces) {
            if (piece.Placeholder)
                valueOf(placeholder++, word);
            else
                word.Literal(piece.Escaped);
        }
    }

    // The target as the server gets it, the router's address as the
    // script's reference to it, braced where the braces matter ("${MYIP}d",
    // unlike a literal "$MYIPd"); valueOf(k) is the k-th placeholder's value.
    template <typename TValueOf>
    std::string Shown(TValueOf valueOf) const
    {
        std::string shown;
        TShellWord word(shown);
        size_t placeholder = 0;
        for (const TPiece &piece : FPieces) {
            if (piece.Placeholder)
                word.Value(valueOf(placeholder++));
            else
                word.Literal(piece.Text);
        }
        return shown;
    }

private:
    struct TPiece {
        std::string Text; // the text as written, or the placeholder's name
        std::string Escaped;
        bool Placeholder;
    };

    void AddLiteral(std::string_view text)
    {
        if (!text.empty())
            FPieces.push_back(
                {.Text = std::string(text), .Escaped = EscapedForDoubleQuotes(text), .Placeholder = false});
    }

    // Host and domain joined by a dot take a host list name by name: "a,b"
    // is "a.example.net,b.example.net", not "a,b.example.net".
    void AddPlaceholder(std::string_view name)
    {
        const size_t count = FPieces.size();
        if (SameText(name, "DYNDNS_DOMAIN") && count >= 2 && !FPieces[count - 1].Placeholder
            && FPieces[count - 1].Text == "." && FPieces[count - 2].Placeholder
            && SameText(FPieces[count - 2].Text, "DYNDNS_HOST")) {
            FPieces.resize(count - 1);
            FPieces.back().Text = FullNamesPlaceholder;
            return;
        }
        FPieces.push_back({.Text = std::string(name), .Escaped = {}, .Placeholder = true});
    }

    std::vector<TPiece> FPieces;
};

// The value that a placeholder's name has in the list, the joined host list
// and domain too.
std::string PlaceholderValue(const TScriptVariables &variables, std::string_view name)
{
    if (name == FullNamesPlaceholder)
        return FullNames(ValueOf(variables, "DYNDNS_HOST"), ValueOf(variables, "DYNDNS_DOMAIN"));
    return std::string(ValueOf(variables, name));
}

bool IsAsciiByte(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// The script holds ASCII alone: in a locale such as GBK or Shift_JIS a byte
// from 0x80 up joins the byte behind it into one character, and so swallows
// an escaping backslash, and yash stops at a byte that is no character. A
// name with such bytes goes out through printf's format as octal escapes
// instead, "%" and "'" escaped there too; a backslash it cannot hold.
std::string ProgressLine(std::string_view name)
{
    constexpr std::string_view Text = "Setting up dynamic hostname on ";
    if (std::all_of(name.begin(), name.end(), IsAsciiByte))
        return std::string("echo \"").append(Text).append(EscapedForDoubleQuotes(name)).append("\"");
    std::string line = std::string("printf '").append(Text);
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%')
            line += "%%";
        else if (c == '\'' || !IsAsciiByte(c))
            line.append(1, '\\')
                .append(1, static_cast<char>('0' + (byte >> 6)))
                .append(1, static_cast<char>('0' + ((byte >> 3) & 7)))
                .append(1, static_cast<char>('0' + (byte & 7)));
        else
            line += c;
    }
    return line.append("\\n'");
}

// CalcSecret of the credentials, written straight behind the text.
void AppendSecret(std::string &text, std::string_view credentials)
{
    const size_t start = text.size();
    text.resize(start + static_cast<size_t>(TBase64::EncodedLength(static_cast<int64_t>(credentials.size()))));
    int32_t written = 0;
    TBase64::Encode(credentials.data(), static_cast<int32_t>(credentials.size()), text.data() + start, written, true);
    text.resize(start + static_cast<size_t>(written));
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
const std::string CrLfStart = "printf '%s\\r\\n' \"";
const std::string CrLfEnd = "\"";

// A request line that continues the subshell: its text indented by a space.
// Appended piece by piece: GCC 12 takes the temporaries of a chain of "+"
// for overlapping copies (-Wrestrict).
void AddCrLfLine(std::string &script, std::string_view text)
{
    script.append(" ").append(CrLfStart).append(text).append(CrLfEnd).append("\n");
}

// The files of one run, named with the script's process number, so that two
// runs never share one: $R.<account>.reply and the markers beside it.
constexpr const char *RunFiles = "R=/var/run/dyndns.$$";
// The seconds that an account may take, its netcat included, whatever the
// server does; a watchdog ends the netcat then.
constexpr int HardBound = 20;
// A reply beyond it is cut, so that no server fills the router's /var/run:
// ulimit's blocks of 512 bytes.
constexpr int ReplyBlocks = 128;
// Netcat's bound on the connect and, for openbsd's nc, on an idle connection.
constexpr int NetcatTimeout = 10;
constexpr const char *TimedOutLine = "the update timed out after 20 s";
constexpr const char *NoAddressLine = "no address was given: the update was not sent";
constexpr const char *NoTlsLine =
    "no TLS client or CA bundle on the router: the update was not sent, as the provider takes it over TLS only";
constexpr const char *TlsFailedLine =
    "the update over TLS failed: no connection, or the server's certificate did not verify";
// Nothing came back: a closed port, or a server that closed or went quiet.
constexpr const char *NoReplyLine = "no reply: the server could not be reached, or sent nothing";

// Where routers keep the CA certificates that openssl checks a server's
// against: Debian's and OpenWrt's, Alpine's, Fedora's, SUSE's. Without one,
// or without openssl, TLS cannot check anything.
const char *const TlsSetup[] = {
    "TLS=",
    "if command -v openssl > /dev/null ; then for CA in /etc/ssl/certs/ca-certificates.crt /etc/ssl/cert.pem "
    "/etc/pki/tls/certs/ca-bundle.crt /etc/ssl/ca-bundle.pem ; do [ -f $CA ] && TLS=$CA && break ; done ; fi",
};

bool IsIpv4Address(std::string_view host)
{
    in_addr address{};
    return host.size() <= 15
           && std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); })
           && inet_pton(AF_INET, std::string(host).c_str(), &address) == 1;
}

// How the script polls: in tenths of a second where sleep takes fractions
// (coreutils, busybox), else in whole seconds. And how long netcat's input
// stays open: busybox's nc stops sending when its input ends, and nginx
// takes that for a client that has left; openbsd's nc never half-closes
// unless asked, but ends only when its input has ended, so its input ends
// with the request. A subshell, not braces: ksh runs a pipeline's last part
// in the script's own shell, where exit would end the script.
const char *const PollSetup[] = {
    "if sleep 0.01 2> /dev/null ; then STEP=0.1 ; STEPS=\"1 2 3 4 5 6 7 8 9 10\" ; else STEP=1 ; STEPS=1 ; fi",
    "HOLD=yes",
    "/usr/local/bin/netcat -h 2>&1 | ( read -r L ; case $L in *OpenBSD*) exit 0 ;; esac ; exit 1 ) && HOLD=no",
};

std::string HardBoundSeconds()
{
    std::string seconds;
    for (int second = 1; second <= HardBound; ++second)
        seconds.append(second == 1 ? "" : " ").append(std::to_string(second));
    return seconds;
}

// "rm -f" of the files of account n with these suffixes ("$R.1.end").
void AppendRemoval(std::string &script, const std::string &n, std::initializer_list<const char *> suffixes)
{
    script.append("rm -f");
    for (const char *suffix : suffixes)
        script.append(" $R.").append(n).append(".").append(suffix);
    script.append("\n");
}

// What the blocks of one provider's accounts share, made once: the lines
// around the request target, the target's template, and the answer's lines.
// An account's number goes into the names of its files.
class TProviderBlock {
public:
    explicit TProviderBlock(const TProviderData &provider) : FMethod(provider.UpdateMethod()), FTarget(FMethod.Url())
    {
        for (const std::string_view name : FTarget.PlaceholderNames()) {
            const bool address = SameText(name, "MYIP");
            FNeedsAddress = FNeedsAddress || address;
            if (name == FullNamesPlaceholder)
                FValues.push_back({.Kind = TValueKind::FullNames, .Field = nullptr, .Fixed = ""});
            else if (const auto field = AccountFieldOf(name))
                FValues.push_back({.Kind = TValueKind::Field, .Field = *field, .Fixed = ""});
            else
                FValues.push_back({.Kind = TValueKind::Fixed, .Field = nullptr, .Fixed = address ? "$MYIP" : ""});
        }
        const std::string host = EscapedForDoubleQuotes(FMethod.Host());
        MakeRequestLines(host);
        MakeAnswerLines(provider);
        // The watchdog: what is left when the bound has passed ends netcat.
        FWait = " for _ in " + HardBoundSeconds() + " ; do for _ in $STEPS ; do sleep $STEP ; [ -f $R.";
        MakeTlsClient(host);
        FNetcat = Format(" | ( ulimit -f %d ; /bin/sh -c 'echo $$ > \"$0\" ; exec \"$@\"' $R.%%d.pid "
                         "/usr/local/bin/netcat -w %d \"%s\" \"%d\" ; : > $R.%%d.end ) > $R.%%d.reply &",
                         {ReplyBlocks, NetcatTimeout, host, FMethod.Port()});
    }

    // scratch: room for a value on its way, kept from one account to the next.
    void AppendStart(std::string &script, const TDynDnsEntry &account, int32_t number, std::string &scratch) const
    {
        const std::string n = IntToStr(number);
        AppendRemoval(script, n, {"end", "late", "pid"});
        const std::string noAddress = Format("echo \"%s\" > $R.%s.reply &\n", {NoAddressLine, n});
        if (FMethod.Tls() == TTlsUse::No) {
            // Without the address a provider would clear the name's record.
            if (FNeedsAddress)
                script.append("if [ -n \"$MYIP\" ] ; then\n");
            AppendJob(script, account, number, TTransport::Plain, scratch);
            if (FNeedsAddress)
                script.append("else\n").append(noAddress).append("fi\n");
        } else {
            if (FNeedsAddress)
                script.append("if [ -z \"$MYIP\" ] ; then\n").append(noAddress).append("el");
            script.append("if [ -n \"$TLS\" ] ; then\n");
            AppendJob(script, account, number, TTransport::Tls, scratch);
            script.append("else\n");
            // Never the credentials in clear for a provider that asks for TLS alone.
            if (FMethod.Tls() == TTlsUse::Prefer)
                AppendJob(script, account, number, TTransport::Plain, scratch);
            else
                script.append(Format("echo \"%s\" > $R.%s.reply &\n", {NoTlsLine, n}));
            script.append("fi\n");
        }
        script.append("P").append(n).append("=$!\n");
    }

    void AppendAnswer(std::string &script, int32_t number) const
    {
        const std::string n = IntToStr(number);
        script.append("wait $P").append(n).append("\n").append(FAnswerHead);
        script.append("cat $R.").append(n).append(".reply >> $ANSWER\n");
        script.append(Format("if [ -f $R.%s.late ] ; then echo \"%s\" >> $ANSWER ; ", {n, TimedOutLine}));
        // Openssl's status: it failed to connect, or refused the certificate.
        if (FMethod.Tls() != TTlsUse::No)
            script.append(Format("elif [ -s $R.%s.end ] && read S < $R.%s.end && [ \"$S\" != 0 ] ; then echo \"%s\" >> "
                                 "$ANSWER ; ",
                                 {n, n, TlsFailedLine}));
        script.append(Format("elif [ ! -s $R.%s.reply ] ; then echo \"%s\" >> $ANSWER ; ", {n, NoReplyLine}));
        script.append("fi\n");
        AppendRemoval(script, n, {"reply", "end", "late", "pid"});
        script.append(FAnswerTail);
    }

private:
    enum class TTransport { Plain, Tls };

    // The account's request in a background job, its reply into $R.<n>.reply.
    void AppendJob(std::string &script, const TDynDnsEntry &account, int32_t number, TTransport transport,
                   std::string &scratch) const
    {
        const std::string n = IntToStr(number);
        script.append("(").append(CrLfStart).append("GET ");
        FTarget.AppendTarget(script, [&](size_t k, TShellWord &word) { word.Value(ValueFor(k, account, scratch)); });
        script.append(" HTTP/1.1")
            .append(CrLfEnd)
            .append("\n")
            .append(transport == TTransport::Tls ? FTlsHostLine : FHostLine);
        // The secret is made from the raw values: it is base64, which needs no escaping.
        if (FMethod.AuthBasic()) {
            scratch.assign(account.Username).append(":").append(account.Password);
            script.append(" ").append(CrLfStart).append("Authorization: Basic ");
            AppendSecret(script, scratch);
            script.append(CrLfEnd).append("\n");
        }
        script.append(FRequestTail);
        script.append(FWait).append(n).append(".end ] && exit ; done ; done\n");
        script.append(" read P < $R.")
            .append(n)
            .append(".pid && kill $P 2> /dev/null ; : > $R.")
            .append(n)
            .append(".late )");
        script.append(Format(transport == TTransport::Tls ? FTlsClient : FNetcat, {number, number, number}))
            .append("\n");
    }

    enum class TValueKind { Field, FullNames, Fixed };
    // What a placeholder stands for, found once: an account's field, its
    // host list joined with its domain, or a text that is the same for every
    // account.
    struct TPlaceholderValue {
        TValueKind Kind;
        std::string TDynDnsEntry::*Field;
        std::string_view Fixed;
    };

    std::string_view ValueFor(size_t k, const TDynDnsEntry &account, std::string &scratch) const
    {
        const TPlaceholderValue &value = FValues[k];
        switch (value.Kind) {
        case TValueKind::Field:
            scratch.clear();
            AppendPercentEncoded(scratch, account.*value.Field);
            return scratch;
        case TValueKind::FullNames:
            scratch = FullNames(PercentEncoded(account.Hostname), PercentEncoded(account.Domain));
            return scratch;
        case TValueKind::Fixed:
            break;
        }
        return value.Fixed;
    }

    void MakeRequestLines(const std::string &host)
    {
        // An IPv6 address in a Host header stands in brackets, as in a URL;
        // a port other than HTTP's own stands behind it (RFC 9110).
        std::string hostHeader = IsIpv6Address(FMethod.Host()) ? std::string("[").append(host).append("]") : host;
        if (FMethod.Port() != 80)
            hostHeader.append(":").append(IntToStr(FMethod.Port()));
        AddCrLfLine(FHostLine, "Host: " + hostHeader);
        AddCrLfLine(FRequestTail,
                    Format("User-Agent: %s/%s %s", {AppInfo::ProductToken, AppInfo::Version, AppInfo::ContactAddress}));
        // Without it an HTTP/1.1 server keeps the connection open and netcat
        // waits for the server's idle timeout.
        AddCrLfLine(FRequestTail, "Connection: close");
        AddLine(FRequestTail, " printf '\\r\\n'");
        AddLine(FRequestTail, " [ $HOLD = yes ] || exec > /dev/null");
    }

    // Openssl's client checks the certificate against the router's bundle,
    // and the name in it, or the address where the server is named by one;
    // -quiet lets the connection live on when the input ends.
    void MakeTlsClient(const std::string &host)
    {
        const bool ipv6 = IsIpv6Address(FMethod.Host());
        const bool address = ipv6 || IsIpv4Address(FMethod.Host());
        const std::string target = ipv6 ? std::string("[").append(host).append("]") : host;
        std::string hostHeader = target;
        if (FMethod.TlsPort() != 443)
            hostHeader.append(":").append(IntToStr(FMethod.TlsPort()));
        AddCrLfLine(FTlsHostLine, "Host: " + hostHeader);
        const std::string check = address ? Format("-verify_ip \"%s\"", {host})
                                          : Format("-servername \"%s\" -verify_hostname \"%s\"", {host, host});
        FTlsClient = Format(" | ( ulimit -f %d ; /bin/sh -c 'echo $$ > \"$0\" ; exec \"$@\"' $R.%%d.pid openssl "
                            "s_client -quiet -connect \"%s:%d\" %s -verify_return_error -CAfile \"$TLS\" ; "
                            "echo $? > $R.%%d.end ) > $R.%%d.reply 2> /dev/null &",
                            {ReplyBlocks, target, FMethod.TlsPort(), check});
    }

    void MakeAnswerLines(const TProviderData &provider)
    {
        const std::string separator = "echo \"" + std::string(41, '-') + "\" >> $ANSWER";
        AddLine(FAnswerHead, ProgressLine(provider.Name()));
        AddLine(FAnswerHead, Format("ANSWER=/var/run/answer.%s", {FileNameToken(provider.Name())}));
        AddLine(FAnswerHead, "if [ -f $ANSWER ] ; then");
        AddLine(FAnswerHead, "  echo >> $ANSWER");
        AddLine(FAnswerHead, "fi");
        AddLine(FAnswerHead, separator);
        AddLine(FAnswerHead, "date >> $ANSWER");
        AddLine(FAnswerHead, separator);
        AddLine(FAnswerTail, "echo \"done\"");
        AddLine(FAnswerTail, "echo \"\"");
    }

    const TUpdateMethod &FMethod;
    TRequestTemplate FTarget;
    std::vector<TPlaceholderValue> FValues;
    bool FNeedsAddress = false;
    std::string FHostLine;
    std::string FTlsHostLine;
    std::string FTlsClient;   // as FNetcat, for TLS
    std::string FRequestTail; // the lines after the Authorization line
    std::string FWait;        // the wait loop up to the account's number
    std::string FNetcat;      // the netcat's side, with %d for the account's number
    std::string FAnswerHead;  // up to the reply
    std::string FAnswerTail;
};

// The provider of each account, each account checked with it; raises
// EScriptRefused for the first that cannot go into the script. Found once
// here, so that writing the accounts' blocks looks up none.
std::vector<const TProviderData *> CheckedProviders(std::span<const TDynDnsEntry *const> accounts,
                                                    const TDynDnsProviders &providers)
{
    const TAccountRules rules(providers);
    std::vector<const TProviderData *> found;
    found.reserve(accounts.size());
    for (size_t place = 0; place < accounts.size(); ++place) {
        const std::vector<TAccountFinding> refusals = rules.OfScript(*accounts[place], place);
        if (!refusals.empty())
            throw EScriptRefused(refusals.front().Message);
        found.push_back(ProviderOf(*accounts[place], providers));
    }
    return found;
}

// The script a piece at a time, each provider's share of a block made once,
// so that a hundred thousand accounts cost little beyond their own bytes.
class TScriptBuilder {
public:
    // providers: what CheckedProviders found for the accounts.
    TScriptBuilder(std::span<const TDynDnsEntry *const> accounts, std::vector<const TProviderData *> providers)
        : FAccounts(accounts), FProviders(std::move(providers))
    {}

    // Appends the text to out, and hands out to take whenever it has grown by
    // a megabyte and at the end; take may empty it.
    template <typename TTake>
    void Write(std::string &out, TTake take)
    {
        AddLine(out, "#!/bin/sh");
        AddLine(out, "# created by Kalmora");
        // Before anything else: the router's locale may read bytes otherwise.
        AddLine(out, "export LC_ALL=C");
        AddLine(out, "MYIP=$local");
        AddLine(out, RunFiles);
        for (const char *line : PollSetup)
            AddLine(out, line);
        if (std::any_of(FProviders.begin(), FProviders.end(),
                        [](const TProviderData *p) { return p->UpdateMethod().Tls() != TTlsUse::No; }))
            for (const char *line : TlsSetup)
                AddLine(out, line);
        std::string scratch;
        // All requests at once; then the answers in the order of the accounts.
        size_t taken = out.size();
        for (size_t place = 0; place < FAccounts.size(); ++place) {
            BlockOf(*FProviders[place]).AppendStart(out, *FAccounts[place], NumberOf(place), scratch);
            TakeEachMegabyte(out, taken, take);
        }
        for (size_t place = 0; place < FAccounts.size(); ++place) {
            BlockOf(*FProviders[place]).AppendAnswer(out, NumberOf(place));
            TakeEachMegabyte(out, taken, take);
        }
        take(out);
    }

private:
    template <typename TTake>
    static void TakeEachMegabyte(std::string &out, size_t &taken, TTake take)
    {
        constexpr size_t PieceSize = 1 << 20;
        if (out.size() >= taken + PieceSize) {
            take(out);
            taken = out.size();
        }
    }

    const TProviderBlock &BlockOf(const TProviderData &provider)
    {
        return FBlocks.try_emplace(&provider, provider).first->second;
    }

    std::span<const TDynDnsEntry *const> FAccounts;
    std::vector<const TProviderData *> FProviders;
    std::unordered_map<const TProviderData *, TProviderBlock> FBlocks;
};

} // namespace

std::string ExpandVars(std::string_view text, const TScriptVariables &variables)
{
    // One pass: inserted values are never scanned again.
    std::string result;
    size_t done = 0;
    for (auto placeholder = NextPlaceholder(text, 0); placeholder;
         placeholder = NextPlaceholder(text, placeholder->End)) {
        result.append(text.substr(done, placeholder->Start - done)).append(ValueOf(variables, placeholder->Name));
        done = placeholder->End;
    }
    return result.append(text.substr(done));
}

std::string ToNativePath(std::string_view path)
{
    std::string result(path);
    std::replace_if(
        result.begin(), result.end(), [](char c) { return c == '/' || c == '\\'; }, PathDelimiter);
    return result;
}

std::vector<std::string> ShownRequest(const TDynDnsEntry &account, const TProviderData &provider)
{
    constexpr const char *Hidden = "***";
    TScriptVariables variables;
    for (const TAccountPlaceholder &placeholder : AccountPlaceholders) {
        const bool hidden = placeholder.Field == &TDynDnsEntry::Password;
        variables.push_back(Format(
            "%s=%s", {placeholder.Name, hidden ? std::string(Hidden) : PercentEncoded(account.*placeholder.Field)}));
    }
    variables.emplace_back(AddressVariable);
    const TUpdateMethod &method = provider.UpdateMethod();
    const TRequestTemplate request(method.Url());
    const std::vector<std::string_view> names = request.PlaceholderNames();
    const std::string target = request.Shown([&](size_t k) { return PlaceholderValue(variables, names[k]); });
    std::vector<std::string> lines = {Format("GET %s HTTP/1.1", {target})};
    if (method.AuthBasic())
        lines.push_back(std::string("Authorization: Basic ") + Hidden);
    return lines;
}

std::string RequestRoute(const TProviderData &provider, TRouteText text)
{
    const auto words = [text](const char *format) {
        return text == TRouteText::Translated ? Translated("TDynDnsScript", format) : std::string(format);
    };
    const TUpdateMethod &method = provider.UpdateMethod();
    const std::string host = IsIpv6Address(method.Host()) ? "[" + method.Host() + "]" : method.Host();
    const std::string plain = host + ":" + IntToStr(method.Port());
    switch (method.Tls()) {
    case TTlsUse::No:
        break;
    case TTlsUse::Prefer:
        return Format(words(QT_TRANSLATE_NOOP("TDynDnsScript", "over TLS to %s, else plain HTTP to %s")),
                      {host + ":" + IntToStr(method.TlsPort()), plain});
    case TTlsUse::Only:
        return words(QT_TRANSLATE_NOOP("TDynDnsScript", "over TLS only"));
    }
    return Format(words(QT_TRANSLATE_NOOP("TDynDnsScript", "plain HTTP to %s")), {plain});
}

void CheckScriptAccounts(std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers)
{
    CheckedProviders(accounts, providers);
}

std::string ScriptText(std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers)
{
    std::string script;
    TScriptBuilder(accounts, CheckedProviders(accounts, providers)).Write(script, [](const std::string &) {});
    return script;
}

TSaveNotes WriteScript(const std::string &fileName, std::span<const TDynDnsEntry *const> accounts,
                       const TDynDnsProviders &providers)
{
    // Every account is checked before the file is created, so a refusal
    // leaves no trace. Its lines end with LF alone: every CR would end up
    // inside the router's commands.
    TScriptBuilder builder(accounts, CheckedProviders(accounts, providers));
    TBwFileWriter writer(fileName, TBwFileWriter::TAccess::OwnerOnlyExecutable);
    std::string piece;
    builder.Write(piece, [&](std::string &text) {
        WriteString(writer, text);
        text.clear();
    });
    writer.Commit();
    return writer.Notes();
}
