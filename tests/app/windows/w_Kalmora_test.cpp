// The main window: start-up, Open, Save, the enable switch and the questions
// about unsaved changes, on real files.
#include "EditorFixture.h"
#include "TDesktopLook.h"
#include "TTmpfsMount.h"
#include "u_BwException.h"
#include "u_ProgramIcon.h"
#include "u_QtText.h"
#include "w_Kalmora.h"
#include "wf_SnapInDynDns.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include <array>
#include <functional>
#include <map>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
const std::string TwoAccounts = ReadBytes(KALMORA_TEST_DATA "/two-accounts.txt");
const std::string SwitchOff = "OPT_DYNDNS='no'\nDYNDNS_N='0'\n";
const QString CloseQuestionText = QStringLiteral("You have changed some settings.\nDo you want to save your changes?");

std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

using TAnswer = TUserDialogs::TAnswer;
using TKind = TScriptedDialogs::TKind;

QString ChangedOnDiskQuestion(const std::string &path)
{
    return QStringLiteral("The file %1 was changed by another program after Kalmora opened it.\n"
                          "Overwrite it with your changes, or reload it and drop your changes?")
        .arg(FileNameText(path));
}

// The name of whoever runs the tests, as the system knows it.
QString OwnName()
{
    const passwd *user = getpwuid(geteuid());
    return user != nullptr ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid());
}

// What another program does to the file meanwhile.
enum class TMeanwhile { Changes, Touches, Replaces, Removes };

// Puts another file of these bytes, of mode 0644, in the place of the file at
// path, as a second name of it: whoever writes into the name writes into it.
// Returns the other file's own name.
std::string ReplaceByAnotherFile(const TEditorFixture &editor, const std::string &bytes)
{
    const std::string path = editor.ConfigPath();
    const std::string other = editor.Folder().Write("other.txt", bytes);
    const std::string second = editor.Folder().Path("second-name");
    if (chmod(other.c_str(), 0644) != 0 || link(other.c_str(), second.c_str()) != 0
        || rename(second.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot replace " + path);
    return other;
}

void DoMeanwhile(TMeanwhile meanwhile, const TEditorFixture &editor, const std::string &bytes)
{
    const std::string path = editor.ConfigPath();
    switch (meanwhile) {
    case TMeanwhile::Changes:
        WriteBytes(path, bytes);
        break;
    case TMeanwhile::Touches:
        if (utimensat(AT_FDCWD, path.c_str(), nullptr, 0) != 0)
            throw std::runtime_error("cannot touch " + path);
        break;
    case TMeanwhile::Replaces:
        ReplaceByAnotherFile(editor, bytes);
        break;
    case TMeanwhile::Removes:
        if (unlink(path.c_str()) != 0)
            throw std::runtime_error("cannot remove " + path);
        break;
    }
}
} // namespace
Q_DECLARE_METATYPE(TMeanwhile)

class TestKalmora : public QObject {
    Q_OBJECT

private slots:
    void StartsWithTheOpenDialog();
    void WithoutAFileNothingCanBeTypedOrSaved();
    void OpensWholeWithTheDesktopsFont_data();
    void OpensWholeWithTheDesktopsFont();
    void GrowsWhenThePageNeedsMore();
    void AWiderWindowGoesToTheListAndTheFields();
    void TheIconIsTheThemesOrTheBuiltInOne();
    void SeveralFilesLoadOnlyTheFirst();
    void FailedOpenChangesNothing();
    void FailedFirstOpenStillOpensTheWindow();
    void ANameWhoseBytesWereLostIsRefused();
    void AFileGivenIsOpenedWithoutTheDialog();
    void AFileGivenThatCannotLoadFailsAsTheFirstOpen();
    void SwitchFollowsTheFile();
    void ClosingWithoutChangesAsksNothing();
    void CloseQuestion_data();
    void CloseQuestion();
    void ChangedSwitchAloneIsAskedAbout();
    void OpenAsksBeforeReplacingChanges();
    void FailedSaveIsNoSave();
    void FullDiskIsReportedAndKeepsTheFile();
    void ChangesOfAnotherProgramAreNotOverwrittenUnasked_data();
    void ChangesOfAnotherProgramAreNotOverwrittenUnasked();
    void TheQuestionSaysWhatBecameOfTheFile_data();
    void TheQuestionSaysWhatBecameOfTheFile();
    void OverwriteNeverWritesIntoTheFileThatTookTheName();
    void ARemovedFileIsSavedAnewOrLeftAlone_data();
    void ARemovedFileIsSavedAnewOrLeftAlone();
    void AnotherSaveMeanwhileIsAskedAboutToo();
    void ReloadTakesTheOtherProgramsVersion_data();
    void ReloadTakesTheOtherProgramsVersion();
    void ReloadDuringACloseShowsTheReloadedFile();
    void SaveChecksBeforeAskingAboutOtherPrograms();
    void SaveWritesEveryLoadedFileWithItsBytes_data();
    void SaveWritesEveryLoadedFileWithItsBytes();
    void ALabelThatCannotBeCopiedIsWarnedAbout();
    void ProviderSearchAsksAndMayBeCancelled();
    void ProviderErrorIsShownThenEndsSilently_data();
    void ProviderErrorIsShownThenEndsSilently();
    void KeyboardAlone();
    void TitleNamesTheFileAndMarksUnsavedChanges();
    void UnsavedMeansDifferentFromTheFile_data();
    void UnsavedMeansDifferentFromTheFile();
    void DroppedFileIsOpenedAfterTheQuestion();
    void OpenTellsOfAMissingSwitch();
    void OpenWarnsOfVariablesThatStandTwice();
    void OpenWarnsOfACountThatIsNoNumberAndOfAccountsOfOneName();
    void AByteOrderMarkIsWarnedOfAndSavedWithout();
    void AMillionRepeatsAreToldInAShortWarning();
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
    QCOMPARE(editor.Window().windowTitle(), QStringLiteral("dyndns.txt[*] \u2014 DynDNS Configuration"));
    // The classic 585 by 472, and the status bar's line where the page fills them.
    QCOMPARE(editor.Window().width(), 585);
    QVERIFY(editor.Window().height() >= 472);
    QCOMPARE(editor.Window().focusWidget(), editor.Find<QCheckBox>("chk_EnableOpt"));
}

// Another provider's route may take lines more: the window grows by what
// the page needs beyond what it had, where the screen has room, rather than
// cut the page or scroll. A size the user gave it stays otherwise.
void TestKalmora::GrowsWhenThePageNeedsMore()
{
    const TDesktopLook look(14, false);
    TEditorFixture editor;
    editor.Start("OPT_DYNDNS='yes'\nDYNDNS_N='2'\nDYNDNS_PROVIDER_1='DUCK'\nDYNDNS_HOST_1='cabin'\n"
                 "DYNDNS_PROVIDER_2='NOIP'\nDYNDNS_HOST_2='home'\n");
    QVERIFY(QTest::qWaitForWindowExposed(&editor.Window()));
    const auto *box = editor.Find<QScrollArea>("scr_OptConfig");
    const auto *page = editor.Find<QWidget>("fr_SnapInDynDns");
    // Just what the first account needs, as the user may have made it.
    const int chrome = editor.Window().height() - box->viewport()->height();
    editor.Window().resize(editor.Window().width(), page->minimumSizeHint().height() + chrome);
    QTRY_COMPARE(box->viewport()->height(), page->minimumSizeHint().height());
    const int before = editor.Window().height();
    editor.SelectAccount(1);
    const auto *route = editor.Find<QLabel>("l_Route");
    QTRY_VERIFY(editor.Window().height() > before);
    QTRY_VERIFY(!box->verticalScrollBar()->isVisible());
    QVERIFY(route->height() >= route->heightForWidth(route->width()));
    QVERIFY(editor.Window().screen()->availableGeometry().contains(editor.Window().geometry()));
}

void TestKalmora::OpensWholeWithTheDesktopsFont_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("german");
    QTest::addColumn<bool>("open"); // else the open dialog is cancelled
    for (const qreal points : {9.0, 11.0, 12.0, 14.0})
        QTest::addRow("%g pt", points) << points << false << true;
    QTest::addRow("9 pt, German") << 9.0 << true << true;
    QTest::addRow("14 pt, German") << 14.0 << true << true;
    // The hint that no file is open takes lines of its own.
    QTest::addRow("9 pt, no file") << 9.0 << false << false;
    QTest::addRow("14 pt, German, no file") << 14.0 << true << false;
}

