#include "c_DynDnsForm.h"

#include "c_BwGroupBox.h"
#include "c_EntryList.h"
#include "c_ReadOnlyEdit.h"
#include "c_WrappedLabel.h"
#include "u_AccessibleKinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Qt's fields stop at 32767 characters by default; a stored value must never be cut.
template <typename TEdit = QLineEdit>
TEdit *NewEdit(const char *name, QWidget *parent)
{
    auto *edit = new TEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QPushButton *NewButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    // The panel's layout gives all buttons the width of the widest caption.
    button->setMinimumWidth(89);
    return button;
}

QString WithoutMnemonic(const QString &caption)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    return QString(caption).replace(mnemonic, QStringLiteral("\\1"));
}

// Qt names a widget in a titled group after the group, unless it has a
// label; a group inside another group would take the outer one's title.
void NameAfterTitle(QGroupBox *group)
{
    group->setAccessibleName(WithoutMnemonic(group->title()));
}

// A label and the control it names: the label's mnemonic moves there, and a
// screen reader says the caption as the control's name.
QLabel *NewLabel(const QString &caption, QWidget *control, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(control);
    control->setAccessibleName(WithoutMnemonic(caption));
    return label;
}

// A masked field and the box beside it that shows it in the clear. Its
// caption stays, so that its key stays underlined; its name says which field.
QCheckBox *NewShowBox(const char *name, QLineEdit *edit, const QString &caption, const QString &accessibleName,
                      QWidget *parent)
{
    edit->setEchoMode(QLineEdit::Password);
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAccessibleName(accessibleName);
    QObject::connect(box, &QCheckBox::toggled, edit,
                     [edit](bool shown) { edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    return box;
}

// A layout, not a widget: a screen reader would name a row widget after
// the group it stands in.
QHBoxLayout *Beside(QWidget *wide, QWidget *small)
{
    auto *row = new QHBoxLayout;
    row->addWidget(wide, 1);
    row->addWidget(small);
    return row;
}

} // namespace

TDynDnsForm::TDynDnsForm(TBwGroupBox *group)
{
    auto *page = new QGridLayout(group);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(7);

    page->addWidget(BuildGeneralGroup(group), 0, 0, 1, 3);
    lb_Entries = new TEntryList(group);
    lb_Entries->setObjectName(QStringLiteral("lb_Entries"));
    // At least the classic width, or room for an account name as long as
    // the example's where the desktop's font is larger; more where the
    // window is wider.
    const int nameWidth = lb_Entries->fontMetrics().horizontalAdvance(QStringLiteral("myrouter.duckdns.org"));
    lb_Entries->setMinimumWidth(std::max(153, nameWidth + 2 * lb_Entries->frameWidth() + 8
                                                  + lb_Entries->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    // Every item is one line of text: the first layout need not measure
    // thousands of them one by one.
    lb_Entries->setUniformItemSizes(true);
    auto *l_ExistingEntries = NewLabel(tr("E&xisting Entries"), lb_Entries, group);
    l_ExistingEntries->setObjectName(QStringLiteral("l_ExistingEntries"));
    page->addWidget(l_ExistingEntries, 1, 0);
    page->addWidget(lb_Entries, 2, 0);
    BuildButtons(group);
    // A layout rather than a panel, which a screen reader would call after the page's group.
    auto *buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("p_Buttons"));
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->setSpacing(7);
    // Gaps as in the classic layout: New and Delete, Duplicate, Update and Reset,
    // the script; Try beside it, as both send what the router sends.
    buttons->addWidget(b_New);
    buttons->addWidget(b_Delete);
    buttons->addSpacing(8);
    buttons->addWidget(b_Duplicate);
    buttons->addSpacing(8);
    buttons->addWidget(b_Update);
    buttons->addWidget(b_Reset);
    buttons->addSpacing(16);
    buttons->addWidget(b_GenerateScript);
    buttons->addWidget(b_Try);
    buttons->addStretch(1);
    page->addLayout(buttons, 1, 1, 2, 1);
    page->addWidget(BuildEntryGroup(group), 1, 2, 2, 1);
    // The list and the entry group share what width the window has beyond
    // their needs, and take the height. Stretch factors would share all of
    // it, below what the entry group needs.
    grp_DynDnsData->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    page->setRowStretch(2, 1);
    SetTabOrder();
}

QWidget *TDynDnsForm::BuildGeneralGroup(TBwGroupBox *group)
{
    grp_General = new TBwGroupBox(tr("General Opt&ions"), group);
    grp_General->setObjectName(QStringLiteral("grp_General"));
    NameAfterTitle(grp_General);
    auto *layout = new QVBoxLayout(grp_General);
    layout->setContentsMargins(8, 4, 8, 8);
    chk_SaveOutput = new QCheckBox(tr("&Make replies available through webserver"), grp_General);
    chk_SaveOutput->setObjectName(QStringLiteral("chk_SaveOutput"));
    ed_dyndnsconf = NewEdit<TReadOnlyEdit>("ed_dyndnsconf", grp_General);
    auto *Label2 = NewLabel(tr("dyndns.conf fi&le (information only)"), ed_dyndnsconf, grp_General);
    Label2->setObjectName(QStringLiteral("Label2"));
    ed_dyndnsconf->setAccessibleDescription(tr("The provider definitions that Kalmora read when it started"));
    ed_dyndnsconf->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(chk_SaveOutput);
    layout->addWidget(Label2);
    layout->addWidget(ed_dyndnsconf);
    return grp_General;
}

void TDynDnsForm::BuildButtons(TBwGroupBox *group)
{
    b_New = NewButton("b_New", tr("&New"), group);
    b_Delete = NewButton("b_Delete", tr("&Delete"), group);
    b_Duplicate = NewButton("b_Duplicate", tr("Du&plicate"), group);
    b_Update = NewButton("b_Update", tr("<< &Update"), group);
    b_Reset = NewButton("b_Reset", tr("&Reset >>"), group);
    b_GenerateScript = NewButton("b_GenerateScript", tr("&Generate Script"), group);
    b_Try = NewButton("b_Try", tr("Tr&y"), group);
    b_Try->setAccessibleDescription(
        tr("Sends the selected account's update from this computer, to learn whether the provider takes it"));
    // Said without the arrows, which point from the fields to the list and back.
    b_Update->setAccessibleName(tr("Update"));
    b_Update->setAccessibleDescription(tr("Takes the fields into the selected entry"));
    b_Reset->setAccessibleName(tr("Reset"));
    b_Reset->setAccessibleDescription(tr("Shows the selected entry as it is stored"));
}

QWidget *TDynDnsForm::BuildEntryGroup(TBwGroupBox *group)
{
    // No mnemonic: its letter is Try's, and the provider's field, first in
    // the group, has its own.
    grp_DynDnsData = new TBwGroupBox(tr("DynDNS Entry Data"), group);
    grp_DynDnsData->setObjectName(QStringLiteral("grp_DynDnsData"));
    NameAfterTitle(grp_DynDnsData);
    grp_DynDnsData->setMinimumWidth(246);
    auto *layout = new QGridLayout(grp_DynDnsData);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setVerticalSpacing(2);

    cmb_Provider = new QComboBox(grp_DynDnsData);
    SetAccessibleKind(cmb_Provider, TAccessibleKind::LabelledComboBox);
    cmb_Provider->setObjectName(QStringLiteral("cmb_Provider"));
    // Room for a route of two lines from the start, so that the page keeps
    // its size for most providers; kept while it is hidden, for want of a
    // route to show.
    // One line for most hints, more where they wrap; none without one.
    l_Hint = new TWrappedLabel(1, grp_DynDnsData);
    l_Hint->setObjectName(QStringLiteral("l_Hint"));
    l_Hint->setAccessibleDescription(tr("Where the provider's values are found"));
    // As high as its lines, not as Qt's guess of a wrapped label's height.
    l_Hint->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    l_Hint->hide();
    l_Route = new TWrappedLabel(2, grp_DynDnsData);
    l_Route->setObjectName(QStringLiteral("l_Route"));
    // Its text is what a screen reader reads; this says what the text is.
    l_Route->setAccessibleDescription(tr("How the router sends the update"));
    QSizePolicy keepRoom = l_Route->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    l_Route->setSizePolicy(keepRoom);
    ed_Hostname = NewEdit("ed_Hostname", grp_DynDnsData);
    ed_Hostname->setAlignment(Qt::AlignRight);
    // The classic width, and more where the window is wider: Qt's own wish
    // of some seventeen characters would widen the window.
    ed_Hostname->setMinimumWidth(113);
    ed_Hostname->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *l_Dot = new QLabel(grp_DynDnsData);
    // The fields' names say what they are; a reader that said "dot" between them would only add noise.
    SetAccessibleKind(l_Dot, TAccessibleKind::Decoration);
    l_Dot->setText(QStringLiteral("."));
    l_Dot->setObjectName(QStringLiteral("l_Dot"));
    QFont dotFont = l_Dot->font();
    dotFont.setPointSizeF(dotFont.pointSizeF() * 2);
    dotFont.setBold(true);
    l_Dot->setFont(dotFont);
    cmb_Domain = new QComboBox(grp_DynDnsData);
    SetAccessibleKind(cmb_Domain, TAccessibleKind::LabelledComboBox);
    cmb_Domain->setObjectName(QStringLiteral("cmb_Domain"));
    // The editable style from the start: the user may pick one of the
    // provider's domains or type another, which it inserts nothing for and
    // completes nothing of.
    cmb_Domain->setEditable(true);
    // As wide as the domains it offers, never less.
    cmb_Domain->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmb_Domain->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    cmb_Domain->setInsertPolicy(QComboBox::NoInsert);
    cmb_Domain->setCompleter(nullptr);
    cmb_Domain->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    ed_Username = NewEdit("ed_Username", grp_DynDnsData);
    ed_Password = NewEdit("ed_Password", grp_DynDnsData);
    ed_Secret = NewEdit<TReadOnlyEdit>("ed_Secret", grp_DynDnsData);
    ed_Secret->setToolTip(
        tr("The secret is automatically calculated and only displayed just in case you are curious."));
    ed_Secret->setAccessibleDescription(ed_Secret->toolTip());
    chk_ShowPassword = NewShowBox("chk_ShowPassword", ed_Password, tr("Sh&ow"),
                                  PasswordCaption(TPasswordField::Password).second, grp_DynDnsData);
    chk_ShowSecret =
        NewShowBox("chk_ShowSecret", ed_Secret, tr("&Show", "the secret"), tr("Show secret"), grp_DynDnsData);

    const auto label = [this](const QString &caption, QWidget *control) {
        return NewLabel(caption, control, grp_DynDnsData);
    };
    l_Username = label(UserCaption(TUserField::UserName), ed_Username);
    l_Password = label(PasswordCaption(TPasswordField::Password).first, ed_Password);
    l_Secret = label(tr("Se&cret"), ed_Secret);
    l_Username->setObjectName(QStringLiteral("l_Username"));
    l_Password->setObjectName(QStringLiteral("l_Password"));
    l_Secret->setObjectName(QStringLiteral("l_Secret"));
    layout->addWidget(label(tr("Pro&vider"), cmb_Provider), 0, 0, 1, 3);
    layout->addWidget(cmb_Provider, 1, 0, 1, 3);
    layout->addWidget(l_Hint, 2, 0, 1, 3);
    layout->addWidget(label(tr("Hos&tname"), ed_Hostname), 3, 0);
    layout->addWidget(label(tr("Dom&ain"), cmb_Domain), 3, 2);
    // The field inside the box, which takes the typing, is named as the box.
    cmb_Domain->lineEdit()->setAccessibleName(cmb_Domain->accessibleName());
    layout->addWidget(ed_Hostname, 4, 0);
    layout->addWidget(l_Dot, 4, 1, Qt::AlignBottom);
    layout->addWidget(cmb_Domain, 4, 2);
    layout->addWidget(l_Username, 5, 0, 1, 3);
    layout->addWidget(ed_Username, 6, 0, 1, 3);
    layout->addWidget(l_Password, 7, 0, 1, 3);
    layout->addLayout(Beside(ed_Password, chk_ShowPassword), 8, 0, 1, 3);
    layout->addWidget(l_Secret, 9, 0, 1, 3);
    layout->addLayout(Beside(ed_Secret, chk_ShowSecret), 10, 0, 1, 3);
    layout->addWidget(l_Route, 11, 0, 1, 3);
    // Host name and domain share the width beside the dot. Stretch factors
    // share all of it, down to each one's minimum: the domain box needs no
    // less than it wishes, the host name the classic width.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(12, 1);
    for (int row : {3, 5, 7, 9})
        layout->setRowMinimumHeight(row, 20);
    return grp_DynDnsData;
}

// The reading order: the general options, the list, its buttons, then the
// fields of the entry. The path field is no stop: it is for reading only.
void TDynDnsForm::SetTabOrder() const
{
    QWidget *const order[] = {
        chk_SaveOutput,   lb_Entries, b_New,         b_Delete,    b_Duplicate, b_Update,    b_Reset,
        b_GenerateScript, b_Try,      cmb_Provider,  ed_Hostname, cmb_Domain,  ed_Username, ed_Password,
        chk_ShowPassword, ed_Secret,  chk_ShowSecret};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The user name as the provider's request takes it; the key stays where
// the field is, whatever it holds.
QString TDynDnsForm::UserCaption(TUserField field)
{
    switch (field) {
    case TUserField::UserName:
        break;
    case TUserField::EmailAddress:
        return tr("&E-mail address");
    case TUserField::AccountId:
        return tr("Account ID (us&er name)");
    case TUserField::FullHostName:
        return tr("Full host name (us&er name)");
    case TUserField::None:
        return tr("Us&ername (not used)");
    }
    return tr("Us&ername");
}

// The password in the provider's word for it, and the name of the box that
// shows it in the clear.
std::pair<QString, QString> TDynDnsForm::PasswordCaption(TPasswordField field)
{
    switch (field) {
    case TPasswordField::Password:
        break;
    case TPasswordField::Token:
        return {tr("To&ken"), tr("Show token")};
    case TPasswordField::Key:
        return {tr("&Key"), tr("Show key")};
    case TPasswordField::None:
        return {tr("Pass&word (not used)"), tr("Show password")};
    }
    return {tr("Pass&word"), tr("Show password")};
}

void TDynDnsForm::ShowAccountFields(const TAccountFields &fields, bool userAsked, bool passwordAsked, bool secretSent,
                                    const QString &hint) const
{
    const auto show = [](QLabel *label, QWidget *control, const QString &caption, bool asked) {
        label->setText(caption);
        control->setAccessibleName(WithoutMnemonic(caption));
        control->setEnabled(asked);
    };
    show(l_Username, ed_Username, UserCaption(fields.User), userAsked);
    const auto [password, showPassword] = PasswordCaption(fields.Password);
    show(l_Password, ed_Password, password, passwordAsked);
    chk_ShowPassword->setEnabled(passwordAsked);
    chk_ShowPassword->setAccessibleName(showPassword);
    for (QWidget *secret : std::initializer_list<QWidget *>{l_Secret, ed_Secret, chk_ShowSecret})
        secret->setVisible(secretSent);
    // Shown first, so that its height is reckoned at the width it is given;
    // an empty label would be named after its group.
    l_Hint->setHidden(hint.isEmpty());
    l_Hint->ShowText(hint);
    l_Hint->setAccessibleName(hint);
}

// Qt would break a host name at its hyphen, and before a port after the
// colon: a word joiner between every two characters of a word leaves only
// the spaces. A reader is given the route without them.
void TDynDnsForm::ShowRoute(const QString &route) const
{
    QString shown;
    for (qsizetype at = 0; at < route.size(); ++at) {
        shown += route.at(at);
        if (at + 1 < route.size() && route.at(at) != u' ' && route.at(at + 1) != u' ')
            shown += QChar(0x2060);
    }
    l_Route->ShowText(shown);
    l_Route->setAccessibleName(route);
    // An empty label would be named after its group.
    l_Route->setHidden(route.isEmpty());
}
