#include "wf_SnapInDynDns.h"

#include "base64.h"
#include "c_BwGroupBox.h"
#include "c_EntryList.h"
#include "c_ReadOnlyEdit.h"
#include "u_AccessibleKinds.h"
#include "u_AccountRules.h"
#include "u_BwException.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsAccounts.h"
#include "u_DynDnsScript.h"
#include "u_HandlerGuard.h"
#include "u_Kalmora.h"
#include "u_LoadProblems.h"
#include "u_NorrikConfig.h"
#include "u_ProviderSearch.h"
#include "u_QtText.h"
#include "u_ScriptOutput.h"
#include "u_UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

const char PackageName[] = "DYNDNS";

// A message of the page as an exception carries it: UTF-8, as the error box reads it.
std::runtime_error Error(const QString &message)
{
    return std::runtime_error(message.toStdString());
}

TFileDialogRequest ProviderFileRequest()
{
    return {
        .Title = Tfr_SnapInDynDns::tr("Search file 'dyndns.conf'."),
        .FileName = QStringLiteral("dyndns.conf"),
        .Filters = {Tfr_SnapInDynDns::tr("Text files (*.conf)"), Tfr_SnapInDynDns::tr("All files (*)")},
    };
}

TFileDialogRequest ScriptRequest()
{
    return {
        .Title = Tfr_SnapInDynDns::tr("Generate Script As"),
        .Folder =
            QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(ToNativePath("../opt/etc/ppp")))),
        .FileName = QStringLiteral("ip-up.dyndns"),
        .Filters = {Tfr_SnapInDynDns::tr("Shell Scripts (*.sh)"), Tfr_SnapInDynDns::tr("All Files (*)")},
        .SelectedFilter = 1,
        .FolderMustExist = true,
    };
}

