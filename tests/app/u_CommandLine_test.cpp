// The command line as a user meets it: the program run as a process without
// any display, its output, messages and exit codes, and the window's own
// Generate Script for comparison.
#include "BoundedRun.h"
#include "EditorFixture.h"
#include "u_CommandLine.h"
#include "u_QtText.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {
// Starts the built program as a child process and compares its exit status, standard output and
// standard error with exact texts. Run prepares a bare environment and hands back a TResult,
// ExpectExit checks how the process ended, and the test then compares the texts. Two tests build
// TCommandLine inside the test process instead, to see which arguments go to Qt and which file
// goes to the window. One test also drives the editor window, so that its script can be compared
// with the command's. Runs that read accounts without naming --providers need a live
// TEditorFixture, whose current folder holds the definitions.
const std::string TwoAccounts = ReadBytes(KALMORA_TEST_DATA "/two-accounts.txt");
const std::string TryHelp = "Try 'kalmora --help' for more information.\n";

// Both texts are complete copies, so a result outlives the scratch folder in which the output was
// caught.
struct TResult {
    TRunOutcome Outcome;
    std::string Out;
    std::string Err;
};

// No DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM: a program that built a
// GUI application here would abort. The data folders are empty scratch
// folders, so nothing installed on this machine is found.
TResult Run(const std::vector<std::string> &arguments, const std::string &language = {})
{
    // Must live until the return below: the child's output files lie in it.
    const TScratchDir scratch;
    std::vector<std::string> environment = {
        "PATH=/usr/bin:/bin",
        "HOME=" + scratch.Path("home"),
        "XDG_DATA_HOME=" + scratch.Path("data"),
        "XDG_DATA_DIRS=" + scratch.Path("data"),
    };
    // Without a language the child gets no LANG at all, and the tests then expect English texts.
    if (!language.empty())
        environment.push_back("LANG=" + language);
    // The limit of 20 seconds turns a hanging program into a failed check in ExpectExit instead of
    // a test that never ends.
    const TRunOutcome outcome = RunWithin(std::chrono::seconds(20), KALMORA_PROGRAM, arguments, environment,
                                          scratch.Path("out"), scratch.Path("err"));
    // The files are read while the result is being built, which happens before scratch is
    // destroyed.
    return {outcome, ReadBytes(scratch.Path("out")), ReadBytes(scratch.Path("err"))};
}

// By default a failed check returns from this helper alone: the test is marked as failed, but the
// caller goes on to its own comparisons.
void ExpectExit(const TResult &result, int status)
{
    // Checked first, since an exit status means nothing for a process that has not ended.
    QVERIFY2(result.Outcome.Finished, "the program did not end");
    QCOMPARE(result.Outcome.ExitStatus, status);
}

// Changes the first occurrence in a copy and leaves the caller's text alone. The text to replace
// must be there: otherwise find gives npos and replace throws std::out_of_range, so test data that
// has lost the expected words cannot pass unnoticed.
std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The mask drops the file type and keeps the permission, set-id and sticky bits: a regular file
// with st_mode 0100700 gives 0700. A file that cannot be examined gives 0.
mode_t ModeOf(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

using TArguments = std::vector<std::string>;
} // namespace

// Lets a QVariant carry the argument list, which addColumn and QFETCH need. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TArguments)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one runs first, and
    // the test is then called once for every row it made.
    void HelpNeedsNoDisplay_data();
    void HelpNeedsNoDisplay();
    void VersionNeedsNoDisplay();
    void MistakesAreToldWithoutADisplay_data();
    void MistakesAreToldWithoutADisplay();
    void CheckPrintsTheAccountsAndEveryProblem();
    void CheckTellsAFileThatCannotBeRead();
    void CheckFindsTheProvidersAsTheWindowDoes();
    void WriteScriptWritesTheBytesOfTheWindowsCommand();
    void WriteScriptRefusesWithoutWritingAnything();
    void TheWindowsFileIsMadeFull();
    void QtsOwnOptionsGoToQt_data();
    void QtsOwnOptionsGoToQt();
    void TextsAreGermanWhereTheUserReadsGermanButDataIsNot();
};

void TestCommandLine::HelpNeedsNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--help") << QStringLiteral("--help");
    QTest::newRow("-h") << QStringLiteral("-h");
}

void TestCommandLine::HelpNeedsNoDisplay()
{
    QFETCH(QString, option);
    const TResult result = Run({option.toStdString()});
    ExpectExit(result, 0);
    // The usage line shows the path by which the program was started, unlike the error messages,
    // which begin with the plain name.
    QVERIFY(result.Out.starts_with(std::string("Usage: ") + KALMORA_PROGRAM + " [options] [FILE]\n"));
    // The leading line break ties an item to the start of a line, and the closing space ends the
    // option's name, so a longer option with the same beginning would not match.
    for (const char *item : {"\n  -h, --help ", "\n  -v, --version ", "\n  --check ", "\n  --write-script <OUT> ",
                             "\n  --providers <PATH> ", "\nArguments:\n  FILE "})
        QVERIFY2(result.Out.find(item) != std::string::npos, item);
    QCOMPARE(result.Err, std::string());
}

