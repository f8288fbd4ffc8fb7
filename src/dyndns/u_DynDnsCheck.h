#pragma once

#include "u_DynDnsAccounts.h"
#include "u_NorrikConfig.h"

#include <span>
#include <string>
#include <vector>

// A package file read as the window opens it, and what would stop its Save
// or Generate Script, for checks without the window.
class TDynDnsCheck {
public:
    // Loads the file; a file that cannot be read raises the stream's error.
    TDynDnsCheck(const std::string &fileName, const TDynDnsProviders &providers);

    // In the order of the file.
    std::span<const TDynDnsEntry *const> Accounts() const { return FAccountList; }
    // Each account as "host.domain provider": the provider's display name, or
    // the identifier from the file when the definitions lack it.
    std::vector<std::string> AccountLines() const;
    // How the router sends the request of the account at that place
    // (RequestRoute), then what it sends (ShownRequest); nothing when the
    // definitions lack its provider.
    std::vector<std::string> RequestLines(size_t place) const;
    // How the provider's replies to that request are judged (ShownReplyRules);
    // nothing when the definitions lack its provider.
    std::vector<std::string> ReplyRuleLines(size_t place) const;
    // Every refusal of a Save right after opening, each once, in the order checked.
    std::vector<std::string> SaveProblems() const;
    // Every refusal of Generate Script, each once, in the order checked.
    std::vector<std::string> ScriptProblems() const;
    // Those of Save, then those of Generate Script, each told once.
    std::vector<std::string> Problems() const;
    // A package switched off and a file without accounts, which update
    // nothing; what the window warns of on opening the file (a missing
    // switch is a problem of Save already); then what Save and Generate
    // Script take as it is, but a router may not.
    std::vector<std::string> Warnings() const;

private:
    const TDynDnsProviders &FProviders;
    TNorrikConfig FConfig;
    TAccountSettings FSettings;
    std::vector<const TDynDnsEntry *> FAccountList;
};