// Qt's fields stop at 32767 characters by default; a stored value must never be cut.
void TakeAnyLength(QLineEdit *edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

template <typename TEdit = QLineEdit>
TEdit *NewEdit(const char *name, QWidget *parent)
{
    auto *edit = new TEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    TakeAnyLength(edit);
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

// A masked field and the small toggle that shows it in the clear. The toggle
// says what it will do, and its name says to which field. Its key stays
// the one that its Show caption underlines, also while it reads Hide.
struct TToggleNames {
    QString ShowCaption;
    QString Show;
    QString Hide;
};

QToolButton *NewShowToggle(const char *name, QLineEdit *edit, const TToggleNames &names, QWidget *parent)
{
    edit->setEchoMode(QLineEdit::Password);
    auto *toggle = new QToolButton(parent);
    toggle->setObjectName(QString::fromUtf8(name));
    toggle->setCheckable(true);
    const QKeySequence key = QKeySequence::mnemonic(names.ShowCaption);
    const auto follow = [edit, toggle, names, key](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        toggle->setText(shown ? Tfr_SnapInDynDns::tr("Hide") : names.ShowCaption);
        toggle->setShortcut(key);
        toggle->setAccessibleName(shown ? names.Hide : names.Show);
    };
    // As wide as its wider caption, so that the field beside it keeps its width.
    follow(true);
    const int hideWidth = toggle->sizeHint().width();
    follow(false);
    toggle->setMinimumWidth(std::max(hideWidth, toggle->sizeHint().width()));
    QObject::connect(toggle, &QToolButton::toggled, edit, follow);
    return toggle;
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

// A field's text as bytes of the file's encoding, or the message that names
// the field and the encoding.
std::string BytesOf(const QString &text, const QString &label, TTextEncoding encoding)
{
    std::optional<std::string> bytes = FieldBytes(text, encoding);
    if (!bytes)
        throw Error(Tfr_SnapInDynDns::tr("The %1 holds a character that the file's encoding, %2, cannot store.")
                        .arg(label, QString::fromUtf8(EncodingName(encoding))));
    return std::move(*bytes);
}

// The account's name as a question shows it: its control bytes escaped, as
// every message shows them, so that a NUL or an escape sequence read from
// the file shows as what it is.
QString ShownName(const TDynDnsEntry &account, TTextEncoding encoding)
{
    return FieldText(ShownText(account.FullName()), encoding);
}

// A text of the provider definitions, a file of their own, decoded as its
// own bytes read: UTF-8 where they are that, else Latin-1.
QString ProviderText(std::string_view bytes)
{
    return FieldText(bytes, EncodingOf(bytes));
}

} // namespace

Tfr_SnapInDynDns::Tfr_SnapInDynDns(QWidget *parent) : Tfr_SnapIn(parent)
{
    BuildForm();
    SetTabOrder();
    ConnectHandlers();
    LoadProviders();
    for (int32_t place = 0; place < Providers->Count(); ++place)
        cmb_Provider->addItem(ProviderText(Providers->Providers(place).Name()));
    cmb_Provider->setCurrentIndex(cmb_Provider->count() > 0 ? 0 : -1);
    FillDomains();
    UpdateButtons();
    Modified = false;
    RememberSavedState();
}

// FEntries go before Providers, whose providers the combo boxes refer to.
Tfr_SnapInDynDns::~Tfr_SnapInDynDns()
{
    ClearEntries();
}

void Tfr_SnapInDynDns::BuildForm()
{
    setObjectName(QStringLiteral("fr_SnapInDynDns"));
    resize(517, 368);
    grp_OptConfig->setTitle(tr("OPT DynDNS configuration"));
    auto *page = new QGridLayout(grp_OptConfig);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(7);

    page->addWidget(BuildGeneralGroup(), 0, 0, 1, 3);
    lb_Entries = new TEntryList(grp_OptConfig);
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
    auto *l_ExistingEntries = NewLabel(tr("E&xisting Entries"), lb_Entries, grp_OptConfig);
    l_ExistingEntries->setObjectName(QStringLiteral("l_ExistingEntries"));
    page->addWidget(l_ExistingEntries, 1, 0);
    page->addWidget(lb_Entries, 2, 0);
    page->addLayout(BuildButtonPanel(), 1, 1, 2, 1);
    page->addWidget(BuildEntryGroup(), 1, 2, 2, 1);
    // The list and the entry group share what width the window has beyond
    // their needs, and take the height. Stretch factors would share all of
    // it, below what the entry group needs.
    grp_DynDnsData->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    page->setRowStretch(2, 1);
}

QWidget *Tfr_SnapInDynDns::BuildGeneralGroup()
{
    grp_General = new TBwGroupBox(tr("General Opt&ions"), grp_OptConfig);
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

// A layout rather than a panel, which a screen reader would call after the page's group.
QLayout *Tfr_SnapInDynDns::BuildButtonPanel()
{
    auto *layout = new QVBoxLayout;
    layout->setObjectName(QStringLiteral("p_Buttons"));
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(7);
    b_New = NewButton("b_New", tr("&New"), grp_OptConfig);
    b_Delete = NewButton("b_Delete", tr("&Delete"), grp_OptConfig);
    b_Duplicate = NewButton("b_Duplicate", tr("Du&plicate"), grp_OptConfig);
    b_Update = NewButton("b_Update", tr("<< &Update"), grp_OptConfig);
    b_Reset = NewButton("b_Reset", tr("&Reset >>"), grp_OptConfig);
    b_GenerateScript = NewButton("b_GenerateScript", tr("&Generate Script"), grp_OptConfig);
    // Said without the arrows, which point from the fields to the list and back.
    b_Update->setAccessibleName(tr("Update"));
    b_Update->setAccessibleDescription(tr("Takes the fields into the selected entry"));
    b_Reset->setAccessibleName(tr("Reset"));
    b_Reset->setAccessibleDescription(tr("Shows the selected entry as it is stored"));
    // Gaps as in the classic layout: New and Delete, Duplicate, Update and Reset, the script.
    layout->addWidget(b_New);
    layout->addWidget(b_Delete);
    layout->addSpacing(8);
    layout->addWidget(b_Duplicate);
    layout->addSpacing(8);
    layout->addWidget(b_Update);
    layout->addWidget(b_Reset);
    layout->addSpacing(16);
    layout->addWidget(b_GenerateScript);
    layout->addStretch(1);
    return layout;
}

QWidget *Tfr_SnapInDynDns::BuildEntryGroup()
{
    grp_DynDnsData = new TBwGroupBox(tr("DynDNS Entr&y Data"), grp_OptConfig);
    grp_DynDnsData->setObjectName(QStringLiteral("grp_DynDnsData"));
    NameAfterTitle(grp_DynDnsData);
    grp_DynDnsData->setMinimumWidth(246);
    auto *layout = new QGridLayout(grp_DynDnsData);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setVerticalSpacing(2);

    cmb_Provider = new QComboBox(grp_DynDnsData);
    SetAccessibleKind(cmb_Provider, TAccessibleKind::LabelledComboBox);
    cmb_Provider->setObjectName(QStringLiteral("cmb_Provider"));
    l_Route = new QLabel(grp_DynDnsData);
    l_Route->setObjectName(QStringLiteral("l_Route"));
    l_Route->setWordWrap(true);
    l_Route->setAccessibleName(tr("How the router sends the update"));
    // Room for the longest route from the start, so that the page keeps its size.
    l_Route->setMinimumHeight(2 * l_Route->fontMetrics().lineSpacing());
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
    ed_Username = NewEdit("ed_Username", grp_DynDnsData);
    ed_Password = NewEdit("ed_Password", grp_DynDnsData);
    ed_Secret = NewEdit<TReadOnlyEdit>("ed_Secret", grp_DynDnsData);
    ed_Secret->setToolTip(
        tr("The secret is automatically calculated and only displayed just in case you are curious."));
    ed_Secret->setAccessibleDescription(ed_Secret->toolTip());
    b_ShowPassword = NewShowToggle(
        "b_ShowPassword", ed_Password,
        {.ShowCaption = tr("Sh&ow"), .Show = tr("Show password"), .Hide = tr("Hide password")}, grp_DynDnsData);
    b_ShowSecret =
        NewShowToggle("b_ShowSecret", ed_Secret,
                      {.ShowCaption = tr("&Show", "the secret"), .Show = tr("Show secret"), .Hide = tr("Hide secret")},
                      grp_DynDnsData);

    const auto label = [this](const QString &caption, QWidget *control) {
        return NewLabel(caption, control, grp_DynDnsData);
    };
    layout->addWidget(label(tr("Pro&vider"), cmb_Provider), 0, 0, 1, 3);
    layout->addWidget(cmb_Provider, 1, 0, 1, 3);
    layout->addWidget(label(tr("Hos&tname"), ed_Hostname), 2, 0);
    layout->addWidget(label(tr("Dom&ain"), cmb_Domain), 2, 2);
    layout->addWidget(ed_Hostname, 3, 0);
    layout->addWidget(l_Dot, 3, 1, Qt::AlignBottom);
    layout->addWidget(cmb_Domain, 3, 2);
    layout->addWidget(label(tr("Us&ername"), ed_Username), 4, 0, 1, 3);
    layout->addWidget(ed_Username, 5, 0, 1, 3);
    layout->addWidget(label(tr("Pass&word"), ed_Password), 6, 0, 1, 3);
    layout->addLayout(Beside(ed_Password, b_ShowPassword), 7, 0, 1, 3);
    layout->addWidget(label(tr("Se&cret"), ed_Secret), 8, 0, 1, 3);
    layout->addLayout(Beside(ed_Secret, b_ShowSecret), 9, 0, 1, 3);
    layout->addWidget(l_Route, 10, 0, 1, 3);
    // Host name and domain share the width beside the dot. Stretch factors
    // share all of it, down to each one's minimum: the domain box needs no
    // less than it wishes, the host name the classic width.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(11, 1);
    for (int row : {2, 4, 6, 8})
        layout->setRowMinimumHeight(row, 20);

    return grp_DynDnsData;
}

// The reading order: the general options, the list, its buttons, then the
// fields of the entry. The path field is no stop: it is for reading only.
void Tfr_SnapInDynDns::SetTabOrder()
{
    QWidget *const order[] = {chk_SaveOutput, lb_Entries,       b_New,        b_Delete,    b_Duplicate, b_Update,
                              b_Reset,        b_GenerateScript, cmb_Provider, ed_Hostname, cmb_Domain,  ed_Username,
                              ed_Password,    b_ShowPassword,   ed_Secret,    b_ShowSecret};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Tfr_SnapInDynDns::ConnectHandlers()
{
    const auto guarded = [this](void (Tfr_SnapInDynDns::*handler)()) {
        return [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(cmb_Provider, qOverload<int>(&QComboBox::activated), this, guarded(&Tfr_SnapInDynDns::cmb_ProviderSelect));
    connect(ed_Hostname, &QLineEdit::textChanged, this, guarded(&Tfr_SnapInDynDns::SetEntryDataChanged));
    connect(cmb_Domain, &QComboBox::currentTextChanged, this, guarded(&Tfr_SnapInDynDns::SetEntryDataChanged));
    connect(ed_Username, &QLineEdit::textChanged, this, guarded(&Tfr_SnapInDynDns::UpdateSecret));
    connect(ed_Password, &QLineEdit::textChanged, this, guarded(&Tfr_SnapInDynDns::UpdateSecret));
    // The program's own changes to the list are made with its signals blocked.
    connect(lb_Entries, &QListWidget::currentRowChanged, this, guarded(&Tfr_SnapInDynDns::lb_EntriesClick));
    connect(b_New, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_NewClick));
    connect(b_Delete, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_DeleteClick));
    connect(b_Duplicate, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_DuplicateClick));
    connect(b_Update, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_UpdateClick));
    connect(b_Reset, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_ResetClick));
    connect(b_GenerateScript, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_GenerateScriptClick));
    connect(chk_SaveOutput, &QCheckBox::toggled, this, guarded(&Tfr_SnapInDynDns::chk_SaveOutputClick));

    for (QWidget *control : std::initializer_list<QWidget *>{lb_Entries, cmb_Provider, ed_Hostname, cmb_Domain,
                                                             ed_Username, ed_Password, ed_Secret})
        control->installEventFilter(this);
}

