// The main window on a netbook's screen of 1024 by 600 pixels, which the
// offscreen platform is given for this test alone: the window never opens
// larger than the screen's free area, and what does not fit scrolls.
#include "EditorFixture.h"
#include "TDesktopLook.h"
#include "u_QtText.h"
#include "w_Kalmora.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

namespace {
const std::string TwoAccounts = ReadBytes(KALMORA_TEST_DATA "/two-accounts.txt");
} // namespace

class TestSmallScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void OpensWithinTheScreen_data();
    void OpensWithinTheScreen();
    void LeavesRoomForAFrameNotYetKnown_data();
    void LeavesRoomForAFrameNotYetKnown();
};

void TestSmallScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 600));
}

void TestSmallScreen::OpensWithinTheScreen_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("german");
    QTest::addColumn<bool>("open"); // else the open dialog is cancelled
    QTest::addColumn<bool>("scrolls");
    QTest::addRow("9 pt") << 9.0 << false << true << false;
    QTest::addRow("14 pt, German") << 14.0 << true << true << true;
    QTest::addRow("14 pt, German, no file") << 14.0 << true << false << true;
}

void TestSmallScreen::OpensWithinTheScreen()
{
    QFETCH(qreal, points);
    QFETCH(bool, german);
    QFETCH(bool, open);
    QFETCH(bool, scrolls);
    const TDesktopLook look(points, german);
    TEditorFixture editor;
    if (open)
        editor.Start(TwoAccounts);
    else
        editor.StartEmpty();
    QVERIFY(QTest::qWaitForWindowExposed(&editor.Window()));

    const QRect free = editor.Window().screen()->availableGeometry();
    QVERIFY2(free.contains(editor.Window().frameGeometry()),
             qPrintable(QStringLiteral("the window's frame is %1 by %2 at %3, %4")
                            .arg(editor.Window().frameGeometry().width())
                            .arg(editor.Window().frameGeometry().height())
                            .arg(editor.Window().frameGeometry().x())
                            .arg(editor.Window().frameGeometry().y())));
    // The page keeps what it needs and scrolls, down to its last field.
    const auto *box = editor.Find<QScrollArea>("scr_OptConfig");
    const auto *page = editor.Find<QWidget>("fr_SnapInDynDns");
    QVERIFY(page->height() >= page->minimumSizeHint().height());
    QCOMPARE(box->verticalScrollBar()->isVisible(), scrolls);
    QVERIFY(!box->horizontalScrollBar()->isVisible());
    QCOMPARE(box->verticalScrollBar()->maximum(), std::max(0, page->height() - box->viewport()->height()));
}

void TestSmallScreen::LeavesRoomForAFrameNotYetKnown_data()
{
    OpensWithinTheScreen_data();
}

// Before the desktop has framed the window, its frame is only guessed: the
// window is placed with room above it for a title bar, whether the desktop
// then puts the window or its frame where it was asked to.
void TestSmallScreen::LeavesRoomForAFrameNotYetKnown()
{
    QFETCH(qreal, points);
    QFETCH(bool, german);
    QFETCH(bool, open);
    const TDesktopLook look(points, german);
    TEditorFixture editor; // the provider definitions and scripted dialogs
    const Tf_Kalmora window(open ? FileNameText(editor.Folder().Write("dyndns.txt", TwoAccounts)) : QString());
    QVERIFY(!window.isVisible());
    const QRect free = window.screen()->availableGeometry();
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QVERIFY2(window.geometry().top() >= free.top() + titleBar,
             qPrintable(QStringLiteral("the window is at %1, the title bar %2 high").arg(window.y()).arg(titleBar)));
    QVERIFY(free.contains(window.geometry()));
}

QTEST_MAIN(TestSmallScreen)
#include "SmallScreen_test.moc"
