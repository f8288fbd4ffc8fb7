// The main window: start-up, Open, Save, the enable switch and the questions
// about unsaved changes, on real files.
#include "EditorFixture.h"
#include "u_BwException.h"
#include "u_QtText.h"
#include "w_Kalmora.h"
#include "wf_SnapInDynDns.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {
const std::string TwoAccounts = ReadBytes(KALMORA_TEST_DATA "/two-accounts.txt");
const std::string SwitchOff = "OPT_DYNDNS='no'\nDYNDNS_N='0'\n";
const QString CloseQuestionText = QStringLiteral("You have changed some settings.\nDo you want to save your changes?");

using TAnswer = TUserDialogs::TAnswer;
using TKind = TScriptedDialogs::TKind;
} // namespace

class TestKalmora : public QObject {
    Q_OBJECT

private slots:
    void StartsWithTheOpenDialog();
    void CancelledOpenGivesAnEmptySetThatCannotBeSaved();
    void SeveralFilesLoadOnlyTheFirst();
    void FailedOpenChangesNothing();
    void FailedFirstOpenStillOpensTheWindow();
    void AFileGivenIsOpenedWithoutTheDialog();
    void AFileGivenThatCannotLoadFailsAsTheFirstOpen();
    void SwitchFollowsTheFile();
    void ClosingWithoutChangesAsksNothing();
    void CloseQuestion_data();
    void CloseQuestion();
    void ChangedSwitchAloneIsAskedAbout();
    void OpenAsksBeforeReplacingChanges();
    void FailedSaveIsNoSave();
    void SaveWritesEveryLoadedFileWithItsBytes();
    void ProviderSearchAsksAndMayBeCancelled();
    void ProviderErrorIsShownThenEndsSilently();
};

void TestKalmora::StartsWithTheOpenDialog()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const auto opens = editor.Dialogs().CallsOf(TKind::OpenFiles);
    QCOMPARE(opens.size(), 1);
    const TFileDialogRequest &request = opens.first().Request;
    QCOMPARE(request.Title, QStringLiteral("Open config file(s)"));
    QCOMPARE(request.FileName, QStringLiteral("dyndns.txt"));
    QCOMPARE(request.DefaultSuffix, QStringLiteral("txt"));
    QCOMPARE(request.Filters, (QStringList{QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")}));
    QVERIFY(opens.first().Several);
    QCOMPARE(editor.Window().windowTitle(), QStringLiteral("DynDNS Configuration"));
    QCOMPARE(editor.Window().size(), QSize(585, 472));
    QCOMPARE(editor.Window().focusWidget(), editor.Find<QCheckBox>("chk_EnableOpt"));
}

void TestKalmora::CancelledOpenGivesAnEmptySetThatCannotBeSaved()
{
    TEditorFixture editor;
    editor.StartEmpty();
    QVERIFY(editor.AccountNames().isEmpty());
    QVERIFY(editor.Find<QCheckBox>("chk_EnableOpt")->isChecked());
    editor.Save();
    QCOMPARE(editor.Errors(), QStringList{QStringLiteral(
        "The configuration holds no OPT_DYNDNS switch, so the DynDNS settings cannot be saved into it.")});
    QVERIFY(editor.Close()); // nothing was changed by hand
}

void TestKalmora::SeveralFilesLoadOnlyTheFirst()
{
    TEditorFixture editor;
    const std::string second = editor.Folder().Write("second.txt", SwitchOff);
    WriteBytes(editor.ConfigPath(), TwoAccounts);
    editor.Dialogs().AnswerOpenFiles({FileNameText(editor.ConfigPath()), FileNameText(second)});
    editor.StartEmpty();
    QCOMPARE(editor.AccountNames().size(), 2);
    editor.Save();
    QCOMPARE(ReadBytes(second), SwitchOff);
}

void TestKalmora::FailedOpenChangesNothing()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    editor.Open(editor.Folder().Path("missing.txt"));
    QCOMPARE(editor.Errors(), QStringList{QStringLiteral("Cannot open file ") + FileNameText(editor.Folder().Path("missing.txt"))});
    QCOMPARE(editor.AccountNames().size(), 2);
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("edited"));
    editor.Save(); // still into the first file
    QVERIFY(editor.Saved().find("DYNDNS_HOST_1='edited'") != std::string::npos);
}