// The window opens large enough for the whole page, so that nothing is cut
// and nothing scrolls until the user makes it smaller.
void TestKalmora::OpensWholeWithTheDesktopsFont()
{
    QFETCH(qreal, points);
    QFETCH(bool, german);
    QFETCH(bool, open);
    const TDesktopLook look(points, german);
    TEditorFixture editor;
    if (open)
        editor.Start(Replaced(TwoAccounts, "'cabin'", "'myrouter'"));
    else
        editor.StartEmpty();
    QVERIFY(QTest::qWaitForWindowExposed(&editor.Window()));

    const QSize size = editor.Window().size();
    QCOMPARE(size, size.expandedTo(QSize(585, 472)));
    const auto *box = editor.Find<QScrollArea>("scr_OptConfig");
    const QSize needed = editor.Find<QWidget>("fr_SnapInDynDns")->minimumSizeHint();
    QVERIFY2(box->viewport()->width() >= needed.width() && box->viewport()->height() >= needed.height(),
             qPrintable(QStringLiteral("the page needs %1 by %2").arg(needed.width()).arg(needed.height())));
    QVERIFY(!box->horizontalScrollBar()->isVisible() && !box->verticalScrollBar()->isVisible());
    for (QWidget *control : editor.Window().findChildren<QWidget *>()) {
        if (!control->isVisible()
            || (qobject_cast<QLabel *>(control) == nullptr && qobject_cast<QAbstractButton *>(control) == nullptr
                && qobject_cast<QComboBox *>(control) == nullptr))
            continue;
        QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(control->objectName()));
        QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(control->objectName()));
    }
    const auto *hint = editor.Find<QLabel>("l_NoFile");
    QVERIFY(hint->isHidden() || hint->height() >= hint->heightForWidth(hint->width()));
    const auto *list = editor.Find<QListWidget>("lb_Entries");
    for (int row = 0; row < list->count(); ++row) {
        const QString name = list->item(row)->text();
        QVERIFY2(list->viewport()->width() > list->fontMetrics().horizontalAdvance(name), qPrintable(name));
    }
}

// A wider window widens the list, so that long names can be read whole,
// and the fields; a taller one lengthens the list.
void TestKalmora::AWiderWindowGoesToTheListAndTheFields()
{
    const QString longName = QStringLiteral("the-router-in-the-garden-shed.dyndns.org");
    TEditorFixture editor;
    editor.Start(Replaced(TwoAccounts, "'home'", "'the-router-in-the-garden-shed'"));
    QVERIFY(QTest::qWaitForWindowExposed(&editor.Window()));
    auto *list = editor.Find<QListWidget>("lb_Entries");
    const auto fits = [list, &longName] {
        return list->viewport()->width() > list->fontMetrics().horizontalAdvance(longName);
    };
    QVERIFY(!fits()); // cut at the classic size: this is what widening is for
    const char *const wider[] = {"lb_Entries", "ed_Hostname", "cmb_Domain", "cmb_Provider", "ed_Username"};
    std::map<QString, int> widths;
    for (const char *control : wider)
        widths[QString::fromUtf8(control)] = editor.Find<QWidget>(control)->width();
    const int listHeight = list->height();

    editor.Window().resize(editor.Window().size() + QSize(400, 200));
    QTRY_VERIFY(list->height() >= listHeight + 150);
    QVERIFY(fits());
    for (const char *control : wider) {
        const int before = widths[QString::fromUtf8(control)];
        QVERIFY2(editor.Find<QWidget>(control)->width() >= before + 40,
                 qPrintable(QStringLiteral("%1: %2 before, %3 after")
                                .arg(QString::fromUtf8(control))
                                .arg(before)
                                .arg(editor.Find<QWidget>(control)->width())));
    }
}

void TestKalmora::TheIconIsTheThemesOrTheBuiltInOne()
{
    const QStringList previousPaths = QIcon::themeSearchPaths();
    const QString previousTheme = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(previousPaths);
        QIcon::setThemeName(previousTheme);
    });
    const TScratchDir themes;
    QIcon::setThemeSearchPaths({QtPath(themes.Path(""))});
    QIcon::setThemeName(QStringLiteral("none"));
    // The built-in picture: the dark blue ground of the program's icon.
    const QImage builtIn = ProgramIcon().pixmap(32).toImage();
    QVERIFY(!builtIn.isNull());
    QCOMPARE(builtIn.pixelColor(16, 3), QColor(0x1c, 0x35, 0x61));

    QVERIFY(QDir().mkpath(QtPath(themes.Path("red/32x32/apps"))));
    themes.Write("red/index.theme", "[Icon Theme]\nName=red\nDirectories=32x32/apps\n\n"
                                    "[32x32/apps]\nSize=32\nType=Fixed\n");
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(QtPath(themes.Path("red/32x32/apps/kalmora.png"))));
    QIcon::setThemeName(QStringLiteral("red"));
    QCOMPARE(ProgramIcon().pixmap(32).toImage().pixelColor(16, 3), QColor(Qt::red));
}