// Enter in an entry field is Update, Escape Reset, Delete in the list is Delete: each
// as a click on its button, so that it does nothing while the button is off.
QPushButton *Tfr_SnapInDynDns::ButtonForKey(const QObject *control, const QKeyEvent &key) const
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return nullptr;
    if (control == lb_Entries)
        return key.key() == Qt::Key_Delete ? b_Delete : nullptr;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return b_Update;
    case Qt::Key_Escape:
        return b_Reset;
    default:
        return nullptr;
    }
}

bool Tfr_SnapInDynDns::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return Tfr_SnapIn::eventFilter(watched, event);
    QPushButton *button = ButtonForKey(watched, *static_cast<QKeyEvent *>(event));
    if (button == nullptr || !button->isEnabled())
        return false;
    button->click();
    return true;
}

void Tfr_SnapInDynDns::EditHostname()
{
    ed_Hostname->setFocus(Qt::OtherFocusReason);
    ed_Hostname->selectAll();
}

void Tfr_SnapInDynDns::LoadProviders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    QString path = FindProviderFile(programFolder, QDir::currentPath());
    if (path.isEmpty()) {
        const QString places = ProviderFileCandidates(programFolder, QDir::currentPath()).join(u'\n');
        // A bare file dialog would not say why it is shown.
        TUserDialogs::Current().Inform(this, ApplicationTitle(),
                                       tr("No provider definitions were found: there is no dyndns.conf in any of "
                                          "these places:\n%1\n\nChoose the file in the next dialog.")
                                           .arg(places));
        const QStringList chosen = TUserDialogs::Current().OpenFiles(this, ProviderFileRequest(), false);
        if (chosen.isEmpty())
            throw Error(tr("could not load provider data: there is no dyndns.conf in any of these places, and "
                           "none was chosen:\n%1")
                            .arg(places));
        path = QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(chosen.constFirst()));
    }
    ed_dyndnsconf->setText(path);
    try {
        Providers = std::make_unique<TDynDnsProviders>(FileNameBytes(path));
    } catch (const EProviderConfig &error) {
        TUserDialogs::Current().ShowError(this, MessageText(error.what()));
        throw EAbort();
    }
}

