#include "u_AccountModel.h"

#include "base64.h"
#include "u_BwException.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"

#include <algorithm>
#include <cstdint>

namespace {

// The package whose switch and variables the accounts are.
constexpr std::string_view PackageName = "DYNDNS";

// What the router updates: a change here is a new name, which may be another account's.
bool SameName(const TDynDnsEntry &a, const TDynDnsEntry &b)
{
    return a.ProviderId == b.ProviderId && a.Provider == b.Provider && a.Hostname == b.Hostname && a.Domain == b.Domain;
}

[[noreturn]] void RefuseSave(const TAccountFinding &refusal)
{
    throw EAccountsNotSaved(refusal);
}

} // namespace

TAccountModel::TAccountModel(std::string providerFile, std::unique_ptr<const TDynDnsProviders> providers)
    : FProviderFile(std::move(providerFile)), FProviders(std::move(providers)), FRules(*FProviders)
{}

TAccountModel::~TAccountModel() = default;

void TAccountModel::Load(const TNorrikConfig &config)
{
    TAccountSettings read = ReadAccounts(config, *FProviders);
    FAccounts.clear();
    FInSet.clear();
    for (size_t place = 0; place < read.Accounts.size(); ++place) {
        FAccounts.emplace_back(std::move(read.Accounts[place]));
        FInSet.push_back(read.StoredWhole[place] ? FAccounts.back() : nullptr);
    }
    FSaved = FAccounts;
    FNumberedAfter = read.NumberedAfter;
    FRules = TAccountRules(*FProviders, FNumberedAfter);
    FUnagreedNew.assign(FAccounts.size(), false);
    FAccountsDiffer = false;
    FSetDiffers = false;
    FOptEnabled = FSavedOptEnabled = read.OptEnabled;
    FSaveOutput = FSavedSaveOutput = read.SaveOutput;
    // The accounts are written into the file of the package's switch.
    const TConfigFile *file = config.PackageFile(PackageName);
    if (file == nullptr && config.Files().Count() > 0)
        file = config.Files().At(0);
    FEncoding = file != nullptr ? file->Encoding() : TTextEncoding::Utf8;
    FConfigFiles.clear();
    for (int32_t place = 0; place < config.Files().Count(); ++place)
        FConfigFiles.push_back(config.Files().At(place)->FileName);
    FPrepared.reset();
    Select(FAccounts.empty() ? std::nullopt : std::optional<size_t>(0));
}

std::vector<const TDynDnsEntry *> TAccountModel::Accounts() const
{
    std::vector<const TDynDnsEntry *> accounts;
    accounts.reserve(FAccounts.size());
    for (const TRecord &account : FAccounts)
        accounts.push_back(account.get());
    return accounts;
}

bool TAccountModel::EditChanged() const
{
    return FSelected
           && (FEdit.Values != *FAccounts[*FSelected]
               || std::ranges::find(FEdit.Unstorable, true) != FEdit.Unstorable.end());
}

bool TAccountModel::EditInFile() const
{
    return FSelected && !EditChanged()
           && std::ranges::any_of(FSaved, [this](const TRecord &saved) { return *saved == FEdit.Values; });
}

bool TAccountModel::Changed() const
{
    return FAccountsDiffer || FSaveOutput != FSavedSaveOutput || FOptEnabled != FSavedOptEnabled || EditChanged();
}

void TAccountModel::Select(std::optional<size_t> place)
{
    FSelected = place;
    FEdit = {};
    if (place)
        FEdit.Values = *FAccounts[*place];
}

void TAccountModel::ChooseProvider(const TProviderData &provider)
{
    FEdit.Values.Provider = provider.Name();
    FEdit.Values.ProviderId = provider.Id();
}

std::vector<TAccountFinding> TAccountModel::SetText(TAccountField field, std::optional<std::string> bytes)
{
    const auto at = static_cast<size_t>(field);
    FEdit.Unstorable[at] = !bytes;
    if (bytes)
        FEdit.Values.*ValueOf(field) = std::move(*bytes);
    return FRules.OfTyping(FEdit, field, FSelected.value_or(0), FEncoding);
}

std::optional<std::string> TAccountModel::EditSecret() const
{
    if (FEdit.Unstorable[static_cast<size_t>(TAccountField::Username)]
        || FEdit.Unstorable[static_cast<size_t>(TAccountField::Password)])
        return std::nullopt;
    return CalcSecret(FEdit.Values.Username + ":" + FEdit.Values.Password);
}

void TAccountModel::Reset()
{
    Select(FSelected);
}

std::vector<TAccountFinding> TAccountModel::EditFindings() const
{
    if (!FSelected)
        return {};
    const size_t place = *FSelected;
    // The number Save gives it; past the last that 32 bits hold, Save refuses the accounts.
    const auto n = static_cast<int32_t>(
        std::min<int64_t>(INT32_MAX, static_cast<int64_t>(FNumberedAfter) + static_cast<int64_t>(place) + 1));
    return FRules.OfEdit(FEdit, *FAccounts[place], place, FEncoding, AccountVariablesOf(FEdit.Values, n));
}