// The open dialog cancelled at start: the page waits for a file and says how
// to give one, since nothing typed there could be saved.
void TestKalmora::WithoutAFileNothingCanBeTypedOrSaved()
{
    TEditorFixture editor;
    editor.StartEmpty();
    auto *hint = editor.Find<QLabel>("l_NoFile");
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(),
             QStringLiteral("No file is open. Open one with File, Open (Ctrl+O), or drop one onto this window."));
    for (const char *control : {"fr_SnapInDynDns", "b_New", "ed_Hostname", "b_GenerateScript", "chk_EnableOpt"})
        QVERIFY2(!editor.Find<QWidget>(control)->isEnabled(), control);
    QVERIFY(!editor.Find<QAction>("mi_Save")->isEnabled());
    editor.Save();
    QVERIFY(editor.Dialogs().Calls().size() == 1); // the open dialog alone: Save did nothing
    QVERIFY(editor.Close());

    TEditorFixture opened;
    opened.StartEmpty();
    opened.Open(opened.Folder().Write("later.txt", TwoAccounts));
    QVERIFY(!opened.Find<QLabel>("l_NoFile")->isVisible());
    QVERIFY(opened.Find<QWidget>("fr_SnapInDynDns")->isEnabled());
    QVERIFY(opened.Find<QAction>("mi_Save")->isEnabled());
    QCOMPARE(opened.AccountNames().size(), 2);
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
    QCOMPARE(editor.Errors(),
             QStringList{QStringLiteral("Cannot open file ") + FileNameText(editor.Folder().Path("missing.txt"))
                         + QStringLiteral(": No such file or directory")});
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

// The file dialog decodes names itself, a byte that is not UTF-8 as U+FFFD:
// such a name could be another file's, and is refused, saying so.
void TestKalmora::ANameWhoseBytesWereLostIsRefused()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string lost = editor.Folder().Write("in\xEF\xBF\xBD.txt", SwitchOff);
    editor.Folder().Write("in\xFF.txt", SwitchOff);
    editor.Dialogs().AnswerOpenFiles({FileNameText(lost)});
    editor.Find<QAction>("mi_Open")->trigger();
    QCOMPARE(editor.Errors(),
             QStringList{QStringLiteral("The file name ") + FileNameText(editor.Folder().Path("in"))
                         + QStringLiteral("\\ufffd.txt cannot be used: where it shows \\ufffd, a character stands "
                                          "for bytes that were lost when the name was read, so it could name another "
                                          "file. Rename the file, or give its name on the command line.")});
    QCOMPARE(editor.Window().windowFilePath(), FileNameText(editor.ConfigPath()));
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
             QStringList{QStringLiteral("Cannot open file ") + FileNameText(editor.Folder().Path("missing.txt"))
                         + QStringLiteral(": No such file or directory")});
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
    editor.Start(TwoAccounts); // showing its first account changes nothing
    QVERIFY(!editor.Find<Tfr_SnapInDynDns>("fr_SnapInDynDns")->IsModified());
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
    QCOMPARE(questions.first().Buttons,
             (QStringList{QStringLiteral("&Save"), QStringLiteral("&Discard"), QStringLiteral("Cancel")}));
    QCOMPARE(questions.first().EscapeAnswer, TAnswer::Cancel);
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
    QVERIFY(again.Saved().find("OPT_DYNDNS='no'\n") != std::string::npos);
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
    editor.Dialogs().AnswerConfirm(TAnswer::Yes); // the file is gone: overwrite it all the same
    editor.Save();
    QVERIFY(!editor.Errors().isEmpty());
    QCOMPARE(editor.Errors().last(), QStringLiteral("Cannot create file ") + FileNameText(path)
                                         + QStringLiteral(": No such file or directory"));
    QVERIFY(editor.Window().statusBar()->currentMessage().isEmpty());
    QVERIFY(editor.Find<Tfr_SnapInDynDns>("fr_SnapInDynDns")->IsModified());
    // Save: it fails again, the window stays. That the file is gone was
    // answered already, and is not asked again.
    editor.Dialogs().AnswerConfirm(TAnswer::Yes);
    QVERIFY(!editor.Close());
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    QVERIFY(editor.Close());
}

void TestKalmora::FullDiskIsReportedAndKeepsTheFile()
{
    TTmpfsMount disk(1 << 20);
    if (!disk.Mounted())
        QSKIP(disk.WhyNotMounted());
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string path = disk.Path("dyndns.txt");
    WriteBytes(path, TwoAccounts);
    editor.Open(path);
    disk.FillLeaving(0);
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Click("b_Update");
    editor.Save();
    QCOMPARE(editor.Errors(), QStringList{QStringLiteral("Cannot write file ") + FileNameText(path)
                                          + QStringLiteral(": No space left on device")});
    QCOMPARE(ReadBytes(path), TwoAccounts);
    editor.Dialogs().AnswerConfirm(TAnswer::Cancel); // the window still counts itself changed
    QVERIFY(!editor.Close());
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Confirm).size(), 1);
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    QVERIFY(editor.Close());
}

void TestKalmora::ChangesOfAnotherProgramAreNotOverwrittenUnasked_data()
{
    QTest::addColumn<TMeanwhile>("meanwhile");
    QTest::addColumn<bool>("asked");
    QTest::newRow("changed") << TMeanwhile::Changes << true;
    QTest::newRow("touched") << TMeanwhile::Touches << false;
    QTest::newRow("replaced") << TMeanwhile::Replaces << true;
}

void TestKalmora::ChangesOfAnotherProgramAreNotOverwrittenUnasked()
{
    QFETCH(TMeanwhile, meanwhile);
    QFETCH(bool, asked);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    DoMeanwhile(meanwhile, editor, "# DynDNS package\nOPT_DYNDNS='yes'\nNTP_SERVER='pool'\n");
    const std::string theirs = editor.Saved();
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Click("b_Update");

    editor.Save(); // nothing queued: Cancel
    const auto questions = editor.Dialogs().CallsOf(TKind::Confirm);
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (!asked) {
        QVERIFY(editor.Saved().find("edited") != std::string::npos);
        return;
    }
    QCOMPARE(questions.first().Buttons,
             (QStringList{QStringLiteral("&Overwrite"), QStringLiteral("&Reload"), QStringLiteral("Cancel")}));
    QCOMPARE(questions.first().EscapeAnswer, TAnswer::Cancel);
    QCOMPARE(editor.Saved(), theirs);
    QVERIFY(editor.Window().isWindowModified());

    editor.Dialogs().AnswerConfirm(TAnswer::Yes);
    editor.Save();
    QVERIFY(editor.Saved().find("edited") != std::string::npos);
    QVERIFY(!editor.Window().isWindowModified());
    editor.Type("ed_Hostname", QStringLiteral("again"));
    editor.Click("b_Update");
    editor.Save(); // what was written is what the next save compares with
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Confirm).size(), 2);
    QVERIFY(editor.Saved().find("again") != std::string::npos);
}