bool Tfr_SnapInDynDns::GetOptEnabled() const
{
    return OptEnabled;
}

void Tfr_SnapInDynDns::SetOptEnabled(bool enabled)
{
    OptEnabled = enabled;
    grp_OptConfig->setEnabled(enabled);
}

void Tfr_SnapInDynDns::LoadFromConfig(TNorrikConfig &config)
{
    ClearEntries();
    TAccountSettings read = ReadAccounts(config, *Providers);
    // The accounts are written into the file of the package's switch.
    const TConfigFile *file = config.PackageFile(PackageName);
    if (file == nullptr && config.Files().Count() > 0)
        file = config.Files().At(0);
    FEncoding = file != nullptr ? file->Encoding() : TTextEncoding::Utf8;
    FConfigFiles.clear();
    for (int32_t place = 0; place < config.Files().Count(); ++place)
        FConfigFiles.push_back(config.Files().At(place)->FileName);
    OptEnabled = read.OptEnabled;
    FNumberedAfter = read.NumberedAfter;
    chk_SaveOutput->setChecked(read.SaveOutput);
    for (std::unique_ptr<TDynDnsEntry> &account : read.Accounts)
        AddEntry(std::move(account));
    if (FEntries.empty())
        ClearFields();
    UpdateButtons();
    Modified = false;
    RememberSavedState();
    if (!FEntries.empty())
        SelectEntry(FEntries.front().get());
}

void Tfr_SnapInDynDns::PrepareSave(const TNorrikConfig &config)
{
    std::vector<const TDynDnsEntry *> accounts = AccountsInOrder();
    std::optional<TDynDnsEntry> pending;
    if (CurrentEntry != nullptr && EntryChanged) {
        pending.emplace(CheckedFields());
        AskAboutQuotes(*pending);
        std::ranges::replace(accounts, CurrentEntry, &*pending);
    }
    CheckAccountsSave(config, GetOptName(), OptEnabled, chk_SaveOutput->isChecked(), accounts, FNumberedAfter,
                      *Providers, Modified, [](const std::string &message) { throw EAccountsNotSaved(message); });
    AskAboutPlaceholders(pending ? &*pending : nullptr);
}

void Tfr_SnapInDynDns::SaveToConfig(TNorrikConfig &config)
{
    // PrepareSave has asked about the pending edits already.
    if (CurrentEntry != nullptr && EntryChanged)
        TakeOverEntry(TQuoteQuestion::Asked);
    WriteAccounts(config, GetOptName(), OptEnabled, chk_SaveOutput->isChecked(), AccountsInOrder(), FNumberedAfter,
                  *Providers, Modified);
    Modified = false;
}

// Told once the window shows the file; a missing switch is information, as
// the accounts are still shown, the rest are warnings.
void Tfr_SnapInDynDns::TellLoadProblems(const TNorrikConfig &config)
{
    const QString title = ApplicationTitle();
    for (const TLoadProblem &problem : LoadProblems(config, PackageName, AccountsInOrder(), *Providers)) {
        if (problem.Kind == TLoadProblem::TKind::NoSwitch)
            TUserDialogs::Current().Inform(this, title, MessageText(problem.Message));
        else
            TUserDialogs::Current().Warn(this, title, MessageText(problem.Message));
    }
}

std::string Tfr_SnapInDynDns::GetOptName() const
{
    return PackageName;
}

bool Tfr_SnapInDynDns::IsModified() const
{
    return Modified;
}

bool Tfr_SnapInDynDns::HasUserChanges() const
{
    return FEntriesDiffer || chk_SaveOutput->isChecked() != FSavedSaveOutput || FieldsDiffer();
}

void Tfr_SnapInDynDns::SaveSucceeded()
{
    RememberSavedState();
}

void Tfr_SnapInDynDns::SaveFailed()
{
    Modified = true;
}

void Tfr_SnapInDynDns::RememberSavedState()
{
    FSavedEntries.clear();
    for (const std::unique_ptr<TDynDnsEntry> &entry : FEntries)
        FSavedEntries.push_back(std::make_unique<TDynDnsEntry>(*entry));
    FSavedSaveOutput = chk_SaveOutput->isChecked();
    FEntriesDiffer = false;
    emit UserChangesChanged();
}

