// Every window and box of the program, walked as a screen reader and a
// keyboard see them: each control that takes the focus has a name, no
// mnemonic letter stands twice in one window, and Tab visits every control
// once, in reading order where the order is fixed.
#include "EditorFixture.h"
#include "TThreadedPeer.h"
#include "u_AppInfo.h"
#include "u_Kalmora.h"
#include "u_Translations.h"
#include "u_UrlOpener.h"
#include "w_About.h"
#include "w_Handbook.h"
#include "w_Kalmora.h"
#include "w_TryAccount.h"
#include "wf_SnapInDynDns.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>

namespace {

const std::string TwoAccounts = ReadBytes(KALMORA_TEST_DATA "/two-accounts.txt");

QString Described(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString AccessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face == nullptr ? QString() : face->text(kind);
}

// The label a screen reader says before the control. Combo boxes on Linux
// take their current text as their name and are named by this relation.
QString LabelledBy(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (face == nullptr)
        return {};
    for (const auto &[label, relation] : face->relations(QAccessible::Label))
        return label->text(QAccessible::Name);
    return {};
}

// The controls that a user reaches: shown, taking the focus themselves
// rather than handing it to a proxy.
QList<QWidget *> FocusableControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() == window && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus
            && widget->focusProxy() == nullptr)
            controls.append(widget);
    }
    return controls;
}

QStringList UnnamedControls(QWidget *window)
{
    QStringList unnamed;
    for (QWidget *control : FocusableControls(window)) {
        if (AccessibleText(control, QAccessible::Name).trimmed().isEmpty() && LabelledBy(control).isEmpty())
            unnamed << Described(control);
    }
    return unnamed;
}

// The key that the widget's mnemonic gives, with its caption, if it has one.
// A button's key is its shortcut, which may outlast a caption that no
// longer underlines it.
QString MnemonicOf(const QWidget *widget)
{
    const auto keyed = [](const QKeySequence &key, const QString &caption) {
        return key.isEmpty() ? QString() : key.toString() + QStringLiteral(": ") + caption;
    };
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return keyed(button->shortcut(), button->text());
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return keyed(QKeySequence::mnemonic(group->title()), group->title());
    // A label's mnemonic acts only for its buddy.
    if (const auto *label = qobject_cast<const QLabel *>(widget); label != nullptr && label->buddy() != nullptr)
        return keyed(QKeySequence::mnemonic(label->text()), label->text());
    return {};
}

// Keys that more than one caption of a scope claims, with the captions.
QStringList TwiceUsed(const QStringList &mnemonics)
{
    std::map<QString, QStringList> byKey;
    for (const QString &mnemonic : mnemonics) {
        if (!mnemonic.isEmpty())
            byKey[mnemonic.section(QStringLiteral(": "), 0, 0)] << mnemonic.section(QStringLiteral(": "), 1);
    }
    QStringList twice;
    for (const auto &[key, claimed] : byKey) {
        if (claimed.size() > 1)
            twice << key + QStringLiteral(": ") + claimed.join(QStringLiteral(", "));
    }
    return twice;
}

QString MenuMnemonic(const QAction *action)
{
    const QKeySequence key = QKeySequence::mnemonic(action->text());
    return key.isEmpty() ? QString() : key.toString() + QStringLiteral(": ") + action->text();
}

// The window's widgets and its menu bar share one scope; each menu is its own.
QStringList MnemonicClashes(QWidget *window)
{
    QStringList captions;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() == window && widget->isVisible())
            captions << MnemonicOf(widget);
    }
    QStringList clashes;
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        for (const QAction *menu : main->menuBar()->actions())
            captions << MenuMnemonic(menu);
        for (const QMenu *menu : main->menuBar()->findChildren<QMenu *>()) {
            QStringList items;
            for (const QAction *item : menu->actions())
                items << MenuMnemonic(item);
            clashes << TwiceUsed(items);
        }
    }
    return clashes << TwiceUsed(captions);
}

// Presses Tab from the window's focus until the focus comes back; returns the
// controls in the order they got it. A window that opens without a focus
// gives none: the user would not know where the keys go.
QList<QWidget *> TabChain(QWidget *window)
{
    QList<QWidget *> chain;
    QWidget *const first = window->focusWidget();
    QWidget *current = first != nullptr && first->isVisible() ? first : nullptr;
    while (current != nullptr && chain.size() <= 100) {
        chain.append(current);
        QTest::keyClick(current, Qt::Key_Tab);
        current = window->focusWidget();
        if (current == first)
            break;
    }
    return chain;
}

