#include "u_AccountRules.h"

#include "u_BwStringfunc.h"
#include "u_DynDnsEntry.h"
#include "u_HostNames.h"
#include "u_Translated.h"

#include <QtGlobal>

#include <optional>

namespace {

// The fields of an account that reach the file and the router's script,
// each with its messages as whole sentences, so that a translation can make
// its words agree with the field's.
struct TAccountField {
    std::string_view Prefix;
    std::string TDynDnsEntry::*Value;
    std::optional<TNameKind> Name; // the names a provider updates
    const char *ControlByteMessage;
    const char *QuoteWarning;
};
const TAccountField AccountFields[] = {
    {"DYNDNS_HOST_", &TDynDnsEntry::Hostname, TNameKind::Hostname,
     QT_TRANSLATE_NOOP("TAccountRules", "The hostname of the account %s (%s) holds the control character %s, which "
                                        "the router's update script cannot carry. Remove it, then try again."),
     QT_TRANSLATE_NOOP("TAccountRules", "The hostname of the account %s (%s) contains a single quote ('). A router "
                                        "that reads its configuration with the shell cannot read this file then.")},
    {"DYNDNS_DOMAIN_", &TDynDnsEntry::Domain, TNameKind::Domain,
     QT_TRANSLATE_NOOP("TAccountRules", "The domain of the account %s (%s) holds the control character %s, which the "
                                        "router's update script cannot carry. Remove it, then try again."),
     QT_TRANSLATE_NOOP("TAccountRules", "The domain of the account %s (%s) contains a single quote ('). A router "
                                        "that reads its configuration with the shell cannot read this file then.")},
    {"DYNDNS_USER_", &TDynDnsEntry::Username, std::nullopt,
     QT_TRANSLATE_NOOP("TAccountRules", "The username of the account %s (%s) holds the control character %s, which "
                                        "the router's update script cannot carry. Remove it, then try again."),
     QT_TRANSLATE_NOOP("TAccountRules", "The username of the account %s (%s) contains a single quote ('). A router "
                                        "that reads its configuration with the shell cannot read this file then.")},
    {"DYNDNS_PASSWORD_", &TDynDnsEntry::Password, std::nullopt,
     QT_TRANSLATE_NOOP("TAccountRules", "The password of the account %s (%s) holds the control character %s, which "
                                        "the router's update script cannot carry. Remove it, then try again."),
     QT_TRANSLATE_NOOP("TAccountRules", "The password of the account %s (%s) contains a single quote ('). A router "
                                        "that reads its configuration with the shell cannot read this file then.")},
};

std::string VariableOf(const TAccountField &field, int32_t n)
{
    return std::string(field.Prefix) + IntToStr(n);
}

// The account's name is shown escaped, for the bytes that make it refused.
std::optional<std::string> ControlByteProblem(const TAccountField &field, const TDynDnsEntry &account, int32_t n)
{
    const std::string &value = account.*field.Value;
    const auto at = FirstControlByte(value);
    if (!at)
        return std::nullopt;
    return Format(Translated("TAccountRules", field.ControlByteMessage),
                  {ShownText(account.FullName()), VariableOf(field, n), ByteText(value[*at])});
}

} // namespace

std::vector<std::string> AccountValueProblems(const TDynDnsEntry &account, int32_t n)
{
    std::vector<std::string> problems;
    for (const TAccountField &field : AccountFields)
        if (auto problem = ControlByteProblem(field, account, n))
            problems.push_back(std::move(*problem));
    return problems;
}

std::vector<std::string> TypedValueProblems(const TDynDnsEntry &typed, const TDynDnsEntry &stored, int32_t n)
{
    std::vector<std::string> problems;
    for (const TAccountField &field : AccountFields)
        if (typed.*field.Value != stored.*field.Value)
            if (auto problem = ControlByteProblem(field, typed, n))
                problems.push_back(std::move(*problem));
    return problems;
}

std::vector<std::string> AccountNameProblems(const TDynDnsEntry &account)
{
    std::vector<std::string> problems;
    for (const TAccountField &field : AccountFields) {
        const std::string &value = account.*field.Value;
        // A control byte is refused on its own.
        if (!field.Name || FirstControlByte(value))
            continue;
        if (auto problem = NameProblem(value, *field.Name))
            problems.push_back(std::move(*problem));
    }
    return problems;
}

bool HoldsSingleQuote(std::string_view value)
{
    return value.find('\'') != std::string_view::npos;
}

std::vector<std::string> AccountQuoteWarnings(const TDynDnsEntry &account, int32_t n)
{
    std::vector<std::string> warnings;
    for (const TAccountField &field : AccountFields)
        if (HoldsSingleQuote(account.*field.Value))
            warnings.push_back(Format(Translated("TAccountRules", field.QuoteWarning),
                                      {ShownText(account.FullName()), VariableOf(field, n)}));
    return warnings;
}