void TestKalmora::TheQuestionSaysWhatBecameOfTheFile_data()
{
    QTest::addColumn<TMeanwhile>("meanwhile");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("text"); // %1 the file, %2 the user who runs the test
    QTest::addColumn<QStringList>("buttons");
    const QStringList overwrite{QStringLiteral("&Overwrite"), QStringLiteral("&Reload"), QStringLiteral("Cancel")};
    const QStringList anew{QStringLiteral("&Save"), QStringLiteral("Cancel")};
    QTest::newRow("changed") << TMeanwhile::Changes << false
                             << QStringLiteral("The file %1 was changed by another program after Kalmora opened it.\n"
                                               "Overwrite it with your changes, or reload it and drop your changes?")
                             << overwrite;
    QTest::newRow("replaced") << TMeanwhile::Replaces << false
                              << QStringLiteral("The file %1 is now a different file, owned by user %2: another "
                                                "program put it in the place of the file that Kalmora opened.\n"
                                                "Overwrite it with your changes, or reload it and drop your changes?")
                              << overwrite;
    QTest::newRow("removed") << TMeanwhile::Removes << false
                             << QStringLiteral("The file %1 was removed after Kalmora opened it.\n"
                                               "Save it anew with your changes?")
                             << anew;
    QTest::newRow("replaced, German")
        << TMeanwhile::Replaces << true
        << QStringLiteral("Die Datei %1 ist jetzt eine andere Datei, die Benutzer %2 geh\u00F6rt: Ein anderes "
                          "Programm hat sie an die Stelle der Datei gesetzt, die Kalmora ge\u00F6ffnet hat.\n"
                          "Mit Ihren \u00C4nderungen \u00FCberschreiben, oder neu laden und Ihre \u00C4nderungen "
                          "verwerfen?")
        << QStringList{QStringLiteral("\u00DC&berschreiben"), QStringLiteral("&Neu laden"),
                       QStringLiteral("Abbrechen")};
    QTest::newRow("removed, German") << TMeanwhile::Removes << true
                                     << QStringLiteral(
                                            "Die Datei %1 wurde entfernt, nachdem Kalmora sie ge\u00F6ffnet hat.\n"
                                            "Mit Ihren \u00C4nderungen neu speichern?")
                                     << QStringList{QStringLiteral("&Speichern"), QStringLiteral("Abbrechen")};
}

// What the question says and offers follows what became of the file: a file
// changed or replaced may be overwritten or reloaded, and a replaced one is
// named with its owner; a removed one can only be saved anew.
void TestKalmora::TheQuestionSaysWhatBecameOfTheFile()
{
    QFETCH(TMeanwhile, meanwhile);
    QFETCH(bool, german);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    const TDesktopLook look(QApplication::font().pointSizeF(), german);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    DoMeanwhile(meanwhile, editor, Replaced(TwoAccounts, "'cabin'", "'theirs'"));
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Save(); // nothing queued: Cancel
    const auto questions = editor.Dialogs().CallsOf(TKind::Confirm);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().Text, text.arg(FileNameText(editor.ConfigPath()), OwnName()));
    QCOMPARE(questions.first().Buttons, buttons);
    QCOMPARE(questions.first().EscapeAnswer, TAnswer::Cancel);
    QVERIFY(editor.Errors().isEmpty());
    QVERIFY(editor.Window().isWindowModified());
}

// Another program put a second name of another file in the file's place:
// Overwrite replaces the name with a new file that has the mode of the file
// that was opened, and leaves the other file as it was.
void TestKalmora::OverwriteNeverWritesIntoTheFileThatTookTheName()
{
    TEditorFixture editor;
    QVERIFY(chmod(editor.Folder().Write("dyndns.txt", TwoAccounts).c_str(), 0600) == 0);
    editor.StartOn(editor.ConfigPath());
    const std::string theirs = Replaced(TwoAccounts, "'cabin'", "'theirs'");
    const std::string other = ReplaceByAnotherFile(editor, theirs);
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Dialogs().AnswerConfirm(TAnswer::Yes);
    editor.Save();
    QVERIFY(editor.Errors().isEmpty());
    QVERIFY(editor.Saved().find("'edited'") != std::string::npos);
    QCOMPARE(ReadBytes(other), theirs);
    struct stat saved {};
    struct stat untouched {};
    QVERIFY(stat(editor.ConfigPath().c_str(), &saved) == 0 && stat(other.c_str(), &untouched) == 0);
    QVERIFY(saved.st_ino != untouched.st_ino);
    QCOMPARE(saved.st_mode & 07777, 0600u);
    QCOMPARE(untouched.st_mode & 07777, 0644u);
    QCOMPARE(untouched.st_nlink, nlink_t(1));
    QVERIFY(!editor.Window().isWindowModified());
}

void TestKalmora::ARemovedFileIsSavedAnewOrLeftAlone_data()
{
    QTest::addColumn<bool>("saved"); // else cancelled
    QTest::newRow("Save") << true;
    QTest::newRow("Cancel") << false;
}

// Ctrl+S after the file was removed: Save writes it anew, with the mode of
// the file that was opened; Cancel leaves it removed and the changes unsaved.
void TestKalmora::ARemovedFileIsSavedAnewOrLeftAlone()
{
    QFETCH(bool, saved);
    TEditorFixture editor;
    QVERIFY(chmod(editor.Folder().Write("dyndns.txt", TwoAccounts).c_str(), 0600) == 0);
    editor.StartOn(editor.ConfigPath());
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    QVERIFY(unlink(editor.ConfigPath().c_str()) == 0);
    editor.Dialogs().AnswerConfirm(saved ? TAnswer::Yes : TAnswer::Cancel);
    editor.Activate();
    editor.Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Confirm).size(), 1);
    QVERIFY(editor.Errors().isEmpty());
    QCOMPARE(QFile::exists(FileNameText(editor.ConfigPath())), saved);
    QCOMPARE(editor.Window().isWindowModified(), !saved);
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("edited"));
    if (saved) {
        QVERIFY(editor.Saved().find("\nDYNDNS_HOST_1='edited'\n") != std::string::npos);
        struct stat written {};
        QVERIFY(stat(editor.ConfigPath().c_str(), &written) == 0);
        QCOMPARE(written.st_mode & 07777, 0600u);
    }
}

