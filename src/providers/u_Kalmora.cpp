#include "u_Kalmora.h"

#include "u_BwException.h"
#include "u_BwStringfunc.h"
#include "u_HostNames.h"
#include "u_NorrikConfig.h"
#include "u_Translated.h"

#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <span>

namespace {
constexpr std::string_view NamePrefix = "PROVIDER_";
constexpr std::string_view NameSuffix = "_NAME";

// The request variables in the order they are checked; each names its own
// message, whose first "%s" is the request prefix and whose last is the provider.
struct TRequestVariable {
    const char *Suffix;
    const char *MissingMessage;
};
enum TRequestPart { RequestUrl, RequestHost, RequestPort, RequestAuthBasic, RequestParts };
constexpr TRequestVariable RequestVariables[RequestParts] = {
    {"URL", QT_TRANSLATE_NOOP("TDynDnsProviders", "%sURL entry for provider %s not found.")},
    {"HOST", QT_TRANSLATE_NOOP("TDynDnsProviders", "%sHOST entry for provider %s not found.")},
    {"PORT", QT_TRANSLATE_NOOP("TDynDnsProviders", "%sPORT entry for provider %s not found.")},
    {"AUTHBASIC", QT_TRANSLATE_NOOP("TDynDnsProviders", "%sAUTHBASIC entry for provider %s not found.")},
};
// Both optional: without them the request goes as plain HTTP.
constexpr const char *TlsInvalidMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%sTLS entry for provider %s invalid, must be yes, prefer or no.");
constexpr const char *TlsPortInvalidMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%sTLS_PORT entry for provider %s invalid, must be >0.");
constexpr const char *TlsPortTooHighMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%sTLS_PORT entry for provider %s invalid, must be <=65535.");
const std::pair<std::string_view, TTlsUse> TlsValues[] = {
    {"no", TTlsUse::No}, {"prefer", TTlsUse::Prefer}, {"yes", TTlsUse::Only}};
constexpr int32_t DefaultTlsPort = 443;
// Optional too: without it a host list goes into one request, as it always did.
constexpr const char *NamesInvalidMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%sNAMES entry for provider %s invalid, must be list or one.");
const std::pair<std::string_view, TNamesPerRequest> NamesValues[] = {{"list", TNamesPerRequest::List},
                                                                     {"one", TNamesPerRequest::One}};
constexpr const char *PortInvalidMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%sPORT entry for provider %s invalid, must be >0.");
// The router connects to them as they stand: a port beyond TCP's range or a
// host that is no name or address would fail there, not here.
constexpr int32_t HighestPort = 65535;
constexpr const char *PortTooHighMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%sPORT entry for provider %s invalid, must be <=65535.");
constexpr const char *HostInvalidMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%sHOST entry for provider %s invalid, must be a host name or address.");
constexpr const char *UrlInvalidMessage = QT_TRANSLATE_NOOP(
    "TDynDnsProviders",
    "%sURL entry for provider %s invalid, must be a request target of printable ASCII characters without spaces.");
constexpr const char *ControlByteMessage = QT_TRANSLATE_NOOP(
    "TDynDnsProviders",
    "%s entry for provider %s invalid: it holds the control character %s, which the update script cannot carry.");
// The hint goes into the window alone.
constexpr const char *HintControlByteMessage = QT_TRANSLATE_NOOP(
    "TDynDnsProviders", "%s entry for provider %s invalid: it holds the control character %s, which the window does "
                        "not show.");
constexpr const char *NoProviderMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "The file %s defines no provider: it holds no PROVIDER_<ID>_NAME variable.");
// The reply rules, all optional: without them the HTTP status alone judges a
// reply. A new kind of reply is one more row.
struct TReplyVariable {
    const char *Suffix;
    TReplyKind Kind;
};
constexpr TReplyVariable ReplyVariables[] = {
    {"GOOD", TReplyKind::Good},     {"UNCHANGED", TReplyKind::Unchanged}, {"BADAUTH", TReplyKind::BadAuth},
    {"NOHOST", TReplyKind::NoHost}, {"BLOCKED", TReplyKind::Blocked},     {"REFUSED", TReplyKind::Refused},
    {"WAIT", TReplyKind::Wait},
};
static_assert(std::size(ReplyVariables) == ReplyKinds);
const std::pair<std::string_view, TReplyLines> ReplyLinesValues[] = {
    {"each", TReplyLines::Each}, {"first", TReplyLines::First}, {"any", TReplyLines::Any}};
