// The command line as a user meets it: the program run as a process without
// any display, its output, messages and exit codes, and the window's own
// Generate Script for comparison.
#include "BoundedRun.h"
#include "EditorFixture.h"
#include "FaultInjection.h"
#include "TThreadedPeer.h"
#include "u_CommandLine.h"
#include "u_QtText.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {
using namespace std::string_literals;
const std::string TwoAccounts = ReadBytes(KALMORA_TEST_DATA "/two-accounts.txt");
const std::string TryHelp = "Try 'kalmora --help' for more information.\n";
// What --check prints for each account of two-accounts.txt: its line, then
// how and what the router sends, the password and secret hidden, and how
// the replies are judged.
const std::string HomeRequest = "  plain HTTP to members.dyndns.org:80\n"
                                "  GET /nic/update?hostname=home.dyndns.org&myip=$MYIP HTTP/1.1\n"
                                "  Authorization: Basic ***\n"
                                "  replies judged by the HTTP status alone\n";
const std::string CabinRequest = "  plain HTTP to www.duckdns.org:80\n"
                                 "  GET /update?domains=cabin&token=***&ip=$MYIP HTTP/1.1\n"
                                 "  replies judged by the first line of the body:\n"
                                 "    OK -> updated\n"
                                 "    KO -> refused\n";

struct TResult {
    TRunOutcome Outcome;
    std::string Out;
    std::string Err;
};

// No DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM: a program that built a
// GUI application here would abort. The data folders are empty scratch
// folders, so nothing installed on this machine is found. A tracer's
// command goes in front; the sanitizers' leak check cannot run under it.
TResult Run(const std::vector<std::string> &arguments, const std::vector<std::string> &tracer = {},
            const std::string &language = {}, const std::vector<std::string> &more = {})
{
    const TScratchDir scratch;
    std::vector<std::string> environment = {
        "PATH=/usr/bin:/bin",
        "HOME=" + scratch.Path("home"),
        "XDG_DATA_HOME=" + scratch.Path("data"),
        "XDG_DATA_DIRS=" + scratch.Path("data"),
    };
    if (!language.empty())
        environment.push_back("LANG=" + language);
    environment.insert(environment.end(), more.begin(), more.end());
    std::vector<std::string> command = tracer;
    command.push_back(KALMORA_PROGRAM);
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (!tracer.empty())
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    const TRunOutcome outcome = RunWithin(std::chrono::seconds(20), command.front(),
                                          std::vector<std::string>(command.begin() + 1, command.end()), environment,
                                          scratch.Path("out"), scratch.Path("err"));
    return {outcome, ReadBytes(scratch.Path("out")), ReadBytes(scratch.Path("err"))};
}

void ExpectExit(const TResult &result, int status)
{
    QVERIFY2(result.Outcome.Finished, "the program did not end");
    QCOMPARE(result.Outcome.ExitStatus, status);
}

std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

mode_t ModeOf(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

using TArguments = std::vector<std::string>;
} // namespace

