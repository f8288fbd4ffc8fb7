#include "u_DynDnsAccounts.h"

#include "base64.h"
#include "u_BwStringfunc.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

// A variable of the package with the comment it gets when it is added.
struct TPackageVariable {
    const char *Name;
    const char *Comment;
};
const TPackageVariable SwitchVariable = {"OPT_DYNDNS", "\t# yes = enable package"};
const TPackageVariable SaveOutputVariable = {"DYNDNS_SAVE_OUTPUT", "\t# make answers available in webbrowser"};
const TPackageVariable ScriptVariable = {"DYNDNS_SCRIPT", "\t# Do not change!"};
const TPackageVariable CountVariable = {"DYNDNS_N", "\t# number of accounts"};
constexpr const char *ScriptPath = "/etc/ppp/ip-up.dyndns";

constexpr std::string_view ProviderPrefix = "DYNDNS_PROVIDER_";
constexpr std::string_view PasswordPrefix = "DYNDNS_PASSWORD_";
constexpr std::string_view SecretPrefix = "DYNDNS_SECRET_";

// What an account is written from: the record and the identifier it resolved to.
struct TAccountValues {
    const TDynDnsEntry &Account;
    const std::string &ProviderId;
};

enum class TCommentArgs { None, Number, HostAndDomain };

// The variables of account n in the order they are written.
struct TAccountVariable {
    std::string_view Prefix;
    const char *Comment;
    TCommentArgs Args;
    std::string (*Value)(const TAccountValues &values);
};
const TAccountVariable AccountVariables[] = {
    {ProviderPrefix, "\t# Provider for account %d", TCommentArgs::Number,
     [](const TAccountValues &v) { return v.ProviderId; }},
    {"DYNDNS_USER_", "\t# Username for account %d", TCommentArgs::Number,
     [](const TAccountValues &v) { return v.Account.Username; }},
    {PasswordPrefix, "\t# Password for account %d", TCommentArgs::Number,
     [](const TAccountValues &v) { return v.Account.Password; }},
    {SecretPrefix, "", TCommentArgs::None,
     [](const TAccountValues &v) { return CalcSecret(v.Account.Username + ":" + v.Account.Password); }},
    {"DYNDNS_HOST_", "\t# Hostname part of %s.%s", TCommentArgs::HostAndDomain,
     [](const TAccountValues &v) { return v.Account.Hostname; }},
    {"DYNDNS_DOMAIN_", "\t# Domain part of %s.%s", TCommentArgs::HostAndDomain,
     [](const TAccountValues &v) { return v.Account.Domain; }},
};

// The variables read for account n, in the order a save writes them; an
// older name stands right behind the newer one, which counts when both are
// there. The provider's identifier and the secret go into no field; the
// secret is read only to know whether a save would change it.
struct TReadVariable {
    std::string_view Prefix;
    std::string TDynDnsEntry::*Field;
    bool Older = false;
};
const TReadVariable ReadVariables[] = {
    {ProviderPrefix, nullptr},
    {"DYNDNS_USER_", &TDynDnsEntry::Username},
    {PasswordPrefix, &TDynDnsEntry::Password},
    {SecretPrefix, nullptr},
    {"DYNDNS_HOST_", &TDynDnsEntry::Hostname},
    {"DYNDNS_SUBDOMAIN_", &TDynDnsEntry::Hostname, true},
    {"DYNDNS_DOMAIN_", &TDynDnsEntry::Domain},
    {"DYNDNS_DYNDOMAIN_", &TDynDnsEntry::Domain, true},
};
constexpr size_t SecretRead = 3;
constexpr std::string_view ReadVariablesBegin = "DYNDNS_";

// The name written into the buffer, which keeps its room from name to name.
std::string_view Numbered(std::string &buffer, std::string_view prefix, int32_t n)
{
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    return buffer.assign(prefix).append(digits, end);
}

// The host and domain go in escaped: a control byte read from the file (a CR
// at a value's end, say) would end the comment's line or make it read back
// otherwise, and a comment of ours is for a person to read.
std::string CommentFor(const TAccountVariable &variable, int32_t n, const TDynDnsEntry &account)
{
    switch (variable.Args) {
    case TCommentArgs::Number:
        return Format(variable.Comment, {n});
    case TCommentArgs::HostAndDomain:
        return Format(variable.Comment, {ShownText(account.Hostname), ShownText(account.Domain)});
    case TCommentArgs::None:
        break;
    }
    return variable.Comment;
}