// Another program that holds the file locked while the window saves, and
// changes it: the save waits for it, then finds the file changed and asks,
// though nothing had changed when Save began. The other program, in a
// process of its own, changes the file once the save opens it to lock it.
void TestKalmora::AnotherSaveMeanwhileIsAskedAboutToo()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string path = editor.ConfigPath();
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Click("b_Update");
    const std::string theirs = Replaced(TwoAccounts, "'cabin'", "'hut'");
    const int watch = inotify_init1(IN_CLOEXEC);
    const int locked = open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    QVERIFY(watch >= 0 && locked >= 0 && inotify_add_watch(watch, path.c_str(), IN_OPEN) >= 0
            && fcntl(locked, F_OFD_SETLK, &whole) == 0);
    const pid_t other = fork();
    if (other == 0) {
        // Ends with the test, should the save never open the file.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::array<char, 4096> events{};
        const bool written = read(watch, events.data(), events.size()) > 0
                             && pwrite(locked, theirs.data(), theirs.size(), 0) == static_cast<ssize_t>(theirs.size())
                             && ftruncate(locked, static_cast<off_t>(theirs.size())) == 0;
        _exit(written ? 0 : 1);
    }
    // The lock is the other program's alone now.
    close(locked);
    close(watch);
    editor.Dialogs().AnswerConfirm(TAnswer::Yes);
    editor.Save();
    int status = -1;
    QCOMPARE(waitpid(other, &status, 0), other);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto questions = editor.Dialogs().CallsOf(TKind::Confirm);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().Text, ChangedOnDiskQuestion(path));
    QVERIFY(editor.Errors().isEmpty());
    QVERIFY(editor.Saved().find("edited") != std::string::npos);
    QVERIFY(!editor.Window().isWindowModified());
}

void TestKalmora::ReloadTakesTheOtherProgramsVersion_data()
{
    QTest::addColumn<TMeanwhile>("meanwhile");
    QTest::newRow("changed") << TMeanwhile::Changes;
    QTest::newRow("replaced") << TMeanwhile::Replaces;
}

// Reload drops the window's edits for the other program's version.
void TestKalmora::ReloadTakesTheOtherProgramsVersion()
{
    QFETCH(TMeanwhile, meanwhile);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string theirs = Replaced(TwoAccounts, "'cabin'", "'theirs'");
    DoMeanwhile(meanwhile, editor, theirs);
    editor.Type("ed_Hostname", QStringLiteral("mine"));
    editor.Click("b_Update");
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    editor.Save();
    QVERIFY(editor.Errors().isEmpty());
    QCOMPARE(editor.AccountNames(),
             (QStringList{QStringLiteral("home.dyndns.org"), QStringLiteral("theirs.duckdns.org")}));
    QVERIFY(!editor.Window().isWindowModified());
    QCOMPARE(editor.Saved(), theirs);
    QVERIFY(editor.Close());
}

// Save at the close question, then Reload: the close does not go on as if
// the changes were saved, and the window shows the other program's file.
void TestKalmora::ReloadDuringACloseShowsTheReloadedFile()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string theirs = Replaced(TwoAccounts, "'cabin'", "'theirs'");
    WriteBytes(editor.ConfigPath(), theirs);
    editor.Type("ed_Hostname", QStringLiteral("mine"));
    editor.Dialogs().AnswerConfirm(TAnswer::Yes); // Save
    editor.Dialogs().AnswerConfirm(TAnswer::No);  // Reload
    QVERIFY(!editor.Close());
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Confirm).size(), 2);
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Confirm).first().Text, CloseQuestionText);
    QCOMPARE(editor.AccountNames(),
             (QStringList{QStringLiteral("home.dyndns.org"), QStringLiteral("theirs.duckdns.org")}));
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("home"));
    QVERIFY(!editor.Window().isWindowModified());
    QCOMPARE(editor.Saved(), theirs);
    QVERIFY(editor.Close()); // nothing left to ask about
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Confirm).size(), 2);
}

// A save that its own checks refuse asks nothing about other programs.
void TestKalmora::SaveChecksBeforeAskingAboutOtherPrograms()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string theirs = Replaced(TwoAccounts, "'cabin'", "'theirs'");
    WriteBytes(editor.ConfigPath(), theirs);
    editor.Type("ed_Password", QString());
    editor.Save();
    QCOMPARE(editor.Errors(), QStringList{QStringLiteral("You must enter a password.")});
    QVERIFY(editor.Dialogs().CallsOf(TKind::Confirm).isEmpty());
    QCOMPARE(editor.Saved(), theirs);
}

void TestKalmora::SaveWritesEveryLoadedFileWithItsBytes_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

// Open, change and save keep every other line byte for byte, line ends included.
void TestKalmora::SaveWritesEveryLoadedFileWithItsBytes()
{
    QFETCH(QByteArray, lineEnd);
    const auto lines = [&](std::initializer_list<const char *> texts) {
        std::string file;
        for (const char *text : texts)
            file.append(text).append(lineEnd.constData());
        return file;
    };
    TEditorFixture editor;
    editor.Start(lines({"# router", "OPT_DYNDNS = 'yes'  # on", "OPT_OTHER='yes'", "OTHER_X='1'"}));
    editor.Click("b_New");
    editor.Dialogs().AnswerConfirm(TAnswer::Yes); // New's placeholders, saved anyway
    editor.Save();
    QCOMPARE(
        editor.Saved(),
        lines({"# router", "OPT_DYNDNS='yes'  # on", "DYNDNS_SAVE_OUTPUT='yes'\t# make answers available in webbrowser",
               "DYNDNS_SCRIPT='/etc/ppp/ip-up.dyndns'\t# Do not change!", "DYNDNS_N='1'\t# number of accounts",
               "DYNDNS_PROVIDER_1='DUCK'\t# Provider for account 1",
               "DYNDNS_USER_1='username'\t# Username for account 1",
               "DYNDNS_PASSWORD_1='mintcake'\t# Password for account 1", "DYNDNS_SECRET_1='dXNlcm5hbWU6bWludGNha2U='",
               "DYNDNS_HOST_1='new'\t# Hostname part of new.duckdns.org",
               "DYNDNS_DOMAIN_1='duckdns.org'\t# Domain part of new.duckdns.org", "OPT_OTHER='yes'", "OTHER_X='1'"}));
}