// Asked at every change of the list, not at every key: the fields' edits
// are compared on their own.
void Tfr_SnapInDynDns::EntriesChanged()
{
    FEntriesDiffer = !std::equal(FEntries.begin(), FEntries.end(), FSavedEntries.begin(), FSavedEntries.end(),
                                 [](const auto &a, const auto &b) { return *a == *b; });
    emit UserChangesChanged();
}

bool Tfr_SnapInDynDns::FieldsDiffer() const
{
    if (CurrentEntry == nullptr || !EntryChanged)
        return false;
    const TDynDnsEntry &entry = *CurrentEntry;
    return cmb_Provider->currentIndex() != ProviderRowOf(entry)
           || ed_Hostname->text() != FieldText(entry.Hostname, FEncoding)
           || cmb_Domain->currentText() != DomainText(entry)
           || ed_Username->text() != FieldText(entry.Username, FEncoding)
           || ed_Password->text() != FieldText(entry.Password, FEncoding);
}

std::vector<const TDynDnsEntry *> Tfr_SnapInDynDns::AccountsInOrder() const
{
    std::vector<const TDynDnsEntry *> accounts;
    accounts.reserve(FEntries.size());
    for (const std::unique_ptr<TDynDnsEntry> &entry : FEntries)
        accounts.push_back(entry.get());
    return accounts;
}

void Tfr_SnapInDynDns::ClearFields()
{
    cmb_Provider->setCurrentIndex(-1);
    ClearDomains();
    cmb_Domain->clearEditText();
    // The secret last: clearing the others computes one of the empty credentials.
    for (QLineEdit *edit : {ed_Hostname, ed_Username, ed_Password, ed_Secret})
        edit->clear();
    SetEntryChanged(false);
}

void Tfr_SnapInDynDns::ClearEntries()
{
    CurrentEntry = nullptr;
    FNewAccounts.clear();
    const QSignalBlocker blocker(lb_Entries);
    lb_Entries->clear();
    while (!FEntries.empty())
        FEntries.pop_back();
}

int Tfr_SnapInDynDns::AddEntry(std::unique_ptr<TDynDnsEntry> entry)
{
    const int row = EntryCount();
    entry->ListIndex = row;
    const QSignalBlocker blocker(lb_Entries);
    lb_Entries->addItem(FieldText(entry->FullName(), FEncoding));
    FEntries.push_back(std::move(entry));
    return row;
}

int Tfr_SnapInDynDns::EntryCount() const
{
    return static_cast<int>(FEntries.size());
}

TDynDnsEntry *Tfr_SnapInDynDns::EntryAt(int row) const
{
    return FEntries[static_cast<size_t>(row)].get();
}

bool Tfr_SnapInDynDns::UpdateButtons()
{
    const bool any = !FEntries.empty();
    for (QWidget *control :
         std::initializer_list<QWidget *>{grp_DynDnsData, b_Delete, b_Update, b_Reset, b_Duplicate, b_GenerateScript})
        control->setEnabled(any);
    return any;
}

void Tfr_SnapInDynDns::SetEntryChanged(bool changed)
{
    EntryChanged = changed;
    if (changed)
        Modified = true;
    b_Reset->setEnabled(changed);
    b_Update->setEnabled(changed);
    emit UserChangesChanged();
}

const TProviderData *Tfr_SnapInDynDns::SelectedProvider() const
{
    const int row = cmb_Provider->currentIndex();
    // The box lists the providers in their order, so a row is a provider's place.
    return row < 0 ? nullptr : &Providers->Providers(row);
}

// Once switched to the editable style, the domain box takes any text as typed:
// it inserts nothing into its list and completes nothing.
void Tfr_SnapInDynDns::FillDomains()
{
    const TProviderData *provider = SelectedProvider();
    if (provider == nullptr)
        return;
    ClearDomains();
    l_Route->setText(MessageText(RequestRoute(*provider, TRouteText::Translated)));
    for (int32_t place = 0; place < provider->DomainCount(); ++place)
        cmb_Domain->addItem(ProviderText(provider->Domain(place)));
    if (cmb_Domain->count() > 0)
        cmb_Domain->setCurrentIndex(0);
}

void Tfr_SnapInDynDns::ClearDomains()
{
    l_Route->clear();
    cmb_Domain->setCurrentIndex(-1);
    cmb_Domain->clear();
    if (cmb_Domain->isEditable())
        return;
    cmb_Domain->setEditable(true);
    cmb_Domain->setInsertPolicy(QComboBox::NoInsert);
    cmb_Domain->setCompleter(nullptr);
    TakeAnyLength(cmb_Domain->lineEdit());
    // The field inside the box, which takes the typing.
    cmb_Domain->lineEdit()->setAccessibleName(cmb_Domain->accessibleName());
}

bool Tfr_SnapInDynDns::DomainSelected() const
{
    const int row = cmb_Domain->currentIndex();
    return row >= 0 && cmb_Domain->currentText() == cmb_Domain->itemText(row);
}

int Tfr_SnapInDynDns::ProviderRowOf(const TDynDnsEntry &entry) const
{
    const TProviderData *provider = ProviderOf(entry, *Providers);
    for (int row = 0; row < Providers->Count(); ++row)
        if (&Providers->Providers(row) == provider)
            return row;
    return -1;
}