Q_DECLARE_METATYPE(TArguments)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void HelpNeedsNoDisplay_data();
    void HelpNeedsNoDisplay();
    void VersionNeedsNoDisplay();
    void MistakesAreToldWithoutADisplay_data();
    void MistakesAreToldWithoutADisplay();
    void CheckPrintsTheAccountsAndEveryProblem();
    void CheckTellsAFileThatCannotBeRead();
    void CheckFindsTheProvidersAsTheWindowDoes();
    void CheckShowsTheFilesControlBytesEscaped();
    void CheckHidesThePasswordWhereItStandsAndWarnsOfQuotes();
    void CheckWarnsOfWhatTheWindowTellsOnOpening();
    void WriteScriptWritesTheBytesOfTheWindowsCommand();
    void WriteScriptRefusesWithoutWritingAnything();
    void WriteScriptRefusesAProviderValueWithANul();
    void WriteScriptRefusesWhatCheckRefuses_data();
    void WriteScriptRefusesWhatCheckRefuses();
    void WriteScriptRefusesAFileItReads_data();
    void WriteScriptRefusesAFileItReads();
    void AScriptWrittenButNotYetDurableIsToldWithSuccess();
    void TryPrintsTheVerdictAndEndsByIt_data();
    void TryPrintsTheVerdictAndEndsByIt();
    void TrySendsTheAddressGivenInsteadOfTheNames();
    void TryAsksForPlainHttpByAnOption();
    void TryTellsAnAccountThatIsNotThere();
    void FileNamesAreTheirBytes();
    void TheWindowsFileIsMadeFull();
    void QtsOwnOptionsGoToQt_data();
    void QtsOwnOptionsGoToQt();
    void TextsAreGermanWhereTheUserReadsGermanButDataIsNot();
    void AWindowWithoutADisplayIsOnePlainLine_data();
    void AWindowWithoutADisplayIsOnePlainLine();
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
    QVERIFY(result.Out.starts_with(std::string("Usage: ") + KALMORA_PROGRAM + " [options] [FILE]\n"));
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
    const struct {
        TArguments Arguments;
        const char *Message;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"-foo"}, "Unknown option 'foo'."},
        {{"-style"}, "Missing value after '-style'."},
        {{"a.txt", "--platform"}, "Missing value after '--platform'."},
        {{"--write-script"}, "Missing value after '--write-script'."},
        {{"--check"}, "--check, --write-script and --try need the FILE to read."},
        {{"--try", "1"}, "--check, --write-script and --try need the FILE to read."},
        {{"--try", "first", "a.txt"}, "--try takes the number of an account, 1 for the first."},
        {{"--try", "0", "a.txt"}, "--try takes the number of an account, 1 for the first."},
        {{"--try", "1", "--check", "a.txt"}, "--try cannot be given with --check or --write-script."},
        {{"--address", "192.0.2.1", "a.txt"}, "--address and --plain-http go with --try only."},
        {{"--check", "--plain-http", "a.txt"}, "--address and --plain-http go with --try only."},
        {{"--check", "a.txt", "b.txt"}, "Only one FILE can be given."},
        {{"a.txt", "b.txt"}, "Only one FILE can be given."},
        {{"--check", "--write-script", "out", "a.txt"}, "--check and --write-script cannot be given together."},
        {{"--providers", "p.conf", "a.txt"}, "--providers goes with --check, --write-script or --try only."},
        {{"--check", ""}, "A file name is empty."},
        {{"--write-script", "", "a.txt"}, "A file name is empty."},
    };
    for (const auto &c : cases) {
        std::string name;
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
    QCOMPARE(result.Err, "kalmora: " + message.toStdString() + "\n" + TryHelp);
}

void TestCommandLine::CheckPrintsTheAccountsAndEveryProblem()
{
    const TEditorFixture editor; // the test providers, as dyndns.conf in the current folder
    const std::string providers = editor.Folder().Path("dyndns.conf");
    const std::string good = editor.Folder().Write("good.txt", TwoAccounts);
    TResult result = Run({"--check", good, "--providers", providers});
    ExpectExit(result, 0);
    QCOMPARE(result.Out, "home.dyndns.org Dyn\n" + HomeRequest + "cabin.duckdns.org duckdns.org\n" + CabinRequest);
    QCOMPARE(result.Err, std::string());

    const std::string bad =
        editor.Folder().Write("bad.txt", Replaced(Replaced(TwoAccounts, "OPT_DYNDNS='yes'\n", ""), "'DUCK'", "'GONE'"));
    result = Run({"--providers", providers, "--check", bad});
    ExpectExit(result, 1);
    QCOMPARE(result.Out, "home.dyndns.org Dyn\n" + HomeRequest + "cabin.duckdns.org GONE\n");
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
    QCOMPARE(result.Err, "kalmora: Cannot open file " + missing + ": No such file or directory\n");

    result = Run({"--check", editor.Folder().Write("good.txt", TwoAccounts), "--providers", missing});
    ExpectExit(result, 1);
    QCOMPARE(result.Err, "kalmora: Cannot open file " + missing + ": No such file or directory\n");
}

void TestCommandLine::CheckFindsTheProvidersAsTheWindowDoes()
{
    // The shipped definitions beside the program lack the test's DUCK
    // provider; the copy in the current folder comes first and has it.
    const TEditorFixture editor;
    const TResult result = Run({"--check", editor.Folder().Write("good.txt", TwoAccounts)});
    ExpectExit(result, 0);
    QCOMPARE(result.Out, "home.dyndns.org Dyn\n" + HomeRequest + "cabin.duckdns.org duckdns.org\n" + CabinRequest);
}