// A save whose new file could not be given the old one's security label
// leaves the file to its owner alone, and the window says who lost access.
// Root labels the file; its owner, nobody, saves it, and the system refuses
// nobody the label.
void TestKalmora::ALabelThatCannotBeCopiedIsWarnedAbout()
{
    if (!RunningAsRoot())
        QSKIP("needs root, to give a file a security label that its owner cannot set");
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string folder = editor.Folder().Path("nobodys");
    QVERIFY(mkdir(folder.c_str(), 0755) == 0 && chown(folder.c_str(), 65534, 65534) == 0);
    const std::string path = folder + "/dyndns.txt";
    WriteBytes(path, TwoAccounts);
    QVERIFY(chown(path.c_str(), 65534, 65534) == 0 && chmod(path.c_str(), 0644) == 0);
    if (setxattr(path.c_str(), "security.kalmora", "router", 6, 0) != 0)
        QSKIP("the scratch folder's file system takes no security attributes");
    editor.Open(path);
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Click("b_Update");
    {
        TUnprivileged nobody;
        editor.Save();
    }
    QVERIFY(editor.Errors().isEmpty());
    QVERIFY(ReadBytes(path).find("DYNDNS_HOST_1='edited'") != std::string::npos);
    struct stat saved {};
    QCOMPARE(stat(path.c_str(), &saved), 0);
    QCOMPARE(saved.st_mode & 07777, mode_t(0600));
    const struct group *group = getgrgid(65534);
    const QString groupName = group != nullptr ? QString::fromLocal8Bit(group->gr_name) : QStringLiteral("65534");
    const auto warnings = editor.Dialogs().CallsOf(TKind::Warning);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().Text,
             QStringLiteral("The file %1 was saved, but the new file could not be given the security attribute "
                            "(security.kalmora) of the old one. So that no one gains access by mistake, it is now "
                            "open to its owner alone: group %2 and all other users lost access. Give access back "
                            "with setfacl or chmod where it is needed.")
                 .arg(FileNameText(path), groupName));
    QCOMPARE(editor.Window().statusBar()->currentMessage(),
             QStringLiteral("Saved dyndns.txt \u2014 ") + warnings.first().Text);
    QVERIFY(editor.Close()); // saved: nothing to ask
}

void TestKalmora::ProviderSearchAsksAndMayBeCancelled()
{
    TEditorFixture editor;
    QFile::remove(FileNameText(editor.Folder().Path("dyndns.conf")));
    try {
        Tfr_SnapInDynDns page;
        QFAIL("the page was built without providers");
    } catch (const std::runtime_error &error) {
        // Every place searched, in order, from the current folder on.
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.startsWith(QStringLiteral("could not load provider data: there is no dyndns.conf in any "
                                                   "of these places, and none was chosen:\n%1\n%2\n")
                                        .arg(FileNameText(editor.Folder().Path("dyndns.conf")),
                                             QCoreApplication::applicationDirPath() + QStringLiteral("/dyndns.conf"))),
                 qPrintable(message));
    }
    // First a message that says why the dialog follows, and where Kalmora looked.
    const auto calls = editor.Dialogs().Calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.first().Kind, TKind::Inform);
    QCOMPARE(calls.first().Title, QStringLiteral("Kalmora for dyndns"));
    QVERIFY2(calls.first().Text.startsWith(
                 QStringLiteral("No provider definitions were found: there is no dyndns.conf in any of these "
                                "places:\n%1\n%2\n")
                     .arg(FileNameText(editor.Folder().Path("dyndns.conf")),
                          QCoreApplication::applicationDirPath() + QStringLiteral("/dyndns.conf"))),
             qPrintable(calls.first().Text));
    QVERIFY(calls.first().Text.endsWith(QStringLiteral("/share/kalmora/dyndns.conf\n\nChoose the file in the next "
                                                       "dialog.")));
    const auto searches = editor.Dialogs().CallsOf(TKind::OpenFiles);
    QCOMPARE(searches.size(), 1);
    QCOMPARE(searches.first().Request.Title, QStringLiteral("Search file 'dyndns.conf'."));
    QCOMPARE(searches.first().Request.FileName, QStringLiteral("dyndns.conf"));
    QCOMPARE(searches.first().Request.Filters,
             (QStringList{QStringLiteral("Text files (*.conf)"), QStringLiteral("All files (*)")}));
    QVERIFY(!searches.first().Several);

    const std::string chosen =
        editor.Folder().Write("elsewhere.conf", ReadBytes(KALMORA_TEST_DATA "/editor-providers.conf"));
    editor.Dialogs().AnswerOpenFiles({FileNameText(chosen)});
    Tfr_SnapInDynDns page;
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("ed_dyndnsconf"))->text(), FileNameText(chosen));
    QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("cmb_Provider"))->count(), 4);
}

void TestKalmora::ProviderErrorIsShownThenEndsSilently_data()
{
    QTest::addColumn<QByteArray>("definitions");
    QTest::addColumn<QString>("error"); // %1 is the file's path
    QTest::newRow("faulty provider") << QByteArray(
        "PROVIDER_X_NAME='Ex'\n") << QStringLiteral("PROVIDER_X_REQUEST_URL entry for provider Ex not found.\n(in %1)");
    QTest::newRow("no provider") << QByteArray("# nothing here\n")
                                 << QStringLiteral("The file %1 defines no provider: it holds no PROVIDER_<ID>_NAME "
                                                   "variable.");
}

void TestKalmora::ProviderErrorIsShownThenEndsSilently()
{
    QFETCH(QByteArray, definitions);
    QFETCH(QString, error);
    TEditorFixture editor;
    const std::string path = editor.Folder().Path("dyndns.conf");
    WriteBytes(path, definitions.toStdString());
    QVERIFY_THROWS_EXCEPTION(EAbort, Tfr_SnapInDynDns());
    QCOMPARE(editor.Errors(), QStringList{error.arg(FileNameText(path))});
}

namespace {
// Counts every mouse event that reaches the program while it lives.
class TMouseWatch : public QObject {
public:
    TMouseWatch() { QApplication::instance()->installEventFilter(this); }
    int Events = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (dynamic_cast<QMouseEvent *>(event) != nullptr)
            ++Events;
        return false;
    }
};
} // namespace

