// Any bytes read as provider definitions give either a provider for every
// PROVIDER_<ID>_NAME variable, in order, with the reply rules, the way of a
// host list and the account fields its variables hold, or one EProviderConfig whose message is one of the reader's,
// naming a provider of the file by its variables and its display name, or says which of its variables holds a control
// byte. Any other exception, a crash, a leak or a hang is a fault.
#include "FuzzFiles.h"
#include "u_BwStringfunc.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The reply variables' suffixes, in the order of TReplyKind.
constexpr const char *ReplySuffixes[] = {"GOOD", "UNCHANGED", "BADAUTH", "NOHOST", "BLOCKED", "REFUSED", "WAIT"};
static_assert(std::size(ReplySuffixes) == ReplyKinds);

// The words of the field variables, in the order of their enumerations.
constexpr std::string_view UserWords[] = {"user name", "e-mail address", "account ID", "full host name", "none"};
constexpr std::string_view PasswordWords[] = {"password", "token", "key", "none"};

struct TNamed {
    std::string Id;
    std::string Name;
};

// The name variables as the configuration model sees them.
std::vector<TNamed> NameVariables(const TNorrikConfig &config)
{
    const std::string_view prefix = "PROVIDER_";
    const std::string_view suffix = "_NAME";
    std::vector<TNamed> named;
    for (int32_t place = 0; place < config.LineCount(); ++place) {
        const std::string_view name = config.LineAt(place)->Name();
        if (name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix))
            named.push_back({std::string(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size())),
                             std::string(config.LineAt(place)->Value())});
    }
    return named;
}

// Messages hold no NUL: a display name with control bytes is shown escaped.
bool Shows(const std::string &message, const std::string &expected, const std::string &inFile)
{
    return message == expected + inFile;
}

// The message about the first control byte of one of the provider's variables.
bool IsAControlByteMessage(const std::string &message, const TNorrikConfig &config, const TNamed &provider,
                           const std::string &inFile)
{
    const std::string providerPrefix = "PROVIDER_" + provider.Id + "_";
    const size_t entry = message.find(" entry for provider ");
    if (!message.starts_with(providerPrefix) || entry == std::string::npos)
        return false;
    // A name variable is this provider's own line; the others are found as the reader finds them.
    const std::string variable = message.substr(0, entry);
    const TConfigLine *line = config.FindLine(variable);
    const std::string_view value = variable == providerPrefix + "NAME" ? std::string_view(provider.Name)
                                   : line != nullptr                   ? line->Value()
                                                                       : std::string_view();
    const auto at = FirstControlByte(value);
    const char *format = variable == providerPrefix + "HINT"
                             ? "%s entry for provider %s invalid: it holds the control character %s, which the window "
                               "does not show."
                             : "%s entry for provider %s invalid: it holds the control character %s, which the "
                               "update script cannot carry.";
    return at && Shows(message, Format(format, {variable, ShownText(provider.Name), ByteText(value[*at])}), inFile);
}

// Whether the provider's request sends the value of the placeholder.
bool Sends(const TProviderData &provider, std::string_view placeholder)
{
    return provider.UpdateMethod().AuthBasic() || provider.UpdateMethod().Url().find(placeholder) != std::string::npos;
}

// A field holds what its variable says, the first word without one, and
// none only where the request sends no such value.
template <typename TKind, size_t N>
void RequireField(TKind kind, const std::string_view (&words)[N], const TConfigLine *line, bool sent)
{
    const auto at = static_cast<size_t>(kind);
    Require(at < N);
    Require(line != nullptr ? line->Value() == words[at] : at == 0);
    Require(line == nullptr || (at + 1 == N) != sent);
}

