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
    // The number that the accounts are saved after: 0, or, where DYNDNS_N
    // reads as no number (and so no account was read), the highest number
    // of an account's variable in the set, so that accounts added there
    // overwrite none of the file's.
    int32_t NumberedAfter = 0;
};

// The package switch, the save-output flag and the accounts of the set.
TAccountSettings ReadAccounts(const TNorrikConfig &config, const TDynDnsProviders &providers);

// DYNDNS_N as the set holds it.
struct TStoredAccountCount {
    // Its value; none without the variable.
    std::optional<std::string> Text;
    // The count as the router's shell reads it: a whole number, blanks
    // around it left out. None where the value is no such number, which
    // reads as no accounts.
    std::optional<int32_t> Number;
};
TStoredAccountCount StoredAccountCount(const TNorrikConfig &config);
// TAccountSettings::NumberedAfter of the set.
int32_t AccountsNumberedAfter(const TNorrikConfig &config);

// The values of the account that a save as number n would refuse, each
// named: those that would not read back unchanged from the file. Update asks
// it, so that an edit it takes is not refused later by Save.
std::vector<std::string> AccountSaveProblems(const TDynDnsEntry &account, int32_t n);

// Receives a reason why a save is refused.
using TSaveRefusal = std::function<void(const std::string &message)>;

// The checks of WriteAccounts, without changing anything: every refusal goes
// to refuse, and the checks go on after it.
// The accounts are saved as the numbers from numberedAfter + 1 on
// (TAccountSettings::NumberedAfter of the set as read).
void CheckAccountsSave(const TNorrikConfig &config, std::string_view package, bool optEnabled, bool saveOutput,
                       std::span<const TDynDnsEntry *const> accounts, int32_t numberedAfter,
                       const TDynDnsProviders &providers, bool modified, const TSaveRefusal &refuse);

// Writes the switch, and when modified every other variable, into the file
// of the package's switch. Everything is checked first: a refusal raises
// EAccountsNotSaved and leaves the set unchanged.
void WriteAccounts(TNorrikConfig &config, std::string_view package, bool optEnabled, bool saveOutput,
                   std::span<const TDynDnsEntry *const> accounts, int32_t numberedAfter,
                   const TDynDnsProviders &providers, bool modified);
