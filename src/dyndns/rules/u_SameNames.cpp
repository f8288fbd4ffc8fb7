#include "u_SameNames.h"

#include "u_BwStringfunc.h"
#include "u_DynDnsEntry.h"
#include "u_Kalmora.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace {

// What makes two accounts update the same name: the provider they mean, and
// host and domain without regard to case. Each part goes in behind its
// length, so that no byte of a value (a NUL, say) can make two keys alike.
std::string NameKey(const TDynDnsEntry &account, const TDynDnsProviders &providers)
{
    const TProviderData *provider = ProviderOf(account, providers);
    const std::string providerKey = provider != nullptr  ? "id:" + provider->Id()
                                    : account.ProviderId ? "id:" + *account.ProviderId
                                                         : "name:" + LowerCase(account.Provider);
    std::string key;
    for (const std::string &part : {providerKey, LowerCase(account.Hostname), LowerCase(account.Domain)})
        key.append(IntToStr(static_cast<int64_t>(part.size()))).append(":").append(part);
    return key;
}

} // namespace

std::vector<std::vector<size_t>> SameNameGroups(std::span<const TDynDnsEntry *const> accounts,
                                                const TDynDnsProviders &providers)
{
    // Sorted by a hash of the key, not by the key: a file of millions of
    // accounts needs no copy of every name. Equal hashes are compared whole.
    std::vector<std::pair<size_t, size_t>> hashed;
    hashed.reserve(accounts.size());
    for (size_t place = 0; place < accounts.size(); ++place)
        hashed.emplace_back(std::hash<std::string>{}(NameKey(*accounts[place], providers)), place);
    std::sort(hashed.begin(), hashed.end());
    std::vector<std::vector<size_t>> groups;
    for (size_t start = 0; start < hashed.size();) {
        size_t end = start + 1;
        while (end < hashed.size() && hashed[end].first == hashed[start].first)
            ++end;
        // Mostly a single account; a run of several is split by the whole key.
        std::vector<std::pair<std::string, size_t>> run;
        for (size_t at = start; end - start > 1 && at < end; ++at)
            run.emplace_back(NameKey(*accounts[hashed[at].second], providers), hashed[at].second);
        std::sort(run.begin(), run.end());
        for (size_t first = 0; first < run.size();) {
            size_t last = first + 1;
            while (last < run.size() && run[last].first == run[first].first)
                ++last;
            if (last - first > 1) {
                std::vector<size_t> &group = groups.emplace_back();
                for (size_t at = first; at < last; ++at)
                    group.push_back(run[at].second);
            }
            first = last;
        }
        start = end;
    }
    std::sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) { return a.front() < b.front(); });
    return groups;
}

std::vector<size_t> SameNameGroupOf(std::span<const TDynDnsEntry *const> accounts, size_t place,
                                    const TDynDnsProviders &providers)
{
    const TDynDnsEntry &account = *accounts[place];
    const std::string key = NameKey(account, providers);
    std::vector<size_t> group;
    // The names first, which tell most accounts apart without a key made.
    for (size_t at = 0; at < accounts.size(); ++at)
        if (at == place
            || (SameText(accounts[at]->Hostname, account.Hostname) && SameText(accounts[at]->Domain, account.Domain)
                && NameKey(*accounts[at], providers) == key))
            group.push_back(at);
    return group;
}
