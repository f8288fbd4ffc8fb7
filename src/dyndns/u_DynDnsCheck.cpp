#include "u_DynDnsCheck.h"

#include "u_AccountRules.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"

#include <unordered_set>

namespace {

// The package whose switch and variables the page edits.
constexpr std::string_view PackageName = "DYNDNS";

// Accounts of one provider share its refusals; each is told once.
class TProblemList {
public:
    void Add(const std::string &problem)
    {
        if (Seen.insert(problem).second)
            Problems.push_back(problem);
    }
    std::vector<std::string> Problems;

private:
    std::unordered_set<std::string> Seen;
};

} // namespace

TDynDnsCheck::TDynDnsCheck(const std::string &fileName, const TDynDnsProviders &providers) : Providers(providers)
{
    Config.LoadFile(fileName);
    Settings = ReadAccounts(Config, Providers);
    for (const std::unique_ptr<TDynDnsEntry> &account : Settings.Accounts)
        AccountList.push_back(account.get());
}

std::vector<std::string> TDynDnsCheck::AccountLines() const
{
    std::vector<std::string> lines;
    for (const TDynDnsEntry *account : AccountList) {
        const TProviderData *provider = ProviderOf(*account, Providers);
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
    CheckAccountsSave(Config, PackageName, Settings.OptEnabled, Settings.SaveOutput, AccountList, Providers, true,
                      [&](const std::string &problem) { problems.Add(problem); });
    return problems.Problems;
}

std::vector<std::string> TDynDnsCheck::ScriptProblems() const
{
    TProblemList problems;
    for (size_t place = 0; place < AccountList.size(); ++place)
        for (const std::string &problem : ScriptRefusals(*AccountList[place], static_cast<int32_t>(place) + 1, Providers))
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
    const TDynDnsEntry &account = *AccountList.at(place);
    const TProviderData *provider = ProviderOf(account, Providers);
    return provider != nullptr ? ShownRequest(account, *provider) : std::vector<std::string>();
}

std::vector<std::string> TDynDnsCheck::Warnings() const
{
    std::vector<std::string> warnings;
    for (size_t place = 0; place < AccountList.size(); ++place)
        for (std::string &warning : AccountQuoteWarnings(*AccountList[place], static_cast<int32_t>(place) + 1))
            warnings.push_back(std::move(warning));
    return warnings;
}