// A terminal acts on escape sequences, C1 controls and bidi overrides:
// values from the file reach it escaped, data lines and messages alike, and
// nothing else of them changes.
void TestCommandLine::CheckShowsTheFilesControlBytesEscaped()
{
    const TEditorFixture editor;
    const std::string file = editor.Folder().Write(
        "hostile.txt", Replaced(TwoAccounts, "'home'", "'\x1b]0;PWNED\a\x1b[2J\xC3\xA9\x9d\xE2\x80\xAE'"));
    const TResult result = Run({"--check", file});
    ExpectExit(result, 1);
    const std::string shown = "\\x1b]0;PWNED\\x07\\x1b[2J\xC3\xA9\\x9d\\xe2\\x80\\xae.dyndns.org";
    QCOMPARE(result.Out, shown + " Dyn\n"
                             + Replaced(HomeRequest, "home", "%1B%5D0%3BPWNED%07%1B%5B2J%C3%A9%9D%E2%80%AE")
                             + "cabin.duckdns.org duckdns.org\n" + CabinRequest);
    QCOMPARE(result.Err, "kalmora: The hostname of the account " + shown
                             + " (DYNDNS_HOST_1) holds the control character 0x1b, which the router's update script "
                               "cannot carry. Remove it, then try again.\n");
}

// The password is left out where it is put in, not replaced in the text
// afterwards: the same text elsewhere stays. A quote is a warning only.
void TestCommandLine::CheckHidesThePasswordWhereItStandsAndWarnsOfQuotes()
{
    const TEditorFixture editor;
    const std::string file = editor.Folder().Write(
        "same.txt", Replaced(Replaced(TwoAccounts, "'token2'", "'cabin'"), "'secret1'", "'it''s'"));
    const TResult result = Run({"--check", file});
    ExpectExit(result, 0);
    QCOMPARE(result.Out, "home.dyndns.org Dyn\n" + HomeRequest + "cabin.duckdns.org duckdns.org\n" + CabinRequest);
    QCOMPARE(result.Err, std::string("kalmora: warning: The password of the account home.dyndns.org "
                                     "(DYNDNS_PASSWORD_1) contains a single quote ('). A router that reads its "
                                     "configuration with the shell cannot read this file then.\n"));
}

// The router uses the last of a repeated variable while --check reads the
// first, as the window does: told as the window tells it on opening.
void TestCommandLine::CheckWarnsOfWhatTheWindowTellsOnOpening()
{
    const TEditorFixture editor;
    const std::string file =
        editor.Folder().Write("twice.txt", Replaced(TwoAccounts, "'cabin'", "'home'") + "DYNDNS_HOST_1='router'\n");
    const TResult result = Run({"--check", file});
    ExpectExit(result, 0);
    QCOMPARE(result.Err, "kalmora: warning: The file " + file
                             + " sets these DynDNS variables more than once:\n"
                               "DYNDNS_HOST_1 (lines 8, 16)\n"
                               "Kalmora shows and changes the first line of each, but the router uses the last, so a "
                               "change made here may have no effect there.\n");

    const std::string count = editor.Folder().Write("count.txt", Replaced(TwoAccounts, "N='2'", "N=' 2'"));
    const TResult counted = Run({"--check", count});
    ExpectExit(counted, 0);
    QCOMPARE(counted.Out, "home.dyndns.org Dyn\n" + HomeRequest + "cabin.duckdns.org duckdns.org\n" + CabinRequest);
    QCOMPARE(counted.Err, std::string("kalmora: warning: DYNDNS_N holds ' 2', which Kalmora reads as 2, as the "
                                      "router's shell does. Save writes it without the blanks, as the number of the "
                                      "accounts shown.\n"));
}

void TestCommandLine::WriteScriptWritesTheBytesOfTheWindowsCommand()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string byWindow = editor.Folder().Path("window.dyndns");
    editor.Dialogs().AnswerSaveFile(FileNameText(byWindow));
    editor.Click("b_GenerateScript");
    QVERIFY(editor.Errors().isEmpty());

    const std::string byCommand = editor.Folder().Path("command.dyndns");
    const TResult result = Run({"--write-script", byCommand, editor.ConfigPath()});
    ExpectExit(result, 0);
    QCOMPARE(result.Out, std::string());
    QCOMPARE(result.Err, std::string());
    QVERIFY(!ReadBytes(byWindow).empty());
    QCOMPARE(ReadBytes(byCommand), ReadBytes(byWindow));
    QCOMPARE(ModeOf(byCommand), mode_t(0700));
    QCOMPARE(ModeOf(byCommand), ModeOf(byWindow));
}