constexpr char PatternSeparator = '|';
// These take the whole variable's name.
constexpr const char *ReplyLinesInvalidMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%s entry for provider %s invalid, must be each, first or any.");
constexpr const char *EmptyPatternMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%s entry for provider %s invalid: it holds an empty pattern, which would "
                                          "match every line. Separate the patterns by single | characters.");
constexpr const char *PatternNotAsciiMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%s entry for provider %s invalid: a pattern holds a byte outside printable "
                                          "ASCII, which the update script cannot match the same way.");
constexpr const char *PatternBlankEdgeMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%s entry for provider %s invalid: a pattern begins or ends with a space, "
                                          "which the lines of a reply are not compared with.");
// What the account's fields hold, both optional: without them the account
// asks for a user name and a password. The values stand in the order of
// their enumeration, "none" last. A definition that says what a field holds
// must agree with its request, which the window's labels and the rules of
// what an account requires follow. These messages take the whole variable's
// name.
constexpr std::string_view UserFieldValues[] = {"user name", "e-mail address", "account ID", "full host name", "none"};
static_assert(std::size(UserFieldValues) == static_cast<size_t>(TUserField::None) + 1);
constexpr std::string_view PasswordFieldValues[] = {"password", "token", "key", "none"};
static_assert(std::size(PasswordFieldValues) == static_cast<size_t>(TPasswordField::None) + 1);
struct TFieldVariable {
    const char *Suffix;
    std::string_view Placeholder;
    std::span<const std::string_view> Values;
    const char *InvalidMessage;
    const char *NoneButSentMessage;
    const char *UnsentMessage;
};
const TFieldVariable UserFieldVariable = {
    "USER_FIELD",
    "${DYNDNS_USER}",
    UserFieldValues,
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%s entry for provider %s invalid, must be user name, e-mail address, "
                                          "account ID, full host name or none."),
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%s entry for provider %s invalid: the request sends the user name, in "
                                          "${DYNDNS_USER} or as Basic authentication, so it cannot be none."),
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%s entry for provider %s invalid: the request sends no user name, "
                                          "neither in ${DYNDNS_USER} nor as Basic authentication, so it must be "
                                          "none.")};
const TFieldVariable PasswordFieldVariable = {
    "PASSWORD_FIELD",
    "${DYNDNS_PASSWORD}",
    PasswordFieldValues,
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%s entry for provider %s invalid, must be password, token, key or none."),
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%s entry for provider %s invalid: the request sends the password, in "
                                          "${DYNDNS_PASSWORD} or as Basic authentication, so it cannot be none."),
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%s entry for provider %s invalid: the request sends no password, "
                                          "neither in ${DYNDNS_PASSWORD} nor as Basic authentication, so it must "
                                          "be none.")};
// These take the provider prefix, not the request prefix.
constexpr const char *DomainCountMissingMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%sDOMAIN_N entry for provider %s not found.");
constexpr const char *DomainMissingMessage =
    QT_TRANSLATE_NOOP("TDynDnsProviders", "%sDOMAIN_%d entry for provider %s not found.");

// A message of the table above in the user's language.
std::string Message(const char *format)
{
    return Translated("TDynDnsProviders", format);
}

// The identifier of a PROVIDER_<ID>_NAME variable: everything between the
// first "PROVIDER_" and the last "_NAME", so it may be empty.
std::optional<std::string_view> IdOfNameVariable(std::string_view name)
{
    if (name.size() < NamePrefix.size() + NameSuffix.size() || !name.starts_with(NamePrefix)
        || !name.ends_with(NameSuffix))
        return std::nullopt;
    return name.substr(NamePrefix.size(), name.size() - NamePrefix.size() - NameSuffix.size());
}

// A port of digits alone that is no 32-bit number is too large, not missing.
bool IsDigitsOnly(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What HTTP takes as the request line's target: a server refuses a space or
// a raw byte outside ASCII, and the script holds ASCII alone. Placeholders
// are of such characters too; the values put in are percent-encoded.
bool IsRequestTarget(std::string_view url)
{
    return !url.empty() && std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < '\x7F'; });
}

// The router's script carries the values as they are; a control byte there
// would act in the shell or on the terminal instead of being sent.
void RequireNoControlByte(std::string_view variable, std::string_view value, std::string_view providerName,
                          const char *message = ControlByteMessage)
{
    if (const auto at = FirstControlByte(value))
        throw EProviderConfig(Format(Message(message), {variable, ShownText(providerName), ByteText(value[*at])}));
}