void Tfr_SnapInDynDns::ShowEntry()
{
    if (CurrentEntry == nullptr)
        return;
    const TDynDnsEntry &entry = *CurrentEntry;
    const int providerRow = ProviderRowOf(entry);
    cmb_Provider->setCurrentIndex(providerRow);
    // Without a provider the list would still offer the previous provider's domains.
    if (providerRow >= 0)
        FillDomains();
    else
        ClearDomains();
    ed_Hostname->setText(FieldText(entry.Hostname, FEncoding));
    cmb_Domain->setCurrentIndex(-1);
    const int domainRow = DomainRowOf(entry.Domain);
    if (domainRow >= 0)
        cmb_Domain->setCurrentIndex(domainRow);
    else
        cmb_Domain->setEditText(FieldText(entry.Domain, FEncoding));
    ed_Username->setText(FieldText(entry.Username, FEncoding));
    ed_Password->setText(FieldText(entry.Password, FEncoding));
    SetEntryChanged(false);
}

// The provider's list shows a domain it holds in its own spelling.
QString Tfr_SnapInDynDns::DomainText(const TDynDnsEntry &entry) const
{
    const int row = DomainRowOf(entry.Domain);
    return row >= 0 ? cmb_Domain->itemText(row) : FieldText(entry.Domain, FEncoding);
}

int Tfr_SnapInDynDns::DomainRowOf(const std::string &domain) const
{
    const TProviderData *provider = SelectedProvider();
    if (provider == nullptr)
        return -1;
    for (int row = 0; row < provider->DomainCount(); ++row)
        if (SameText(provider->Domain(row), domain))
            return row;
    return -1;
}

TDynDnsEntry Tfr_SnapInDynDns::CheckedFields() const
{
    const TProviderData *provider = SelectedProvider();
    if (provider == nullptr)
        throw Error(tr("You must select a provider."));
    if (!DomainSelected() && cmb_Domain->currentText().isEmpty())
        throw Error(tr("You must enter or select a domain."));
    const std::pair<const QLineEdit *, const char *> required[] = {
        {ed_Hostname, QT_TR_NOOP("You must enter a hostname.")},
        {ed_Username, QT_TR_NOOP("You must enter a username.")},
        {ed_Password, QT_TR_NOOP("You must enter a password.")},
    };
    for (const auto &[edit, message] : required)
        if (edit->text().isEmpty())
            throw Error(tr(message));
    const TDynDnsEntry &stored = *CurrentEntry;
    // A field that still shows the stored value keeps its bytes: what Update
    // did not change is written back as it was read.
    const auto value = [this](const QString &text, const QString &shown, const std::string &bytes,
                              const QString &label) { return text == shown ? bytes : BytesOf(text, label, FEncoding); };
    TDynDnsEntry taken(stored);
    taken.Provider = provider->Name();
    taken.ProviderId = provider->Id();
    taken.Hostname =
        value(ed_Hostname->text(), FieldText(stored.Hostname, FEncoding), stored.Hostname, tr("host name"));
    taken.Domain = value(cmb_Domain->currentText(), DomainText(stored), stored.Domain, tr("domain"));
    taken.Username =
        value(ed_Username->text(), FieldText(stored.Username, FEncoding), stored.Username, tr("user name"));
    taken.Password = value(ed_Password->text(), FieldText(stored.Password, FEncoding), stored.Password, tr("password"));
    // A control byte read from the file stays, as Save writes it back; one
    // typed is refused, and so is whatever Save would refuse later.
    // The number Save gives it; past the last that 32 bits hold, Save refuses the accounts.
    const auto n =
        static_cast<int32_t>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(FNumberedAfter) + stored.ListIndex + 1));
    for (const auto &problems :
         {TypedValueProblems(taken, stored, n), AccountSaveProblems(taken, n), AccountNameProblems(taken)})
        if (!problems.empty())
            throw std::runtime_error(problems.front());
    return taken;
}

// A quote is stored as typed, but a router that reads the file with the
// shell cannot read it then: asked once, for the fields where it was typed.
// Names hold none (Update refuses it there), so the user name and the
// password remain. Change goes back to the first of them and takes nothing
// over.
void Tfr_SnapInDynDns::AskAboutQuotes(const TDynDnsEntry &taken)
{
    const auto typed = [&](std::string TDynDnsEntry::*field) {
        return HoldsSingleQuote(taken.*field) && taken.*field != (*CurrentEntry).*field;
    };
    const bool username = typed(&TDynDnsEntry::Username);
    const bool password = typed(&TDynDnsEntry::Password);
    if (!username && !password)
        return;
    const QString consequence = tr("A router that reads its configuration with the shell cannot read this file then.");
    const QString text =
        !password   ? tr("The username contains a single quote ('). %1 Keep it?").arg(consequence)
        : !username ? tr("The password contains a single quote ('). %1 Keep it?").arg(consequence)
                    : tr("The username and the password contain single quotes ('). %1 Keep them?").arg(consequence);
    using TAnswer = TUserDialogs::TAnswer;
    const TUserDialogs::TQuestion question{
        .Text = text,
        .Choices = {{tr("&Keep"), TAnswer::Yes}, {tr("C&hange"), TAnswer::No}},
        .EscapeAnswer = TAnswer::No,
    };
    if (TUserDialogs::Current().Confirm(this, question) != TAnswer::Yes) {
        (username ? ed_Username : ed_Password)->setFocus();
        throw EAbort();
    }
}

