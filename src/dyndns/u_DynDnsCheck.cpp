#include "u_DynDnsCheck.h"

#include "u_AccountRules.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"
#include "u_LoadProblems.h"
#include "u_ReplyVerdict.h"
#include "u_Translated.h"

#include <unordered_set>

namespace {

// The package whose switch and variables the page edits.
constexpr std::string_view PackageName = "DYNDNS";

// What a file may hold that Save and Generate Script take, but that makes the
// router update nothing: a package switched off, no account.
struct TPackageWarning {
    bool (*Applies)(const TNorrikConfig &config, const TAccountSettings &settings);
    std::string (*Message)(const TNorrikConfig &config);
};
const TPackageWarning PackageWarnings[] = {
    // A missing switch is a problem of Save already.
    {[](const TNorrikConfig &config, const TAccountSettings &settings) {
         return !settings.OptEnabled && config.FindLine("OPT_DYNDNS") != nullptr;
     },
     [](const TNorrikConfig &config) {
         return Format(Translated("TDynDnsCheck", "The DynDNS package is switched off (OPT_DYNDNS is '%s', not "
                                                  "'yes'), so the router sends none of its updates."),
                       {ShownText(config.FindLine("OPT_DYNDNS")->Value())});
     }},
    {[](const TNorrikConfig &, const TAccountSettings &settings) { return settings.Accounts.empty(); },
     [](const TNorrikConfig &) {
         return Translated("TDynDnsCheck", "No account was read from the file, so the update script updates no name.");
     }},
};

// Accounts of one provider share its refusals; each is told once.
class TProblemList {
public:
    void Add(const std::string &problem)
    {
        if (FSeen.insert(problem).second)
            Problems.push_back(problem);
    }
    std::vector<std::string> Problems;

private:
    std::unordered_set<std::string> FSeen;
};

} // namespace

TDynDnsCheck::TDynDnsCheck(const std::string &fileName, const TDynDnsProviders &providers) : FProviders(providers)
{
    FConfig.LoadFile(fileName);
    FSettings = ReadAccounts(FConfig, FProviders);
    for (const std::unique_ptr<TDynDnsEntry> &account : FSettings.Accounts)
        FAccountList.push_back(account.get());
}

std::vector<std::string> TDynDnsCheck::AccountLines() const
{
    std::vector<std::string> lines;
    for (const TDynDnsEntry *account : FAccountList) {
        const TProviderData *provider = ProviderOf(*account, FProviders);
        const std::string &name = provider != nullptr ? provider->Name() : *account->ProviderId;
        lines.push_back(account->FullName() + " " + name);
    }
    return lines;
}

std::vector<std::string> TDynDnsCheck::SaveProblems() const
{
    TProblemList problems;
    // Checked as a Save after a change, which writes every variable: showing
    // the first account of the file already counts as one.
    CheckAccountsSave(FConfig, PackageName, FSettings.OptEnabled, FSettings.SaveOutput, FAccountList,
                      FSettings.NumberedAfter, FProviders, true,
                      [&](const std::string &problem) { problems.Add(problem); });
    return problems.Problems;
}

std::vector<std::string> TDynDnsCheck::ScriptProblems() const
{
    TProblemList problems;
    for (size_t place = 0; place < FAccountList.size(); ++place)
        for (const std::string &problem :
             ScriptRefusals(*FAccountList[place], static_cast<int32_t>(place) + 1, FProviders))
            problems.Add(problem);
    return problems.Problems;
}

std::vector<std::string> TDynDnsCheck::Problems() const
{
    TProblemList problems;
    for (const auto &list : {SaveProblems(), ScriptProblems()})
        for (const std::string &problem : list)
            problems.Add(problem);
    return problems.Problems;
}

std::vector<std::string> TDynDnsCheck::RequestLines(size_t place) const
{
    const TDynDnsEntry &account = *FAccountList.at(place);
    const TProviderData *provider = ProviderOf(account, FProviders);
    if (provider == nullptr)
        return {};
    std::vector<std::string> lines = {RequestRoute(*provider, TRouteText::AsData)};
    for (std::string &line : ShownRequest(account, *provider))
        lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> TDynDnsCheck::ReplyRuleLines(size_t place) const
{
    const TProviderData *provider = ProviderOf(*FAccountList.at(place), FProviders);
    return provider != nullptr ? ShownReplyRules(provider->ReplyRules()) : std::vector<std::string>();
}

std::vector<std::string> TDynDnsCheck::Warnings() const
{
    std::vector<std::string> warnings;
    for (const TPackageWarning &warning : PackageWarnings)
        if (warning.Applies(FConfig, FSettings))
            warnings.push_back(warning.Message(FConfig));
    for (TLoadProblem &problem : LoadProblems(FConfig, PackageName, FAccountList, FProviders))
        if (problem.Kind != TLoadProblem::TKind::NoSwitch)
            warnings.push_back(std::move(problem.Message));
    for (size_t place = 0; place < FAccountList.size(); ++place)
        for (std::string &warning : AccountQuoteWarnings(*FAccountList[place], static_cast<int32_t>(place) + 1))
            warnings.push_back(std::move(warning));
    return warnings;
}