void TestCommandLine::WriteScriptRefusesWithoutWritingAnything()
{
    const TEditorFixture editor;
    const std::string file = editor.Folder().Write(
        "gone.txt", Replaced(Replaced(TwoAccounts, "'DUCK'", "'GONE'"), "HOST_1='home'", "HOST_1='my home'"));
    const std::string script = editor.Folder().Path("ip-up.dyndns");
    const TResult result = Run({"--write-script", script, file});
    ExpectExit(result, 1);
    QCOMPARE(result.Err, std::string("kalmora: The hostname \"my home\" contains a space. A hostname holds letters, "
                                     "digits, \"-\", \"_\" and \".\"; it may also be \"@\" (the domain itself) or "
                                     "\"*\", begin with \"*.\" (a wildcard), or list such names separated by commas.\n"
                                     "kalmora: The account cabin.duckdns.org has no provider that the provider "
                                     "definitions know. Choose a provider for it, then generate the script again.\n"));
    QVERIFY(!QFileInfo::exists(FileNameText(script)));
}

// A NUL ends a C string: a host "::1" followed by a command must be refused
// as a whole, before any script exists.
void TestCommandLine::WriteScriptRefusesAProviderValueWithANul()
{
    const TScratchDir dir;
    const std::string providers =
        dir.Write("dyndns.conf", "PROVIDER_EVIL_NAME='Evil'\nPROVIDER_EVIL_REQUEST_HOST='::1\0;touch PWNED;'\n"s
                                     + "PROVIDER_EVIL_REQUEST_PORT='80'\nPROVIDER_EVIL_REQUEST_URL='/u'\n"
                                       "PROVIDER_EVIL_REQUEST_AUTHBASIC='no'\nPROVIDER_EVIL_DOMAIN_N='1'\n"
                                       "PROVIDER_EVIL_DOMAIN_1='example.org'\n");
    const std::string file = dir.Write("dyndns.txt", "OPT_DYNDNS='yes'\nDYNDNS_N='1'\nDYNDNS_PROVIDER_1='EVIL'\n"
                                                     "DYNDNS_USER_1='u'\nDYNDNS_PASSWORD_1='p'\nDYNDNS_HOST_1='h'\n"
                                                     "DYNDNS_DOMAIN_1='example.org'\n");
    const std::string script = dir.Path("ip-up.dyndns");
    for (const TArguments &arguments : {TArguments{"--write-script", script, file, "--providers", providers},
                                        TArguments{"--check", file, "--providers", providers}}) {
        const TResult result = Run(arguments);
        ExpectExit(result, 1);
        QCOMPARE(result.Err,
                 "kalmora: PROVIDER_EVIL_REQUEST_HOST entry for provider Evil invalid: it holds the control "
                 "character 0x00, which the update script cannot carry.\n(in "
                     + providers + ")\n");
    }
    QVERIFY(!QFileInfo::exists(FileNameText(script)));
}

void TestCommandLine::WriteScriptRefusesWhatCheckRefuses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err"); // empty: whatever --check tells
    QTest::newRow("no switch") << QByteArray(Replaced(TwoAccounts, "OPT_DYNDNS='yes'\n", "").c_str()) << 1
                               << QByteArray("kalmora: The configuration holds no OPT_DYNDNS switch, so the DynDNS "
                                             "settings cannot be saved into it.\n");
    // Any file is read as lines: a program holds no switch either.
    QTest::newRow("a program") << QByteArray::fromStdString(ReadBytes("/bin/ls")) << 1 << QByteArray();
    QTest::newRow("switched off") << QByteArray(Replaced(TwoAccounts, "OPT_DYNDNS='yes'", "OPT_DYNDNS='no'").c_str())
                                  << 0
                                  << QByteArray("kalmora: warning: The DynDNS package is switched off (OPT_DYNDNS is "
                                                "'no', not 'yes'), so the router sends none of its updates.\n");
    QTest::newRow("no account") << QByteArray("OPT_DYNDNS='yes'\nDYNDNS_N='0'\n") << 0
                                << QByteArray("kalmora: warning: No account was read from the file, so the update "
                                              "script updates no name.\n");
}

// Both tell the same, and a problem leaves no script behind.
void TestCommandLine::WriteScriptRefusesWhatCheckRefuses()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    const TEditorFixture editor;
    const std::string package = editor.Folder().Write("dyndns.txt", file.toStdString());
    const std::string script = editor.Folder().Path("ip-up.dyndns");
    const TResult checked = Run({"--check", package});
    const TResult written = Run({"--write-script", script, package});
    ExpectExit(checked, status);
    ExpectExit(written, status);
    QVERIFY(!checked.Err.empty());
    if (!err.isEmpty())
        QCOMPARE(checked.Err, err.toStdString());
    QCOMPARE(written.Err, checked.Err);
    QCOMPARE(QFileInfo::exists(FileNameText(script)), status == 0);
}

