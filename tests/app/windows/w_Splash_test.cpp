// The splash at start-up: undecorated, and gone as soon as the window is
// ready, another window opens, the user clicks it, or its time is up.
#include "w_About.h"
#include "w_Splash.h"

#include "TScriptedDialogsScope.h"
#include "u_UrlOpener.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The splash's form, found among the windows.
Tf_About *ShownSplash()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<Tf_About *>(window); form != nullptr && form->isVisible())
            return form;
    return nullptr;
}

} // namespace

class TSplashTest : public QObject {
    Q_OBJECT

private slots:
    void ShowsAtOnceWithoutFrameOrButtons();
    void GoesWhenTheWindowIsReady();
    void GoesAtTheLatestWhenItsTimeIsUp();
    void GoesWhenAnotherWindowOpens();
    void GoesAtAClickOrAKeyThatDoNothingElse_data();
    void GoesAtAClickOrAKeyThatDoNothingElse();
};

void TSplashTest::ShowsAtOnceWithoutFrameOrButtons()
{
    const TSplash splash(60s);
    QVERIFY(splash.IsShown());
    const Tf_About *form = ShownSplash();
    QVERIFY(form != nullptr);
    QCOMPARE(form->windowType(), Qt::SplashScreen);
    QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (const QWidget *button : form->findChildren<QPushButton *>())
        QVERIFY(!button->isVisible());
}

void TSplashTest::GoesWhenTheWindowIsReady()
{
    TSplash splash(60s);
    splash.Finish();
    QVERIFY(!splash.IsShown());
    QCOMPARE(ShownSplash(), nullptr);
    splash.Finish(); // once is enough, twice does no harm
}

// Nobody waits for a splash: however long the window takes.
void TSplashTest::GoesAtTheLatestWhenItsTimeIsUp()
{
    const TSplash splash(50ms);
    QVERIFY(splash.IsShown());
    QTRY_VERIFY_WITH_TIMEOUT(!splash.IsShown(), 5000);
}

// A question or a file dialog at start is the user's to answer: the splash,
// above every window, must not cover it.
void TSplashTest::GoesWhenAnotherWindowOpens()
{
    const TSplash splash(60s);
    QDialog question;
    question.show();
    QVERIFY(!splash.IsShown());
}

void TSplashTest::GoesAtAClickOrAKeyThatDoNothingElse_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::newRow("click on the sponsor's logo") << QStringLiteral("im_Brimwell") << 0;
    QTest::newRow("click on the author link") << QStringLiteral("l_AuthorLink") << 0;
    QTest::newRow("click beside the texts") << QString() << 0;
    QTest::newRow("a key") << QString() << int(Qt::Key_A);
}

void TSplashTest::GoesAtAClickOrAKeyThatDoNothingElse()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QList<QUrl> opened;
    const TUrlOpener previous = InstallUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    const auto restore = qScopeGuard([&] { InstallUrlOpener(previous); });
    const TSplash splash(60s);
    Tf_About *form = ShownSplash();
    QWidget *at = target.isEmpty() ? form : form->findChild<QWidget *>(target);
    if (key == 0)
        QTest::mouseClick(at, Qt::LeftButton, {}, target.isEmpty() ? QPoint(4, 4) : at->rect().center());
    else
        QTest::keyClick(at, Qt::Key(key));
    QVERIFY(!splash.IsShown());
    QVERIFY(opened.isEmpty()); // the press ended the splash and opened nothing
}

QTEST_MAIN(TSplashTest)
#include "w_Splash_test.moc"
