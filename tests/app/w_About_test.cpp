/*
 * Checks the About window in its two forms: a modal dialog over an owner, and a splash that
 * ShowSplash keeps up for a given time. Before every test, init installs scripted dialogs and a
 * URL opener that merely records addresses, so no browser is started; cleanup takes both away
 * again. exec and ShowSplash block, so the tests set timers beforehand, act on the window from
 * inside the running event loop, store what they saw in local variables and check these after the
 * call has returned.
 */
#include "w_About.h"

#include "TScriptedDialogsScope.h"
#include "u_AppInfo.h"
#include "u_UrlOpener.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QPushButton *Button(const QWidget &form, const char *name)
{
    return form.findChild<QPushButton *>(Text(name));
}

// The splash lives inside ShowSplash; tests find it among the windows.
Tf_About *LiveAboutForm()
{
    // Hidden windows are in this list too, so a null result means that the form is gone and not
    // just out of sight.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<Tf_About *>(window))
            return form;
    }
    return nullptr;
}

// Ends a modal exec() that the test failed to end, so that no test hangs.
constexpr int GaveUp = 99;
// The value 99 is neither Accepted nor Rejected, so the comparison after exec fails if this timer
// had to step in. The dialog is the timer's context: once it is destroyed the timer is dropped,
// and the captured reference is not used again.
void EndLater(QDialog &dialog)
{
    QTimer::singleShot(5s, &dialog, [&dialog] { dialog.done(GaveUp); });
}

} // namespace

class TAboutTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modes_data();
    void modes();
    void dialogIsCentredAndOnlyItsButtonsTakeFocus();
    void dialogCloses_data();
    void dialogCloses();
    void licenseShowsTheNoticeAndReturnsToTheDialog();
    void linksOpenTheirAddress_data();
    void linksOpenTheirAddress();
    void splashWaitsItsTimeAndGoes_data();
    void splashWaitsItsTimeAndGoes();
    void splashEndsAtOnceOnAClickOrAKey_data();
    void splashEndsAtOnceOnAClickOrAKey();

private:
    // Valid between init and cleanup only, as Scope is empty outside them.
    TScriptedDialogs &Scripted() { return Scope->Dialogs(); }

    // Optional so that every test gets a new scope, and with it a fresh record of calls.
    std::optional<TScriptedDialogsScope> Scope;
    // What was installed before init; cleanup has to put it back.
    TUrlOpener PreviousOpener;
    // The addresses asked for, in order, repeats included.
    QList<QUrl> Opened;
    // What the opener reports back. It is read at the moment of the click, so a test may change it
    // after init.
    bool OpeningSucceeds = true;
    // One widget serves all the tests; init shows it and cleanup hides it.
    QWidget Owner;
};

void TAboutTest::init()
{
    Scope.emplace();
    Opened.clear();
    OpeningSucceeds = true;
    // The function holds a pointer to this test object, so it must not stay installed after the
    // object is gone.
    PreviousOpener = InstallUrlOpener([this](const QUrl &url) {
        Opened.append(url);
        return OpeningSucceeds;
    });
    Owner.setGeometry(120, 90, 585, 472);
    Owner.show();
}

// Qt Test calls this after every test and every data row, also when a check has failed, so one
// failure does not leave its opener or scope to the next.
void TAboutTest::cleanup()
{
    Owner.hide();
    InstallUrlOpener(PreviousOpener);
    Scope.reset();
}

void TAboutTest::modes_data()
{
    QTest::addColumn<bool>("splash");
    QTest::newRow("dialog") << false;
    QTest::newRow("splash") << true;
}

void TAboutTest::modes()
{
    QFETCH(bool, splash);
    const std::unique_ptr<Tf_About> form = splash ? Tf_About::CreateSplash() : std::make_unique<Tf_About>(&Owner);
    QVERIFY(!form->isVisible());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    QCOMPARE(form->objectName(), Text("f_About"));
    QCOMPARE(form->windowTitle(), Text("About Kalmora"));
    // The splash stands alone, without an owner.
    QCOMPARE(form->parentWidget(), splash ? nullptr : &Owner);
    QCOMPARE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), splash);
    QCOMPARE(Button(*form, "b_Close")->isVisible(), !splash);
    QCOMPARE(Button(*form, "b_License")->isVisible(), !splash);

    QCOMPARE(form->size(), QSize(473, 273));
    // Equal limits mean that the user cannot resize the form.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!form->windowFlags().testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // A fixed form must hold its texts and pictures whole with this system's fonts.
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        QVERIFY2(form->rect().contains(label->geometry()), qPrintable(label->objectName()));
        // Compares the label's width with the space its text takes in the font really used, so a
        // wider system font shows up here as a cut text.
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->objectName()));
    }
    for (const char *logo : {"im_Norrik", "im_Brimwell"}) {
        const auto *image = form->findChild<QLabel *>(Text(logo));
        // The size is compared in device-independent pixels, so a picture drawn at double density
        // still matches its label. The pixel tested lies in the middle column, three quarters of
        // the way down: row 30 of 40.
        const QImage drawn = image->pixmap().toImage();
        QCOMPARE(drawn.deviceIndependentSize().toSize(), image->size());
        // A missing resource would leave a clear picture.
        QVERIFY2(drawn.pixelColor(drawn.width() / 2, drawn.height() - drawn.height() / 4).alpha() > 0, logo);
    }
}