void TestCommandLine::WriteScriptRefusesAFileItReads_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("givenProviders");
    QTest::addColumn<QString>("what");
    QTest::newRow("the package file") << QStringLiteral("dyndns.txt") << false << QStringLiteral("the package file");
    QTest::newRow("the provider definitions found")
        << QStringLiteral("dyndns.conf") << false << QStringLiteral("the provider definitions");
    QTest::newRow("the provider definitions given")
        << QStringLiteral("given.conf") << true << QStringLiteral("the provider definitions");
}

// An output that is one of the files read would be replaced by the script.
void TestCommandLine::WriteScriptRefusesAFileItReads()
{
    QFETCH(QString, output);
    QFETCH(bool, givenProviders);
    QFETCH(QString, what);
    const TEditorFixture editor; // the test providers, as dyndns.conf in the current folder
    const std::string package = editor.Folder().Write("dyndns.txt", TwoAccounts);
    const std::string found = editor.Folder().Path("dyndns.conf");
    const std::string given = editor.Folder().Write("given.conf", ReadBytes(found));
    const std::string target = editor.Folder().Path(output.toStdString());
    TArguments arguments = {"--write-script", target, package};
    if (givenProviders)
        arguments.insert(arguments.end(), {"--providers", given});
    const std::string before = ReadBytes(target);
    const TResult result = Run(arguments);
    ExpectExit(result, 1);
    QCOMPARE(result.Err, "kalmora: The script cannot be written to " + target + ": that is " + what.toStdString() + " "
                             + target + ", which the script is made from. Choose another name for the script.\n");
    QCOMPARE(ReadBytes(target), before);
}

// The script is in place though its folder could not be synced: the command
// says so, but does not fail.
void TestCommandLine::AScriptWrittenButNotYetDurableIsToldWithSuccess()
{
    if (const std::string why = WhyNoStrace(); !why.empty())
        QSKIP(why.c_str());
    const TEditorFixture editor;
    const std::string package = editor.Folder().Write("dyndns.txt", TwoAccounts);
    const std::string folder = editor.Folder().Path("out");
    QCOMPARE(mkdir(folder.c_str(), 0755), 0);
    const std::string script = folder + "/ip-up.dyndns";
    const TResult result = Run({"--write-script", script, package}, Failing("fsync", "error=EIO", folder));
    ExpectExit(result, 0);
    QCOMPARE(result.Err, "kalmora: The file " + script
                             + " has been written, but it may not be on disk for good "
                               "yet: its folder could not be synced (Input/output error). Until the system has written "
                               "it out, a power cut could bring back the old content.\n");
    QVERIFY(ReadBytes(script).starts_with("#!/bin/sh\n"));
}

// A name that is not UTF-8 names that file and no other: not the file whose
// name holds U+FFFD where the byte was, which stays as it was; and that file
// is named by its own name.
namespace {
// An account whose name is localhost, the domain itself, so that DNS gives
// 127.0.0.1, with a provider on the peer's port in plain HTTP, with words for
// its replies or without.
struct TTryFiles {
    explicit TTryFiles(int port, bool replyRules = true)
    {
        const std::string rules = "PROVIDER_LOCAL_REPLY_GOOD='good'\nPROVIDER_LOCAL_REPLY_UNCHANGED='nochg'\n"
                                  "PROVIDER_LOCAL_REPLY_BADAUTH='badauth'\n";
        Providers = Dir.Write(
            "dyndns.conf", "PROVIDER_LOCAL_NAME='Local'\nPROVIDER_LOCAL_REQUEST_HOST='127.0.0.1'\n"
                           "PROVIDER_LOCAL_REQUEST_PORT='"
                               + std::to_string(port)
                               + "'\nPROVIDER_LOCAL_REQUEST_URL='/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}"
                                 "&myip=${MYIP}'\nPROVIDER_LOCAL_REQUEST_AUTHBASIC='yes'\nPROVIDER_LOCAL_DOMAIN_N='0'\n"
                               + (replyRules ? rules : std::string()));
        Package = Dir.Write("dyndns.txt", "OPT_DYNDNS='yes'\nDYNDNS_N='1'\nDYNDNS_PROVIDER_1='LOCAL'\n"
                                          "DYNDNS_USER_1='alice'\nDYNDNS_PASSWORD_1='secret1'\n"
                                          "DYNDNS_HOST_1='@'\nDYNDNS_DOMAIN_1='localhost'\n");
    }
    TResult Try(std::vector<std::string> more = {}) const
    {
        more.insert(more.begin(), {"--try", "1", Package, "--providers", Providers});
        return Run(more);
    }

