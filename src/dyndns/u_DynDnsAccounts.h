#pragma once

#include "u_DynDnsEntry.h"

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

// A save that WriteAccounts refuses before it changes anything.
class EAccountsNotSaved : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