// Widgets that a screen reader would call by the title of a group they lie
// in, as Qt names an unlabelled widget in a group after the group.
QStringList NamedAfterTheirGroup(QWidget *window)
{
    QStringList misnamed;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        const QString name = AccessibleText(widget, QAccessible::Name);
        for (QWidget *above = widget->parentWidget(); above != window; above = above->parentWidget()) {
            const auto *group = qobject_cast<const QGroupBox *>(above);
            if (group != nullptr && !name.isEmpty() && name == QString(group->title()).remove(QLatin1Char('&')))
                misnamed << Described(widget) + QStringLiteral(" as ") + name;
        }
    }
    return misnamed;
}

// Everything the walk finds wrong with one window, empty when nothing is.
QStringList Audit(QWidget *window, const QStringList &tabOrder = {})
{
    QStringList problems;
    for (const QString &name : NamedAfterTheirGroup(window))
        problems << QStringLiteral("named after its group: ") + name;
    for (const QString &name : UnnamedControls(window))
        problems << QStringLiteral("no accessible name: ") + name;
    for (const QString &clash : MnemonicClashes(window))
        problems << QStringLiteral("mnemonic twice: ") + clash;

    QList<QWidget *> stops;
    for (QWidget *control : FocusableControls(window)) {
        if (control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) != 0)
            stops.append(control);
    }
    const QList<QWidget *> chain = TabChain(window);
    QStringList visited;
    for (const QWidget *control : chain)
        visited << Described(control);
    if (chain.size() != stops.size() || QSet<QWidget *>(chain.begin(), chain.end()).size() != chain.size()) {
        QStringList expected;
        for (const QWidget *control : stops)
            expected << Described(control);
        problems << QStringLiteral("Tab visits ") + visited.join(QLatin1Char(' ')) + QStringLiteral(" instead of ")
                        + expected.join(QLatin1Char(' '));
    }
    for (const QWidget *control : stops) {
        if (!chain.contains(control))
            problems << QStringLiteral("Tab never reaches ") + Described(control);
    }
    if (!tabOrder.isEmpty() && visited != tabOrder)
        problems << QStringLiteral("Tab order ") + visited.join(QLatin1Char(' '));
    return problems;
}

QString Report(const QStringList &problems)
{
    return problems.join(QLatin1Char('\n'));
}

// Real message boxes for the questions and messages, scripted file dialogs:
// the boxes are the program's own, the files the test's.
class TRealBoxes : public TScriptedDialogs {
public:
    TAnswer Confirm(QWidget *parent, const TQuestion &question) override
    {
        TScriptedDialogs::Confirm(parent, question);
        return Real.Confirm(parent, question);
    }
    void Inform(QWidget *parent, const QString &title, const QString &text) override
    {
        TScriptedDialogs::Inform(parent, title, text);
        Real.Inform(parent, title, text);
    }
    void Warn(QWidget *parent, const QString &title, const QString &text) override
    {
        TScriptedDialogs::Warn(parent, title, text);
        Real.Warn(parent, title, text);
    }
    void ShowError(QWidget *parent, const QString &text) override
    {
        TScriptedDialogs::ShowError(parent, text);
        Real.ShowError(parent, text);
    }

private:
    TQtUserDialogs Real;
};

// Puts real boxes in place of the fixture's scripted ones while it lives.
class TRealBoxesScope {
public:
    TRealBoxesScope()
    {
        auto boxes = std::make_unique<TRealBoxes>();
        Boxes = boxes.get();
        Previous = TUserDialogs::Install(std::move(boxes));
    }
    ~TRealBoxesScope() { TUserDialogs::Install(std::move(Previous)); }
    TRealBoxesScope(const TRealBoxesScope &) = delete;
    TRealBoxesScope &operator=(const TRealBoxesScope &) = delete;

    TRealBoxes *Boxes;

private:
    std::unique_ptr<TUserDialogs> Previous;
};