// What the comment of a variable that a save writes is made of, should the
// set lack the variable, which most saves never need.
struct TCommentSource {
    const char *Comment;              // the text, or for an account's variable its format
    const TAccountVariable *Variable; // none for the package's own variables
    int32_t N;
    const TDynDnsEntry *Account; // the account the variable is written for, if any

    // A "#" tail without a control byte, which any value without quotes
    // or line breaks reads back behind.
    std::string Made() const { return Variable != nullptr ? CommentFor(*Variable, N, *Account) : Comment; }
};

// What the router's shell does with an unquoted $DYNDNS_N: blanks around it
// split no word off. Anything else it reads as no count.
std::optional<int32_t> ShellCount(std::string_view value)
{
    constexpr std::string_view Blanks = " \t";
    const size_t first = value.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    return ToWholeNumber(value.substr(first, value.find_last_not_of(Blanks) + 1 - first));
}

// DYNDNS_N as the set holds it: missing, a count, or present but unreadable.
struct TStoredCount {
    const TConfigLine *Line = nullptr;
    std::optional<int32_t> Number;

    explicit TStoredCount(const TNorrikConfig &config) : Line(config.FindLine(CountVariable.Name))
    {
        if (Line != nullptr)
            Number = ShellCount(Line->Value());
    }
    bool Unreadable() const { return Line != nullptr && !Number; }
    int32_t Count() const { return Number.value_or(0); }
};

// n when the digits are n as IntToStr writes it, n >= 1.
std::optional<int32_t> AccountNumber(std::string_view digits)
{
    // Asked of every DYNDNS_ line: ten digits at most cannot overflow here.
    if (digits.empty() || digits.size() > 10 || digits.front() == '0')
        return std::nullopt;
    int64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(n);
}

// n when the name is the prefix followed by n as IntToStr writes it, n >= 1.
std::optional<int32_t> NumberAfter(std::string_view prefix, std::string_view name)
{
    return name.starts_with(prefix) ? AccountNumber(name.substr(prefix.size())) : std::nullopt;
}

// The variables prefix + n with low < n <= high that the set holds, by n, each
// the first of its name. Equal to asking FindLine for every n, but bounded by
// the lines of the set, whatever the range.
std::vector<std::pair<int32_t, const TConfigLine *>> NumberedLines(const TNorrikConfig &config, std::string_view prefix,
                                                                   int32_t low, int32_t high)
{
    std::vector<std::pair<int32_t, const TConfigLine *>> found;
    for (int32_t place = 0; place < config.LineCount(); ++place) {
        const TConfigLine *line = config.LineAt(place);
        if (line->IsComment())
            continue;
        const auto n = NumberAfter(prefix, line->Name());
        if (n && *n > low && *n <= high)
            found.emplace_back(*n, line);
    }
    // Among lines of one name the first in list order stays, as FindLine would find it.
    const auto byNumber = [](const auto &a, const auto &b) { return a.first < b.first; };
    std::stable_sort(found.begin(), found.end(), byNumber);
    found.erase(
        std::unique(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first == b.first; }),
        found.end());
    return found;
}

// A line of account n's variables: which of ReadVariables it is.
struct TAccountLine {
    int32_t N;
    uint8_t Variable;
    const TConfigLine *Line;

    bool operator<(const TAccountLine &other) const { return N != other.N ? N < other.N : Variable < other.Variable; }
};

// The highest n of any variable of an account, DYNDNS_SECRET_n too; 0 for none.
int32_t HighestAccountNumber(const TNorrikConfig &config)
{
    int32_t highest = 0;
    for (int32_t place = 0; place < config.LineCount(); ++place) {
        const TConfigLine *line = config.LineAt(place);
        if (line->IsComment() || !line->Name().starts_with(ReadVariablesBegin))
            continue;
        const std::string_view name = line->Name();
        const size_t digits = name.rfind('_') + 1;
        const std::string_view prefix = name.substr(0, digits);
        const bool ofAnAccount =
            prefix == SecretPrefix
            || std::any_of(std::begin(ReadVariables), std::end(ReadVariables),
                           [&](const TReadVariable &variable) { return variable.Prefix == prefix; });
        if (const auto n = AccountNumber(name.substr(digits)); n && ofAnAccount)
            highest = std::max(highest, *n);
    }
    return highest;
}