// How names go, the fields and the hint, as the variables hold them.
void RequireFieldsAsWritten(const TProviderData &provider, const TNorrikConfig &config)
{
    const std::string prefix = "PROVIDER_" + provider.Id() + "_";
    const TConfigLine *names = config.FindLine(prefix + "REQUEST_NAMES");
    Require(provider.UpdateMethod().NamesPerRequest()
            == (names != nullptr && names->Value() == "one" ? TNamesPerRequest::One : TNamesPerRequest::List));
    Require(names == nullptr || names->Value() == "one" || names->Value() == "list");
    const TAccountFields &fields = provider.AccountFields();
    RequireField(fields.User, UserWords, config.FindLine(prefix + "USER_FIELD"), Sends(provider, "${DYNDNS_USER}"));
    RequireField(fields.Password, PasswordWords, config.FindLine(prefix + "PASSWORD_FIELD"),
                 Sends(provider, "${DYNDNS_PASSWORD}"));
    const TConfigLine *hint = config.FindLine(prefix + "HINT");
    Require(fields.Hint == (hint != nullptr ? hint->Value() : std::string_view()));
    Require(!FirstControlByte(fields.Hint));
}

// The number k of a DOMAIN_k message, when the message begins like one.
std::optional<int32_t> DomainNumber(const std::string &message, const std::string &providerPrefix)
{
    const std::string start = providerPrefix + "DOMAIN_";
    if (!message.starts_with(start))
        return std::nullopt;
    const std::string_view rest = std::string_view(message).substr(start.size());
    const std::string_view k = rest.substr(0, rest.find_first_not_of("0123456789"));
    if (k.empty() || k.front() == '0')
        return std::nullopt;
    return ToWholeNumber(k);
}

// The rules hold each reply variable's patterns as its value lists them,
// each one that the router's shell matches as this program does.
void RequireRulesAsWritten(const TProviderData &provider, const TNorrikConfig &config)
{
    const TReplyRules &rules = provider.ReplyRules();
    for (size_t kind = 0; kind < ReplyKinds; ++kind) {
        const TReplyRules::TPatterns &patterns = rules.Patterns(static_cast<TReplyKind>(kind));
        std::string joined;
        for (const std::string &pattern : patterns) {
            Require(!pattern.empty() && pattern.front() != ' ' && pattern.back() != ' ');
            Require(
                std::all_of(pattern.begin(), pattern.end(), [](char c) { return c >= ' ' && c < '\x7F' && c != '|'; }));
            if (&pattern != &patterns.front())
                joined.append("|");
            joined.append(pattern);
        }
        const TConfigLine *line = config.FindLine("PROVIDER_" + provider.Id() + "_REPLY_" + ReplySuffixes[kind]);
        Require(joined == (line != nullptr ? line->Value() : std::string_view()));
    }
}

