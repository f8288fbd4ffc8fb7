#include "wf_SnapInDynDns.h"

#include "c_BwGroupBox.h"
#include "c_DynDnsForm.h"
#include "c_WrappedLabel.h"
#include "u_AccountModel.h"
#include "u_BwException.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsScript.h"
#include "u_HandlerGuard.h"
#include "u_Kalmora.h"
#include "u_NorrikConfig.h"
#include "u_ProviderSearch.h"
#include "u_QtText.h"
#include "u_ScriptOutput.h"
#include "u_UserDialogs.h"
#include "w_TryAccount.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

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

// A text of the provider definitions, a file of their own, decoded as its
// own bytes read: UTF-8 where they are that, else Latin-1.
QString ProviderText(std::string_view bytes)
{
    return FieldText(bytes, EncodingOf(bytes));
}

// Where the provider definitions are: found in their places, or chosen.
QString ProviderFilePath(QWidget *parent)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString found = FindProviderFile(programFolder, QDir::currentPath());
    if (!found.isEmpty())
        return found;
    const QString places = ProviderFileCandidates(programFolder, QDir::currentPath()).join(u'\n');
    // A bare file dialog would not say why it is shown.
    TUserDialogs::Current().Inform(parent, ApplicationTitle(),
                                   Tfr_SnapInDynDns::tr("No provider definitions were found: there is no dyndns.conf "
                                                        "in any of these places:\n%1\n\nChoose the file in the next "
                                                        "dialog.")
                                       .arg(places));
    const QStringList chosen = TUserDialogs::Current().OpenFiles(parent, ProviderFileRequest(), false);
    if (chosen.isEmpty())
        throw Error(Tfr_SnapInDynDns::tr("could not load provider data: there is no dyndns.conf in any of these "
                                         "places, and none was chosen:\n%1")
                        .arg(places));
    return QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(chosen.constFirst()));
}

std::unique_ptr<TAccountModel> ReadProviders(QWidget *parent, const QString &path)
{
    try {
        const std::string file = FileNameBytes(path);
        return std::make_unique<TAccountModel>(file, std::make_unique<const TDynDnsProviders>(file));
    } catch (const EProviderConfig &error) {
        TUserDialogs::Current().ShowError(parent, MessageText(error.what()));
        throw EAbort();
    }
}

// The account's name as a question shows it: its control bytes escaped, as
// every message shows them, so that a NUL or an escape sequence read from
// the file shows as what it is.
QString ShownName(const TDynDnsEntry &account, TTextEncoding encoding)
{
    return FieldText(ShownText(account.FullName()), encoding);
}

// A provider's place in the definitions, which is its row in the provider box.
int RowOf(const TProviderData *provider, const TDynDnsProviders &providers)
{
    for (int32_t row = 0; row < providers.Count(); ++row)
        if (&providers.Providers(row) == provider)
            return row;
    return -1;
}

// The row of the provider's domain that the text names, compared without
// regard to case, as DNS names are.
int DomainRowOf(const TProviderData *provider, std::string_view domain)
{
    if (provider == nullptr)
        return -1;
    for (int32_t row = 0; row < provider->DomainCount(); ++row)
        if (SameText(provider->Domain(row), domain))
            return row;
    return -1;
}

// A field that the program fills shows its text from the start: with the
// cursor at the end, a text wider than the field would begin with half a
// character, or half a dot of a masked one.
void ShowFromTheStart(std::initializer_list<QLineEdit *> edits)
{
    for (QLineEdit *edit : edits)
        edit->setCursorPosition(0);
}

using TAnswer = TUserDialogs::TAnswer;

} // namespace

Tfr_SnapInDynDns::Tfr_SnapInDynDns(QWidget *parent)
    : Tfr_SnapIn(parent), FForm(std::make_unique<TDynDnsForm>(grp_OptConfig)),
      mi_TryAccount(new QAction(tr("&Try Account…"), this))
{
    mi_TryAccount->setObjectName(QStringLiteral("mi_TryAccount"));
    setObjectName(QStringLiteral("fr_SnapInDynDns"));
    resize(517, 368);
    grp_OptConfig->setTitle(tr("OPT DynDNS configuration"));
    ConnectHandlers();
    const QString path = ProviderFilePath(this);
    FForm->ed_dyndnsconf->setText(path);
    FModel = ReadProviders(this, path);
    const TDynDnsProviders &providers = FModel->Providers();
    for (int32_t place = 0; place < providers.Count(); ++place)
        FForm->cmb_Provider->addItem(ProviderText(providers.Providers(place).Name()));
    ShowAccounts();
}