// New fills in a user name and a password that no provider knows. Saving or
// scripting them unchanged is more likely an oversight than a wish: asked
// once for each such account, in list order. Change shows the account with
// the field to type in and ends the action.
void Tfr_SnapInDynDns::AskAboutPlaceholders(const TDynDnsEntry *pending)
{
    const TDynDnsEntry placeholders;
    for (const std::unique_ptr<TDynDnsEntry> &entry : FEntries) {
        const auto mark = std::ranges::find(FNewAccounts, entry.get());
        if (mark == FNewAccounts.end())
            continue;
        const TDynDnsEntry &values = entry.get() == CurrentEntry && pending != nullptr ? *pending : *entry;
        const bool username = values.Username == placeholders.Username;
        const bool password = values.Password == placeholders.Password;
        if (!username && !password)
            continue;
        const QString name = ShownName(values, FEncoding);
        const QString text =
            !password ? tr("The new account \"%1\" still has the user name that New filled in.").arg(name)
            : !username
                ? tr("The new account \"%1\" still has the password that New filled in.").arg(name)
                : tr("The new account \"%1\" still has the user name and password that New filled in.").arg(name);
        using TAnswer = TUserDialogs::TAnswer;
        const TUserDialogs::TQuestion question{
            .Text = text,
            .Choices = {{tr("&Save anyway"), TAnswer::Yes}, {tr("C&hange"), TAnswer::No}},
            .EscapeAnswer = TAnswer::No,
        };
        if (TUserDialogs::Current().Confirm(this, question) != TAnswer::Yes) {
            ChangePlaceholder(entry.get(), username);
            throw EAbort();
        }
        FNewAccounts.erase(mark);
    }
}