void TestCommandLine::VersionNeedsNoDisplay()
{
    for (const char *option : {"--version", "-v"}) {
        const TResult result = Run({option});
        ExpectExit(result, 0);
        // The whole text is compared, so a new version number or notice has to be entered here
        // too, as in the About window's test.
        QCOMPARE(result.Out, std::string("kalmora 0.3.1\n"
                                         "Copyright \u00A9 2026 The Kalmora developers\n\n"
                                         "Kalmora is free software under the MIT licence; "
                                         "it comes without any warranty.\n"));
        QCOMPARE(result.Err, std::string());
    }
}

void TestCommandLine::MistakesAreToldWithoutADisplay_data()
{
    QTest::addColumn<TArguments>("arguments");
    QTest::addColumn<QString>("message");
    // The messages are the middle part of the output; the test adds what surrounds them. '-foo' is
    // one unknown option, not the letters f, o and o. '-style' and '--platform' belong to Qt, yet
    // a missing value is told by this program, with the dashes as typed. An empty file name is a
    // mistake of its own, both as FILE and as the script to write.
    const struct {
        TArguments Arguments;
        const char *Message;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"-foo"}, "Unknown option 'foo'."},
        {{"-style"}, "Missing value after '-style'."},
        {{"a.txt", "--platform"}, "Missing value after '--platform'."},
        {{"--write-script"}, "Missing value after '--write-script'."},
        {{"--check"}, "--check and --write-script need the FILE to read."},
        {{"--check", "a.txt", "b.txt"}, "Only one FILE can be given."},
        {{"a.txt", "b.txt"}, "Only one FILE can be given."},
        {{"--check", "--write-script", "out", "a.txt"}, "--check and --write-script cannot be given together."},
        {{"--providers", "p.conf", "a.txt"}, "--providers goes with --check or --write-script only."},
        {{"--check", ""}, "A file name is empty."},
        {{"--write-script", "", "a.txt"}, "A file name is empty."},
    };
    for (const auto &c : cases) {
        std::string name;
        // The brackets keep an empty argument visible in the row's name: '--check' with an empty
        // FILE becomes [--check][].
        for (const std::string &argument : c.Arguments)
            name += "[" + argument + "]";
        QTest::newRow(name.c_str()) << c.Arguments << QString::fromUtf8(c.Message);
    }
}

void TestCommandLine::MistakesAreToldWithoutADisplay()
{
    QFETCH(TArguments, arguments);
    QFETCH(QString, message);
    const TResult result = Run(arguments);
    ExpectExit(result, 1);
    QCOMPARE(result.Out, std::string());
    // For '-foo' this expects "kalmora: Unknown option 'foo'." on one line and the hint about
    // --help on the next, with nothing after it.
    QCOMPARE(result.Err, "kalmora: " + message.toStdString() + "\n" + TryHelp);
}

void TestCommandLine::CheckPrintsTheAccountsAndEveryProblem()
{
    const TEditorFixture editor; // the test providers, as dyndns.conf in the current folder
    const std::string providers = editor.Folder().Path("dyndns.conf");
    const std::string good = editor.Folder().Write("good.txt", TwoAccounts);
    // The options follow the FILE here and precede it in the second run: both orders must work.
    TResult result = Run({"--check", good, "--providers", providers});
    ExpectExit(result, 0);
    QCOMPARE(result.Out, std::string("home.dyndns.org Dyn\ncabin.duckdns.org duckdns.org\n"));
    QCOMPARE(result.Err, std::string());

    // Two problems at once, to show that the check does not stop at the first. The inner call
    // removes the whole switch line with its line break, the outer one gives the second account a
    // provider that the definitions lack.
    const std::string bad = editor.Folder().Write(
        "bad.txt", Replaced(Replaced(TwoAccounts, "OPT_DYNDNS='yes'\n", ""), "'DUCK'", "'GONE'"));
    result = Run({"--providers", providers, "--check", bad});
    ExpectExit(result, 1);
    // The accounts are still listed when there are problems. An unknown provider appears under its
    // raw key, GONE, where a known one shows its name: DUCK gave duckdns.org.
    QCOMPARE(result.Out, std::string("home.dyndns.org Dyn\ncabin.duckdns.org GONE\n"));
    QCOMPARE(result.Err,
             std::string("kalmora: The configuration holds no OPT_DYNDNS switch, so the DynDNS settings cannot be "
                         "saved into it.\n"
                         "kalmora: The account cabin.duckdns.org has no provider that the provider definitions "
                         "know. Choose a provider for it, then generate the script again.\n"));
}