Tfr_SnapInDynDns::~Tfr_SnapInDynDns() = default;

void Tfr_SnapInDynDns::ConnectHandlers()
{
    const TDynDnsForm &form = *FForm;
    const auto guarded = [this](void (Tfr_SnapInDynDns::*handler)()) {
        return [this, handler] { RunGuarded(this, [&] { (this->*handler)(); }); };
    };
    const auto guardedWith = [this](auto handler) {
        return [this, handler](auto argument) { RunGuarded(this, [&] { (this->*handler)(argument); }); };
    };
    const auto edited = [this](TAccountField field) {
        return [this, field](const QString &text) { RunGuarded(this, [&] { FieldEdited(field, text); }); };
    };
    connect(form.cmb_Provider, qOverload<int>(&QComboBox::activated), this,
            guardedWith(&Tfr_SnapInDynDns::cmb_ProviderSelect));
    connect(form.ed_Hostname, &QLineEdit::textChanged, this, edited(TAccountField::Hostname));
    connect(form.cmb_Domain, &QComboBox::currentTextChanged, this, edited(TAccountField::Domain));
    connect(form.ed_Username, &QLineEdit::textChanged, this, edited(TAccountField::Username));
    connect(form.ed_Password, &QLineEdit::textChanged, this, edited(TAccountField::Password));
    // After the click or key has done its part: a mouse press makes the row
    // current before it selects it, so that a question asked at once, and
    // cancelled, would leave the clicked row selected. The program's own
    // changes to the list are made with its signals blocked.
    connect(form.lb_Entries, &QListWidget::currentRowChanged, this, guarded(&Tfr_SnapInDynDns::lb_EntriesClick),
            Qt::QueuedConnection);
    connect(form.b_New, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_NewClick));
    connect(form.b_Delete, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_DeleteClick));
    connect(form.b_Duplicate, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_DuplicateClick));
    connect(form.b_Update, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_UpdateClick));
    connect(form.b_Reset, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_ResetClick));
    connect(form.b_GenerateScript, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_GenerateScriptClick));
    connect(form.b_Try, &QPushButton::clicked, this, guarded(&Tfr_SnapInDynDns::b_TryClick));
    connect(mi_TryAccount, &QAction::triggered, this, guarded(&Tfr_SnapInDynDns::b_TryClick));
    // The menu's entry is on exactly while the button is, which the page's
    // group and the window switch off with the rest.
    form.b_Try->installEventFilter(this);
    connect(form.chk_SaveOutput, &QCheckBox::toggled, this, guardedWith(&Tfr_SnapInDynDns::chk_SaveOutputClick));

    for (QWidget *control :
         std::initializer_list<QWidget *>{form.lb_Entries, form.cmb_Provider, form.ed_Hostname, form.cmb_Domain,
                                          form.ed_Username, form.ed_Password, form.ed_Secret})
        control->installEventFilter(this);
}

// Enter in an entry field is Update, Escape Reset, Delete in the list is Delete: each
// as a click on its button, so that it does nothing while the button is off.
QPushButton *Tfr_SnapInDynDns::ButtonForKey(const QObject *control, const QKeyEvent &key) const
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return nullptr;
    if (control == FForm->lb_Entries)
        return key.key() == Qt::Key_Delete ? FForm->b_Delete : nullptr;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return FForm->b_Update;
    case Qt::Key_Escape:
        return FForm->b_Reset;
    default:
        return nullptr;
    }
}

