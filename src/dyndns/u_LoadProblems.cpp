#include "u_LoadProblems.h"

#include "u_BwStringfunc.h"
#include "u_DuplicateVariables.h"
#include "u_DynDnsAccounts.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"
#include "u_Translated.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace {

// The most that a message lists of anything: a box that lists more would
// not fit on the screen, and a million repeats would not fit in memory.
constexpr size_t Shown = 10;

// The first lines of all those there are, and a last one that says how many more.
std::string BoundedLines(const std::vector<std::string> &first, size_t all)
{
    std::string text;
    for (size_t at = 0; at < first.size(); ++at)
        text.append(at > 0 ? "\n" : "").append(first[at]);
    if (all > first.size())
        text +=
            "\n" + Format(Translated("TLoadProblems", "... and %d more."), {static_cast<int64_t>(all - first.size())});
    return text;
}

// "4, 17", or the first numbers and how many more there are.
std::string BoundedNumbers(std::span<const int32_t> numbers)
{
    std::string text;
    for (size_t at = 0; at < std::min(numbers.size(), Shown); ++at)
        text.append(at > 0 ? ", " : "").append(IntToStr(numbers[at]));
    if (numbers.size() <= Shown)
        return text;
    return Format(Translated("TLoadProblems", "%s and %d more"), {text, static_cast<int64_t>(numbers.size() - Shown)});
}

std::string FileNames(const TNorrikConfig &config)
{
    std::string names;
    for (int32_t place = 0; place < config.Files().Count(); ++place)
        names.append(place > 0 ? ", " : "").append(config.Files().At(place)->FileName);
    return names;
}

// The lines of the file that begin like a variable but are none, by their
// numbers in the file and their names; none when it has no such line.
std::optional<std::string> BrokenVariablesMessage(const TNorrikConfig &config, const TConfigFile &file)
{
    std::vector<std::string> lines;
    size_t all = 0;
    int32_t number = 0;
    for (int32_t place = 0; place < config.LineCount(); ++place) {
        const TConfigLine &line = *config.LineAt(place);
        if (line.File() != &file)
            continue;
        ++number;
        if (!line.IsComment())
            continue;
        const std::string_view name = TConfigLine::NameOfBrokenVariable(line.Comment());
        if (name.empty())
            continue;
        if (++all <= Shown)
            lines.push_back(Format(Translated("TLoadProblems", "line %d (%s)"), {number, name}));
    }
    if (all == 0)
        return std::nullopt;
    return Format(Translated("TLoadProblems", "The file %s holds lines that begin like a variable but are none, so "
                                              "Kalmora passes them over, while the router's shell reads them "
                                              "otherwise (a quote is missing, or text follows the closing quote):\n"
                                              "%s"),
                  {file.FileName, BoundedLines(lines, all)});
}

std::string RepeatsMessage(const TConfigFile &file, const std::vector<TDuplicateVariable> &repeated)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < std::min(repeated.size(), Shown); ++at)
        lines.push_back(Format(Translated("TLoadProblems", "%s (lines %s)"),
                               {repeated[at].Name, BoundedNumbers(repeated[at].Lines)}));
    return Format(Translated("TLoadProblems", "The file %s sets these DynDNS variables more than once:\n%s\n"
                                              "Kalmora shows and changes the first line of each, but the router "
                                              "uses the last, so a change made here may have no effect there."),
                  {file.FileName, BoundedLines(lines, repeated.size())});
}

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

std::string SameNamesMessage(std::span<const TDynDnsEntry *const> accounts,
                             const std::vector<std::vector<size_t>> &groups, const TDynDnsProviders &providers)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < std::min(groups.size(), Shown); ++at) {
        const TDynDnsEntry &first = *accounts[groups[at].front()];
        const TProviderData *provider = ProviderOf(first, providers);
        const std::string &providerName = provider != nullptr ? provider->Name()
                                          : first.ProviderId  ? *first.ProviderId
                                                              : first.Provider;
        std::vector<int32_t> numbers;
        for (const size_t place : groups[at])
            numbers.push_back(static_cast<int32_t>(place) + 1);
        lines.push_back(Format(Translated("TLoadProblems", "%s at %s (accounts %s)"),
                               {ShownText(first.FullName()), ShownText(providerName), BoundedNumbers(numbers)}));
    }
    return Format(Translated("TLoadProblems", "These accounts update the same name at the same provider, so the "
                                              "router sends each of their updates more than once:\n%s"),
                  {BoundedLines(lines, groups.size())});
}

// What the rules for DYNDNS_N look at.
struct TCountFacts {
    TStoredAccountCount Stored;
    int64_t Accounts; // those read
    int32_t NumberedAfter;

    bool Unreadable() const { return Stored.Text && !Stored.Number; }
};

