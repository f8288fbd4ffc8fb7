#pragma once

#include "u_AccountTry.h"

#include <QDialog>
#include <QString>

#include <cstddef>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDynDnsEntry;
class TDynDnsProviders;
class TNameLookup;
class TUpdateSender;
struct TSendOutcome;

// Tries an account from this computer: looks its name up, lets the user
// send the address it has (or type one), and tells the verdict on the
// reply, what to do about it, and the reply itself behind Details. Window
// modal, and never waiting for the network: the lookup and the request run
// in the background, each bounded and cancellable. It writes nothing, and
// what it learnt goes with it when it closes.
class Tf_TryAccount : public QDialog {
    Q_OBJECT

public:
    // Whether the account tried is as the file holds it, which the dialog
    // then need not mention.
    enum class TTried { AsSaved, WithUnsavedEdits };

    // The account as typed, at that place of the list. Raises
    // EAccountRefused for an account the script would not take. Deletes
    // itself when closed.
    Tf_TryAccount(const TDynDnsEntry &account, size_t place, const TDynDnsProviders &providers, TTried tried,
                  QWidget *owner);
    ~Tf_TryAccount() override;
    Tf_TryAccount(const Tf_TryAccount &) = delete;
    Tf_TryAccount &operator=(const Tf_TryAccount &) = delete;

public slots:
    void reject() override;

private slots:
    void b_SendClick();
    void b_CancelClick();
    void b_DetailsClick();
    void ed_AddressChange();

private:
    void BuildTexts(TTried tried);
    void BuildButtons();
    void BuildLayout();
    void ConnectHandlers();
    void LookUp();
    void LookedUp(const QString &address, const QString &problem);
    void Sent(const TSendOutcome &outcome);
    // Asks every question the request needs; false when one is not answered yes.
    bool Consented();
    enum class TStage { LookingUp, Ready, Sending };
    void SetStage(TStage stage);
    void ShowAddressNote();
    void ShowVerdict(const QString &verdict, const QString &advice, const QString &note);

    TAccountTry FTry;
    TNameLookup *FLookup;
    TUpdateSender *FSender;
    TStage FStage = TStage::LookingUp;
    // What DNS gave for the name; empty when it gave nothing.
    QString FLookedUp;
    QString FLookupProblem;
    // The address the request in flight carries.
    QString FSent;

    QLabel *l_What = nullptr;
    QLabel *l_HostList = nullptr;
    QLabel *l_Edits = nullptr;
    QLabel *l_Address = nullptr;
    QLineEdit *ed_Address = nullptr;
    QLabel *l_Lookup = nullptr;
    QLabel *l_Verdict = nullptr;
    QLabel *l_Advice = nullptr;
    QLabel *l_Note = nullptr;
    QPlainTextEdit *ed_Reply = nullptr;
    QPushButton *b_Send = nullptr;
    QPushButton *b_Cancel = nullptr;
    QPushButton *b_Details = nullptr;
    QPushButton *b_Close = nullptr;
};
