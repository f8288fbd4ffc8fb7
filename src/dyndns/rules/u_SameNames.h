#pragma once

#include <cstddef>
#include <span>
#include <vector>

class TDynDnsEntry;
class TDynDnsProviders;

// The accounts that update the same name at the same provider, which the
// router then updates more than once: the provider they mean, and host and
// domain compared without regard to case, as DNS names are.

// Groups of places in the list, each in order, the groups by their first place.
std::vector<std::vector<size_t>> SameNameGroups(std::span<const TDynDnsEntry *const> accounts,
                                                const TDynDnsProviders &providers);
// The places of the accounts that update the same name as the one at that
// place, it among them, in order; that place alone when there are none.
std::vector<size_t> SameNameGroupOf(std::span<const TDynDnsEntry *const> accounts, size_t place,
                                    const TDynDnsProviders &providers);