// Audits the next message box once it is open, then leaves it with Escape;
// a later timer closes it in any case, so that no test waits for ever. It
// looks for the box every few milliseconds rather than waiting in a loop of
// its own, which a box opened by a queued action would run inside.
void AuditNextBox(QStringList &problems, bool &seen)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &problems, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A loaded machine shows the box before its button has the focus.
        const auto *focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (box == nullptr || !box->isVisible() || focused == nullptr || !box->isAncestorOf(focused))
            return;
        poll->stop();
        poll->deleteLater();
        seen = true;
        problems = Audit(box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll->start();
    QTimer::singleShot(10000, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->done(0);
    });
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void MainWindow_data();
    void MainWindow();
    void ControlsAreNamedForWhatTheyHold();
    void ProviderAndDomainAreNamedByTheirLabels();
    void LinksAreLinksAndTheHandbookADocument();
    void AboutDialogAndSplash_data();
    void AboutDialogAndSplash();
    void TryDialog_data();
    void TryDialog();
    void ProgramsBoxes_data();
    void ProgramsBoxes();
    void EnterPressesTheFocusedButtonOfAQuestion_data();
    void EnterPressesTheFocusedButtonOfAQuestion();
};

void TestAccessibility::MainWindow_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: the open dialog cancelled
    QTest::addColumn<QStringList>("tabOrder");
    QTest::addColumn<bool>("german");
    const QStringList top{QStringLiteral("chk_EnableOpt"), QStringLiteral("chk_SaveOutput"),
                          QStringLiteral("lb_Entries"), QStringLiteral("b_New")};
    const QStringList withAccounts =
        top + QStringList{QStringLiteral("b_Delete"),         QStringLiteral("b_Duplicate"),
                          QStringLiteral("b_GenerateScript"), QStringLiteral("b_Try"),
                          QStringLiteral("cmb_Provider"),     QStringLiteral("ed_Hostname"),
                          QStringLiteral("cmb_Domain"),       QStringLiteral("ed_Username"),
                          QStringLiteral("ed_Password"),      QStringLiteral("chk_ShowPassword"),
                          QStringLiteral("ed_Secret"),        QStringLiteral("chk_ShowSecret")};
    const QByteArray accounts = QByteArray::fromStdString(TwoAccounts);
    // Without a file the page is off; the menu and its shortcuts remain.
    QTest::newRow("no file") << QByteArray() << QStringList() << false;
    QTest::newRow("no accounts") << QByteArray("OPT_DYNDNS='yes'\n") << top << false;
    QTest::newRow("with accounts") << accounts << withAccounts << false;
    // Each language has its own captions, and so its own mnemonics.
    QTest::newRow("German, with accounts") << accounts << withAccounts << true;
}

void TestAccessibility::MainWindow()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, tabOrder);
    QFETCH(bool, german);
    std::optional<TTranslations> translations;
    if (german)
        translations.emplace(QLocale(QLocale::German, QLocale::Germany));
    TEditorFixture editor;
    if (file.isEmpty())
        editor.StartEmpty();
    else
        editor.Start(file.toStdString());
    editor.Activate();
    if (german)
        QCOMPARE(editor.Find<QAbstractButton>("chk_EnableOpt")->text(), QStringLiteral("OPT &aktivieren"));
    QStringList problems = Audit(&editor.Window(), tabOrder);
    // The boxes keep their captions, and so their keys, while their fields are shown.
    if (file.toStdString() == TwoAccounts) {
        for (const char *toggle : {"chk_ShowPassword", "chk_ShowSecret"})
            editor.Find<QAbstractButton>(toggle)->click();
        for (const QString &clash : MnemonicClashes(&editor.Window()))
            problems << QStringLiteral("mnemonic twice with the fields shown: ") + clash;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(Report(problems)));
}

