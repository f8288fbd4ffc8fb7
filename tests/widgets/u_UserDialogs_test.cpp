// The real message boxes behind the dialog seam, the handler guard and the
// crossings between 8-bit texts and QString.
#include "TScriptedDialogsScope.h"
#include "u_BwException.h"
#include "u_HandlerGuard.h"
#include "u_QtText.h"
#include "u_UserDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

QMessageBox *OpenBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

// Presses the keys in the box once it is open; a later timer closes it in
// any case, so that no test waits for ever.
void WhenOpen(const std::function<void(QMessageBox &)> &act)
{
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY_WITH_TIMEOUT(OpenBox() != nullptr, 5000);
        act(*OpenBox());
    });
    QTimer::singleShot(10000, [] {
        if (QMessageBox *box = OpenBox())
            box->done(0);
    });
}

} // namespace

class TestUserDialogs : public QObject {
    Q_OBJECT

private slots:
    void QuestionsHaveNoDefaultButton_data();
    void QuestionsHaveNoDefaultButton();
    void ButtonsAnswer();
    void GuardShowsErrorsAndSwallowsTheSilentAbort();
    void MessagesAreUtf8OrLatin1();
    void FieldTextsKeepEveryByte();
};

void TestUserDialogs::QuestionsHaveNoDefaultButton_data()
{
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<int>("escapeAnswer");
    QTest::newRow("Yes, No and Cancel") << true << int(TUserDialogs::TAnswer::Cancel);
    QTest::newRow("Yes and No") << false << int(TUserDialogs::TAnswer::No);
}

void TestUserDialogs::QuestionsHaveNoDefaultButton()
{
    QFETCH(bool, withCancel);
    QFETCH(int, escapeAnswer);
    bool stayedOpenOnEnter = false;
    QString title;
    WhenOpen([&](QMessageBox &box) {
        title = box.windowTitle();
        QTest::keyClick(&box, Qt::Key_Return);
        stayedOpenOnEnter = box.isVisible() && box.defaultButton() == nullptr;
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    TQtUserDialogs dialogs;
    const TUserDialogs::TAnswer answer = dialogs.Confirm(nullptr, QStringLiteral("Save?"), withCancel);
    QVERIFY(stayedOpenOnEnter);
    QCOMPARE(int(answer), escapeAnswer);
    QCOMPARE(title, QStringLiteral("Confirm"));
}

void TestUserDialogs::ButtonsAnswer()
{
    for (const auto &[button, answer] : {std::pair{QMessageBox::Yes, TUserDialogs::TAnswer::Yes},
                                        std::pair{QMessageBox::No, TUserDialogs::TAnswer::No}}) {
        WhenOpen([button = button](QMessageBox &box) { box.button(button)->click(); });
        QCOMPARE(TQtUserDialogs().Confirm(nullptr, QStringLiteral("Go on?"), true), answer);
    }
}

void TestUserDialogs::GuardShowsErrorsAndSwallowsTheSilentAbort()
{
    TScriptedDialogsScope scripted;
    QVERIFY(RunGuarded(nullptr, [] {}));
    QVERIFY(!RunGuarded(nullptr, [] { throw EAbort(); }));
    QVERIFY(scripted->Calls().isEmpty());
    QVERIFY(!RunGuarded(nullptr, [] { throw std::runtime_error("You must enter a hostname."); }));
    const auto errors = scripted->CallsOf(TScriptedDialogs::TKind::Error);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().Text, QStringLiteral("You must enter a hostname."));
}

void TestUserDialogs::MessagesAreUtf8OrLatin1()
{
    QCOMPARE(MessageText("Cannot open file /tmp/\xC3\xA4.txt"), QStringLiteral("Cannot open file /tmp/\u00E4.txt"));
    QCOMPARE(MessageText("Cannot open file /tmp/\xE4.txt"), QStringLiteral("Cannot open file /tmp/\u00E4.txt"));
    QCOMPARE(MessageText(""), QString());
}

void TestUserDialogs::FieldTextsKeepEveryByte()
{
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    const QString shown = FieldText(every);
    QCOMPARE(shown.size(), 256);
    QCOMPARE(FieldBytes(shown), std::optional<std::string>(every));
    QCOMPARE(FieldBytes(QStringLiteral("\u00E4")), std::optional<std::string>("\xE4"));
    QCOMPARE(FieldBytes(QStringLiteral("\u20AC")), std::optional<std::string>());
}

QTEST_MAIN(TestUserDialogs)
#include "u_UserDialogs_test.moc"
