#pragma once

#include <QCoreApplication>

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
    TWrappedLabel *l_Route; // how the router sends the provider's requests
    QLineEdit *ed_Hostname;
    QComboBox *cmb_Domain;
    QLineEdit *ed_Username;
    QLineEdit *ed_Password;
    QLineEdit *ed_Secret;
    QCheckBox *chk_ShowPassword;
    QCheckBox *chk_ShowSecret;

private:
    QWidget *BuildGeneralGroup(TBwGroupBox *group);
    void BuildButtons(TBwGroupBox *group);
    QWidget *BuildEntryGroup(TBwGroupBox *group);
    void SetTabOrder() const;
};