void TestAccessibility::ControlsAreNamedForWhatTheyHold()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const struct {
        const char *Control;
        const char *Name;
    } names[] = {
        {"chk_EnableOpt", "Enable OPT"},
        {"lb_Entries", "Existing Entries"},
        {"cmb_Provider", "Provider"},
        {"ed_Hostname", "Hostname"},
        {"cmb_Domain", "Domain"},
        {"ed_Username", "Username"},
        {"ed_Password", "Password"},
        {"ed_Secret", "Secret"},
        {"chk_ShowPassword", "Show password"},
        {"chk_ShowSecret", "Show secret"},
        {"b_Update", "Update"},
        {"b_Reset", "Reset"},
        {"ed_dyndnsconf", "dyndns.conf file (information only)"},
        {"grp_OptConfig", "OPT DynDNS configuration"},
        {"grp_General", "General Options"},
        {"grp_DynDnsData", "DynDNS Entry Data"},
        // The route is read as it stands, not as what it is.
        {"l_Route", "plain HTTP to members.dyndns.org:80"},
    };
    for (const auto &[control, name] : names)
        QCOMPARE(AccessibleText(editor.Find<QWidget>(control), QAccessible::Name), QString::fromUtf8(name));
    auto *secret = editor.Find<QLineEdit>("ed_Secret");
    QCOMPARE(AccessibleText(secret, QAccessible::Description), secret->toolTip());
    QVERIFY(!AccessibleText(editor.Find<QWidget>("ed_dyndnsconf"), QAccessible::Description).isEmpty());

    auto *toggle = editor.Find<QAbstractButton>("chk_ShowPassword");
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(toggle->height() / 2, toggle->height() / 2));
    QCOMPARE(toggle->text(), QStringLiteral("Sh&ow"));
    QCOMPARE(AccessibleText(toggle, QAccessible::Name), QStringLiteral("Show password"));
    QVERIFY(QAccessible::queryAccessibleInterface(toggle)->state().checked);
    toggle->click();

    // Each box's key shows its field and hides it again.
    editor.Activate();
    const struct {
        Qt::Key Key;
        const char *Field;
    } keys[] = {{Qt::Key_O, "ed_Password"}, {Qt::Key_S, "ed_Secret"}};
    for (const auto &[key, field] : keys) {
        auto *edit = editor.Find<QLineEdit>(field);
        // A button's shortcut clicks it a moment later, as it is drawn pressed.
        editor.Press(key, Qt::AltModifier);
        QTRY_COMPARE(edit->echoMode(), QLineEdit::Normal);
        editor.Press(key, Qt::AltModifier);
        QTRY_COMPARE(edit->echoMode(), QLineEdit::Password);
    }
}

// Qt on Linux names a combo box by its text: the second account's provider
// and domain would both be "duckdns.org". They are named by their labels,
// their texts are their values, and the dot between host and domain is no
// text to be read.
void TestAccessibility::ProviderAndDomainAreNamedByTheirLabels()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.SelectAccount(1);
    const struct {
        const char *Control;
        const char *Name;
        const char *Value;
    } boxes[] = {{"cmb_Provider", "Provider", "duckdns.org"}, {"cmb_Domain", "Domain", "duckdns.org"}};
    for (const auto &[control, name, value] : boxes) {
        auto *box = editor.Find<QComboBox>(control);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QCOMPARE(face->text(QAccessible::Name), QString::fromUtf8(name));
        QCOMPARE(face->text(QAccessible::Value), QString::fromUtf8(value));
        QCOMPARE(LabelledBy(box), QString::fromUtf8(name));
        // Its list first, as in Qt's own account, then the field it may have.
        QCOMPARE(face->child(0)->object(), box->view());
        QCOMPARE(face->childCount(), box->isEditable() ? 2 : 1);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(box->view()->isVisible());
        QVERIFY(face->state().expanded);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!box->view()->isVisible());
    }
    auto *domainText = editor.Find<QComboBox>("cmb_Domain")->lineEdit();
    QCOMPARE(AccessibleText(domainText, QAccessible::Name), QStringLiteral("Domain"));
    QCOMPARE(QAccessible::queryAccessibleInterface(editor.Find<QComboBox>("cmb_Domain"))->child(1)->object(),
             domainText);

    QAccessibleInterface *dot = QAccessible::queryAccessibleInterface(editor.Find<QWidget>("l_Dot"));
    QVERIFY(dot->state().invisible);
    QCOMPARE(dot->text(QAccessible::Name), QString());
}