// Each pattern is matched as the beginning of a reply's line from its first
// byte that is no blank, by the router's shell as here; only printable ASCII
// means the same to every shell in every locale.
TReplyRules::TPatterns PatternsOf(std::string_view variable, std::string_view value, std::string_view providerName)
{
    TReplyRules::TPatterns patterns;
    if (value.empty())
        return patterns;
    for (size_t start = 0;;) {
        const size_t end = std::min(value.find(PatternSeparator, start), value.size());
        const std::string_view pattern = value.substr(start, end - start);
        const char *fault = nullptr;
        if (pattern.empty())
            fault = EmptyPatternMessage;
        else if (!std::all_of(pattern.begin(), pattern.end(), [](char c) { return c >= ' ' && c < '\x7F'; }))
            fault = PatternNotAsciiMessage;
        else if (pattern.front() == ' ' || pattern.back() == ' ')
            fault = PatternBlankEdgeMessage;
        if (fault != nullptr)
            throw EProviderConfig(Format(Message(fault), {variable, providerName}));
        patterns.emplace_back(pattern);
        if (end == value.size())
            return patterns;
        start = end + 1;
    }
}

// Reads one provider's variables from the set; every check that fails raises
// EProviderConfig, the first one ending the reading.
class TProviderReader {
public:
    TProviderReader(const TNorrikConfig &config, std::string_view id, std::string_view name)
        : FConfig(config), FName(name), FProviderPrefix(std::string(NamePrefix).append(id).append("_")),
          FRequestPrefix(Format("%sREQUEST_", {FProviderPrefix}))
    {}

    TUpdateMethod UpdateMethod() const
    {
        const std::string url(Request(RequestUrl));
        if (!IsRequestTarget(url))
            throw EProviderConfig(Format(Message(UrlInvalidMessage), {FRequestPrefix, FName}));
        const std::string host(Request(RequestHost));
        if (!IsHostNameOrAddress(host))
            throw EProviderConfig(Format(Message(HostInvalidMessage), {FRequestPrefix, FName}));
        const int32_t port = PortOf(Request(RequestPort), PortInvalidMessage, PortTooHighMessage);
        const bool authBasic = Request(RequestAuthBasic) == "yes";
        const TTlsUse tls = Tls();
        const TConfigLine *tlsPort = OptionalRequest("TLS_PORT");
        return TUpdateMethod(host, url, port, authBasic, tls,
                             tlsPort != nullptr ? PortOf(tlsPort->Value(), TlsPortInvalidMessage, TlsPortTooHighMessage)
                                                : DefaultTlsPort,
                             NamesPerRequest());
    }

    TDomainList Domains() const
    {
        const TConfigLine *countLine = FConfig.FindLine(FProviderPrefix + "DOMAIN_N");
        if (countLine == nullptr)
            throw EProviderConfig(Format(Message(DomainCountMissingMessage), {FProviderPrefix, FName}));
        // A huge count ends at the first missing variable, so the loop is
        // bounded by the lines of the set.
        const int32_t count = ToWholeNumber(countLine->Value()).value_or(0);
        TDomainList domains;
        for (int32_t k = 1; k <= count; ++k) {
            const TConfigLine *line = FConfig.FindLine(Format("%sDOMAIN_%d", {FProviderPrefix, k}));
            if (line == nullptr)
                throw EProviderConfig(Format(Message(DomainMissingMessage), {FProviderPrefix, k, FName}));
            RequireNoControlByte(line->Name(), line->Value(), FName);
            if (!line->Value().empty())
                domains.emplace_back(line->Value());
        }
        return domains;
    }

    TReplyRules ReplyRules() const
    {
        const std::string prefix = FProviderPrefix + "REPLY_";
        std::array<TReplyRules::TPatterns, ReplyKinds> patterns;
        for (const TReplyVariable &variable : ReplyVariables)
            if (const TConfigLine *line = Optional(prefix + variable.Suffix))
                patterns[static_cast<size_t>(variable.Kind)] = PatternsOf(line->Name(), line->Value(), FName);
        TReplyLines lines = TReplyLines::Each;
        if (const TConfigLine *line = Optional(prefix + "LINES")) {
            const auto known = std::find_if(std::begin(ReplyLinesValues), std::end(ReplyLinesValues),
                                            [&](const auto &value) { return value.first == line->Value(); });
            if (known == std::end(ReplyLinesValues))
                throw EProviderConfig(Format(Message(ReplyLinesInvalidMessage), {line->Name(), FName}));
            lines = known->second;
        }
        return TReplyRules(std::move(patterns), lines);
    }