void Tfr_SnapInDynDns::ChangePlaceholder(TDynDnsEntry *entry, bool username)
{
    if (entry != CurrentEntry)
        SelectEntry(entry);
    QLineEdit *field = username ? ed_Username : ed_Password;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void Tfr_SnapInDynDns::TakeOverEntry(TQuoteQuestion quotes)
{
    if (CurrentEntry == nullptr)
        return;
    TDynDnsEntry taken = CheckedFields();
    if (quotes == TQuoteQuestion::Ask)
        AskAboutQuotes(taken);
    TDynDnsEntry &entry = *CurrentEntry;
    const bool renamed =
        taken.ProviderId != entry.ProviderId || taken.Hostname != entry.Hostname || taken.Domain != entry.Domain;
    entry.Provider = std::move(taken.Provider);
    entry.ProviderId = std::move(taken.ProviderId);
    entry.Hostname = std::move(taken.Hostname);
    entry.Domain = std::move(taken.Domain);
    entry.Username = std::move(taken.Username);
    entry.Password = std::move(taken.Password);
    lb_Entries->item(entry.ListIndex)->setText(FieldText(entry.FullName(), FEncoding));
    SetEntryChanged(false);
    Modified = true;
    EntriesChanged();
    // Told when the Update made the name the same as another's, not at every
    // later edit of such an account; a save asks nothing in between.
    if (renamed && quotes == TQuoteQuestion::Ask)
        if (const std::string warning =
                SameNameWarning(AccountsInOrder(), static_cast<size_t>(entry.ListIndex), *Providers);
            !warning.empty())
            TUserDialogs::Current().Warn(this, ApplicationTitle(), MessageText(warning));
}

// Asked only where the fields differ from the stored account: New and
// Duplicate leave an account offered for Update that nobody has typed in.
// Keep takes the edits into the account, which only File, Save writes;
// Discard shows the account as stored; Cancel ends the action that asked.
void Tfr_SnapInDynDns::AskSaveEntry()
{
    if (!FieldsDiffer())
        return;
    using TAnswer = TUserDialogs::TAnswer;
    const TUserDialogs::TQuestion question{
        .Text = tr("You have changed the entry\n\"%1\".\n"
                   "Do you want to keep the edits in the account (written with the next Save)?")
                    .arg(ShownName(*CurrentEntry, FEncoding)),
        .Choices = {{tr("&Keep"), TAnswer::Yes}, {tr("&Discard"), TAnswer::No}, {tr("Cancel"), TAnswer::Cancel}},
        .EscapeAnswer = TAnswer::Cancel,
    };
    switch (TUserDialogs::Current().Confirm(this, question)) {
    case TAnswer::Yes:
        TakeOverEntry();
        break;
    case TAnswer::No:
        ShowEntry();
        break;
    case TAnswer::Cancel:
        throw EAbort();
    }
}

void Tfr_SnapInDynDns::SelectEntry(TDynDnsEntry *entry)
{
    AskSaveEntry();
    CurrentEntry = entry;
    if (entry == nullptr)
        return;
    ShowEntry();
    SelectListRow(entry->ListIndex);
}

void Tfr_SnapInDynDns::SelectListRow(int row)
{
    const QSignalBlocker blocker(lb_Entries);
    lb_Entries->setCurrentRow(row);
}

void Tfr_SnapInDynDns::lb_EntriesClick()
{
    const int row = lb_Entries->currentRow();
    if (row < 0 || EntryAt(row) == CurrentEntry)
        return;
    try {
        SelectEntry(EntryAt(row));
    } catch (...) {
        // The edited account stays current, so the list shows it again.
        if (CurrentEntry != nullptr)
            SelectListRow(CurrentEntry->ListIndex);
        throw;
    }
}

void Tfr_SnapInDynDns::b_NewClick()
{
    AskSaveEntry();
    auto entry = std::make_unique<TDynDnsEntry>(*Providers);
    TDynDnsEntry *added = entry.get();
    AddEntry(std::move(entry));
    FNewAccounts.push_back(added);
    // Edits declined in the question are dropped without asking again.
    CurrentEntry = added;
    ShowEntry();
    SelectListRow(added->ListIndex);
    UpdateButtons();
    SetEntryChanged(true);
    EntriesChanged();
    EditHostname();
}

void Tfr_SnapInDynDns::b_DeleteClick()
{
    if (CurrentEntry == nullptr)
        return;
    using TAnswer = TUserDialogs::TAnswer;
    const TUserDialogs::TQuestion question{
        .Text = tr("Do you really want to delete the entry\n\"%1\"?").arg(ShownName(*CurrentEntry, FEncoding)),
        .Choices = {{tr("&Delete"), TAnswer::Yes}, {tr("Cancel"), TAnswer::No}},
        .EscapeAnswer = TAnswer::No,
    };
    if (TUserDialogs::Current().Confirm(this, question) != TAnswer::Yes)
        return;
    const int row = CurrentEntry->ListIndex;
    SetEntryChanged(false);
    SelectEntry(nullptr);
    {
        const QSignalBlocker blocker(lb_Entries);
        delete lb_Entries->takeItem(row);
    }
    std::erase(FNewAccounts, EntryAt(row));
    FEntries.erase(FEntries.begin() + row);
    for (int later = row; later < EntryCount(); ++later)
        EntryAt(later)->ListIndex = later;
    if (UpdateButtons())
        SelectEntry(EntryAt(std::min(row, EntryCount() - 1)));
    Modified = true;
    EntriesChanged();
}

void Tfr_SnapInDynDns::b_DuplicateClick()
{
    if (CurrentEntry == nullptr)
        return;
    TDynDnsEntry *source = CurrentEntry;
    SelectEntry(nullptr);
    auto copy = std::make_unique<TDynDnsEntry>(*source);
    TDynDnsEntry *added = copy.get();
    AddEntry(std::move(copy));
    // A copy of New's placeholders is still New's.
    if (std::ranges::find(FNewAccounts, source) != FNewAccounts.end())
        FNewAccounts.push_back(added);
    SelectEntry(added);
    SetEntryChanged(true);
    EntriesChanged();
    EditHostname();
}

void Tfr_SnapInDynDns::b_UpdateClick()
{
    TakeOverEntry();
}

void Tfr_SnapInDynDns::b_ResetClick()
{
    ShowEntry();
}

void Tfr_SnapInDynDns::cmb_ProviderSelect()
{
    FillDomains();
    SetEntryChanged(true);
}

void Tfr_SnapInDynDns::SetEntryDataChanged()
{
    SetEntryChanged(true);
}

void Tfr_SnapInDynDns::UpdateSecret()
{
    SetEntryChanged(true);
    const std::optional<std::string> credentials =
        FieldBytes(ed_Username->text() + u':' + ed_Password->text(), FEncoding);
    // A character the file cannot store has no secret; Update refuses it.
    ed_Secret->setText(credentials ? QString::fromStdString(CalcSecret(*credentials)) : QString());
}

void Tfr_SnapInDynDns::b_GenerateScriptClick()
{
    AskSaveEntry();
    const std::vector<const TDynDnsEntry *> accounts = AccountsInOrder();
    CheckScriptAccounts(accounts, *Providers);
    AskAboutPlaceholders(nullptr);
    const QString fileName = TUserDialogs::Current().SaveFile(this, ScriptRequest());
    if (fileName.isEmpty())
        return;
    const std::string providers = FileNameBytes(ed_dyndnsconf->text());
    std::vector<TScriptInput> inputs = {{TScriptInput::TKind::ProviderDefinitions, providers}};
    for (const std::string &file : FConfigFiles)
        inputs.push_back({TScriptInput::TKind::PackageFile, file});
    const std::vector<std::string> warnings = GenerateScript(FileNameBytes(fileName), inputs, accounts, *Providers);
    const QString title = ApplicationTitle();
    const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    emit StatusMessage(tr("Created the script %1").arg(path));
    // Lines of their own for the path, which may be longer than the box is
    // wide, and sentences that the box wraps itself.
    TUserDialogs::Current().Inform(
        this, title,
        tr("The script has been created successfully:\n%1\n\n"
           "You can now either transfer it directly to the '/etc/ppp' directory on the router "
           "or put it into the 'opt/etc/ppp' directory of your Norrik installation "
           "and create a new boot floppy.")
            .arg(path));
    for (const std::string &warning : warnings)
        TUserDialogs::Current().Warn(this, title, MessageText(warning));
}

void Tfr_SnapInDynDns::chk_SaveOutputClick()
{
    Modified = true;
    emit UserChangesChanged();
}