void TestKalmora::FailedFirstOpenStillOpensTheWindow()
{
    TEditorFixture editor;
    editor.Dialogs().AnswerOpenFiles({FileNameText(editor.Folder().Path(""))}); // a folder
    editor.StartEmpty();
    QCOMPARE(editor.Errors().size(), 1);
    QVERIFY(editor.Window().isVisible());
    QVERIFY(editor.AccountNames().isEmpty());
}

void TestKalmora::AFileGivenIsOpenedWithoutTheDialog()
{
    TEditorFixture editor;
    editor.StartOn(editor.Folder().Write("given.txt", TwoAccounts));
    QVERIFY(editor.Dialogs().Calls().isEmpty());
    QCOMPARE(editor.AccountNames(),
             (QStringList{QStringLiteral("home.dyndns.org"), QStringLiteral("cabin.duckdns.org")}));
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Save();
    QVERIFY(ReadBytes(editor.Folder().Path("given.txt")).find("DYNDNS_HOST_1='edited'") != std::string::npos);
}

void TestKalmora::AFileGivenThatCannotLoadFailsAsTheFirstOpen()
{
    TEditorFixture editor;
    editor.StartOn(editor.Folder().Path("missing.txt"));
    QCOMPARE(editor.Errors(),
             QStringList{QStringLiteral("Cannot open file ") + FileNameText(editor.Folder().Path("missing.txt"))});
    QCOMPARE(editor.Dialogs().Calls().size(), 1); // the error, no open dialog
    QVERIFY(editor.Window().isVisible());
    QVERIFY(editor.AccountNames().isEmpty());
}

void TestKalmora::SwitchFollowsTheFile()
{
    TEditorFixture editor;
    editor.Start(SwitchOff);
    QVERIFY(!editor.Find<QCheckBox>("chk_EnableOpt")->isChecked());
    QVERIFY(!editor.Find<QWidget>("grp_OptConfig")->isEnabled());
    const std::string on = editor.Folder().Write("on.txt", TwoAccounts);
    editor.Open(on);
    QVERIFY(editor.Find<QCheckBox>("chk_EnableOpt")->isChecked());
    QVERIFY(editor.Find<QWidget>("grp_OptConfig")->isEnabled());
    QVERIFY(editor.Dialogs().CallsOf(TKind::Confirm).isEmpty());
}

void TestKalmora::ClosingWithoutChangesAsksNothing()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts); // the page counts itself modified, but nobody changed anything
    QVERIFY(editor.Find<Tfr_SnapInDynDns>("fr_SnapInDynDns")->IsModified());
    QVERIFY(editor.Close());
    QVERIFY(editor.Dialogs().Calls().size() == 1); // the open dialog only
    QCOMPARE(editor.Saved(), TwoAccounts);
}

void TestKalmora::CloseQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("Yes saves and closes") << int(TAnswer::Yes) << true << true;
    QTest::newRow("No closes without writing") << int(TAnswer::No) << true << false;
    QTest::newRow("Cancel keeps the window") << int(TAnswer::Cancel) << false << false;
}

void TestKalmora::CloseQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Dialogs().AnswerConfirm(TAnswer(answer));
    QCOMPARE(editor.Close(), closes);
    const auto questions = editor.Dialogs().CallsOf(TKind::Confirm);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().Text, CloseQuestionText);
    QVERIFY(questions.first().WithCancel);
    QCOMPARE(editor.Saved().find("DYNDNS_HOST_1='edited'") != std::string::npos, written);
    QCOMPARE(editor.Saved() == TwoAccounts, !written);
}

void TestKalmora::ChangedSwitchAloneIsAskedAbout()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Toggle("chk_EnableOpt");
    editor.Toggle("chk_EnableOpt"); // back as loaded: nothing to ask
    QVERIFY(editor.Close());
    TEditorFixture again;
    again.Start(TwoAccounts);
    again.Toggle("chk_EnableOpt");
    again.Dialogs().AnswerConfirm(TAnswer::Yes);
    QVERIFY(again.Close());
    QVERIFY(again.Saved().find("OPT_DYNDNS='no'\r\n") != std::string::npos);
}

void TestKalmora::OpenAsksBeforeReplacingChanges()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string other = editor.Folder().Write("other.txt", SwitchOff);
    editor.Click("b_New");
    editor.Dialogs().AnswerConfirm(TAnswer::Cancel);
    editor.Open(other);
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Confirm).last().Text, CloseQuestionText);
    QCOMPARE(editor.Dialogs().CallsOf(TKind::OpenFiles).size(), 1); // Cancel: no dialog
    QCOMPARE(editor.AccountNames().size(), 3);
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    editor.Find<QAction>("mi_Open")->trigger();
    QVERIFY(editor.AccountNames().isEmpty());
    QCOMPARE(editor.Saved(), TwoAccounts);
}

