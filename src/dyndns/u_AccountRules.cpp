#include "u_AccountRules.h"

#include "u_BwStringfunc.h"
#include "u_DynDnsAccounts.h"

#include <string_view>

namespace {

// The fields of an account that reach the file and the router's script.
struct TAccountField {
    const char *Label;
    std::string_view Prefix;
    std::string TDynDnsEntry::*Value;
};
const TAccountField AccountFields[] = {
    {"hostname", "DYNDNS_HOST_", &TDynDnsEntry::Hostname},
    {"domain", "DYNDNS_DOMAIN_", &TDynDnsEntry::Domain},
    {"username", "DYNDNS_USER_", &TDynDnsEntry::Username},
    {"password", "DYNDNS_PASSWORD_", &TDynDnsEntry::Password},
};

// A tab or an escape sequence would reach the router's shell and terminal
// as it is; the account's name is shown escaped for the same reason.
std::optional<std::string> ControlByteProblem(const TAccountField &field, const TDynDnsEntry &account, int32_t n)
{
    const std::string &value = account.*field.Value;
    const auto at = FirstControlByte(value);
    if (!at)
        return std::nullopt;
    return Format("The %s of the account %s (%s) holds the control character %s, which the router's update "
                  "script cannot carry. Remove it, then try again.",
                  {field.Label, ShownText(account.FullName()), std::string(field.Prefix) + IntToStr(n),
                   ByteText(value[*at])});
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