    TScratchDir Dir;
    std::string Providers;
    std::string Package;
};

TThreadedPeer::TBehaviour Answering(const std::string &body)
{
    return [body](const TPeerConnection &connection) { connection.Send(TThreadedPeer::Reply(body)); };
}
} // namespace

void TestCommandLine::TryPrintsTheVerdictAndEndsByIt_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("replyRules");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("unchanged") << QStringLiteral("nochg 127.0.0.1") << true << 0 << QStringLiteral("unchanged");
    QTest::newRow("updated") << QStringLiteral("good 127.0.0.1") << true << 0 << QStringLiteral("updated");
    QTest::newRow("refused") << QStringLiteral("badauth") << true << 1
                             << QStringLiteral("refused: wrong user name or password");
    QTest::newRow("a word the rules do not know")
        << QStringLiteral("done") << true << 1 << QStringLiteral("unknown reply");
    // As the router counts it: the provider's definition has no words to tell more.
    QTest::newRow("no rules: accepted") << QStringLiteral("done") << false << 0 << QStringLiteral("accepted");
}

// The name's address in DNS is the address sent, so a good reply is "unchanged".
void TestCommandLine::TryPrintsTheVerdictAndEndsByIt()
{
    QFETCH(QString, body);
    QFETCH(bool, replyRules);
    QFETCH(int, status);
    QFETCH(QString, verdict);
    TThreadedPeer peer(Answering(body.toStdString()));
    const TTryFiles files(peer.Port(), replyRules);
    const TResult result = files.Try({"--plain-http"});
    ExpectExit(result, status);
    QCOMPARE(result.Err, std::string());
    QVERIFY2(result.Out.starts_with("localhost has the address 127.0.0.1 in DNS.\nverdict: " + verdict.toStdString()
                                    + "\n  HTTP/1.1 200 OK\n"),
             result.Out.c_str());
    QVERIFY2(result.Out.find("\n  " + body.toStdString() + "\n") != std::string::npos, result.Out.c_str());
    QCOMPARE(result.Out.find("localhost now points to 127.0.0.1") != std::string::npos,
             verdict == QStringLiteral("updated"));
    QCOMPARE(peer.Heads().size(), size_t{1});
    QVERIFY2(peer.Heads().front().starts_with("GET /nic/update?hostname=localhost&myip=127.0.0.1 HTTP/1.1\r\n"),
             peer.Heads().front().c_str());
}

void TestCommandLine::TrySendsTheAddressGivenInsteadOfTheNames()
{
    TThreadedPeer peer(Answering("good 192.0.2.7"));
    const TTryFiles files(peer.Port());
    TResult result = files.Try({"--plain-http", "--address", "192.0.2.7"});
    ExpectExit(result, 0);
    QVERIFY2(result.Out.starts_with("localhost has the address 127.0.0.1 in DNS.\n"
                                    "localhost will point to 192.0.2.7 until the router's next update.\n"
                                    "verdict: updated\n"),
             result.Out.c_str());
    QCOMPARE(peer.Heads().size(), size_t{1});
    QVERIFY(peer.Heads().front().starts_with("GET /nic/update?hostname=localhost&myip=192.0.2.7 HTTP/1.1\r\n"));

    // Not an address the router sends: refused before anything goes out.
    result = files.Try({"--plain-http", "--address", "192.0.2.7&myip=10.0.0.1"});
    ExpectExit(result, 1);
    QCOMPARE(result.Out, std::string());
    QCOMPARE(result.Err, std::string("kalmora: The address to send must be an IPv4 address, such as 192.0.2.1, as "
                                     "the router sends its own.\n"));
    QCOMPARE(peer.Heads().size(), size_t{1});
}