// Every line of ReadVariables for the numbers 1 to count, by number and
// variable, lines of one name in list order. One pass over the lines instead
// of a lookup for every variable, bounded by the lines whatever the count.
std::vector<TAccountLine> AccountLines(const TNorrikConfig &config, int32_t count)
{
    std::vector<TAccountLine> found;
    for (int32_t place = 0; place < config.LineCount(); ++place) {
        const TConfigLine *line = config.LineAt(place);
        if (line->IsComment())
            continue;
        const std::string_view name = line->Name();
        if (!name.starts_with(ReadVariablesBegin))
            continue;
        // Every prefix ends in "_": the number is what follows the last one.
        const size_t digits = name.rfind('_') + 1;
        const auto n = AccountNumber(name.substr(digits));
        if (!n || *n > count)
            continue;
        const std::string_view prefix = name.substr(0, digits);
        for (size_t v = 0; v < std::size(ReadVariables); ++v)
            if (ReadVariables[v].Prefix == prefix) {
                found.push_back({.N = *n, .Variable = static_cast<uint8_t>(v), .Line = line});
                break;
            }
    }
    // A file this program wrote is in order already.
    if (!std::is_sorted(found.begin(), found.end()))
        std::stable_sort(found.begin(), found.end());
    return found;
}

// The account of number n from the first line of each of its variables; none
// without a DYNDNS_PROVIDER_n line.
std::unique_ptr<TDynDnsEntry> AccountFrom(std::span<const TConfigLine *const> first, const TDynDnsProviders &providers)
{
    if (first[0] == nullptr)
        return nullptr;
    auto account = std::make_unique<TDynDnsEntry>();
    account->ProviderId = std::string(first[0]->Value());
    account->Provider = providers.NameOfId(*account->ProviderId);
    for (size_t v = 1; v < std::size(ReadVariables); ++v)
        if (ReadVariables[v].Field != nullptr && first[v] != nullptr
            && !(ReadVariables[v].Older && first[v - 1] != nullptr))
            (*account).*ReadVariables[v].Field = first[v]->Value();
    return account;
}

// Whether the set holds every variable that a save writes for the account,
// each with the value it would write: a save may then leave them alone.
bool StoredWhole(std::span<const TConfigLine *const> first, const TDynDnsEntry &account)
{
    for (size_t v = 0; v < std::size(ReadVariables); ++v)
        if (!ReadVariables[v].Older && first[v] == nullptr)
            return false;
    return first[SecretRead]->Value() == CalcSecret(account.Username + ":" + account.Password);
}

std::string ProviderIdOf(const TDynDnsEntry &account, size_t place, const TAccountRules &rules,
                         const TSaveRefusal &refuse)
{
    if (account.ProviderId)
        return *account.ProviderId;
    if (auto refusal = rules.OfSavedProvider(account, place)) {
        refuse(*refusal);
        return {};
    }
    return ProviderOf(account, rules.Providers())->Id();
}

// A value without quotes or line breaks reads back behind any comment that is
// a "#" tail, which the rulebook would find the long way.
bool IsPlain(std::string_view value)
{
    return std::none_of(value.begin(), value.end(), [](char c) { return c == '\'' || c == '\r' || c == '\n'; });
}

// What a save writes, decided before the first change, so that a refusal
// changes nothing.
class TAccountSave {
public:
    TAccountSave(const TNorrikConfig &config, const TAccountsToSave &save, const TAccountRules &rules,
                 const TSaveRefusal &refuse)
        : FSave(save)
    {
        if (!FSave.Modified)
            return;
        FAccounts = FSave.Accounts;
        if (static_cast<int64_t>(FSave.NumberedAfter) + static_cast<int64_t>(FAccounts.size()) > INT32_MAX) {
            refuse(rules.OfNumbers(FSave.NumberedAfter));
            FAccounts = {};
        }
        // A count that is no number read as none, which the load told of:
        // the count written is that of the last account written.
        const TStoredCount stored(config);
        FScriptMissing = config.FindLine(ScriptVariable.Name) == nullptr;
        for (size_t place = 0; place < FAccounts.size(); ++place)
            FProviderIds.push_back(Unchanged(place) ? std::string()
                                                    : ProviderIdOf(*FAccounts[place], place, rules, refuse));
        // A deleted account's credentials must not stay in the file: the
        // lines stay, their values are emptied. Variables above the old
        // count are left alone.
        if (stored.Count() > NewCount())
            for (const std::string_view prefix : {PasswordPrefix, SecretPrefix})
                for (const auto &[n, line] : NumberedLines(config, prefix, NewCount(), stored.Count()))
                    FCleared.emplace_back(line->Name());
    }

