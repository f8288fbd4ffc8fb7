#pragma once

#include "u_AccountRules.h"
#include "u_DynDnsAccounts.h"
#include "u_DynDnsEntry.h"
#include "u_TextEncoding.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDynDnsProviders;
class TNorrikConfig;
class TProviderData;

// The accounts of the opened package file as the window edits them: the
// accounts in list order, the copy that was loaded or last saved, the
// selected account and its edited copy, the package switch and the replies
// switch. Whether anything changed is asked here alone: the window's title,
// the page's Update and Reset and every question about leaving follow it.
// The model asks nothing itself: it says what to ask, and the page asks.
class TAccountModel {
public:
    // The provider definitions, read from that file, for the model's life.
    TAccountModel(std::string providerFile, std::unique_ptr<const TDynDnsProviders> providers);
    ~TAccountModel();
    TAccountModel(const TAccountModel &) = delete;
    TAccountModel &operator=(const TAccountModel &) = delete;

    const std::string &ProviderFile() const { return FProviderFile; }
    const TDynDnsProviders &Providers() const { return *FProviders; }
    const TAccountRules &Rules() const { return FRules; }

    // Replaces everything with the accounts and switches of the set, which
    // become what changes are measured against; selects the first account.
    void Load(const TNorrikConfig &config);
    // What texts of the accounts are in: that of the file they are written into.
    TTextEncoding Encoding() const { return FEncoding; }
    // The files of the set, which a script must not replace.
    const std::vector<std::string> &ConfigFiles() const { return FConfigFiles; }

    size_t Count() const { return FAccounts.size(); }
    // As stored in the list, without the edit.
    const TDynDnsEntry &Account(size_t place) const { return *FAccounts[place]; }
    std::vector<const TDynDnsEntry *> Accounts() const;

    bool OptEnabled() const { return FOptEnabled; }
    void SetOptEnabled(bool enabled) { FOptEnabled = enabled; }
    bool SaveOutput() const { return FSaveOutput; }
    void SetSaveOutput(bool saveOutput) { FSaveOutput = saveOutput; }

    std::optional<size_t> Selected() const { return FSelected; }
    // The selected account as the user edits it; its stored values until they do.
    const TAccountEdit &Edit() const { return FEdit; }
    // The edit differs from the account as stored: there is something for
    // Update to take over and for Reset to drop.
    bool EditChanged() const;
    // Anything differs from what was loaded or last saved, the edit included.
    bool Changed() const;
    // The selected account as edited is one that the file held as loaded or
    // last saved: nothing of it is unsaved.
    bool EditInFile() const;

    // The account to edit, or none; the edit starts as it is stored. An edit
    // of the account selected before is dropped: ask before.
    void Select(std::optional<size_t> place);
    void ChooseProvider(const TProviderData &provider);
    // A typed field's text as the file's bytes, or none when the file's
    // encoding cannot store it. Returns what is told at once.
    std::vector<TAccountFinding> SetText(TAccountField field, std::optional<std::string> bytes);
    // The secret of the edit's user name and password; none while either
    // holds what the file cannot store.
    std::optional<std::string> EditSecret() const;
    // The edit as the account is stored.
    void Reset();
    // What Update finds in the edit: its refusals first, then its questions.
    std::vector<TAccountFinding> EditFindings() const;
    // Takes the edit into the selected account, whose findings have been
    // dealt with. Returns the warning when it now updates the same name as
    // another account, told only when its name or provider changed.
    std::optional<TAccountFinding> TakeOver();

    // A new account with New's placeholders at the end, selected.
    size_t AddNew();
    // A copy of the selected account as stored at the end, selected, with the
    // warning that it updates the same name.
    std::pair<size_t, std::optional<TAccountFinding>> Duplicate();
    // Deletes the selected account; selects the one at its place, or the
    // last, or none.
    void Delete();

    // The accounts that New added whose placeholders nobody has agreed to
    // keep, in list order, the selected one with its edit.
    std::vector<TAccountFinding> PlaceholderQuestions(TMoment moment) const;
    void KeepPlaceholders(size_t place);

    // The first reason why an account cannot go into the script, if any.
    std::optional<TAccountFinding> ScriptRefusal() const;

    // Every check of a Save of the accounts, the selected one with its edit
    // (whose findings have been dealt with), into the set: raises
    // EAccountsNotSaved for the first refusal. What it decided to write is
    // kept for SaveToConfig of the same set.
    void PrepareSave(const TNorrikConfig &config);
    // Takes the edit over and writes what PrepareSave decided; prepares
    // first where it has not (the edit then checked as Update checks it).
    void SaveToConfig(TNorrikConfig &config);
    // The set was written: what the model holds is what was saved.
    void SaveSucceeded();
    // The set could not be written after SaveToConfig: it holds changes
    // that the file does not, so that the next save writes every variable.
    void SaveFailed();

private:
    std::vector<const TDynDnsEntry *> AccountsWithEdit(TDynDnsEntry &pending) const;
    void AccountsChanged();

    std::string FProviderFile;
    std::unique_ptr<const TDynDnsProviders> FProviders;
    TAccountRules FRules;

    // Records are shared, never changed: a copy of the list is a copy of
    // pointers, and the same pointer means the same values.
    using TRecord = std::shared_ptr<const TDynDnsEntry>;
    std::vector<TRecord> FAccounts;
    std::vector<TRecord> FSaved;
    // By number: the account whose values the set's variables of that
    // number hold, where that is known.
    std::vector<TRecord> FInSet;
    // What the accounts are saved after (TAccountSettings::NumberedAfter).
    int32_t FNumberedAfter = 0;
    // Beside each account: New added it, and nobody has agreed to its placeholders.
    std::vector<bool> FUnagreedNew;
    bool FAccountsDiffer = false;
    bool FSetDiffers = false;

    bool FOptEnabled = false;
    bool FSavedOptEnabled = false;
    bool FSaveOutput = true;
    bool FSavedSaveOutput = true;

    std::optional<size_t> FSelected;
    TAccountEdit FEdit;

    TTextEncoding FEncoding = TTextEncoding::Utf8;
    std::vector<std::string> FConfigFiles;

    struct TPreparedSave {
        const TNorrikConfig *Config;
        // Every account's variables, or only the switch.
        bool WritesAccounts;
        TAccountsSavePlan Plan;
    };
    std::optional<TPreparedSave> FPrepared;
};