// One of the messages about a provider, followed by the line that names the file.
bool IsAProviderMessage(const std::string &message, const TNorrikConfig &config, const std::vector<TNamed> &named,
                        const std::string &path)
{
    const std::string inFile = "\n(in " + path + ")";
    for (const TNamed &provider : named) {
        if (IsAControlByteMessage(message, config, provider, inFile))
            return true;
        const std::string providerPrefix = "PROVIDER_" + provider.Id + "_";
        const std::string requestPrefix = providerPrefix + "REQUEST_";
        for (const char *format :
             {"%sURL entry for provider %s not found.", "%sHOST entry for provider %s not found.",
              "%sHOST entry for provider %s invalid, must be a host name or address.",
              "%sPORT entry for provider %s not found.", "%sPORT entry for provider %s invalid, must be >0.",
              "%sPORT entry for provider %s invalid, must be <=65535.", "%sAUTHBASIC entry for provider %s not found.",
              "%sURL entry for provider %s invalid, must be a request target of printable ASCII characters without "
              "spaces.",
              "%sTLS entry for provider %s invalid, must be yes, prefer or no.",
              "%sTLS_PORT entry for provider %s invalid, must be >0.",
              "%sTLS_PORT entry for provider %s invalid, must be <=65535.",
              "%sNAMES entry for provider %s invalid, must be list or one."})
            if (Shows(message, Format(format, {requestPrefix, provider.Name}), inFile))
                return true;
        if (Shows(message, Format("%sDOMAIN_N entry for provider %s not found.", {providerPrefix, provider.Name}),
                  inFile))
            return true;
        if (Shows(message,
                  Format("%sREPLY_LINES entry for provider %s invalid, must be each, first or any.",
                         {providerPrefix, provider.Name}),
                  inFile))
            return true;
        for (const char *format :
             {"%sUSER_FIELD entry for provider %s invalid, must be user name, e-mail address, account ID, full host "
              "name or none.",
              "%sUSER_FIELD entry for provider %s invalid: the request sends the user name, in ${DYNDNS_USER} or as "
              "Basic authentication, so it cannot be none.",
              "%sUSER_FIELD entry for provider %s invalid: the request sends no user name, neither in ${DYNDNS_USER} "
              "nor as Basic authentication, so it must be none.",
              "%sPASSWORD_FIELD entry for provider %s invalid, must be password, token, key or none.",
              "%sPASSWORD_FIELD entry for provider %s invalid: the request sends the password, in ${DYNDNS_PASSWORD} "
              "or as Basic authentication, so it cannot be none.",
              "%sPASSWORD_FIELD entry for provider %s invalid: the request sends no password, neither in "
              "${DYNDNS_PASSWORD} nor as Basic authentication, so it must be none."})
            if (Shows(message, Format(format, {providerPrefix, provider.Name}), inFile))
                return true;
        for (const char *suffix : ReplySuffixes)
            for (const char *format :
                 {"%sREPLY_%s entry for provider %s invalid: it holds an empty pattern, which would match every line. "
                  "Separate the patterns by single | characters.",
                  "%sREPLY_%s entry for provider %s invalid: a pattern holds a byte outside printable ASCII, which the "
                  "update script cannot match the same way.",
                  "%sREPLY_%s entry for provider %s invalid: a pattern begins or ends with a space, which the lines of "
                  "a reply are not compared with."})
                if (Shows(message, Format(format, {providerPrefix, suffix, provider.Name}), inFile))
                    return true;
        if (const auto k = DomainNumber(message, providerPrefix);
            k && *k > 0
            && Shows(message,
                     Format("%sDOMAIN_%d entry for provider %s not found.", {providerPrefix, *k, provider.Name}),
                     inFile))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TFuzzFile file("dyndns.conf");
    file.Write(data, size);
    TNorrikConfig config;
    config.LoadFile(file.Path());
    const std::vector<TNamed> named = NameVariables(config);

    try {
        const TDynDnsProviders providers(file.Path());
        Require(providers.Count() == static_cast<int32_t>(named.size()));
        for (int32_t i = 0; i < providers.Count(); ++i) {
            const TProviderData &provider = providers.Providers(i);
            Require(provider.Id() == named[static_cast<size_t>(i)].Id);
            Require(provider.Name() == named[static_cast<size_t>(i)].Name);
            Require(!FirstControlByte(provider.Name()) && !FirstControlByte(provider.UpdateMethod().Url())
                    && !FirstControlByte(provider.UpdateMethod().Host()));
            Require(provider.UpdateMethod().Port() > 0 && provider.UpdateMethod().Port() <= 65535);
            Require(provider.UpdateMethod().TlsPort() > 0 && provider.UpdateMethod().TlsPort() <= 65535);
            // A request target: printable ASCII, no space, the script's bytes ASCII alone.
            const std::string &url = provider.UpdateMethod().Url();
            Require(!url.empty() && std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < '\x7F'; }));
            Require(provider.DomainCount() < config.LineCount());
            for (int32_t k = 0; k < provider.DomainCount(); ++k)
                Require(!provider.Domain(k).empty());
            RequireRulesAsWritten(provider, config);
            RequireFieldsAsWritten(provider, config);
            Require(providers.FindById(provider.Id()) != nullptr);
            Require(SameText(providers.FindByName(provider.Name())->Name(), provider.Name()));
        }
    } catch (const EProviderConfig &e) {
        if (named.empty())
            Require(
                e.what()
                == Format("The file %s defines no provider: it holds no PROVIDER_<ID>_NAME variable.", {file.Path()}));
        else
            Require(IsAProviderMessage(e.what(), config, named, file.Path()));
    }
    return 0;
}