void TestKalmora::KeyboardAlone()
{
    TMouseWatch mouse;
    TEditorFixture editor;
    editor.StartEmpty();
    editor.Activate();
    editor.Dialogs().AnswerOpenFiles({FileNameText(editor.Folder().Write("router.txt", "OPT_DYNDNS='yes'\n"))});
    editor.Press(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(editor.Dialogs().CallsOf(TKind::OpenFiles).size(), 2);
    editor.Press(Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), editor.Find<QLineEdit>("ed_Hostname"));
    editor.TypeKeys(QStringLiteral("home"));
    editor.Press(Qt::Key_E, Qt::AltModifier); // Us&ername
    editor.TypeKeys(QStringLiteral("alice"));
    editor.Press(Qt::Key_W, Qt::AltModifier); // Pass&word
    editor.TypeKeys(QStringLiteral("pw"));
    editor.Press(Qt::Key_Return);
    editor.Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(editor.Errors().isEmpty());
    const std::string saved = ReadBytes(editor.Folder().Path("router.txt"));
    for (const char *line : {"DYNDNS_N='1'", "DYNDNS_HOST_1='home'", "DYNDNS_USER_1='alice'", "DYNDNS_PASSWORD_1='pw'"})
        QVERIFY2(saved.find(line) != std::string::npos, line);
    QCOMPARE(mouse.Events, 0);
}

void TestKalmora::TitleNamesTheFileAndMarksUnsavedChanges()
{
    TEditorFixture empty;
    empty.StartEmpty();
    QCOMPARE(empty.Window().windowTitle(), QStringLiteral("DynDNS Configuration[*]"));
    QCOMPARE(empty.Window().windowFilePath(), QString());

    TEditorFixture editor;
    editor.Start(TwoAccounts);
    Tf_Kalmora &window = editor.Window();
    QCOMPARE(window.windowFilePath(), FileNameText(editor.ConfigPath()));
    QVERIFY(!window.isWindowModified()); // showing the first account is no change
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    QVERIFY(window.isWindowModified());
    QVERIFY(window.statusBar()->currentMessage().isEmpty());
    editor.Save();
    QVERIFY(!window.isWindowModified());
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Saved dyndns.txt"));
    editor.Toggle("chk_EnableOpt");
    QVERIFY(window.isWindowModified());
    editor.Toggle("chk_EnableOpt");
    QVERIFY(!window.isWindowModified());
    editor.Click("b_New");
    QVERIFY(window.isWindowModified());

    const std::string other = editor.Folder().Write("other.txt", SwitchOff);
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    editor.Open(other);
    QCOMPARE(window.windowTitle(), QStringLiteral("other.txt[*] \u2014 DynDNS Configuration"));
    QCOMPARE(window.windowFilePath(), FileNameText(other));
    QVERIFY(!window.isWindowModified());
}

using TSteps = std::function<void(TEditorFixture &editor)>;
Q_DECLARE_METATYPE(TSteps)

void TestKalmora::UnsavedMeansDifferentFromTheFile_data()
{
    QTest::addColumn<TSteps>("steps");
    QTest::addColumn<bool>("unsaved");
    const auto row = [](const char *name, bool unsaved, TSteps steps) { QTest::newRow(name) << steps << unsaved; };
    row("edit, leave, discard", false, [](TEditorFixture &e) {
        e.Type("ed_Hostname", QStringLiteral("x"));
        e.Dialogs().AnswerConfirm(TAnswer::No);
        e.SelectAccount(1);
    });
    row("edit, leave, keep", true, [](TEditorFixture &e) {
        e.Type("ed_Hostname", QStringLiteral("x"));
        e.Dialogs().AnswerConfirm(TAnswer::Yes);
        e.SelectAccount(1);
    });
    row("edit, then type the old text", false, [](TEditorFixture &e) {
        e.Type("ed_Hostname", QStringLiteral("x"));
        e.Type("ed_Hostname", QStringLiteral("home"));
    });
    row("edit, reset", false, [](TEditorFixture &e) {
        e.Type("ed_Password", QStringLiteral("x"));
        e.Click("b_Reset");
    });
    row("update, then update back", false, [](TEditorFixture &e) {
        e.Type("ed_Hostname", QStringLiteral("x"));
        e.Click("b_Update");
        e.Type("ed_Hostname", QStringLiteral("home"));
        e.Click("b_Update");
    });
    row("another provider", true, [](TEditorFixture &e) { e.ChooseProvider(2); });
    row("replies flag twice", false, [](TEditorFixture &e) {
        e.Toggle("chk_SaveOutput");
        e.Toggle("chk_SaveOutput");
    });
    row("replies flag once", true, [](TEditorFixture &e) { e.Toggle("chk_SaveOutput"); });
    row("new", true, [](TEditorFixture &e) { e.Click("b_New"); });
    row("new, then delete it", false, [](TEditorFixture &e) {
        e.Click("b_New");
        e.Dialogs().AnswerConfirm(TAnswer::Yes);
        e.Click("b_Delete");
    });
    row("delete", true, [](TEditorFixture &e) {
        e.Dialogs().AnswerConfirm(TAnswer::Yes);
        e.Click("b_Delete");
    });
}

// The title's marker and the question on closing follow what differs from
// the file as loaded or saved, not what was done: work undone is no change.
void TestKalmora::UnsavedMeansDifferentFromTheFile()
{
    QFETCH(TSteps, steps);
    QFETCH(bool, unsaved);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    steps(editor);
    QCOMPARE(editor.Window().isWindowModified(), unsaved);
    const qsizetype asked = editor.Dialogs().CallsOf(TKind::Confirm).size();
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    QVERIFY(editor.Close());
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Confirm).size(), asked + (unsaved ? 1 : 0));
}

namespace {
// What the desktop delivers when files are dragged onto the window and let go.
bool Drop(const TEditorFixture &editor, const QList<QUrl> &urls)
{
    QWidget &window = editor.Window();
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    const qsizetype asked = editor.Dialogs().Calls().size();
    QApplication::sendEvent(&window, &drop);
    // The window asks and opens once the drop has ended, not while the source waits.
    if (editor.Dialogs().Calls().size() != asked)
        return false;
    QCoreApplication::processEvents();
    return drop.isAccepted();
}
} // namespace