void TAboutTest::dialogIsCentredAndOnlyItsButtonsTakeFocus()
{
    Tf_About dialog(&Owner);
    dialog.show();
    // Focus is given only in an active window, so the focus checks below have to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // One pixel of play is for rounding: the owner covers rows 90 to 561, whose middle, 325.5, is
    // no whole row.
    QVERIFY((dialog.geometry().center() - Owner.geometry().center()).manhattanLength() <= 1);

    QList<QWidget *> focusable;
    for (QWidget *child : dialog.findChildren<QWidget *>()) {
        if (child->focusPolicy() != Qt::NoFocus)
            focusable.append(child);
    }
    // The two buttons and nothing else: the labels that act as links must stay out of the Tab
    // order.
    QCOMPARE(focusable.size(), 2);
    QPushButton *close = Button(dialog, "b_Close");
    QPushButton *license = Button(dialog, "b_License");
    // Close has the focus from the start, and Tab goes round: Close, License, Close.
    QCOMPARE(QApplication::focusWidget(), close);
    QTest::keyClick(close, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), license);
    QTest::keyClick(license, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), close);
}

void TAboutTest::dialogCloses_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    // Key 0 stands for a mouse click in place of a key press.
    QTest::newRow("Close clicked") << 0;
}

void TAboutTest::dialogCloses()
{
    QFETCH(int, key);
    Tf_About dialog(&Owner);
    bool buttonsShown = false;
    // Set before exec, which blocks: the timer fires once the dialog's own event loop is running.
    // The buttons' visibility has to be noted there too, since they are no longer visible after
    // closing.
    QTimer::singleShot(0, &dialog, [&] {
        buttonsShown = Button(dialog, "b_Close")->isVisible() && Button(dialog, "b_License")->isVisible();
        if (key == 0) {
            QTest::mouseClick(Button(dialog, "b_Close"), Qt::LeftButton);
            return;
        }
        // Keys go where the user's keys would: to the control with the focus.
        QWidget *target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    });
    EndLater(dialog);

    // Accepted is wanted for every row, Escape included, although a plain QDialog answers Escape
    // with Rejected.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(buttonsShown);
    QVERIFY(!dialog.isVisible());
}

void TAboutTest::licenseShowsTheNoticeAndReturnsToTheDialog()
{
    Tf_About dialog(&Owner);
    bool modalWhileInformed = false;
    // Looks at the modal window from within the call, while the notice is being given; after exec
    // has returned it would be too late.
    Scripted().OnCall([&](const TScriptedDialogs::TCall &) {
        modalWhileInformed = QApplication::activeModalWidget() == &dialog;
    });
    bool stillOpenAfterwards = false;
    QTimer::singleShot(0, &dialog, [&] {
        // The click is handled before mouseClick returns, so the next line sees the state after
        // the notice. Escape then ends exec, which would otherwise wait for EndLater.
        QTest::mouseClick(Button(dialog, "b_License"), Qt::LeftButton);
        stillOpenAfterwards = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EndLater(dialog);

    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(modalWhileInformed);
    QVERIFY(stillOpenAfterwards);
    QCOMPARE(Scripted().Calls().size(), 1);
    const TScriptedDialogs::TCall &inform = Scripted().Calls().constFirst();
    QCOMPARE(inform.Kind, TScriptedDialogs::TKind::Inform);
    QCOMPARE(inform.Parent.data(), &dialog);
    QCOMPARE(inform.Title, Text(AppInfo::ApplicationTitle));
    QCOMPARE(inform.Text, Text("Kalmora 0.3.1\n"
                               "Copyright \u00A9 2026 The Kalmora developers\n"
                               "Kalmora is free software under the MIT licence.\n"
                               "It comes without any warranty; see the LICENSE file for details."));
    QCOMPARE(inform.Text.split(QLatin1Char('\n')).size(), 4);
}

void TAboutTest::linksOpenTheirAddress_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("succeeds");
    const struct {
        const char *Control;
        const char *Address;
    } links[] = {
        {"im_Norrik", AppInfo::DistributionAddress},
        {"im_Brimwell", AppInfo::SponsorAddress},
        {"l_AuthorLink", AppInfo::AuthorAddress},
    };
    for (const auto &link : links) {
        // Three links with two outcomes make six rows. The same result is expected of both: a
        // failing opener must not disturb the dialog.
        for (const bool succeeds : {true, false}) {
            QTest::addRow("%s, %s", link.Control, succeeds ? "opened" : "failing")
                << Text(link.Control) << Text(link.Address) << succeeds;
        }
    }
}

void TAboutTest::linksOpenTheirAddress()
{
    QFETCH(QString, control);
    QFETCH(QString, address);
    QFETCH(bool, succeeds);
    // Has to come after init, which sets it back to true.
    OpeningSucceeds = succeeds;
    Tf_About dialog(&Owner);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QRect before = dialog.geometry();
    auto *link = dialog.findChild<QLabel *>(control);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(link, Qt::LeftButton);

    // One click asks for exactly one address.
    QCOMPARE(Opened, QList<QUrl>{QUrl(address)});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.geometry(), before);
    // A click on a link leaves the focus on the Close button.
    QCOMPARE(QApplication::focusWidget(), Button(dialog, "b_Close"));
    // Holds for the failing rows as well: no message tells the user that the address could not be
    // opened.
    QVERIFY(Scripted().Calls().isEmpty());
}

