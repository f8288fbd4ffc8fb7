#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TDynDnsProviders;
class TNorrikConfig;
class TProviderData;

// The Provider and Domain of a new account: the display name of a shipped
// provider that is also one of its domains.
inline constexpr std::string_view DefaultAccountProvider = "duckdns.org";

// A save that WriteAccounts refuses before it changes anything.
class EAccountsNotSaved : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One dynamic-DNS account. It holds no resource: the copy that leaves
// ListIndex behind needs no destructor beside it.
// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions)
class TDynDnsEntry {
public:
    // The defaults of a new account; its provider is known by display name only.
    TDynDnsEntry();
    // The same, with the identifier of the default provider when the definitions have it.
    explicit TDynDnsEntry(const TDynDnsProviders &providers);
    // Copies everything but ListIndex.
    TDynDnsEntry(const TDynDnsEntry &other);
    TDynDnsEntry &operator=(const TDynDnsEntry &) = delete;

    // Host, "." and domain; the dot stands also when one of them is empty.
    std::string FullName() const;
    // Everything but ListIndex is the same.
    bool operator==(const TDynDnsEntry &other) const;

    int32_t ListIndex = 0;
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

struct TAccountSettings {
    bool OptEnabled = false;
    bool SaveOutput = true;
    std::vector<std::unique_ptr<TDynDnsEntry>> Accounts;
};

// The package switch, the save-output flag and the accounts of the set.
TAccountSettings ReadAccounts(const TNorrikConfig &config, const TDynDnsProviders &providers);
// The value of DYNDNS_N when it is there but no whole number, which reads as
// no accounts.
std::optional<std::string> UnreadableAccountCount(const TNorrikConfig &config);

// The values of the account that a save as number n would refuse, each
// named: those that would not read back unchanged from the file. Update asks
// it, so that an edit it takes is not refused later by Save.
std::vector<std::string> AccountSaveProblems(const TDynDnsEntry &account, int32_t n);

// Receives a reason why a save is refused.
using TSaveRefusal = std::function<void(const std::string &message)>;

// The checks of WriteAccounts, without changing anything: every refusal goes
// to refuse, and the checks go on after it.
void CheckAccountsSave(const TNorrikConfig &config, std::string_view package, bool optEnabled, bool saveOutput,
                       std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers, bool modified,
                       const TSaveRefusal &refuse);

// Writes the switch, and when modified every other variable, into the file
// of the package's switch. Everything is checked first: a refusal raises
// EAccountsNotSaved and leaves the set unchanged.
void WriteAccounts(TNorrikConfig &config, std::string_view package, bool optEnabled, bool saveOutput,
                   std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers, bool modified);