bool HasBlanksAround(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

// Each says what Save will write instead.
struct TCountRule {
    TLoadProblem::TKind Kind;
    bool (*Applies)(const TCountFacts &count);
    std::string (*Message)(const TCountFacts &count);
};
const TCountRule CountRules[] = {
    {TLoadProblem::TKind::UnreadableCount, [](const TCountFacts &c) { return c.Unreadable() && c.NumberedAfter == 0; },
     [](const TCountFacts &c) {
         return Format(Translated("TLoadProblems", "DYNDNS_N holds '%s', which is no number of accounts, and the file "
                                                   "holds no account. Save writes the number of the accounts shown."),
                       {ShownText(*c.Stored.Text)});
     }},
    {TLoadProblem::TKind::UnreadableCount, [](const TCountFacts &c) { return c.Unreadable() && c.NumberedAfter > 0; },
     [](const TCountFacts &c) {
         return Format(
             Translated("TLoadProblems",
                        "DYNDNS_N holds '%s', which is no number of accounts, so no account was read, though the file "
                        "holds variables of accounts up to number %d. Save numbers the accounts you add from %d on, "
                        "so that it overwrites none of them, and writes DYNDNS_N as the number of the last (%d "
                        "with none added): the router then reads the file's accounts as well. If it should not, "
                        "correct DYNDNS_N in the file first."),
             {ShownText(*c.Stored.Text), c.NumberedAfter, static_cast<int64_t>(c.NumberedAfter) + 1, c.NumberedAfter});
     }},
    {TLoadProblem::TKind::BlanksInCount,
     [](const TCountFacts &c) { return c.Stored.Number && HasBlanksAround(*c.Stored.Text); },
     [](const TCountFacts &c) {
         return Format(Translated("TLoadProblems", "DYNDNS_N holds '%s', which Kalmora reads as %d, as the router's "
                                                   "shell does. Save writes it without the blanks, as the number of "
                                                   "the accounts shown."),
                       {ShownText(*c.Stored.Text), *c.Stored.Number});
     }},
    {TLoadProblem::TKind::CountAboveAccounts,
     [](const TCountFacts &c) { return c.Stored.Number && *c.Stored.Number > c.Accounts; },
     [](const TCountFacts &c) {
         return Format(Translated("TLoadProblems",
                                  "DYNDNS_N says %d accounts, but the file holds a DYNDNS_PROVIDER_n for only %d of "
                                  "the numbers 1 to %d, and Kalmora shows those. Save numbers the accounts shown from "
                                  "1 on and writes DYNDNS_N as their number."),
                       {*c.Stored.Number, c.Accounts, *c.Stored.Number});
     }},
};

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

std::string SameNameWarning(std::span<const TDynDnsEntry *const> accounts, size_t place,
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
    return group.size() > 1 ? SameNamesMessage(accounts, {group}, providers) : std::string();
}

std::vector<TLoadProblem> LoadProblems(const TNorrikConfig &config, std::string_view package,
                                       std::span<const TDynDnsEntry *const> accounts, const TDynDnsProviders &providers)
{
    std::vector<TLoadProblem> problems;
    if (config.Files().Count() > 0 && config.PackageFile(package) == nullptr)
        problems.push_back({.Kind = TLoadProblem::TKind::NoSwitch,
                            .Message = Format(Translated("TLoadProblems", "The file %s holds no OPT_%s switch, so the "
                                                                          "DynDNS settings cannot be saved into it."),
                                              {FileNames(config), package})});
    for (int32_t place = 0; place < config.Files().Count(); ++place)
        if (const TConfigFile &file = *config.Files().At(place); file.StartsWithByteOrderMark())
            problems.push_back(
                {.Kind = TLoadProblem::TKind::ByteOrderMark,
                 .Message = Format(Translated("TLoadProblems",
                                              "The file %s begins with a byte-order mark (the bytes EF BB BF that "
                                              "some editors put at the start of a UTF-8 file). Kalmora reads the "
                                              "file without it, but the router's shell reads it as part of the "
                                              "first line, which spoils that line there. Save writes the file "
                                              "without the mark."),
                                   {file.FileName})});
    for (int32_t place = 0; place < config.Files().Count(); ++place)
        if (auto message = BrokenVariablesMessage(config, *config.Files().At(place)))
            problems.push_back({.Kind = TLoadProblem::TKind::BrokenVariables, .Message = std::move(*message)});
    const TCountFacts count{.Stored = StoredAccountCount(config),
                            .Accounts = static_cast<int64_t>(accounts.size()),
                            .NumberedAfter = AccountsNumberedAfter(config)};
    for (const TCountRule &rule : CountRules)
        if (rule.Applies(count))
            problems.push_back({.Kind = rule.Kind, .Message = rule.Message(count)});
    for (int32_t place = 0; place < config.Files().Count(); ++place) {
        const TConfigFile &file = *config.Files().At(place);
        const std::vector<TDuplicateVariable> repeated = FindDuplicateVariables(config, file, package);
        if (!repeated.empty())
            problems.push_back(
                {.Kind = TLoadProblem::TKind::RepeatedVariables, .Message = RepeatsMessage(file, repeated)});
    }
    const std::vector<std::vector<size_t>> groups = SameNameGroups(accounts, providers);
    if (!groups.empty())
        problems.push_back(
            {.Kind = TLoadProblem::TKind::SameNames, .Message = SameNamesMessage(accounts, groups, providers)});
    return problems;
}