std::optional<TAccountFinding> TAccountModel::TakeOver()
{
    if (!EditChanged())
        return std::nullopt;
    const size_t place = *FSelected;
    const bool renamed = !SameName(FEdit.Values, *FAccounts[place]);
    FAccounts[place] = std::make_shared<const TDynDnsEntry>(FEdit.Values);
    FEdit.Unstorable = {};
    AccountsChanged();
    return renamed ? FRules.OfSameName(Accounts(), place) : std::nullopt;
}

size_t TAccountModel::AddNew()
{
    FAccounts.push_back(std::make_shared<const TDynDnsEntry>(*FProviders));
    FUnagreedNew.push_back(true);
    AccountsChanged();
    Select(FAccounts.size() - 1);
    return FAccounts.size() - 1;
}

std::pair<size_t, std::optional<TAccountFinding>> TAccountModel::Duplicate()
{
    BW_ASSERT(FSelected);
    // The stored account, not its edit: the caller asked about that first.
    FAccounts.push_back(FAccounts[*FSelected]);
    // A copy of New's placeholders is still New's.
    FUnagreedNew.push_back(FUnagreedNew[*FSelected]);
    AccountsChanged();
    const size_t copy = FAccounts.size() - 1;
    Select(copy);
    return {copy, FRules.OfSameName(Accounts(), copy)};
}

void TAccountModel::Delete()
{
    BW_ASSERT(FSelected);
    const size_t place = *FSelected;
    FAccounts.erase(FAccounts.begin() + static_cast<std::ptrdiff_t>(place));
    FUnagreedNew.erase(FUnagreedNew.begin() + static_cast<std::ptrdiff_t>(place));
    AccountsChanged();
    Select(FAccounts.empty() ? std::nullopt : std::optional(std::min(place, FAccounts.size() - 1)));
}

std::vector<TAccountFinding> TAccountModel::PlaceholderQuestions(TMoment moment) const
{
    std::vector<TAccountFinding> questions;
    for (size_t place = 0; place < FAccounts.size(); ++place) {
        if (!FUnagreedNew[place])
            continue;
        const TDynDnsEntry &values = place == FSelected ? FEdit.Values : *FAccounts[place];
        if (auto question = FRules.OfPlaceholders(values, place, moment))
            questions.push_back(std::move(*question));
    }
    return questions;
}

void TAccountModel::KeepPlaceholders(size_t place)
{
    FUnagreedNew[place] = false;
}

std::optional<TAccountFinding> TAccountModel::ScriptRefusal() const
{
    for (size_t place = 0; place < FAccounts.size(); ++place)
        if (std::vector<TAccountFinding> refusals = FRules.OfScript(*FAccounts[place], place); !refusals.empty())
            return std::move(refusals.front());
    return std::nullopt;
}

std::vector<const TDynDnsEntry *> TAccountModel::AccountsWithEdit(TDynDnsEntry &pending) const
{
    std::vector<const TDynDnsEntry *> accounts = Accounts();
    if (EditChanged()) {
        pending = FEdit.Values;
        accounts[*FSelected] = &pending;
    }
    return accounts;
}

void TAccountModel::PrepareSave(const TNorrikConfig &config)
{
    FPrepared.reset();
    TDynDnsEntry pending;
    const std::vector<const TDynDnsEntry *> accounts = AccountsWithEdit(pending);
    std::vector<const TDynDnsEntry *> inSet;
    inSet.reserve(FInSet.size());
    for (const TRecord &record : FInSet)
        inSet.push_back(record.get());
    inSet.resize(std::min(inSet.size(), accounts.size()));
    const TAccountsToSave save{
        .OptEnabled = FOptEnabled,
        .SaveOutput = FSaveOutput,
        .Accounts = accounts,
        .Modified = FAccountsDiffer || FSaveOutput != FSavedSaveOutput || EditChanged() || FSetDiffers,
        .NumberedAfter = FNumberedAfter,
        .InSet = inSet,
    };
    FPrepared = TPreparedSave{.Config = &config,
                              .WritesAccounts = save.Modified,
                              .Plan = PlanAccountsSave(config, PackageName, save, *FProviders, RefuseSave)};
}

void TAccountModel::SaveToConfig(TNorrikConfig &config)
{
    if (!FPrepared || FPrepared->Config != &config) {
        for (const TAccountFinding &finding : EditFindings())
            if (finding.Ruling == TRuling::Refuse)
                throw EAccountRefused(finding);
        PrepareSave(config);
    }
    const TPreparedSave prepared = std::move(*FPrepared);
    FPrepared.reset();
    TakeOver();
    // Whatever the set holds from here on is what a failed write leaves unsaved.
    FSetDiffers = true;
    ApplyAccountsSave(config, prepared.Plan);
    if (prepared.WritesAccounts)
        FInSet = FAccounts;
}

void TAccountModel::SaveSucceeded()
{
    FSaved = FAccounts;
    FSavedOptEnabled = FOptEnabled;
    FSavedSaveOutput = FSaveOutput;
    FAccountsDiffer = false;
    FSetDiffers = false;
}

void TAccountModel::SaveFailed()
{
    FPrepared.reset();
}

// Asked at every change of the list, not at every key: the edit is compared on its own.
void TAccountModel::AccountsChanged()
{
    FAccountsDiffer =
        !std::ranges::equal(FAccounts, FSaved, [](const TRecord &a, const TRecord &b) { return a == b || *a == *b; });
    FPrepared.reset();
}