    TAccountFields AccountFields(const TUpdateMethod &method) const
    {
        TAccountFields fields;
        fields.User = static_cast<TUserField>(FieldValue(UserFieldVariable, method));
        fields.Password = static_cast<TPasswordField>(FieldValue(PasswordFieldVariable, method));
        if (const TConfigLine *line = FConfig.FindLine(FProviderPrefix + "HINT")) {
            RequireNoControlByte(line->Name(), line->Value(), FName, HintControlByteMessage);
            fields.Hint = line->Value();
        }
        return fields;
    }

private:
    // The place of the variable's value among its values; the first, what a
    // field always held, where the definition does not say.
    size_t FieldValue(const TFieldVariable &variable, const TUpdateMethod &method) const
    {
        const TConfigLine *line = Optional(FProviderPrefix + variable.Suffix);
        if (line == nullptr)
            return 0;
        const auto known = std::find(variable.Values.begin(), variable.Values.end(), line->Value());
        if (known == variable.Values.end())
            throw EProviderConfig(Format(Message(variable.InvalidMessage), {line->Name(), FName}));
        const bool none = known + 1 == variable.Values.end();
        const bool sent = method.AuthBasic() || method.Url().find(variable.Placeholder) != std::string::npos;
        if (none && sent)
            throw EProviderConfig(Format(Message(variable.NoneButSentMessage), {line->Name(), FName}));
        if (!none && !sent)
            throw EProviderConfig(Format(Message(variable.UnsentMessage), {line->Name(), FName}));
        return static_cast<size_t>(known - variable.Values.begin());
    }

    TNamesPerRequest NamesPerRequest() const
    {
        const TConfigLine *line = OptionalRequest("NAMES");
        if (line == nullptr)
            return TNamesPerRequest::List;
        for (const auto &[value, names] : NamesValues)
            if (line->Value() == value)
                return names;
        throw EProviderConfig(Format(Message(NamesInvalidMessage), {FRequestPrefix, FName}));
    }

    int32_t PortOf(std::string_view text, const char *invalidMessage, const char *tooHighMessage) const
    {
        const std::optional<int32_t> number = ToWholeNumber(text);
        if (!number && IsDigitsOnly(text))
            throw EProviderConfig(Format(Message(tooHighMessage), {FRequestPrefix, FName}));
        const int32_t port = number.value_or(0);
        if (port <= 0)
            throw EProviderConfig(Format(Message(invalidMessage), {FRequestPrefix, FName}));
        if (port > HighestPort)
            throw EProviderConfig(Format(Message(tooHighMessage), {FRequestPrefix, FName}));
        return port;
    }

    TTlsUse Tls() const
    {
        const TConfigLine *line = OptionalRequest("TLS");
        if (line == nullptr)
            return TTlsUse::No;
        for (const auto &[value, use] : TlsValues)
            if (line->Value() == value)
                return use;
        throw EProviderConfig(Format(Message(TlsInvalidMessage), {FRequestPrefix, FName}));
    }

    const TConfigLine *OptionalRequest(std::string_view suffix) const
    {
        return Optional(FRequestPrefix + std::string(suffix));
    }

    const TConfigLine *Optional(const std::string &variable) const
    {
        const TConfigLine *line = FConfig.FindLine(variable);
        if (line != nullptr)
            RequireNoControlByte(line->Name(), line->Value(), FName);
        return line;
    }

    std::string_view Request(TRequestPart part) const
    {
        const TRequestVariable &variable = RequestVariables[part];
        const TConfigLine *line = FConfig.FindLine(FRequestPrefix + variable.Suffix);
        if (line == nullptr)
            throw EProviderConfig(Format(Message(variable.MissingMessage), {FRequestPrefix, FName}));
        RequireNoControlByte(line->Name(), line->Value(), FName);
        return line->Value();
    }

    const TNorrikConfig &FConfig;
    std::string_view FName;
    std::string FProviderPrefix;
    std::string FRequestPrefix;
};
} // namespace

TUpdateMethod::TUpdateMethod(std::string host, std::string url, int32_t port, bool authBasic, TTlsUse tls,
                             int32_t tlsPort, TNamesPerRequest names)
    : FAuthBasic(authBasic), FPort(port), FTls(tls), FTlsPort(tlsPort), FNames(names), FUrl(std::move(url)),
      FHost(std::move(host))
{
    BW_ASSERT(port > 0 && tlsPort > 0);
}

