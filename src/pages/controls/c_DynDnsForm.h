#pragma once

#include "u_Kalmora.h"

#include <QCoreApplication>

#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QString;
class QWidget;
class TBwGroupBox;
class TWrappedLabel;

// The DynDNS page's controls, laid out in the page's group: what the page
// shows and the user works with, and nothing of what they mean. Built in
// code rather than from a Designer form: most of its layout is reckoned
// from the desktop's font (the list's and the host name's widths, the
// toggles'), its fields take values of any length, and a screen reader is
// told names that a form file cannot give; a form file would need all of
// that in code beside it.
class TDynDnsForm {
    // The captions are the page's, as its translations have them.
    Q_DECLARE_TR_FUNCTIONS(Tfr_SnapInDynDns)

public:
    // Builds the controls into the group, in their reading order for Tab.
    explicit TDynDnsForm(TBwGroupBox *group);

    // The route's text, broken only between its words: a host name stays on one line.
    void ShowRoute(const QString &route) const;
    // What the provider's request takes in the fields: the user name's and
    // the password's captions say what they hold, a field it does not ask
    // for is disabled, the secret of Basic authentication stands only where
    // the request sends it, and the hint says where the values are found.
    void ShowAccountFields(const TAccountFields &fields, bool userAsked, bool passwordAsked, bool secretSent,
                           const QString &hint) const;

    QCheckBox *chk_SaveOutput;
    QLineEdit *ed_dyndnsconf;
    QListWidget *lb_Entries;
    QPushButton *b_New;
    QPushButton *b_Delete;
    QPushButton *b_Duplicate;
    QPushButton *b_Update;
    QPushButton *b_Reset;
    QPushButton *b_GenerateScript;
    QPushButton *b_Try;
    TBwGroupBox *grp_General;
    TBwGroupBox *grp_DynDnsData;
    QComboBox *cmb_Provider;
    TWrappedLabel *l_Hint;  // where the provider's values are found
    TWrappedLabel *l_Route; // how the router sends the provider's requests
    QLineEdit *ed_Hostname;
    QComboBox *cmb_Domain;
    QLabel *l_Username;
    QLineEdit *ed_Username;
    QLabel *l_Password;
    QLineEdit *ed_Password;
    QLabel *l_Secret;
    QLineEdit *ed_Secret;
    QCheckBox *chk_ShowPassword;
    QCheckBox *chk_ShowSecret;

private:
    static QString UserCaption(TUserField field);
    static std::pair<QString, QString> PasswordCaption(TPasswordField field);
    QWidget *BuildGeneralGroup(TBwGroupBox *group);
    void BuildButtons(TBwGroupBox *group);
    QWidget *BuildEntryGroup(TBwGroupBox *group);
    void SetTabOrder() const;
};