// The password crosses the network in clear only with the user's consent.
void TestCommandLine::TryAsksForPlainHttpByAnOption()
{
    TThreadedPeer peer(Answering("nochg 127.0.0.1"));
    const TTryFiles files(peer.Port());
    const TResult result = files.Try();
    ExpectExit(result, 1);
    QCOMPARE(result.Out, std::string());
    QCOMPARE(result.Err, std::string("kalmora: Local takes the update over plain HTTP only: the password crosses the "
                                     "network in clear, and anyone on the way can read it. Give --plain-http to send "
                                     "it so.\n"));
    QVERIFY(peer.Heads().empty());
}

void TestCommandLine::TryTellsAnAccountThatIsNotThere()
{
    TThreadedPeer peer(Answering("nochg 127.0.0.1"));
    const TTryFiles files(peer.Port());
    const TResult result = Run({"--try", "2", files.Package, "--providers", files.Providers, "--plain-http"});
    ExpectExit(result, 1);
    QCOMPARE(result.Err, std::string("kalmora: There is no account 2: the file holds accounts 1 to 1.\n"));
    QVERIFY(peer.Heads().empty());
}

void TestCommandLine::FileNamesAreTheirBytes()
{
    const TEditorFixture editor;
    const std::string package = editor.Folder().Write("in\xFF.txt", TwoAccounts);
    const std::string unrelated = editor.Folder().Write("out\xEF\xBF\xBD.sh", "unrelated\n");
    const std::string script = editor.Folder().Path("out\xFF.sh");
    TResult result = Run({"--write-script", script, package});
    ExpectExit(result, 0);
    QCOMPARE(result.Err, std::string());
    QVERIFY(ReadBytes(script).starts_with("#!/bin/sh\n"));
    QCOMPARE(ReadBytes(unrelated), std::string("unrelated\n"));
    for (const std::string &file : {package, editor.Folder().Write("in\xEF\xBF\xBD.txt", TwoAccounts)}) {
        result = Run({"--check", file});
        ExpectExit(result, 0);
        QCOMPARE(result.Out, "home.dyndns.org Dyn\n" + HomeRequest + "cabin.duckdns.org duckdns.org\n" + CabinRequest);
    }

    const TCommandLine window({QStringLiteral("kalmora"), FileNameText("in\xFF.txt")});
    QCOMPARE(FileNameBytes(window.WindowFile()), editor.Folder().Path("in\xFF.txt"));
    // U+FEFF is a character of a name, wherever it stands, and no mark to drop.
    const std::string marked = "\xEF\xBB\xBFin\xEF\xBB\xBF.txt";
    QCOMPARE(FileNameBytes(FileNameText(marked)), marked);
}

void TestCommandLine::TheWindowsFileIsMadeFull()
{
    const TCommandLine given({QStringLiteral("kalmora"), QStringLiteral("sub/../dyndns.txt")});
    QVERIFY(given.WantsWindow());
    QCOMPARE(given.WindowFile(), QDir::current().absoluteFilePath(QStringLiteral("dyndns.txt")));
    const TCommandLine none({QStringLiteral("kalmora")});
    QVERIFY(none.WantsWindow());
    QCOMPARE(none.WindowFile(), QString());
    QVERIFY(!TCommandLine({QStringLiteral("kalmora"), QStringLiteral("--check"), QStringLiteral("f")}).WantsWindow());
}

void TestCommandLine::QtsOwnOptionsGoToQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("toQt");
    QTest::addColumn<QString>("file");
    const QString program = QStringLiteral("kalmora");
    const auto list = [&](std::initializer_list<const char *> items) {
        QStringList arguments{program};
        for (const char *item : items)
            arguments << QString::fromUtf8(item);
        return arguments;
    };
    QTest::newRow("-style fusion FILE") << list({"-style", "fusion", "dyndns.txt"}) << list({"-style", "fusion"})
                                        << QStringLiteral("dyndns.txt");
    QTest::newRow("FILE -style=fusion -reverse") << list({"dyndns.txt", "-style=fusion", "-reverse"})
                                                 << list({"-style=fusion", "-reverse"}) << QStringLiteral("dyndns.txt");
    QTest::newRow("--platform, -stylesheet")
        << list({"--platform", "offscreen", "-stylesheet", "dark.qss"})
        << list({"--platform", "offscreen", "-stylesheet", "dark.qss"}) << QString();
    // The value is Qt's even where it looks like a file or an option.
    QTest::newRow("-qwindowtitle -reverse") << list({"-qwindowtitle", "-reverse", "dyndns.txt"})
                                            << list({"-qwindowtitle", "-reverse"}) << QStringLiteral("dyndns.txt");
    QTest::newRow("a file named -reverse after --")
        << list({"-reverse", "--", "-reverse"}) << list({"-reverse"}) << QStringLiteral("-reverse");
}