void TestKalmora::FailedSaveIsNoSave()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    // A folder that is gone cannot take the file, for root as for anyone.
    const std::string folder = editor.Folder().Path("gone");
    QDir().mkdir(FileNameText(folder));
    const std::string path = folder + "/dyndns.txt";
    WriteBytes(path, TwoAccounts);
    editor.Open(path);
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    QDir(FileNameText(folder)).removeRecursively();
    editor.Save();
    QCOMPARE(editor.Errors().last(), QStringLiteral("Cannot create file ") + FileNameText(path));
    auto *page = editor.Find<Tfr_SnapInDynDns>("fr_SnapInDynDns");
    QVERIFY(page->IsModified());
    QVERIFY(page->HasUserChanges());
    editor.Dialogs().AnswerConfirm(TAnswer::Yes); // Yes fails again: the window stays
    QVERIFY(!editor.Close());
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    QVERIFY(editor.Close());
}

void TestKalmora::SaveWritesEveryLoadedFileWithItsBytes()
{
    TEditorFixture editor;
    editor.Start("# router\nOPT_DYNDNS = 'yes'  # on\nOPT_OTHER='yes'\nOTHER_X='1'\n");
    editor.Click("b_New");
    editor.Save();
    QCOMPARE(editor.Saved(), std::string("# router\r\n"
                                         "OPT_DYNDNS='yes'  # on\r\n"
                                         "DYNDNS_SAVE_OUTPUT='yes'\t# make answers available in webbrowser\r\n"
                                         "DYNDNS_SCRIPT='/etc/ppp/ip-up.dyndns'\t# Do not change!\r\n"
                                         "DYNDNS_N='1'\t# number of accounts\r\n"
                                         "DYNDNS_PROVIDER_1='DUCK'\t# Provider for account 1\r\n"
                                         "DYNDNS_USER_1='username'\t# Username for account 1\r\n"
                                         "DYNDNS_PASSWORD_1='mintcake'\t# Password for account 1\r\n"
                                         "DYNDNS_SECRET_1='dXNlcm5hbWU6bWludGNha2U='\r\n"
                                         "DYNDNS_HOST_1='new'\t# Hostname part of new.duckdns.org\r\n"
                                         "DYNDNS_DOMAIN_1='duckdns.org'\t# Domain part of new.duckdns.org\r\n"
                                         "OPT_OTHER='yes'\r\n"
                                         "OTHER_X='1'\r\n"));
}

void TestKalmora::ProviderSearchAsksAndMayBeCancelled()
{
    TEditorFixture editor;
    QFile::remove(FileNameText(editor.Folder().Path("dyndns.conf")));
    try {
        Tfr_SnapInDynDns page;
        QFAIL("the page was built without providers");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("could not load provider data"));
    }
    const auto searches = editor.Dialogs().CallsOf(TKind::OpenFiles);
    QCOMPARE(searches.size(), 1);
    QCOMPARE(searches.first().Request.Title, QStringLiteral("Search file 'dyndns.conf'."));
    QCOMPARE(searches.first().Request.FileName, QStringLiteral("dyndns.conf"));
    QCOMPARE(searches.first().Request.Filters,
             (QStringList{QStringLiteral("Text files (*.conf)"), QStringLiteral("All files (*)")}));
    QVERIFY(!searches.first().Several);

    const std::string chosen = editor.Folder().Write("elsewhere.conf", ReadBytes(KALMORA_TEST_DATA "/editor-providers.conf"));
    editor.Dialogs().AnswerOpenFiles({FileNameText(chosen)});
    Tfr_SnapInDynDns page;
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("ed_dyndnsconf"))->text(), FileNameText(chosen));
    QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("cmb_Provider"))->count(), 3);
}

void TestKalmora::ProviderErrorIsShownThenEndsSilently()
{
    TEditorFixture editor;
    WriteBytes(editor.Folder().Path("dyndns.conf"), "PROVIDER_X_NAME='Ex'\n");
    QVERIFY_THROWS_EXCEPTION(EAbort, Tfr_SnapInDynDns());
    QCOMPARE(editor.Errors(), QStringList{QStringLiteral("PROVIDER_X_REQUEST_URL entry for provider Ex not found.")});
}

QTEST_MAIN(TestKalmora)
#include "w_Kalmora_test.moc"
