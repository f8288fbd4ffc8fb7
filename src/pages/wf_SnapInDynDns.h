#pragma once

#include "wf_SnapIn.h"

#include <cstdint>
#include <memory>
#include <string>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QString;
class TAccountModel;
class TDynDnsEntry;
class TDynDnsForm;
class TProviderData;
struct TAccountFinding;
enum class TAccountField : uint8_t;
enum class TMoment : uint8_t;

// The DynDNS package's page: a view of the account model. It shows the
// accounts, the selected one's edit and the switches as the model holds
// them, hands the user's typing and clicks to the model, and asks the
// questions the model names.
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
    void SaveSucceeded() override;
    void SaveFailed() override;
    void TellLoadProblems(const TNorrikConfig &config) override;
    QList<QAction *> Commands() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmb_ProviderSelect(int row);
    void lb_EntriesClick();
    void b_NewClick();
    void b_DeleteClick();
    void b_DuplicateClick();
    void b_UpdateClick();
    void b_ResetClick();
    void chk_SaveOutputClick(bool checked);
    void b_GenerateScriptClick();
    void b_TryClick();

private:
    void ConnectHandlers();
    void FieldEdited(TAccountField field, const QString &text);
    QPushButton *ButtonForKey(const QObject *control, const QKeyEvent &key) const;

    void ShowAccounts();
    void ShowEdit();
    // What follows the model's state: the buttons, the secret, the route,
    // the window's marker of unsaved changes.
    void ShowState();
    void FillDomains(const TProviderData *provider);
    void SelectListRow(int row);
    void ShowAccountName(size_t place);
    // The stored value's text as the field shows it, which stands for the stored bytes.
    QString ShownText(TAccountField field, const TDynDnsEntry &stored) const;
    QLineEdit *FieldEdit(TAccountField field) const;
    void EditField(TAccountField field);

    // Shows the field that the refusal names, when it is the edited
    // account's, and raises the refusal.
    [[noreturn]] void Refuse(const TAccountFinding &refusal);
    // Asks about the edits of the selected account before the user leaves
    // them: Keep takes them over, Discard drops them, Cancel ends the action.
    void AskAboutEdits();
    // Update: every refusal and question of the edit, then the take-over.
    void TakeOverEdit();
    // Raises the edit's first refusal; asks its questions.
    void TellEditFindings();
    void AskAboutQuote(const TAccountFinding &question);
    void AskAboutPlaceholders(TMoment moment);

    std::unique_ptr<TDynDnsForm> FForm;
    // Try, for the window's menu; enabled with its button.
    QAction *mi_TryAccount;
    std::unique_ptr<TAccountModel> FModel;
    // While the page shows the model's values, the fields' changes are its own.
    bool FShowing = false;
};
