#pragma once

#include "u_AccountRules.h"
#include "u_DynDnsEntry.h"
#include "u_NorrikConfig.h"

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
class EAccountsNotSaved : public EAccountRefused {
public:
    using EAccountRefused::EAccountRefused;
};

struct TAccountSettings {
    bool OptEnabled = false;
    bool SaveOutput = true;
    std::vector<std::unique_ptr<TDynDnsEntry>> Accounts;
    // Beside each account, whether the set holds every variable that a save
    // writes for it, each with the value it would write.
    std::vector<bool> StoredWhole;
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

// The variables that a save writes for the account as number n, each with
// the comment it gets where the set lacks it, so that Update can ask whether
// they read back before Save does.
std::vector<TVariableValue> AccountVariablesOf(const TDynDnsEntry &account, int32_t n);

// Receives a reason why a save is refused.
using TSaveRefusal = std::function<void(const TAccountFinding &refusal)>;

// What a save is to write: the switch always, the rest when modified.
struct TAccountsToSave {
    bool OptEnabled = false;
    bool SaveOutput = true;
    std::span<const TDynDnsEntry *const> Accounts;
    bool Modified = true;
    // The accounts are saved as the numbers from NumberedAfter + 1 on
    // (TAccountSettings::NumberedAfter of the set as read).
    int32_t NumberedAfter = 0;
    // Beside each account, the account whose values the set's variables of
    // its number hold already, where that is known: the same record leaves
    // them alone. Empty, or as long as Accounts.
    std::span<const TDynDnsEntry *const> InSet = {};
};

// What a save changes in the set, checked whole before anything changes.
struct TAccountsSavePlan {
    TConfigFile *File = nullptr;
    std::vector<TVariableValue> Changes;
};

// Every check of a save, each refusal handed to refuse and the checks going
// on after it; the variables the set lacks, with their comments, and those
// whose value differs, in the order they are written.
TAccountsSavePlan PlanAccountsSave(const TNorrikConfig &config, std::string_view package, const TAccountsToSave &save,
                                   const TDynDnsProviders &providers, const TSaveRefusal &refuse);
// Makes the planned changes, in one go.
void ApplyAccountsSave(TNorrikConfig &config, const TAccountsSavePlan &plan);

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