void TestKalmora::DroppedFileIsOpenedAfterTheQuestion()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const QUrl other = QUrl::fromLocalFile(FileNameText(editor.Folder().Write("other.txt", SwitchOff)));
    QVERIFY(!Drop(editor, {QUrl(QStringLiteral("https://example.org/dyndns.txt"))}));

    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Dialogs().AnswerConfirm(TAnswer::Cancel);
    QVERIFY(Drop(editor, {other}));
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Confirm).last().Text, CloseQuestionText);
    QCOMPARE(editor.AccountNames().size(), 2);

    editor.Dialogs().AnswerConfirm(TAnswer::No);
    QVERIFY(Drop(editor, {QUrl(QStringLiteral("https://example.org/")), other,
                          QUrl::fromLocalFile(FileNameText(editor.ConfigPath()))}));
    QVERIFY(editor.AccountNames().isEmpty());
    QCOMPARE(editor.Window().windowFilePath(), other.toLocalFile());
    QCOMPARE(editor.Dialogs().CallsOf(TKind::OpenFiles).size(), 1); // no open dialog for a drop
    QCOMPARE(editor.Saved(), TwoAccounts);
}

void TestKalmora::OpenTellsOfAMissingSwitch()
{
    TEditorFixture editor;
    QString titleWhenTold;
    editor.Dialogs().OnCall([&](const TScriptedDialogs::TCall &call) {
        // The window is still being built: the first Open runs in its constructor.
        if (call.Kind == TKind::Inform)
            titleWhenTold = call.Parent->window()->windowTitle();
    });
    editor.Start("DYNDNS_N='0'\n");
    const auto informs = editor.Dialogs().CallsOf(TKind::Inform);
    QCOMPARE(informs.size(), 1);
    QCOMPARE(informs.first().Title, QStringLiteral("Kalmora for dyndns"));
    QCOMPARE(informs.first().Text, QStringLiteral("The file %1 holds no OPT_DYNDNS switch, so the DynDNS settings "
                                                  "cannot be saved into it.")
                                       .arg(FileNameText(editor.ConfigPath())));
    QCOMPARE(titleWhenTold, QStringLiteral("dyndns.txt[*] \u2014 DynDNS Configuration")); // after the window shows it
    QVERIFY(!editor.Find<QCheckBox>("chk_EnableOpt")->isChecked());
}

void TestKalmora::OpenWarnsOfVariablesThatStandTwice()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts + "DYNDNS_HOST_1='again'\nDYNDNS_N='3'\nOTHER_X='1'\nOTHER_X='2'\n");
    const auto warnings = editor.Dialogs().CallsOf(TKind::Warning);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().Title, QStringLiteral("Kalmora for dyndns"));
    QCOMPARE(warnings.first().Text,
             QStringLiteral("The file %1 sets these DynDNS variables more than once:\n"
                            "DYNDNS_N (lines 4, 17)\n"
                            "DYNDNS_HOST_1 (lines 8, 16)\n"
                            "Kalmora shows and changes the first line of each, but the router uses the last, "
                            "so a change made here may have no effect there.")
                 .arg(FileNameText(editor.ConfigPath())));
    QVERIFY(editor.Dialogs().CallsOf(TKind::Inform).isEmpty());
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("home")); // the first line
}

void TestKalmora::OpenWarnsOfACountThatIsNoNumberAndOfAccountsOfOneName()
{
    TEditorFixture editor;
    editor.Start("OPT_DYNDNS='yes'\nDYNDNS_N='x'\nDYNDNS_PROVIDER_1='DYN'\n");
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Warning).size(), 1);
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Warning).first().Text,
             QStringLiteral("DYNDNS_N holds 'x', which is no number of accounts, so no account was read, though the "
                            "file holds variables of accounts up to number 1. Save numbers the accounts you add from "
                            "2 on, so that it overwrites none of them, and writes DYNDNS_N as the number of the last "
                            "(1 with none added): the router then reads the file's accounts as well. If it should "
                            "not, correct DYNDNS_N in the file first."));
    QVERIFY(editor.AccountNames().isEmpty());

    editor.Open(
        editor.Folder().Write("twice.txt", Replaced(Replaced(TwoAccounts, "'cabin'", "'HOME'"), "N='2'", "N='3'")
                                               + "DYNDNS_PROVIDER_3='DYN'\nDYNDNS_HOST_3='home'\n"
                                                 "DYNDNS_DOMAIN_3='dyndns.org'\n"));
    const auto warnings = editor.Dialogs().CallsOf(TKind::Warning);
    QCOMPARE(warnings.size(), 2);
    QCOMPARE(warnings.last().Text,
             QStringLiteral("These accounts update the same name at the same provider, so the router sends each of "
                            "their updates more than once:\nhome.dyndns.org at Dyn (accounts 1, 3)"));
}

void TestKalmora::AByteOrderMarkIsWarnedOfAndSavedWithout()
{
    TEditorFixture editor;
    editor.Start("\xEF\xBB\xBF" + TwoAccounts);
    const QString path = FileNameText(editor.ConfigPath());
    const auto told = editor.Dialogs().CallsOf(TKind::Warning);
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().Text.startsWith(QStringLiteral("The file %1 begins with a byte-order mark").arg(path)));
    QCOMPARE(editor.AccountNames().size(), 2); // its first line, the comment, spoils nothing here
    editor.Save();
    QVERIFY(editor.Errors().isEmpty());
    QVERIFY(editor.Saved().starts_with("# DynDNS package\nOPT_DYNDNS='yes'\n"));
    const auto warnings = editor.Dialogs().CallsOf(TKind::Warning);
    QCOMPARE(warnings.size(), 2);
    QCOMPARE(warnings.last().Text,
             QStringLiteral("The file %1 began with a byte-order mark (the bytes EF BB BF that some editors put at "
                            "the start of a UTF-8 file). It has been written without it, so that the router's shell "
                            "reads its first line as Kalmora does.")
                 .arg(path));
    editor.Save();
    QCOMPARE(editor.Dialogs().CallsOf(TKind::Warning).size(), 2); // said once
}

// A box that listed every line of a million would never come to rest, and
// at twenty million could not be laid out at all: the first ten, and a count.
void TestKalmora::AMillionRepeatsAreToldInAShortWarning()
{
    std::string file = TwoAccounts;
    file.reserve(file.size() + 25'000'000);
    for (int repeat = 0; repeat < 1'000'000; ++repeat)
        file += "DYNDNS_HOST_1='again'\n";
    TEditorFixture editor;
    editor.Start(file);
    const auto warnings = editor.Dialogs().CallsOf(TKind::Warning);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().Text,
             QStringLiteral("The file %1 sets these DynDNS variables more than once:\n"
                            "DYNDNS_HOST_1 (lines 8, 16, 17, 18, 19, 20, 21, 22, 23, 24 and 999991 more)\n"
                            "Kalmora shows and changes the first line of each, but the router uses the last, "
                            "so a change made here may have no effect there.")
                 .arg(FileNameText(editor.ConfigPath())));
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("home"));
}

QTEST_MAIN(TestKalmora)
#include "w_Kalmora_test.moc"
