#pragma once

#include <optional>
#include <string>
#include <string_view>

class TDynDnsProviders;
class TProviderData;

// The Provider and Domain of a new account: the display name of a shipped
// provider that is also one of its domains.
inline constexpr std::string_view DefaultAccountProvider = "duckdns.org";

// One dynamic-DNS account, a plain value: its place is that in the list
// that holds it.
class TDynDnsEntry {
public:
    // The defaults of a new account; its provider is known by display name only.
    TDynDnsEntry();
    // The same, with the identifier of the default provider when the definitions have it.
    explicit TDynDnsEntry(const TDynDnsProviders &providers);

    // Host, "." and domain; the dot stands also when one of them is empty.
    std::string FullName() const;
    bool operator==(const TDynDnsEntry &other) const = default;

    // The provider's display name, as shown.
    std::string Provider;
    // The provider's identifier, which decides which provider the account
    // means. None for an account that only has a display name; an empty
    // identifier is a valid one.
    std::optional<std::string> ProviderId;
    std::string Username;
    std::string Password;
    std::string Hostname;
    std::string Domain;
};

// The provider an account means: the first with its identifier when it has
// one, else the first of its display name. None when the definitions lack it.
const TProviderData *ProviderOf(const TDynDnsEntry &account, const TDynDnsProviders &providers);