TReplyRules::TReplyRules(std::array<TPatterns, ReplyKinds> patterns, TReplyLines lines)
    : FPatterns(std::move(patterns)), FLines(lines)
{}

bool TReplyRules::Empty() const
{
    return std::all_of(FPatterns.begin(), FPatterns.end(), [](const TPatterns &kind) { return kind.empty(); });
}

TProviderData::TProviderData(std::string id, std::string name, TUpdateMethod updateMethod,
                             std::shared_ptr<const TDomainList> domains, std::shared_ptr<const TReplyRules> replyRules,
                             TAccountFields accountFields)
    : FId(std::move(id)), FName(std::move(name)), FUpdateMethod(std::move(updateMethod)), FDomains(std::move(domains)),
      FReplyRules(std::move(replyRules)), FAccountFields(std::move(accountFields))
{
    BW_ASSERT(FDomains != nullptr && FReplyRules != nullptr);
}

int32_t TProviderData::DomainCount() const
{
    return static_cast<int32_t>(FDomains->size());
}

const std::string &TProviderData::Domain(int32_t index) const
{
    BW_ASSERT(index >= 0 && index < DomainCount());
    return (*FDomains)[static_cast<size_t>(index)];
}

TDynDnsProviders::TDynDnsProviders(const std::string &fileName)
{
    try {
        Read(fileName);
    } catch (const EProviderConfig &error) {
        // Which of several definition files is meant matters as much as what is wrong.
        throw EProviderConfig(Format(Translated("TDynDnsProviders", "%s\n(in %s)"), {error.what(), fileName}));
    }
    if (FProviders.empty())
        throw EProviderConfig(Format(Message(NoProviderMessage), {fileName}));
}

void TDynDnsProviders::Read(const std::string &fileName)
{
    TNorrikConfig config;
    config.LoadFile(fileName);
    for (int32_t place = 0; place < config.LineCount(); ++place) {
        const TConfigLine *line = config.LineAt(place);
        if (line->IsComment())
            continue;
        const auto id = IdOfNameVariable(line->Name());
        if (!id)
            continue;
        RequireNoControlByte(line->Name(), line->Value(), line->Value());
        // A provider named twice reads the same variables again and gets the
        // same request, domains and rules; sharing them keeps such a file
        // from costing the square of its size.
        if (const TProviderData *known = FindById(*id)) {
            Add(std::make_unique<TProviderData>(known->Id(), std::string(line->Value()), known->UpdateMethod(),
                                                known->FDomains, known->FReplyRules, known->AccountFields()));
            continue;
        }
        const TProviderReader reader(config, *id, line->Value());
        TUpdateMethod method = reader.UpdateMethod();
        auto domains = std::make_shared<const TDomainList>(reader.Domains());
        auto replyRules = std::make_shared<const TReplyRules>(reader.ReplyRules());
        TAccountFields fields = reader.AccountFields(method);
        Add(std::make_unique<TProviderData>(std::string(*id), std::string(line->Value()), std::move(method),
                                            std::move(domains), std::move(replyRules), std::move(fields)));
    }
}

TDynDnsProviders::~TDynDnsProviders() = default;

void TDynDnsProviders::Add(std::unique_ptr<TProviderData> provider)
{
    FFirstById.try_emplace(provider->Id(), provider.get());
    FFirstByFoldedName.try_emplace(LowerCase(provider->Name()), provider.get());
    FProviders.push_back(std::move(provider));
}

int32_t TDynDnsProviders::Count() const
{
    return static_cast<int32_t>(FProviders.size());
}

const TProviderData &TDynDnsProviders::Providers(int32_t index) const
{
    BW_ASSERT(index >= 0 && index < Count());
    return *FProviders[static_cast<size_t>(index)];
}

std::string TDynDnsProviders::NameOfId(std::string_view id) const
{
    const TProviderData *provider = FindById(id);
    return provider != nullptr ? provider->Name() : std::string();
}

const TProviderData *TDynDnsProviders::FindById(std::string_view id) const
{
    const auto found = FFirstById.find(id);
    return found != FFirstById.end() ? found->second : nullptr;
}

const TProviderData *TDynDnsProviders::FindByName(std::string_view name) const
{
    // LowerCase folds exactly the letters that SameText folds.
    const auto found = FFirstByFoldedName.find(LowerCase(name));
    return found != FFirstByFoldedName.end() ? found->second : nullptr;
}
