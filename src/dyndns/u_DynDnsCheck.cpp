#include "u_DynDnsCheck.h"

#include "u_AccountRules.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"
#include "u_ReplyVerdict.h"

#include <unordered_set>

namespace {

// The package whose switch and variables the page edits.
constexpr std::string_view PackageName = "DYNDNS";

// Accounts of one provider share its refusals; each is told once.
class TProblemList {
public:
    void Add(const std::string &problem)
    {
        // The set only tells whether the text is new; the vector keeps the order of first arrival.
        if (FSeen.insert(problem).second)
            Problems.push_back(problem);
    }
    std::vector<std::string> Problems;

private:
    std::unordered_set<std::string> FSeen;
};

} // namespace

// The definitions are held by reference, so they must outlive this object.
TDynDnsCheck::TDynDnsCheck(const std::string &fileName, const TDynDnsProviders &providers) : FProviders(providers)
{
    FConfig.LoadFile(fileName);
    FSettings = ReadAccounts(FConfig, FProviders);
    // These pointers borrow from FSettings, which owns the accounts and must keep them while the
    // list is used.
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
    // Checked as a Save after a change, which writes every variable.
    CheckAccountsSave(FConfig, PackageName, FSettings.OptEnabled, FSettings.SaveOutput, FAccountList,
                      FSettings.NumberedAfter, FProviders, true,
                      [&](const TAccountFinding &problem) { problems.Add(problem.Message); });
    return problems.Problems;
}

std::vector<std::string> TDynDnsCheck::ScriptProblems() const
{
    const TAccountRules rules(FProviders, FSettings.NumberedAfter);
    TProblemList problems;
    for (size_t place = 0; place < FAccountList.size(); ++place)
        for (const TAccountFinding &problem : rules.OfScript(*FAccountList[place], place))
            problems.Add(problem.Message);
    return problems.Problems;
}

std::vector<std::string> TDynDnsCheck::Problems() const
{
    TProblemList problems;
    // Save refusals A, B and script refusals B, C come out as A, B, C.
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
    const TAccountRules rules(FProviders, FSettings.NumberedAfter);
    for (TAccountFinding &warning : rules.OfOpenedFile(FConfig, PackageName, FAccountList, TMoment::Check))
        warnings.push_back(std::move(warning.Message));
    return warnings;
}