    // Calls take(name, value, comment source) for every variable, in the
    // order they are written; its comment is still to be made. The name is
    // valid during the call only.
    template <typename TTake>
    void ForEachWrite(TTake take) const
    {
        const auto add = [&](std::string_view name, std::string_view value, const char *comment) {
            take(name, value, TCommentSource{.Comment = comment, .Variable = nullptr, .N = 0, .Account = nullptr});
        };
        add(SwitchVariable.Name, YesNo(FSave.OptEnabled), SwitchVariable.Comment);
        if (!FSave.Modified)
            return;
        add(SaveOutputVariable.Name, YesNo(FSave.SaveOutput), SaveOutputVariable.Comment);
        if (FScriptMissing)
            add(ScriptVariable.Name, ScriptPath, ScriptVariable.Comment);
        add(CountVariable.Name, IntToStr(NewCount()), CountVariable.Comment);
        std::string name;
        // By place: the last number may be the last that 32 bits hold.
        for (size_t at = 0; at < FAccounts.size(); ++at) {
            if (Unchanged(at))
                continue;
            const int32_t n = FSave.NumberedAfter + static_cast<int32_t>(at) + 1;
            const TDynDnsEntry &account = *FAccounts[at];
            const TAccountValues values{account, FProviderIds[at]};
            for (const TAccountVariable &variable : AccountVariables)
                take(Numbered(name, variable.Prefix, n), variable.Value(values),
                     TCommentSource{.Comment = variable.Comment, .Variable = &variable, .N = n, .Account = &account});
        }
        for (const std::string &cleared : FCleared)
            add(cleared, "", "");
    }

private:
    int32_t NewCount() const { return FSave.NumberedAfter + static_cast<int32_t>(FAccounts.size()); }
    // Its number's variables hold its values already.
    bool Unchanged(size_t place) const { return place < FSave.InSet.size() && FSave.InSet[place] == FAccounts[place]; }

    const TAccountsToSave &FSave;
    std::span<const TDynDnsEntry *const> FAccounts;
    bool FScriptMissing = false;
    std::vector<std::string> FProviderIds;
    std::vector<std::string> FCleared;
};

} // namespace

TAccountSettings ReadAccounts(const TNorrikConfig &config, const TDynDnsProviders &providers)
{
    TAccountSettings settings;
    if (const TConfigLine *line = config.FindLine(SwitchVariable.Name))
        settings.OptEnabled = line->Value() == "yes";
    if (const TConfigLine *line = config.FindLine(SaveOutputVariable.Name))
        settings.SaveOutput = line->Value() == "yes";
    settings.NumberedAfter = AccountsNumberedAfter(config);
    const std::vector<TAccountLine> lines = AccountLines(config, TStoredCount(config).Count());
    for (size_t i = 0; i < lines.size();) {
        const TConfigLine *first[std::size(ReadVariables)] = {};
        const int32_t n = lines[i].N;
        for (; i < lines.size() && lines[i].N == n; ++i)
            if (first[lines[i].Variable] == nullptr)
                first[lines[i].Variable] = lines[i].Line;
        if (auto account = AccountFrom(first, providers)) {
            settings.StoredWhole.push_back(StoredWhole(first, *account));
            settings.Accounts.push_back(std::move(account));
        }
    }
    return settings;
}

TStoredAccountCount StoredAccountCount(const TNorrikConfig &config)
{
    const TStoredCount count(config);
    if (count.Line == nullptr)
        return {};
    return {.Text = std::string(count.Line->Value()), .Number = count.Number};
}

int32_t AccountsNumberedAfter(const TNorrikConfig &config)
{
    return TStoredCount(config).Unreadable() ? HighestAccountNumber(config) : 0;
}

