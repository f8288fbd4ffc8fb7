#include "w_TryAccount.h"

#include "u_BwStringfunc.h"
#include "u_HandlerGuard.h"
#include "u_Kalmora.h"
#include "u_NameLookup.h"
#include "u_QtText.h"
#include "u_UpdateSender.h"
#include "u_UserDialogs.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wide enough for a line of the explanation to read well.
constexpr int LineCharacters = 72;

QLabel *NewText(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Values from the files must not be taken for markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *NewButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QString Message(const std::string &text)
{
    return MessageText(text);
}

// The reply for reading: its lines without their CR, a control byte as \xHH.
QString ReplyForReading(const QByteArray &reply)
{
    QStringList lines;
    for (QByteArray line : reply.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << MessageText(ShownText(line.toStdString()));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

Tf_TryAccount::Tf_TryAccount(const TDynDnsEntry &account, size_t place, const TDynDnsProviders &providers, TTried tried,
                             QWidget *owner)
    : QDialog(owner), FTry(account, place, providers), FLookup(new TNameLookup(this)), FSender(new TUpdateSender(this))
{
    setObjectName(QStringLiteral("f_TryAccount"));
    setWindowTitle(tr("Try Account"));
    // Nothing it learnt outlives it: the address, the reply, the account's values.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    BuildTexts(tried);
    BuildButtons();
    BuildLayout();
    ConnectHandlers();
    if (FTry.SendsAddress()) {
        LookUp();
    } else {
        l_Address->hide();
        ed_Address->hide();
        l_Lookup->hide();
        SetStage(TStage::Ready);
    }
}

Tf_TryAccount::~Tf_TryAccount() = default;

void Tf_TryAccount::BuildTexts(TTried tried)
{
    const QString name = Message(FTry.Name());
    const QString route = Message(FTry.Route());
    const QString provider = Message(FTry.Provider().Name());
    const QString what =
        FTry.SendsAddress()
            ? tr("Try sends the router's update of %1 from this computer, %2, to learn whether %3 takes the account. "
                 "It moves nothing: it sends the address that %1 has in DNS now, so a good reply is \"unchanged\". "
                 "Nothing is written to any file, and nothing is kept once this window closes.")
            : tr("Try sends the router's update of %1 from this computer, %2, to learn whether %3 takes the account. "
                 "Its request carries no address, so the provider takes this computer's; Try asks before it "
                 "sends. Nothing is written to any file, and nothing is kept once this window closes.");
    l_What = NewText(this, QStringLiteral("l_What"), what.arg(name, route, provider));
    l_HostList = NewText(this, QStringLiteral("l_HostList"), Message(FTry.HostListNote()));
    l_HostList->setVisible(FTry.OfHostList());
    l_Edits = NewText(this, QStringLiteral("l_Edits"),
                      tr("Your unsaved changes to this account are used as typed; Try saves nothing."));
    l_Edits->setVisible(tried == TTried::WithUnsavedEdits);
    ed_Address = new QLineEdit(this);
    ed_Address->setObjectName(QStringLiteral("ed_Address"));
    l_Address = new QLabel(tr("&Address to send:"), this);
    l_Address->setObjectName(QStringLiteral("l_Address"));
    l_Address->setBuddy(ed_Address);
    ed_Address->setAccessibleName(tr("Address to send"));
    l_Lookup = NewText(this, QStringLiteral("l_Lookup"));
    // The verdict takes the focus when it comes, so that a screen reader says it.
    l_Verdict = NewText(this, QStringLiteral("l_Verdict"));
    l_Verdict->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // And Tab comes back to it.
    l_Verdict->setFocusPolicy(Qt::StrongFocus);
    QFont bold = l_Verdict->font();
    bold.setBold(true);
    l_Verdict->setFont(bold);
    l_Advice = NewText(this, QStringLiteral("l_Advice"));
    l_Advice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l_Note = NewText(this, QStringLiteral("l_Note"));
    l_Note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ed_Reply = new QPlainTextEdit(this);
    ed_Reply->setObjectName(QStringLiteral("ed_Reply"));
    ed_Reply->setReadOnly(true);
    ed_Reply->setLineWrapMode(QPlainTextEdit::NoWrap);
    ed_Reply->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ed_Reply->setAccessibleName(tr("Reply"));
    ed_Reply->setAccessibleDescription(tr("The provider's reply as it came"));
    for (QWidget *result : std::initializer_list<QWidget *>{l_Verdict, l_Advice, l_Note, ed_Reply})
        result->hide();
}

void Tf_TryAccount::BuildButtons()
{
    b_Send = NewButton(this, QStringLiteral("b_Send"), tr("&Send"));
    // Enter in the address field sends.
    b_Send->setDefault(true);
    b_Cancel = NewButton(this, QStringLiteral("b_Cancel"), tr("&Cancel"));
    b_Cancel->setAccessibleDescription(tr("Stops the lookup or the request that runs"));
    b_Details = NewButton(this, QStringLiteral("b_Details"), tr("&Details"));
    b_Details->setCheckable(true);
    b_Details->setEnabled(false);
    b_Details->setAccessibleDescription(tr("Shows the provider's reply as it came"));
    b_Close = NewButton(this, QStringLiteral("b_Close"), tr("C&lose"));
}

void Tf_TryAccount::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(l_What);
    layout->addWidget(l_HostList);
    layout->addWidget(l_Edits);
    auto *address = new QHBoxLayout;
    address->addWidget(l_Address);
    address->addWidget(ed_Address, 1);
    layout->addLayout(address);
    layout->addWidget(l_Lookup);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(l_Verdict);
    layout->addWidget(l_Advice);
    layout->addWidget(l_Note);
    layout->addWidget(ed_Reply, 1);
    layout->addStretch(0);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(b_Send);
    buttons->addWidget(b_Cancel);
    buttons->addWidget(b_Details);
    buttons->addStretch(1);
    buttons->addWidget(b_Close);
    layout->addLayout(buttons);
    const int width = fontMetrics().averageCharWidth() * LineCharacters;
    for (QLabel *text : {l_What, l_HostList, l_Edits, l_Lookup, l_Verdict, l_Advice, l_Note})
        text->setMinimumWidth(width);
    ed_Reply->setMinimumHeight(fontMetrics().height() * 8);
    QWidget *const order[] = {ed_Address, l_Verdict, ed_Reply, b_Send, b_Cancel, b_Details, b_Close};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Tf_TryAccount::ConnectHandlers()
{
    const auto guarded = [this](void (Tf_TryAccount::*handler)()) {
        return [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(b_Send, &QPushButton::clicked, this, guarded(&Tf_TryAccount::b_SendClick));
    connect(b_Cancel, &QPushButton::clicked, this, guarded(&Tf_TryAccount::b_CancelClick));
    connect(b_Details, &QPushButton::toggled, this, guarded(&Tf_TryAccount::b_DetailsClick));
    connect(b_Close, &QPushButton::clicked, this, &Tf_TryAccount::reject);
    connect(ed_Address, &QLineEdit::textChanged, this, guarded(&Tf_TryAccount::ed_AddressChange));
    connect(FLookup, &TNameLookup::Finished, this, [this](const QString &address, const QString &problem) {
        RunGuarded(this, [&] { LookedUp(address, problem); });
    });
    connect(FSender, &TUpdateSender::Finished, this,
            [this](const TSendOutcome &outcome) { RunGuarded(this, [&] { Sent(outcome); }); });
}

void Tf_TryAccount::reject()
{
    FLookup->Cancel();
    FSender->Cancel();
    QDialog::reject();
}

void Tf_TryAccount::LookUp()
{
    SetStage(TStage::LookingUp);
    l_Lookup->setText(tr("Looking up %1 in DNS…").arg(Message(FTry.Name())));
    FLookup->Start(FTry.Name());
}

void Tf_TryAccount::LookedUp(const QString &address, const QString &problem)
{
    FLookedUp = address;
    FLookupProblem = problem;
    ed_Address->setText(address);
    SetStage(TStage::Ready);
}

void Tf_TryAccount::ed_AddressChange()
{
    ShowAddressNote();
}

// What DNS said, and what the typed address would do.
void Tf_TryAccount::ShowAddressNote()
{
    if (FStage == TStage::LookingUp)
        return;
    QString note = Message(FTry.LookupNote(FLookedUp.toStdString(), FLookupProblem.toStdString()));
    if (FLookedUp.isEmpty())
        note += QLatin1Char(' ') + tr("Type the address to send.");
    const QString typed = ed_Address->text().trimmed();
    const std::string bytes = typed.toStdString();
    const std::optional<std::string> problem = TAccountTry::AddressProblem(bytes);
    if (!typed.isEmpty() && problem)
        note += QLatin1Char(' ') + Message(*problem);
    else if (!typed.isEmpty() && typed != FLookedUp)
        note += QLatin1Char(' ') + Message(FTry.MovesNote(bytes));
    l_Lookup->setText(note);
    if (FStage == TStage::Ready)
        b_Send->setEnabled(!FTry.SendsAddress() || !problem);
}

void Tf_TryAccount::SetStage(TStage stage)
{
    FStage = stage;
    const bool ready = stage == TStage::Ready;
    ed_Address->setEnabled(ready);
    b_Cancel->setEnabled(!ready);
    b_Send->setEnabled(false);
    ShowAddressNote();
    if (stage == TStage::Sending)
        b_Cancel->setFocus();
    else if (ready && ed_Address->isVisible() && !b_Send->isEnabled())
        ed_Address->setFocus();
    else if (ready)
        b_Send->setFocus();
}

bool Tf_TryAccount::Consented()
{
    using TAnswer = TUserDialogs::TAnswer;
    const auto agreed = [this](const std::string &question, const QString &send) {
        return TUserDialogs::Current().Confirm(this,
                                               {.Text = Message(question),
                                                .Choices = {{send, TAnswer::Yes}, {tr("Cancel"), TAnswer::Cancel}},
                                                .EscapeAnswer = TAnswer::Cancel})
               == TAnswer::Yes;
    };
    if (!FTry.SendsAddress() && !agreed(FTry.NoAddressQuestion(), tr("&Send")))
        return false;
    return FTry.OverTls() || !FTry.SendsSecret() || agreed(FTry.PlainHttpQuestion(), tr("Send in &clear"));
}

void Tf_TryAccount::b_SendClick()
{
    if (!Consented())
        return;
    const QString address = FTry.SendsAddress() ? ed_Address->text().trimmed() : QString();
    FSender->Send(FTry.Request(address.toStdString()), FTry.OverTls(), FTry.Rules());
    FSent = address;
    SetStage(TStage::Sending);
    ShowVerdict(tr("Sending the update %1…").arg(Message(FTry.Route())), {}, {});
    b_Details->setChecked(false);
    b_Details->setEnabled(false);
    ed_Reply->clear();
}

void Tf_TryAccount::Sent(const TSendOutcome &outcome)
{
    SetStage(TStage::Ready);
    const TJudgement &judgement = outcome.Judgement;
    QString note;
    if (judgement.Verdict == TVerdict::Updated && FTry.SendsAddress())
        note = Message(FTry.UpdatedNote(FSent.toStdString()));
    else if (judgement.Verdict == TVerdict::WrongLogin)
        note = Message(FTry.LoginHint());
    else if (outcome.Reply.isEmpty() && !outcome.Problem.isEmpty())
        note = tr("The network said: %1").arg(outcome.Problem);
    ShowVerdict(tr("Verdict: %1").arg(Message(RouterWords(judgement))), Message(VerdictAdvice(judgement)), note);
    ed_Reply->setPlainText(outcome.Reply.isEmpty() ? tr("No reply came.") : ReplyForReading(outcome.Reply));
    b_Details->setEnabled(true);
    l_Verdict->setFocus();
}

void Tf_TryAccount::b_CancelClick()
{
    if (FLookup->Running()) {
        FLookup->Cancel();
        LookedUp({}, tr("the lookup was cancelled"));
    } else if (FSender->Running()) {
        FSender->Cancel();
        SetStage(TStage::Ready);
        ShowVerdict(tr("Cancelled."),
                    tr("The request was stopped before its reply came; it may have reached the provider all the same."),
                    {});
    }
}

void Tf_TryAccount::b_DetailsClick()
{
    ed_Reply->setVisible(b_Details->isChecked());
    adjustSize();
}

void Tf_TryAccount::ShowVerdict(const QString &verdict, const QString &advice, const QString &note)
{
    l_Verdict->setText(verdict);
    l_Advice->setText(advice);
    l_Note->setText(note);
    l_Verdict->setVisible(!verdict.isEmpty());
    l_Advice->setVisible(!advice.isEmpty());
    l_Note->setVisible(!note.isEmpty());
}
