#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TDynDnsEntry;
class TDynDnsProviders;
class TNorrikConfig;

// What an opened package file holds that will not work as the user would
// expect: told at once by the window, and by --check, rather than only at
// Save. A message lists at most ten of anything and says how many more.
struct TLoadProblem {
    // A missing switch leaves the accounts shown but makes every Save
    // fail, which Save tells again; the others are warnings.
    enum class TKind {
        NoSwitch,
        ByteOrderMark,
        BrokenVariables,
        UnreadableCount,
        BlanksInCount,
        CountAboveAccounts,
        RepeatedVariables,
        SameNames
    };

    TKind Kind;
    std::string Message;
};

// The problems of the set as loaded, with the accounts read from it, in a
// fixed order: the switch, byte-order marks, lines that begin like a
// variable but are none, the count, repeated variables, accounts that update
// the same name.
std::vector<TLoadProblem> LoadProblems(const TNorrikConfig &config, std::string_view package,
                                       std::span<const TDynDnsEntry *const> accounts,
                                       const TDynDnsProviders &providers);

// The accounts that update the same name at the same provider, which the
// router then updates more than once: groups of places in the list, each
// in order, the groups by their first place. Host and domain are compared
// without regard to case, as DNS names are.
std::vector<std::vector<size_t>> SameNameGroups(std::span<const TDynDnsEntry *const> accounts,
                                                const TDynDnsProviders &providers);

// The warning for the accounts that update the same name as the one at that
// place, as Update tells it; empty when there are none.
std::string SameNameWarning(std::span<const TDynDnsEntry *const> accounts, size_t place,
                            const TDynDnsProviders &providers);