bool Tfr_SnapInDynDns::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FForm->b_Try && event->type() == QEvent::EnabledChange)
        mi_TryAccount->setEnabled(FForm->b_Try->isEnabled());
    if (event->type() != QEvent::KeyPress)
        return Tfr_SnapIn::eventFilter(watched, event);
    QPushButton *button = ButtonForKey(watched, *static_cast<QKeyEvent *>(event));
    if (button == nullptr || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool Tfr_SnapInDynDns::GetOptEnabled() const
{
    return FModel->OptEnabled();
}

void Tfr_SnapInDynDns::SetOptEnabled(bool enabled)
{
    FModel->SetOptEnabled(enabled);
    grp_OptConfig->setEnabled(enabled);
    emit ModifiedChanged();
}

void Tfr_SnapInDynDns::LoadFromConfig(TNorrikConfig &config)
{
    FModel->Load(config);
    ShowAccounts();
}

void Tfr_SnapInDynDns::PrepareSave(const TNorrikConfig &config)
{
    if (FModel->EditChanged())
        TellEditFindings();
    try {
        FModel->PrepareSave(config);
    } catch (const EAccountsNotSaved &refused) {
        Refuse(refused.Finding());
    }
    AskAboutPlaceholders(TMoment::Save);
}

void Tfr_SnapInDynDns::SaveToConfig(TNorrikConfig &config)
{
    const std::optional<size_t> selected = FModel->Selected();
    FModel->SaveToConfig(config);
    if (selected)
        ShowAccountName(*selected);
    ShowState();
}

// Told once the window shows the file; a missing switch is information, as
// the accounts are still shown, the rest are warnings.
void Tfr_SnapInDynDns::TellLoadProblems(const TNorrikConfig &config)
{
    const QString title = ApplicationTitle();
    for (const TAccountFinding &told :
         FModel->Rules().OfOpenedFile(config, PackageName, FModel->Accounts(), TMoment::Load)) {
        if (told.Ruling == TRuling::Inform)
            TUserDialogs::Current().Inform(this, title, MessageText(told.Message));
        else
            TUserDialogs::Current().Warn(this, title, MessageText(told.Message));
    }
}

std::string Tfr_SnapInDynDns::GetOptName() const
{
    return PackageName;
}

bool Tfr_SnapInDynDns::IsModified() const
{
    return FModel->Changed();
}

void Tfr_SnapInDynDns::SaveSucceeded()
{
    FModel->SaveSucceeded();
    ShowState();
}

void Tfr_SnapInDynDns::SaveFailed()
{
    FModel->SaveFailed();
}

void Tfr_SnapInDynDns::ShowAccounts()
{
    {
        const QSignalBlocker blocker(FForm->lb_Entries);
        FForm->lb_Entries->clear();
        QStringList names;
        for (size_t place = 0; place < FModel->Count(); ++place)
            names << FieldText(FModel->Account(place).FullName(), FModel->Encoding());
        FForm->lb_Entries->addItems(names);
    }
    {
        const QSignalBlocker blocker(FForm->chk_SaveOutput);
        FForm->chk_SaveOutput->setChecked(FModel->SaveOutput());
    }
    ShowEdit();
}

void Tfr_SnapInDynDns::ShowEdit()
{
    const TDynDnsForm &form = *FForm;
    FShowing = true;
    const std::optional<size_t> selected = FModel->Selected();
    const TDynDnsEntry &values = FModel->Edit().Values;
    const TProviderData *provider = selected ? ProviderOf(values, FModel->Providers()) : nullptr;
    form.cmb_Provider->setCurrentIndex(RowOf(provider, FModel->Providers()));
    FillDomains(provider);
    const auto text = [this](const std::string &bytes) { return FieldText(bytes, FModel->Encoding()); };
    if (selected) {
        form.ed_Hostname->setText(text(values.Hostname));
        const int domainRow = DomainRowOf(provider, values.Domain);
        if (domainRow >= 0)
            form.cmb_Domain->setCurrentIndex(domainRow);
        else
            form.cmb_Domain->setEditText(text(values.Domain));
        form.ed_Username->setText(text(values.Username));
        form.ed_Password->setText(text(values.Password));
        ShowFromTheStart({form.ed_Hostname, form.cmb_Domain->lineEdit(), form.ed_Username, form.ed_Password});
        SelectListRow(static_cast<int>(*selected));
    } else {
        for (QLineEdit *edit : {form.ed_Hostname, form.ed_Username, form.ed_Password})
            edit->clear();
        SelectListRow(-1);
    }
    FShowing = false;
    ShowState();
}

void Tfr_SnapInDynDns::ShowState()
{
    const TDynDnsForm &form = *FForm;
    const bool any = FModel->Count() > 0;
    for (QWidget *control :
         std::initializer_list<QWidget *>{form.grp_DynDnsData, form.b_Delete, form.b_Duplicate, form.b_GenerateScript})
        control->setEnabled(any);
    form.b_Try->setEnabled(FModel->Selected().has_value());
    const bool edited = FModel->EditChanged();
    form.b_Update->setEnabled(edited);
    form.b_Reset->setEnabled(edited);
    const std::optional<std::string> secret = FModel->Selected() ? FModel->EditSecret() : std::nullopt;
    // A character the file cannot store has no secret; Update refuses it.
    form.ed_Secret->setText(secret ? QString::fromStdString(*secret) : QString());
    ShowFromTheStart({form.ed_Secret});
    const TDynDnsEntry &values = FModel->Edit().Values;
    const TProviderData *provider = FModel->Selected() ? ProviderOf(values, FModel->Providers()) : nullptr;
    form.ShowRoute(provider != nullptr ? MessageText(RequestRoute(*provider, TRouteText::Translated)) : QString());
    // Without a provider every field is asked for, as the rulebook asks.
    const TAccountRules &rules = FModel->Rules();
    form.ShowAccountFields(provider != nullptr ? provider->AccountFields() : TAccountFields{},
                           rules.Requires(values, TAccountField::Username),
                           rules.Requires(values, TAccountField::Password),
                           provider == nullptr || provider->UpdateMethod().AuthBasic(),
                           provider != nullptr ? ProviderText(provider->AccountFields().Hint) : QString());
    emit ModifiedChanged();
}

// The provider's domains to pick from, none without a provider, so that the
// box never offers another provider's.
void Tfr_SnapInDynDns::FillDomains(const TProviderData *provider)
{
    QComboBox *domains = FForm->cmb_Domain;
    domains->setCurrentIndex(-1);
    domains->clear();
    if (provider == nullptr)
        return;
    for (int32_t place = 0; place < provider->DomainCount(); ++place)
        domains->addItem(ProviderText(provider->Domain(place)));
    if (domains->count() > 0)
        domains->setCurrentIndex(0);
}

void Tfr_SnapInDynDns::SelectListRow(int row)
{
    const QSignalBlocker blocker(FForm->lb_Entries);
    FForm->lb_Entries->setCurrentRow(row);
}

void Tfr_SnapInDynDns::ShowAccountName(size_t place)
{
    FForm->lb_Entries->item(static_cast<int>(place))
        ->setText(FieldText(FModel->Account(place).FullName(), FModel->Encoding()));
}

QString Tfr_SnapInDynDns::ShownText(TAccountField field, const TDynDnsEntry &stored) const
{
    // The provider's list shows a domain it holds in its own spelling.
    if (field == TAccountField::Domain) {
        const TProviderData *provider = ProviderOf(FModel->Edit().Values, FModel->Providers());
        if (const int row = DomainRowOf(provider, stored.Domain); row >= 0)
            return FForm->cmb_Domain->itemText(row);
    }
    return FieldText(stored.*ValueOf(field), FModel->Encoding());
}

// A field that shows the stored value keeps its bytes: what the user did
// not change is written back as it was read.
void Tfr_SnapInDynDns::FieldEdited(TAccountField field, const QString &text)
{
    if (FShowing || !FModel->Selected())
        return;
    const TDynDnsEntry &stored = FModel->Account(*FModel->Selected());
    const std::optional<std::string> bytes =
        text == ShownText(field, stored) ? stored.*ValueOf(field) : FieldBytes(text, FModel->Encoding());
    for (const TAccountFinding &told : FModel->SetText(field, bytes))
        emit StatusMessage(MessageText(told.Message));
    ShowState();
}

QLineEdit *Tfr_SnapInDynDns::FieldEdit(TAccountField field) const
{
    switch (field) {
    case TAccountField::Hostname:
        return FForm->ed_Hostname;
    case TAccountField::Domain:
        return FForm->cmb_Domain->lineEdit();
    case TAccountField::Username:
        return FForm->ed_Username;
    case TAccountField::Password:
    case TAccountField::Provider:
        break;
    }
    return FForm->ed_Password;
}

// Shows the field with its text selected, for the user to type over.
void Tfr_SnapInDynDns::EditField(TAccountField field)
{
    if (field == TAccountField::Provider) {
        FForm->cmb_Provider->setFocus(Qt::OtherFocusReason);
        return;
    }
    QLineEdit *edit = FieldEdit(field);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void Tfr_SnapInDynDns::Refuse(const TAccountFinding &refusal)
{
    if (refusal.Field && refusal.Place && refusal.Place == FModel->Selected())
        EditField(*refusal.Field);
    throw EAccountRefused(refusal);
}

void Tfr_SnapInDynDns::AskAboutEdits()
{
    if (!FModel->EditChanged())
        return;
    const TDynDnsEntry &stored = FModel->Account(*FModel->Selected());
    const TDynDnsEntry &edited = FModel->Edit().Values;
    const TDynDnsProviders &providers = FModel->Providers();
    const auto named = [&](const TDynDnsEntry &account) {
        const TProviderData *provider = ProviderOf(account, providers);
        return tr("\"%1\" (%2)")
            .arg(ShownName(account, FModel->Encoding()),
                 provider != nullptr ? ProviderText(provider->Name()) : tr("no provider chosen"));
    };
    const QString changed = named(stored) == named(edited)
                                ? tr("You have changed the account %1.").arg(named(stored))
                                : tr("You have changed the account %1 to %2.").arg(named(stored), named(edited));
    const TUserDialogs::TQuestion question{
        .Text = changed + QStringLiteral("\n\n")
                + tr("Keep Edits takes your changes into the account; the next Save writes them. Discard Edits "
                     "shows the account as it is stored. Cancel goes back to your changes."),
        .Choices = {{tr("&Keep Edits"), TAnswer::Yes},
                    {tr("&Discard Edits"), TAnswer::No},
                    {tr("Cancel"), TAnswer::Cancel}},
        .EscapeAnswer = TAnswer::Cancel,
    };
    switch (TUserDialogs::Current().Confirm(this, question)) {
    case TAnswer::Yes:
        TakeOverEdit();
        break;
    case TAnswer::No:
        FModel->Reset();
        ShowEdit();
        break;
    case TAnswer::Cancel:
        throw EAbort();
    }
}

void Tfr_SnapInDynDns::TakeOverEdit()
{
    if (!FModel->EditChanged())
        return;
    TellEditFindings();
    const size_t place = *FModel->Selected();
    const std::optional<TAccountFinding> warning = FModel->TakeOver();
    ShowAccountName(place);
    ShowState();
    if (warning)
        TUserDialogs::Current().Warn(this, ApplicationTitle(), MessageText(warning->Message));
}

void Tfr_SnapInDynDns::TellEditFindings()
{
    for (const TAccountFinding &finding : FModel->EditFindings()) {
        if (finding.Ruling == TRuling::Refuse)
            Refuse(finding);
        if (finding.Ruling == TRuling::Ask)
            AskAboutQuote(finding);
    }
}

// A quote is stored as typed, but a router that reads the file with the
// shell cannot read it then. Edit goes back to the field and takes nothing over.
void Tfr_SnapInDynDns::AskAboutQuote(const TAccountFinding &question)
{
    const TUserDialogs::TQuestion box{
        .Text = MessageText(question.Message),
        .Choices = {{tr("&Keep the Quote"), TAnswer::Yes}, {tr("&Edit the Field"), TAnswer::No}},
        .EscapeAnswer = TAnswer::No,
    };
    if (TUserDialogs::Current().Confirm(this, box) == TAnswer::Yes)
        return;
    if (question.Field)
        EditField(*question.Field);
    throw EAbort();
}

// New fills in a user name and a password that no provider knows. Saving or
// scripting them unchanged is more likely an oversight than a wish: asked
// once for each such account, in list order. Editing shows the account with
// the field to type in and ends the action.
void Tfr_SnapInDynDns::AskAboutPlaceholders(TMoment moment)
{
    for (const TAccountFinding &placeholders : FModel->PlaceholderQuestions(moment)) {
        const TUserDialogs::TQuestion question{
            .Text = MessageText(placeholders.Message),
            .Choices = {{moment == TMoment::Save ? tr("&Save with Them") : tr("&Write the Script with Them"),
                         TAnswer::Yes},
                        {tr("&Edit Them First"), TAnswer::No}},
            .EscapeAnswer = TAnswer::No,
        };
        const size_t place = *placeholders.Place;
        if (TUserDialogs::Current().Confirm(this, question) == TAnswer::Yes) {
            FModel->KeepPlaceholders(place);
            continue;
        }
        if (FModel->Selected() != place) {
            AskAboutEdits();
            FModel->Select(place);
            ShowEdit();
        }
        EditField(*placeholders.Field);
        throw EAbort();
    }
}

void Tfr_SnapInDynDns::lb_EntriesClick()
{
    const int row = FForm->lb_Entries->currentRow();
    if (row < 0 || FModel->Selected() == static_cast<size_t>(row))
        return;
    try {
        AskAboutEdits();
    } catch (...) {
        // The edited account stays, and so the list shows it again.
        if (FModel->Selected())
            SelectListRow(static_cast<int>(*FModel->Selected()));
        throw;
    }
    FModel->Select(static_cast<size_t>(row));
    ShowEdit();
}

void Tfr_SnapInDynDns::b_NewClick()
{
    AskAboutEdits();
    FModel->AddNew();
    FForm->lb_Entries->addItem(QString());
    ShowAccountName(FModel->Count() - 1);
    ShowEdit();
    EditField(TAccountField::Hostname);
}

void Tfr_SnapInDynDns::b_DeleteClick()
{
    if (!FModel->Selected())
        return;
    const size_t place = *FModel->Selected();
    const TUserDialogs::TQuestion question{
        .Text = tr("Do you really want to delete the entry\n\"%1\"?")
                    .arg(ShownName(FModel->Account(place), FModel->Encoding())),
        .Choices = {{tr("&Delete"), TAnswer::Yes}, {tr("Cancel"), TAnswer::No}},
        .EscapeAnswer = TAnswer::No,
    };
    if (TUserDialogs::Current().Confirm(this, question) != TAnswer::Yes)
        return;
    // Its edits go with it, unasked.
    FModel->Delete();
    {
        const QSignalBlocker blocker(FForm->lb_Entries);
        delete FForm->lb_Entries->takeItem(static_cast<int>(place));
    }
    ShowEdit();
}

// The copy updates the same name as the account it copies, which the router
// would update twice: it is told so, and its host name is ready to be typed over.
void Tfr_SnapInDynDns::b_DuplicateClick()
{
    if (!FModel->Selected())
        return;
    AskAboutEdits();
    const auto [copy, warning] = FModel->Duplicate();
    FForm->lb_Entries->addItem(QString());
    ShowAccountName(copy);
    ShowEdit();
    EditField(TAccountField::Hostname);
    if (warning)
        TUserDialogs::Current().Warn(this, ApplicationTitle(), MessageText(warning->Message));
}

void Tfr_SnapInDynDns::b_UpdateClick()
{
    TakeOverEdit();
}

void Tfr_SnapInDynDns::b_ResetClick()
{
    FModel->Reset();
    ShowEdit();
}

void Tfr_SnapInDynDns::cmb_ProviderSelect(int row)
{
    FModel->ChooseProvider(FModel->Providers().Providers(row));
    FillDomains(&FModel->Providers().Providers(row));
    ShowState();
}

void Tfr_SnapInDynDns::chk_SaveOutputClick(bool checked)
{
    FModel->SetSaveOutput(checked);
    ShowState();
}

QList<QAction *> Tfr_SnapInDynDns::Commands() const
{
    return {mi_TryAccount};
}

// The selected account as the user sees it, edits and all: a try needs no
// Update or Save first, and changes neither the account nor the file.
void Tfr_SnapInDynDns::b_TryClick()
{
    const std::optional<size_t> selected = FModel->Selected();
    if (!selected)
        return;
    // A field that holds what the file cannot store is not what the edit holds.
    for (const TAccountFinding &finding : FModel->EditFindings())
        if (finding.Rule == TAccountRule::FileCanStore && finding.Ruling == TRuling::Refuse)
            Refuse(finding);
    const auto tried = FModel->EditInFile() ? Tf_TryAccount::TTried::AsSaved : Tf_TryAccount::TTried::WithUnsavedEdits;
    try {
        (new Tf_TryAccount(FModel->Edit().Values, *selected, FModel->Providers(), tried, this))->show();
    } catch (const EAccountRefused &refused) {
        Refuse(refused.Finding());
    }
}

void Tfr_SnapInDynDns::b_GenerateScriptClick()
{
    AskAboutEdits();
    if (const std::optional<TAccountFinding> refusal = FModel->ScriptRefusal())
        Refuse(*refusal);
    AskAboutPlaceholders(TMoment::Script);
    const QString fileName = TUserDialogs::Current().SaveFile(this, ScriptRequest());
    if (fileName.isEmpty())
        return;
    std::vector<TScriptInput> inputs = {{TScriptInput::TKind::ProviderDefinitions, FModel->ProviderFile()}};
    for (const std::string &file : FModel->ConfigFiles())
        inputs.push_back({TScriptInput::TKind::PackageFile, file});
    const std::vector<std::string> warnings =
        GenerateScript(FileNameBytes(fileName), inputs, FModel->Accounts(), FModel->Providers());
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
