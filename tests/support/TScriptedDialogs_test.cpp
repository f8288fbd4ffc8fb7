#include "TScriptedDialogsScope.h"

#include <QTest>

using TAnswer = TUserDialogs::TAnswer;
using TKind = TScriptedDialogs::TKind;

namespace {
const TUserDialogs::TQuestion SaveQuestion{
    .Text = QStringLiteral("Save?"),
    .Choices = {{QStringLiteral("&Save"), TAnswer::Yes},
                {QStringLiteral("&Discard"), TAnswer::No},
                {QStringLiteral("Cancel"), TAnswer::Cancel}},
    .EscapeAnswer = TAnswer::Cancel,
};
const TUserDialogs::TQuestion DeleteQuestion{
    .Text = QStringLiteral("Delete?"),
    .Choices = {{QStringLiteral("&Delete"), TAnswer::Yes}, {QStringLiteral("Cancel"), TAnswer::No}},
    .EscapeAnswer = TAnswer::No,
};
} // namespace

class TScriptedDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void answersInOrderThenAsAUserWhoPressesEscape();
    void recordsEveryCallAndShowsItToTheHook();
    void anAnswerThatTheBoxDoesNotOfferFailsTheTest();
    void scopeRestoresThePreviousDialogs();
};

void TScriptedDialogsTest::answersInOrderThenAsAUserWhoPressesEscape()
{
    TScriptedDialogs dialogs;
    dialogs.AnswerConfirm(TAnswer::Yes);
    dialogs.AnswerConfirm(TAnswer::No);
    dialogs.AnswerOpenFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    dialogs.AnswerSaveFile(QStringLiteral("out.sh"));
    QCOMPARE(dialogs.UnusedAnswers(), 4);

    QCOMPARE(dialogs.Confirm(nullptr, SaveQuestion), TAnswer::Yes);
    QCOMPARE(dialogs.Confirm(nullptr, DeleteQuestion), TAnswer::No);
    QCOMPARE(dialogs.Confirm(nullptr, SaveQuestion), TAnswer::Cancel);
    QCOMPARE(dialogs.Confirm(nullptr, DeleteQuestion), TAnswer::No);
    QCOMPARE(dialogs.OpenFiles(nullptr, {}, true), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    QCOMPARE(dialogs.OpenFiles(nullptr, {}, true), QStringList());
    QCOMPARE(dialogs.SaveFile(nullptr, {}), QStringLiteral("out.sh"));
    QCOMPARE(dialogs.SaveFile(nullptr, {}), QString());
    QCOMPARE(dialogs.UnusedAnswers(), 0);
}

void TScriptedDialogsTest::anAnswerThatTheBoxDoesNotOfferFailsTheTest()
{
    TScriptedDialogs dialogs;
    dialogs.AnswerConfirm(TAnswer::Cancel);
    QEXPECT_FAIL("", "Delete? offers Delete and Cancel, which answer Yes and No", Abort);
    dialogs.Confirm(nullptr, DeleteQuestion);
}

void TScriptedDialogsTest::recordsEveryCallAndShowsItToTheHook()
{
    TScriptedDialogs dialogs;
    QWidget parent;
    QList<TKind> hooked;
    dialogs.OnCall([&](const TScriptedDialogs::TCall &call) { hooked.append(call.Kind); });
    TFileDialogRequest request;
    request.Title = QStringLiteral("Open config file(s)");

    dialogs.Confirm(&parent, SaveQuestion);
    dialogs.Inform(&parent, QStringLiteral("Title"), QStringLiteral("Note"));
    dialogs.Warn(&parent, QStringLiteral("Title"), QStringLiteral("Careful"));
    dialogs.ShowError(nullptr, QStringLiteral("Broken"));
    dialogs.OpenFiles(&parent, request, true);
    dialogs.SaveFile(&parent, request);

    const QList<TKind> kinds{TKind::Confirm, TKind::Inform,    TKind::Warning,
                             TKind::Error,   TKind::OpenFiles, TKind::SaveFile};
    QCOMPARE(hooked, kinds);
    const QList<TScriptedDialogs::TCall> &calls = dialogs.Calls();
    QCOMPARE(calls.size(), 6);
    QCOMPARE(calls[0].Parent.data(), &parent);
    QCOMPARE(calls[0].Text, QStringLiteral("Save?"));
    QCOMPARE(calls[0].Buttons,
             (QStringList{QStringLiteral("&Save"), QStringLiteral("&Discard"), QStringLiteral("Cancel")}));
    QCOMPARE(calls[0].EscapeAnswer, TAnswer::Cancel);
    QCOMPARE(calls[1].Title, QStringLiteral("Title"));
    QCOMPARE(calls[1].Text, QStringLiteral("Note"));
    QCOMPARE(calls[2].Text, QStringLiteral("Careful"));
    QCOMPARE(calls[3].Parent.data(), nullptr);
    QCOMPARE(calls[3].Text, QStringLiteral("Broken"));
    QVERIFY(calls[4].Several);
    QCOMPARE(calls[4].Request.Title, request.Title);
    QCOMPARE(calls[5].Request.Title, request.Title);
    QCOMPARE(dialogs.CallsOf(TKind::Error).size(), 1);
    QCOMPARE(dialogs.CallsOf(TKind::Error).constFirst().Text, QStringLiteral("Broken"));
}

void TScriptedDialogsTest::scopeRestoresThePreviousDialogs()
{
    TUserDialogs *outside = &TUserDialogs::Current();
    {
        TScriptedDialogsScope scope;
        QCOMPARE(&TUserDialogs::Current(), &scope.Dialogs());
        TUserDialogs::Current().ShowError(nullptr, QStringLiteral("seen"));
        QCOMPARE(scope->CallsOf(TKind::Error).size(), 1);
    }
    QCOMPARE(&TUserDialogs::Current(), outside);
}

QTEST_MAIN(TScriptedDialogsTest)
#include "TScriptedDialogs_test.moc"