void TestCommandLine::QtsOwnOptionsGoToQt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, toQt);
    QFETCH(QString, file);
    const TCommandLine commandLine(arguments);
    QVERIFY(commandLine.WantsWindow());
    QCOMPARE(commandLine.QtArguments(), toQt);
    QCOMPARE(commandLine.WindowFile(), file.isEmpty() ? QString() : QDir::current().absoluteFilePath(file));
}

void TestCommandLine::TextsAreGermanWhereTheUserReadsGermanButDataIsNot()
{
    const std::string german = "de_DE.UTF-8";
    TResult result = Run({"--help"}, {}, german);
    ExpectExit(result, 0);
    // Qt's own words of the help come from Qt's German catalogue.
    for (const char *text : {"Aufruf: ", "\nOptionen:\n", "Kalmora bearbeitet die DynDNS-Konten",
                             "Diese Hilfe zeigen und beenden.", "\nArgumente:\n"})
        QVERIFY2(result.Out.find(text) != std::string::npos, text);

    result = Run({"-foo"}, {}, german);
    ExpectExit(result, 1);
    QCOMPARE(result.Err, std::string("kalmora: Unbekannte Option 'foo'.\n"
                                     "\u201Ekalmora --help\u201C zeigt weitere Informationen.\n"));

    const TEditorFixture editor;
    const std::string bad =
        editor.Folder().Write("bad.txt", Replaced(Replaced(TwoAccounts, "OPT_DYNDNS='yes'\n", ""), "'DUCK'", "'GONE'"));
    result = Run({"--check", bad, "--providers", editor.Folder().Path("dyndns.conf")}, {}, german);
    ExpectExit(result, 1);
    QCOMPARE(result.Out, "home.dyndns.org Dyn\n" + HomeRequest + "cabin.duckdns.org GONE\n");
    QCOMPARE(result.Err, std::string("kalmora: Die Konfiguration enth\u00E4lt keinen Schalter OPT_DYNDNS, daher "
                                     "k\u00F6nnen die DynDNS-Einstellungen nicht in ihr gespeichert werden.\n"
                                     "kalmora: Das Konto cabin.duckdns.org hat keinen Anbieter, den die "
                                     "Anbieterdefinitionen kennen. W\u00E4hlen Sie einen Anbieter daf\u00FCr und "
                                     "erzeugen Sie das Skript dann erneut.\n"));

    // The script's bytes are the router's, in no language.
    const std::string good = editor.Folder().Write("good.txt", TwoAccounts);
    for (const std::string &language : {std::string(), german})
        ExpectExit(Run({"--write-script", editor.Folder().Path("script" + language), good}, {}, language), 0);
    QVERIFY(!ReadBytes(editor.Folder().Path("script")).empty());
    QCOMPARE(ReadBytes(editor.Folder().Path("script" + german)), ReadBytes(editor.Folder().Path("script")));
}

void TestCommandLine::AWindowWithoutADisplayIsOnePlainLine_data()
{
    QTest::addColumn<QString>("display"); // empty: none set
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("line");
    const QString english = QStringLiteral("kalmora: cannot open a window: no display could be reached. --check and "
                                           "--write-script need none.\n");
    QTest::newRow("none set") << QString() << QString() << english;
    QTest::newRow("one that is not there") << QStringLiteral(":no-such-display") << QString() << english;
    QTest::newRow("German") << QString() << QStringLiteral("de_DE.UTF-8")
                            << QStringLiteral("kalmora: Es kann kein Fenster ge\u00F6ffnet werden: Keine Anzeige ist "
                                              "erreichbar. --check und --write-script brauchen keine.\n");
}

// Qt would abort with its own messages about plugins and reinstalling.
void TestCommandLine::AWindowWithoutADisplayIsOnePlainLine()
{
    QFETCH(QString, display);
    QFETCH(QString, language);
    QFETCH(QString, line);
    const TEditorFixture editor;
    const std::vector<std::string> more =
        display.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{"DISPLAY=" + display.toStdString()};
    const TResult result = Run({editor.Folder().Write("dyndns.txt", TwoAccounts)}, {}, language.toStdString(), more);
    ExpectExit(result, 1);
    QCOMPARE(QString::fromStdString(result.Err), line);
    QCOMPARE(result.Out, std::string());
}

QTEST_MAIN(TestCommandLine)
#include "u_CommandLine_test.moc"
