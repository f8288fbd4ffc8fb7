#include "u_AccountTry.h"

#include "u_AccountRules.h"
#include "u_BwStringfunc.h"
#include "u_HostNames.h"
#include "u_Kalmora.h"
#include "u_Translated.h"

#include <QtGlobal>

#include <vector>

namespace {

const TProviderData &CheckedProvider(const TDynDnsEntry &account, size_t place, const TDynDnsProviders &providers)
{
    std::vector<TAccountFinding> refusals = TAccountRules(providers).OfScript(account, place);
    if (!refusals.empty())
        throw EAccountRefused(std::move(refusals.front()));
    return *ProviderOf(account, providers);
}

// "@" stands for the domain itself.
std::string FullNameOf(std::string_view host, const std::string &domain)
{
    return host == "@" ? domain : Format("%s.%s", {host, domain});
}

std::string TryText(const char *format)
{
    return Translated("TAccountTry", format);
}

// What crosses the network in clear, in the provider's word for the secret:
// a clause of its own for each, as languages bend the words around it.
struct TSecretInClear {
    TPasswordField Field;
    const char *Clause;
};
const TSecretInClear SecretsInClear[] = {
    {TPasswordField::Password, QT_TRANSLATE_NOOP("TAccountTry", "the password crosses the network in clear, and "
                                                                "anyone on the way can read it")},
    {TPasswordField::Token,
     QT_TRANSLATE_NOOP("TAccountTry", "the token crosses the network in clear, and anyone on the way can read it")},
    {TPasswordField::Key,
     QT_TRANSLATE_NOOP("TAccountTry", "the key crosses the network in clear, and anyone on the way can read it")},
};

std::string InClear(TPasswordField field)
{
    for (const TSecretInClear &secret : SecretsInClear)
        if (secret.Field == field)
            return TryText(secret.Clause);
    return TryText(SecretsInClear[0].Clause);
}

} // namespace

TAccountTry::TAccountTry(const TDynDnsEntry &account, size_t place, const TDynDnsProviders &providers)
    : FAccount(account), FProvider(CheckedProvider(account, place, providers))
{
    const size_t comma = FAccount.Hostname.find(',');
    FOfHostList = comma != std::string::npos;
    if (FOfHostList)
        FAccount.Hostname.resize(comma);
    FName = FullNameOf(FAccount.Hostname, FAccount.Domain);
    FSendsAddress = Request("").SendsAddress;
}

const TReplyRules &TAccountTry::Rules() const
{
    return FProvider.ReplyRules();
}

bool TAccountTry::OverTls() const
{
    return FProvider.UpdateMethod().Tls() != TTlsUse::No;
}

TUpdateRequest TAccountTry::Request(std::string_view address) const
{
    return UpdateRequest(FAccount, FProvider, address);
}

std::string TAccountTry::Route() const
{
    const TUpdateMethod &method = FProvider.UpdateMethod();
    const std::string host = IsIpv6Address(method.Host()) ? "[" + method.Host() + "]" : method.Host();
    if (OverTls())
        return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry", "over TLS to %s:%d")), {host, method.TlsPort()});
    return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry", "over plain HTTP to %s:%d")), {host, method.Port()});
}

std::string TAccountTry::HostListNote() const
{
    if (!FOfHostList)
        return {};
    return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry", "The account names several hosts. Only the first, %s, "
                                                           "is tried, so that the others stay as they are.")),
                  {FName});
}

std::string TAccountTry::LookupNote(std::string_view address, std::string_view problem) const
{
    if (address.empty())
        return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry", "%s has no address in DNS: %s.")), {FName, problem});
    return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry", "%s has the address %s in DNS.")), {FName, address});
}

bool TAccountTry::SendsSecret() const
{
    return FProvider.AccountFields().Password != TPasswordField::None;
}

std::string TAccountTry::PlainHttpQuestion() const
{
    return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry",
                                            "%s takes the update over plain HTTP only: %s. Send it all the same?")),
                  {FProvider.Name(), InClear(FProvider.AccountFields().Password)});
}

std::string TAccountTry::PlainHttpRefusal() const
{
    return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry", "%s takes the update over plain HTTP only: %s. Give "
                                                           "--plain-http to send it so.")),
                  {FProvider.Name(), InClear(FProvider.AccountFields().Password)});
}

std::string TAccountTry::LoginHint() const
{
    const std::string &hint = FProvider.AccountFields().Hint;
    if (hint.empty())
        return {};
    return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry", "What %s takes, and where to find it: %s")),
                  {FProvider.Name(), hint});
}

std::string TAccountTry::NoAddressQuestion() const
{
    return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry",
                                            "The request of %s carries no address: the provider takes the address "
                                            "the request comes from, this computer's, and %s will point there until "
                                            "the router's next update. Send it all the same?")),
                  {FProvider.Name(), FName});
}

std::string TAccountTry::UpdatedNote(std::string_view address) const
{
    // A provider that answers an unchanged address as a new one tells nothing
    // of what it held.
    if (Rules().Patterns(TReplyKind::Unchanged).empty())
        return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry",
                                                "%s answers an unchanged address as it answers a new one, so this "
                                                "reply does not tell whether the address changed: %s now points to "
                                                "%s, the address that was sent.")),
                      {FProvider.Name(), FName, address});
    return Format(TryText(QT_TRANSLATE_NOOP(
                      "TAccountTry",
                      "The provider held another address than DNS showed, for example while a cache still gave the "
                      "old one: %s now points to %s, the address that was sent. If that is not the router's address, "
                      "send the router's: its script skips an address that has not changed since its last update, "
                      "so it would not mend this by itself until its address changes.")),
                  {FName, address});
}

std::string TAccountTry::MovesNote(std::string_view address) const
{
    return Format(TryText(QT_TRANSLATE_NOOP("TAccountTry", "%s will point to %s until the router's next update.")),
                  {FName, address});
}

std::optional<std::string> TAccountTry::AddressProblem(std::string_view address)
{
    if (IsIpv4Address(address))
        return std::nullopt;
    return TryText(QT_TRANSLATE_NOOP("TAccountTry", "The address to send must be an IPv4 address, such as "
                                                    "192.0.2.1, as the router sends its own."));
}

bool TAccountTry::Works(TVerdict verdict)
{
    return KindOf(verdict) == TVerdictKind::Success;
}