std::vector<TVariableValue> AccountVariablesOf(const TDynDnsEntry &account, int32_t n)
{
    const std::string providerId = account.ProviderId.value_or("");
    const TAccountValues values{account, providerId};
    std::vector<TVariableValue> variables;
    std::string name;
    for (const TAccountVariable &variable : AccountVariables)
        variables.push_back({.Name = std::string(Numbered(name, variable.Prefix, n)),
                             .Value = variable.Value(values),
                             .Comment = CommentFor(variable, n, account)});
    return variables;
}

// Variables are checked a few thousand at a time, so that what is looked up
// stays in the cache and a save that changes little holds little.
TAccountsSavePlan PlanAccountsSave(const TNorrikConfig &config, std::string_view package, const TAccountsToSave &save,
                                   const TDynDnsProviders &providers, const TSaveRefusal &refuse)
{
    const TAccountRules rules(providers);
    TAccountsSavePlan plan{.File = config.PackageFile(package), .Changes = {}};
    if (auto refusal = rules.OfSwitch(plan.File != nullptr, package, TMoment::Save))
        refuse(*refusal);
    const TAccountSave writes(config, save, rules, refuse);
    constexpr size_t Batch = 4096;
    // Filled anew for every batch: the strings keep their room.
    std::vector<std::pair<TVariableValue, TCommentSource>> batch(Batch);
    size_t filled = 0;
    std::vector<std::string_view> names;
    const auto check = [&] {
        names.clear();
        for (size_t i = 0; i < filled; ++i)
            names.push_back(batch[i].first.Name);
        const std::vector<TConfigLine *> lines = config.FindLines(names);
        for (size_t i = 0; i < filled; ++i) {
            auto &[value, comment] = batch[i];
            // An existing variable keeps its own comment, which the model
            // parsed or checked, so that is the one that must read back.
            const TConfigLine *existing = lines[i];
            value.Comment = existing == nullptr ? comment.Made() : std::string();
            const bool plain = IsPlain(value.Value);
            const std::optional<size_t> place =
                comment.Account != nullptr ? std::optional(static_cast<size_t>(comment.N - 1)) : std::nullopt;
            if (!plain)
                if (auto refusal = rules.OfSavedVariable(value.Name, value.Value,
                                                         existing != nullptr ? existing->Comment() : value.Comment,
                                                         comment.Account, place))
                    refuse(*refusal);
            if (existing == nullptr || existing->Value() != value.Value)
                plan.Changes.push_back(value);
        }
        filled = 0;
    };
    writes.ForEachWrite([&](std::string_view name, std::string_view value, const TCommentSource &comment) {
        auto &[into, source] = batch[filled++];
        into.Name.assign(name);
        into.Value.assign(value);
        source = comment;
        if (filled == Batch)
            check();
    });
    check();
    return plan;
}

void ApplyAccountsSave(TNorrikConfig &config, const TAccountsSavePlan &plan)
{
    // In one go: added variables then cost one pass over the lines behind
    // them, not one each. A value the set holds already would change nothing.
    config.SetValues(plan.File, plan.Changes);
}

void CheckAccountsSave(const TNorrikConfig &config, std::string_view package, bool optEnabled, bool saveOutput,
                       std::span<const TDynDnsEntry *const> accounts, int32_t numberedAfter,
                       const TDynDnsProviders &providers, bool modified, const TSaveRefusal &refuse)
{
    PlanAccountsSave(config, package,
                     {.OptEnabled = optEnabled,
                      .SaveOutput = saveOutput,
                      .Accounts = accounts,
                      .Modified = modified,
                      .NumberedAfter = numberedAfter},
                     providers, refuse);
}

void WriteAccounts(TNorrikConfig &config, std::string_view package, bool optEnabled, bool saveOutput,
                   std::span<const TDynDnsEntry *const> accounts, int32_t numberedAfter,
                   const TDynDnsProviders &providers, bool modified)
{
    const TAccountsToSave save{.OptEnabled = optEnabled,
                               .SaveOutput = saveOutput,
                               .Accounts = accounts,
                               .Modified = modified,
                               .NumberedAfter = numberedAfter};
    ApplyAccountsSave(config, PlanAccountsSave(config, package, save, providers, [](const TAccountFinding &refusal) {
                          throw EAccountsNotSaved(refusal);
                      }));
}