void TestCommandLine::CheckTellsAFileThatCannotBeRead()
{
    const TEditorFixture editor;
    const std::string missing = editor.Folder().Path("missing.txt");
    TResult result = Run({"--check", missing});
    ExpectExit(result, 1);
    QCOMPARE(result.Out, std::string());
    QCOMPARE(result.Err, "kalmora: Cannot open file " + missing + "\n");

    // Now the configuration can be read and the definitions cannot; the message has the same form
    // and names the file at fault.
    result = Run({"--check", editor.Folder().Write("good.txt", TwoAccounts), "--providers", missing});
    ExpectExit(result, 1);
    QCOMPARE(result.Err, "kalmora: Cannot open file " + missing + "\n");
}

void TestCommandLine::CheckFindsTheProvidersAsTheWindowDoes()
{
    // The shipped definitions beside the program lack the test's DUCK
    // provider; the copy in the current folder comes first and has it.
    const TEditorFixture editor;
    // No --providers on purpose. With definitions that lack DUCK the run would end with 1, as it
    // does for GONE, so the exit status alone shows which copy was used.
    const TResult result = Run({"--check", editor.Folder().Write("good.txt", TwoAccounts)});
    ExpectExit(result, 0);
    QCOMPARE(result.Out, std::string("home.dyndns.org Dyn\ncabin.duckdns.org duckdns.org\n"));
}

void TestCommandLine::WriteScriptWritesTheBytesOfTheWindowsCommand()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string byWindow = editor.Folder().Path("window.dyndns");
    // The answer has to be ready before the click, because generating the script asks for the file
    // name.
    editor.Dialogs().AnswerSaveFile(FileNameText(byWindow));
    editor.Click("b_GenerateScript");
    QVERIFY(editor.Errors().isEmpty());

    const std::string byCommand = editor.Folder().Path("command.dyndns");
    const TResult result = Run({"--write-script", byCommand, editor.ConfigPath()});
    ExpectExit(result, 0);
    QCOMPARE(result.Out, std::string());
    QCOMPARE(result.Err, std::string());
    // Without this, two empty results would count as equal bytes.
    QVERIFY(!ReadBytes(byWindow).empty());
    QCOMPARE(ReadBytes(byCommand), ReadBytes(byWindow));
    // Compared with a fixed value first: ModeOf gives 0 for a missing file, so comparing the two
    // files alone could pass with neither there. 0700 lets the owner run the script and gives
    // others no access.
    QCOMPARE(ModeOf(byCommand), mode_t(0700));
    QCOMPARE(ModeOf(byCommand), ModeOf(byWindow));
}

void TestCommandLine::WriteScriptRefusesWithoutWritingAnything()
{
    const TEditorFixture editor;
    // The OPT_DYNDNS line stays in, so the unknown provider is the one problem to be told.
    const std::string file = editor.Folder().Write("gone.txt", Replaced(TwoAccounts, "'DUCK'", "'GONE'"));
    const std::string script = editor.Folder().Path("ip-up.dyndns");
    const TResult result = Run({"--write-script", script, file});
    ExpectExit(result, 1);
    QCOMPARE(result.Err, std::string("kalmora: The account cabin.duckdns.org has no provider that the provider "
                                     "definitions know. Choose a provider for it, then generate the script again.\n"));
    // Nothing in this test made the file earlier, so finding it here would mean that the refused
    // command had written it.
    QVERIFY(!QFileInfo::exists(FileNameText(script)));
}

void TestCommandLine::TheWindowsFileIsMadeFull()
{
    // The first argument is the program's name, as in argv. The expected path has no 'sub/..' left
    // in it, so the name must be cleaned as well as made absolute.
    const TCommandLine given({QStringLiteral("kalmora"), QStringLiteral("sub/../dyndns.txt")});
    QVERIFY(given.WantsWindow());
    QCOMPARE(given.WindowFile(), QDir::current().absoluteFilePath(QStringLiteral("dyndns.txt")));
    const TCommandLine none({QStringLiteral("kalmora")});
    QVERIFY(none.WantsWindow());
    // No FILE gives an empty name, not the path of the current folder.
    QCOMPARE(none.WindowFile(), QString());
    QVERIFY(!TCommandLine({QStringLiteral("kalmora"), QStringLiteral("--check"), QStringLiteral("f")}).WantsWindow());
}