void TAboutTest::splashWaitsItsTimeAndGoes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("shownAfterAction");
    QTest::addColumn<QList<QUrl>>("opened");
    QTest::newRow("left alone") << QString() << true << QList<QUrl>();
    // Closing hides the splash at once, but ShowSplash must still wait out its time.
    QTest::newRow("closed through its title bar") << Text("close") << false << QList<QUrl>();
}

void TAboutTest::splashWaitsItsTimeAndGoes()
{
    QFETCH(QString, action);
    QFETCH(bool, shownAfterAction);
    QFETCH(QList<QUrl>, opened);
    constexpr auto wait = 400ms;
    Owner.hide();
    bool sawSplash = false;
    bool buttonsHidden = false;
    // Starts as the opposite of what is expected, so the comparison fails if the timer never gets
    // as far as setting it.
    bool shownAfter = !shownAfterAction;
    // Ties the timer to this test: when context is destroyed, the function can no longer run with
    // references to dead variables.
    QObject context;
    QTimer::singleShot(100ms, &context, [&] {
        Tf_About *splash = LiveAboutForm();
        sawSplash = splash != nullptr && splash->isVisible();
        if (!sawSplash)
            return;
        buttonsHidden = !Button(*splash, "b_Close")->isVisible() && !Button(*splash, "b_License")->isVisible();
        if (action == Text("close"))
            splash->close();
        shownAfter = splash->isVisible();
    });

    const auto start = std::chrono::steady_clock::now();
    ShowSplash(wait);

    // Also for the closed splash: it goes after about 100 ms, yet the call may not return before
    // 400.
    QVERIFY(std::chrono::steady_clock::now() - start >= wait);
    QVERIFY(sawSplash);
    QVERIFY(buttonsHidden);
    QCOMPARE(shownAfter, shownAfterAction);
    QCOMPARE(Opened, opened);
    // The form must be destroyed by the time ShowSplash returns, not merely hidden.
    QCOMPARE(LiveAboutForm(), nullptr);
    QVERIFY(Scripted().Calls().isEmpty());
}

// An empty target means the form itself, and key 0 means a click.
void TAboutTest::splashEndsAtOnceOnAClickOrAKey_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::newRow("click on the sponsor's logo") << Text("im_Brimwell") << 0;
    QTest::newRow("click on the author link") << Text("l_AuthorLink") << 0;
    QTest::newRow("click beside the texts") << QString() << 0;
    QTest::newRow("Space") << QString() << int(Qt::Key_Space);
    QTest::newRow("a letter") << QString() << int(Qt::Key_A);
}

void TAboutTest::splashEndsAtOnceOnAClickOrAKey()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    // Far longer than the test may take: only the press can end the wait in time.
    constexpr auto wait = 60s;
    Owner.hide();
    // Stays false if no splash is found, so a call that returned early for another reason does not
    // pass.
    bool pressed = false;
    QObject context;
    QTimer::singleShot(100ms, &context, [&] {
        Tf_About *splash = LiveAboutForm();
        if (splash == nullptr)
            return;
        // The logo and the author link open an address in the dialog; in the splash a click on
        // them may only end the wait.
        QWidget *at = target.isEmpty() ? splash : splash->findChild<QWidget *>(target);
        // With no target the click goes to a point near the form's corner, otherwise to the middle
        // of the chosen control.
        if (key == 0)
            QTest::mouseClick(at, Qt::LeftButton, {}, target.isEmpty() ? QPoint(4, 4) : at->rect().center());
        else
            QTest::keyClick(at, Qt::Key(key));
        pressed = true;
    });

    const auto start = std::chrono::steady_clock::now();
    ShowSplash(wait);

    QVERIFY(pressed);
    QVERIFY(std::chrono::steady_clock::now() - start < wait);
    // An early end must remove the form just as the full wait does.
    QCOMPARE(LiveAboutForm(), nullptr);
    QVERIFY(Opened.isEmpty()); // the click ended the wait and opened nothing
}

QTEST_MAIN(TAboutTest)
#include "w_About_test.moc"
