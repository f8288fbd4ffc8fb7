#pragma once

#include "u_TextEncoding.h"
#include "wf_SnapIn.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QKeyEvent;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;
class TBwGroupBox;
class TDynDnsEntry;
class TDynDnsProviders;
class TProviderData;

// The DynDNS package's page: the accounts of the opened configuration in a
// list, the fields of the selected one, and the provider definitions it reads
// when it is created.
class Tfr_SnapInDynDns : public Tfr_SnapIn {
    Q_OBJECT

public:
    // Finds and reads the provider definitions: a reader error is shown and
    // ends the construction with the silent abort; no file at all, and the
    // search cancelled, raises "could not load provider data".
    explicit Tfr_SnapInDynDns(QWidget *parent = nullptr);
    ~Tfr_SnapInDynDns() override;

    bool GetOptEnabled() const override;
    void SetOptEnabled(bool enabled) override;
    void LoadFromConfig(TNorrikConfig &config) override;
    void SaveToConfig(TNorrikConfig &config) override;
    std::string GetOptName() const override;
    bool IsModified() const override;
    void PrepareSave(const TNorrikConfig &config) override;
    bool HasUserChanges() const override;
    void SaveSucceeded() override;
    void SaveFailed() override;
    void TellLoadProblems(const TNorrikConfig &config) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmb_ProviderSelect();
    void SetEntryDataChanged();
    void UpdateSecret();
    void lb_EntriesClick();
    void b_NewClick();
    void b_DeleteClick();
    void b_DuplicateClick();
    void b_UpdateClick();
    void b_ResetClick();
    void chk_SaveOutputClick();
    void b_GenerateScriptClick();

private:
    void BuildForm();
    QWidget *BuildGeneralGroup();
    QLayout *BuildButtonPanel();
    QWidget *BuildEntryGroup();
    void SetTabOrder();
    void ConnectHandlers();
    QPushButton *ButtonForKey(const QObject *control, const QKeyEvent &key) const;
    // New and Duplicate leave the user typing the new account's host name.
    void EditHostname();
    void LoadProviders();

    void ClearEntries();
    // Empties the entry fields, as when no account is shown.
    void ClearFields();
    int AddEntry(std::unique_ptr<TDynDnsEntry> entry);
    // The list's rows are the places in FEntries, and each ListIndex is its
    // row. Qt counts rows in int, the vector in size_t: these two are where
    // the page crosses between them.
    int EntryCount() const;
    TDynDnsEntry *EntryAt(int row) const;
    bool UpdateButtons();
    void SetEntryChanged(bool changed);
    void FillDomains();
    void ClearDomains();
    void ShowEntry();
    // The fields as an account, checked as Update checks them; raises the first refusal.
    TDynDnsEntry CheckedFields() const;
    void AskAboutQuotes(const TDynDnsEntry &taken);
    // pending: the shown account's edits as they would be taken over, if any.
    void AskAboutPlaceholders(const TDynDnsEntry *pending);
    void ChangePlaceholder(TDynDnsEntry *entry, bool username);
    enum class TQuoteQuestion { Ask, Asked };
    void TakeOverEntry(TQuoteQuestion quotes = TQuoteQuestion::Ask);
    void AskSaveEntry();
    void SelectEntry(TDynDnsEntry *entry);

    const TProviderData *SelectedProvider() const;
    bool DomainSelected() const;
    int ProviderRowOf(const TDynDnsEntry &entry) const;
    int DomainRowOf(const std::string &domain) const;
    // The domain's text as ShowEntry shows it.
    QString DomainText(const TDynDnsEntry &entry) const;
    void SelectListRow(int row);
    std::vector<const TDynDnsEntry *> AccountsInOrder() const;
    // What was loaded or saved last, which the user's changes are measured against.
    void RememberSavedState();
    void EntriesChanged();
    bool FieldsDiffer() const;

    QCheckBox *chk_SaveOutput;
    QLineEdit *ed_dyndnsconf;
    QListWidget *lb_Entries;
    QPushButton *b_New;
    QPushButton *b_Delete;
    QPushButton *b_Duplicate;
    QPushButton *b_Update;
    QPushButton *b_Reset;
    QPushButton *b_GenerateScript;
    TBwGroupBox *grp_General;
    TBwGroupBox *grp_DynDnsData;
    QComboBox *cmb_Provider;
    QLabel *l_Route; // how the router sends the provider's requests
    QLineEdit *ed_Hostname;
    QComboBox *cmb_Domain;
    QLineEdit *ed_Username;
    QLineEdit *ed_Password;
    QLineEdit *ed_Secret;
    QToolButton *b_ShowPassword;
    QToolButton *b_ShowSecret;

    bool OptEnabled = false;
    std::unique_ptr<TDynDnsProviders> Providers;
    bool EntryChanged = false;
    bool Modified = false;
    TDynDnsEntry *CurrentEntry = nullptr;
    // The records of the list's items, in list order; each ListIndex is its place.
    std::vector<std::unique_ptr<TDynDnsEntry>> FEntries;
    std::vector<std::unique_ptr<TDynDnsEntry>> FSavedEntries;
    bool FSavedSaveOutput = true;
    // Whether FEntries differ from FSavedEntries.
    bool FEntriesDiffer = false;
    // What the fields' texts are read and written in: that of the file the
    // accounts are written into.
    TTextEncoding FEncoding = TTextEncoding::Utf8;
    // What the accounts are saved after (TAccountSettings::NumberedAfter).
    int32_t FNumberedAfter = 0;
    // Accounts added with New whose placeholders nobody has yet agreed to
    // save or to put into a script.
    std::vector<const TDynDnsEntry *> FNewAccounts;
    // The files of the configuration shown, which the script must not replace.
    std::vector<std::string> FConfigFiles;
};