void TestCommandLine::QtsOwnOptionsGoToQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("toQt");
    // The FILE as typed; the test makes it absolute itself.
    QTest::addColumn<QString>("file");
    const QString program = QStringLiteral("kalmora");
    // Puts the program's name in front, since both the input and Qt's share start with it:
    // '-style' and 'fusion' become kalmora, -style, fusion.
    const auto list = [&](std::initializer_list<const char *> items) {
        QStringList arguments{program};
        for (const char *item : items)
            arguments << QString::fromUtf8(item);
        return arguments;
    };
    QTest::newRow("-style fusion FILE") << list({"-style", "fusion", "dyndns.txt"}) << list({"-style", "fusion"})
                                        << QStringLiteral("dyndns.txt");
    // Options may follow the FILE, and a value joined by '=' stays one argument.
    QTest::newRow("FILE -style=fusion -reverse")
        << list({"dyndns.txt", "-style=fusion", "-reverse"}) << list({"-style=fusion", "-reverse"})
        << QStringLiteral("dyndns.txt");
    QTest::newRow("--platform, -stylesheet")
        << list({"--platform", "offscreen", "-stylesheet", "dark.qss"})
        << list({"--platform", "offscreen", "-stylesheet", "dark.qss"}) << QString();
    // The value is Qt's even where it looks like a file or an option.
    QTest::newRow("-qwindowtitle -reverse") << list({"-qwindowtitle", "-reverse", "dyndns.txt"})
                                            << list({"-qwindowtitle", "-reverse"}) << QStringLiteral("dyndns.txt");
    // After '--' the second '-reverse' is a file name. Neither it nor the '--' itself is handed to
    // Qt.
    QTest::newRow("a file named -reverse after --") << list({"-reverse", "--", "-reverse"}) << list({"-reverse"})
                                                    << QStringLiteral("-reverse");
}

void TestCommandLine::QtsOwnOptionsGoToQt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, toQt);
    QFETCH(QString, file);
    const TCommandLine commandLine(arguments);
    QVERIFY(commandLine.WantsWindow());
    QCOMPARE(commandLine.QtArguments(), toQt);
    // The empty case is kept apart because absoluteFilePath would turn an empty name into the
    // current folder.
    QCOMPARE(commandLine.WindowFile(), file.isEmpty() ? QString() : QDir::current().absoluteFilePath(file));
}

void TestCommandLine::TextsAreGermanWhereTheUserReadsGermanButDataIsNot()
{
    const std::string german = "de_DE.UTF-8";
    TResult result = Run({"--help"}, german);
    ExpectExit(result, 0);
    // Qt's own words of the help come from Qt's German catalogue.
    for (const char *text : {"Aufruf: ", "\nOptionen:\n", "Kalmora bearbeitet die DynDNS-Konten",
                             "Diese Hilfe zeigen und beenden.", "\nArgumente:\n"})
        QVERIFY2(result.Out.find(text) != std::string::npos, text);

    result = Run({"-foo"}, german);
    ExpectExit(result, 1);
    // The hint about --help is translated too, so TryHelp cannot be used here.
    QCOMPARE(result.Err, std::string("kalmora: Unbekannte Option 'foo'.\n"
                                     "\u201Ekalmora --help\u201C zeigt weitere Informationen.\n"));

    const TEditorFixture editor;
    const std::string bad = editor.Folder().Write(
        "bad.txt", Replaced(Replaced(TwoAccounts, "OPT_DYNDNS='yes'\n", ""), "'DUCK'", "'GONE'"));
    result = Run({"--check", bad, "--providers", editor.Folder().Path("dyndns.conf")}, german);
    ExpectExit(result, 1);
    // The same lines as in the English check of this file: account and provider names are data and
    // stay as they are.
    QCOMPARE(result.Out, std::string("home.dyndns.org Dyn\ncabin.duckdns.org GONE\n"));
    QCOMPARE(result.Err, std::string("kalmora: Die Konfiguration enth\u00E4lt keinen Schalter OPT_DYNDNS, daher "
                                     "k\u00F6nnen die DynDNS-Einstellungen nicht in ihr gespeichert werden.\n"
                                     "kalmora: Das Konto cabin.duckdns.org hat keinen Anbieter, den die "
                                     "Anbieterdefinitionen kennen. W\u00E4hlen Sie einen Anbieter daf\u00FCr und "
                                     "erzeugen Sie das Skript dann erneut.\n"));

    // The script's bytes are the router's, in no language.
    const std::string good = editor.Folder().Write("good.txt", TwoAccounts);
    // One run without LANG and one in German, each into its own file: 'script' and
    // 'scriptde_DE.UTF-8'.
    for (const std::string &language : {std::string(), german})
        ExpectExit(Run({"--write-script", editor.Folder().Path("script" + language), good}, language), 0);
    QVERIFY(!ReadBytes(editor.Folder().Path("script")).empty());
    QCOMPARE(ReadBytes(editor.Folder().Path("script" + german)), ReadBytes(editor.Folder().Path("script")));
}

// The class is declared in this source file, so its moc output is included at the end, after the
// declaration it needs.
QTEST_MAIN(TestCommandLine)
#include "u_CommandLine_test.moc"