void TestAccessibility::LinksAreLinksAndTheHandbookADocument()
{
    QStringList opened;
    const TUrlOpener previous = InstallUrlOpener([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    const auto restore = qScopeGuard([&] { InstallUrlOpener(previous); });
    QWidget owner;
    Tf_About about(&owner);
    const struct {
        const char *Control;
        const char *Name;
    } links[] = {{"l_AuthorLink", AppInfo::AuthorAddress},
                 {"im_Norrik", "Norrik web site"},
                 {"im_Brimwell", "Brimwell web site"}};
    for (const auto &[control, name] : links) {
        QAccessibleInterface *face =
            QAccessible::queryAccessibleInterface(about.findChild<QWidget *>(QString::fromUtf8(control)));
        QCOMPARE(face->role(), QAccessible::Link);
        QVERIFY(face->state().linked);
        QCOMPARE(face->text(QAccessible::Name), QString::fromUtf8(name));
        QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    QAccessible::queryAccessibleInterface(about.findChild<QWidget *>(QStringLiteral("l_AuthorLink")))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(opened, QStringList{QString::fromUtf8(AppInfo::AuthorAddress)});

    Tf_Handbook handbook(&owner);
    QAccessibleInterface *text =
        QAccessible::queryAccessibleInterface(handbook.findChild<QWidget *>(QStringLiteral("tb_Handbook")));
    QCOMPARE(text->parent()->role(), QAccessible::Document);
    QCOMPARE(text->parent()->text(QAccessible::Name), QStringLiteral("Kalmora Handbook"));
    QVERIFY(text->textInterface() != nullptr && text->textInterface()->characterCount() > 0);
}

void TestAccessibility::AboutDialogAndSplash_data()
{
    QTest::addColumn<bool>("splash");
    QTest::newRow("About dialog") << false;
    QTest::newRow("splash") << true;
}

void TestAccessibility::AboutDialogAndSplash()
{
    QFETCH(bool, splash);
    QWidget owner;
    owner.show();
    const std::unique_ptr<Tf_About> form = splash ? Tf_About::CreateSplash() : std::make_unique<Tf_About>(&owner);
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const QStringList tabOrder =
        splash ? QStringList()
               : QStringList{QStringLiteral("b_Close"), QStringLiteral("b_License"), QStringLiteral("im_Norrik"),
                             QStringLiteral("l_AuthorLink"), QStringLiteral("im_Brimwell")};
    const QStringList problems = Audit(form.get(), tabOrder);
    QVERIFY2(problems.isEmpty(), qPrintable(Report(problems)));
}

void TestAccessibility::TryDialog_data()
{
    QTest::addColumn<bool>("german");
    QTest::newRow("English") << false;
    QTest::newRow("German") << true;
}

// Before a try and after its verdict, with the reply shown.
void TestAccessibility::TryDialog()
{
    QFETCH(bool, german);
    std::optional<TTranslations> translations;
    if (german)
        translations.emplace(QLocale(QLocale::German, QLocale::Germany));
    TThreadedPeer peer(
        [](const TPeerConnection &connection) { connection.Send(TThreadedPeer::Reply("nochg 127.0.0.1")); });
    const TScratchDir dir;
    const TDynDnsProviders providers(dir.Write(
        "dyndns.conf", "PROVIDER_L_NAME='Local'\nPROVIDER_L_REQUEST_HOST='127.0.0.1'\nPROVIDER_L_REQUEST_PORT='"
                           + std::to_string(peer.Port())
                           + "'\nPROVIDER_L_REQUEST_URL='/u?h=${DYNDNS_HOST}&ip=${MYIP}'\n"
                             "PROVIDER_L_REQUEST_AUTHBASIC='yes'\nPROVIDER_L_DOMAIN_N='0'\n"
                             "PROVIDER_L_REPLY_UNCHANGED='nochg'\n"));
    TDynDnsEntry account;
    account.Provider = "Local";
    account.ProviderId = "L";
    account.Hostname = "@,www";
    account.Domain = "localhost";
    const TScriptedDialogsScope questions;
    QWidget owner;
    owner.show();
    QPointer<Tf_TryAccount> dialog =
        new Tf_TryAccount(account, 0, providers, Tf_TryAccount::TTried::WithUnsavedEdits, &owner);
    const auto closeDialog = qScopeGuard([&dialog] {
        if (dialog != nullptr)
            dialog->close();
    });
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    const auto find = [&dialog](const char *name) { return dialog->findChild<QWidget *>(QString::fromUtf8(name)); };
    QTRY_VERIFY_WITH_TIMEOUT(find("ed_Address")->isEnabled(), 25000);
    QStringList problems =
        Audit(dialog, {QStringLiteral("b_Send"), QStringLiteral("b_Close"), QStringLiteral("ed_Address")});
    questions->AnswerConfirm(TUserDialogs::TAnswer::Yes);
    qobject_cast<QAbstractButton *>(find("b_Send"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(find("b_Details")->isEnabled(), 25000);
    qobject_cast<QAbstractButton *>(find("b_Details"))->click();
    find("l_Verdict")->setFocus();
    problems << Audit(dialog, {QStringLiteral("l_Verdict"), QStringLiteral("ed_Reply"), QStringLiteral("b_Send"),
                               QStringLiteral("b_Details"), QStringLiteral("b_Close"), QStringLiteral("ed_Address")});
    QVERIFY2(problems.isEmpty(), qPrintable(Report(problems)));
}

void TestAccessibility::ProgramsBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("close question") << QStringLiteral("close");
    QTest::newRow("delete question") << QStringLiteral("delete");
    QTest::newRow("edited account question") << QStringLiteral("leave");
    QTest::newRow("placeholder question") << QStringLiteral("placeholders");
    QTest::newRow("provider file message") << QStringLiteral("providers");
    QTest::newRow("error box") << QStringLiteral("error");
    QTest::newRow("information box") << QStringLiteral("inform");
    QTest::newRow("warning box") << QStringLiteral("warn");
    QTest::newRow("Try's question") << QStringLiteral("try");
}

void TestAccessibility::ProgramsBoxes()
{
    QFETCH(QString, box);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    const TRealBoxesScope real;
    QStringList problems;
    bool seen = false;
    const auto open = [&](const std::string &bytes) {
        real.Boxes->AnswerOpenFiles({QtPath(editor.Folder().Write("other.txt", bytes))});
        editor.Find<QAction>("mi_Open")->trigger();
    };
    const std::map<QString, std::function<void()>> asks{
        {QStringLiteral("close"),
         [&] {
             editor.Type("ed_Hostname", QStringLiteral("x"));
             editor.Close();
         }},
        {QStringLiteral("delete"), [&] { editor.Click("b_Delete"); }},
        {QStringLiteral("leave"),
         [&] {
             editor.Type("ed_Hostname", QStringLiteral("x"));
             editor.SelectAccount(1);
         }},
        {QStringLiteral("placeholders"),
         [&] {
             editor.Click("b_New");
             editor.Find<QAction>("mi_Save")->trigger();
         }},
        {QStringLiteral("providers"),
         [&] {
             QFile::remove(QtPath(editor.Folder().Path("dyndns.conf")));
             try {
                 Tfr_SnapInDynDns page;
             } catch (const std::exception &) {
                 // The search, cancelled, ends the page.
             }
         }},
        {QStringLiteral("error"),
         [&] {
             editor.Type("ed_Password", QString());
             editor.Click("b_Update");
         }},
        {QStringLiteral("inform"), [&] { open("DYNDNS_N='0'\n"); }},
        {QStringLiteral("try"),
         [&] {
             editor.ChooseProvider(2); // Bare, whose request carries no address
             editor.Type("cmb_Domain", QStringLiteral("example.org"));
             editor.Click("b_Try");
             editor.Find<QAbstractButton>("b_Send")->click();
         }},
        {QStringLiteral("warn"), [&] { open(TwoAccounts + "DYNDNS_N='2'\n"); }},
    };
    AuditNextBox(problems, seen);
    asks.at(box)();
    QVERIFY(seen);
    QCOMPARE(real.Boxes->Calls().size() - real.Boxes->CallsOf(TScriptedDialogs::TKind::OpenFiles).size(), 1);
    QVERIFY2(problems.isEmpty(), qPrintable(Report(problems)));
}

void TestAccessibility::EnterPressesTheFocusedButtonOfAQuestion_data()
{
    QTest::addColumn<int>("tabs"); // from the escape answer's button, which has the focus
    QTest::addColumn<int>("accounts");
    QTest::newRow("at once: Cancel") << 0 << 2;
    QTest::newRow("Delete") << 1 << 1;
}

// As in the boxes that only tell: Enter presses the focused button, never
// another.
void TestAccessibility::EnterPressesTheFocusedButtonOfAQuestion()
{
    QFETCH(int, tabs);
    QFETCH(int, accounts);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    const TRealBoxesScope real;
    QString pressed;
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A loaded machine shows the box before its button has the focus.
        const auto *focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (box == nullptr || !box->isVisible() || focused == nullptr || !box->isAncestorOf(focused))
            return;
        poll->stop();
        poll->deleteLater();
        for (int tab = 0; tab < tabs; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        pressed = qobject_cast<QAbstractButton *>(QApplication::focusWidget())->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    poll->start();
    QTimer::singleShot(10000, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->done(0);
    });
    editor.Click("b_Delete");
    QCOMPARE(pressed, tabs == 0 ? QStringLiteral("Cancel") : QStringLiteral("&Delete"));
    QCOMPARE(editor.AccountNames().size(), accounts);
}

QTEST_MAIN(TestAccessibility)
#include "Accessibility_test.moc"
