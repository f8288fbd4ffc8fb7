#include "u_CommandLine.h"

#include "u_AppInfo.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsCheck.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"
#include "u_ProviderSearch.h"
#include "u_QtOptions.h"
#include "u_QtText.h"
#include "u_ScriptOutput.h"
#include "u_Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

const char *const Description =
    QT_TRANSLATE_NOOP("TCommandLine", "Kalmora edits the dynamic-DNS accounts in the package file of a Norrik router\n"
                                      "(dyndns.txt) and writes the router's update script.\n"
                                      "\n"
                                      "Without --check or --write-script it opens its window on FILE, or asks for a\n"
                                      "file when none is given. --check and --write-script need no display; they end\n"
                                      "with exit status 0 on success and 1 otherwise, each problem on standard error.\n"
                                      "\n"
                                      "Qt's own options, such as -style NAME, -platform NAME and -reverse, are taken\n"
                                      "as in every Qt program.");

const char CheckOption[] = "check";
const char WriteScriptOption[] = "write-script";
const char ProvidersOption[] = "providers";
const char HelpOption[] = "help";
const char VersionOption[] = "version";

struct TOptionText {
    QStringList Names;
    const char *Description;
    const char *ValueName = nullptr; // none for an option without a value
};

QString Text(const char *text)
{
    return QString::fromUtf8(text);
}

// The texts of the help and the messages, in the user's language once the
// translations are installed.
QString CommandLineText(const char *text)
{
    return QCoreApplication::translate("TCommandLine", text);
}

QList<QCommandLineOption> Options()
{
    const TOptionText texts[] = {
        {.Names = {Text("h"), Text(HelpOption)},
         .Description = QT_TRANSLATE_NOOP("TCommandLine", "Show this help and exit.")},
        {.Names = {Text("v"), Text(VersionOption)},
         .Description = QT_TRANSLATE_NOOP("TCommandLine", "Show the version and exit.")},
        {.Names = {Text(CheckOption)},
         .Description = QT_TRANSLATE_NOOP("TCommandLine", "Check FILE without the window: print each account as "
                                                          "\"host.domain provider\" and below it, indented, how the "
                                                          "router will send the request (over TLS or plain HTTP), "
                                                          "the request itself, with *** for the password and "
                                                          "the secret, and how the provider's replies are judged; "
                                                          "then every problem that would stop Save or "
                                                          "Generate Script, and warnings, which do not change the "
                                                          "exit status: what the window warns of on opening FILE, "
                                                          "and single quotes in values.")},
        {.Names = {Text(WriteScriptOption)},
         .Description = QT_TRANSLATE_NOOP("TCommandLine", "Write the update script for the accounts of FILE to OUT "
                                                          "without the window, as Generate Script does: with the "
                                                          "same checks, and readable, writable and executable by "
                                                          "its owner only. What --check refuses it refuses too, "
                                                          "and it tells the same problems and warnings."),
         .ValueName = "OUT"},
        {.Names = {Text(ProvidersOption)},
         .Description = QT_TRANSLATE_NOOP("TCommandLine", "With --check or --write-script: read the provider "
                                                          "definitions from PATH instead of the dyndns.conf that "
                                                          "the window would find."),
         .ValueName = "PATH"},
    };
    QList<QCommandLineOption> options;
    for (const TOptionText &text : texts)
        options.append(QCommandLineOption(text.Names, CommandLineText(text.Description),
                                          text.ValueName != nullptr ? Text(text.ValueName) : QString()));
    return options;
}

// What was asked for, as far as the mistakes below need it.
struct TRequest {
    bool Check;
    bool WriteScript;
    bool Providers;
    qsizetype Files;
    bool EmptyName;

    bool Headless() const { return Check || WriteScript; }
};

struct TRule {
    bool (*Broken)(const TRequest &request);
    const char *Mistake;
};
const TRule Rules[] = {
    {[](const TRequest &r) { return r.Check && r.WriteScript; },
     QT_TRANSLATE_NOOP("TCommandLine", "--check and --write-script cannot be given together.")},
    {[](const TRequest &r) { return r.Files > 1; }, QT_TRANSLATE_NOOP("TCommandLine", "Only one FILE can be given.")},
    {[](const TRequest &r) { return r.Headless() && r.Files == 0; },
     QT_TRANSLATE_NOOP("TCommandLine", "--check and --write-script need the FILE to read.")},
    {[](const TRequest &r) { return r.Providers && !r.Headless(); },
     QT_TRANSLATE_NOOP("TCommandLine", "--providers goes with --check or --write-script only.")},
    {[](const TRequest &r) { return r.EmptyName; }, QT_TRANSLATE_NOOP("TCommandLine", "A file name is empty.")},
};

void Print(FILE *stream, const std::string &bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

// Texts from files reach the terminal escaped, so that a value cannot set
// the title or clear the screen; the line breaks are the messages' own.
void PrintLine(FILE *stream, const std::string &bytes)
{
    Print(stream, TerminalText(bytes) + "\n");
}

// Messages of the core go out as their bytes, like the file's own texts in them.
void TellProblem(const std::string &message)
{
    PrintLine(stderr, "kalmora: " + message);
}

std::string VersionText()
{
    return std::string("kalmora ") + AppInfo::Version + "\n" + AppInfo::CopyrightLine + "\n\n"
           + TCommandLine::tr("Kalmora is free software under the MIT licence; it comes without any warranty.")
                 .toLocal8Bit()
                 .toStdString()
           + "\n";
}

// Warnings leave the exit status as it is.
void TellWarnings(const TDynDnsCheck &check)
{
    for (const std::string &warning : check.Warnings())
        TellProblem(TCommandLine::tr("warning: ").toStdString() + warning);
}

// The exit status. What --check refuses is refused before the script
// exists, and what it warns of is told, so that the two agree.
int WriteAccountsScript(const std::string &output, const std::vector<TScriptInput> &inputs, const TDynDnsCheck &check,
                        const TDynDnsProviders &providers)
{
    const std::vector<std::string> problems = check.Problems();
    for (const std::string &problem : problems)
        TellProblem(problem);
    TellWarnings(check);
    if (!problems.empty())
        return 1;
    try {
        // Written, though not all went as expected: told, but no failure.
        for (const std::string &warning : GenerateScript(output, inputs, check.Accounts(), providers))
            TellProblem(warning);
        return 0;
    } catch (const EScriptRefused &refused) {
        TellProblem(refused.what());
    }
    return 1;
}

} // namespace

TCommandLine::TCommandLine(const QStringList &arguments) : FGiven(arguments)
{
    FParser.setApplicationDescription(CommandLineText(Description));
    FParser.addOptions(Options());
    FParser.addPositionalArgument(Text("FILE"), tr("The router's DynDNS package file, such as dyndns.txt."),
                                  Text("[FILE]"));
    // "-foo" is one unknown option, as in other Qt programs, not -f -o -o.
    FParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const TQtOptionSplit split = SplitQtOptions(arguments);
    FQtOptions = split.Qt;
    if (!split.Mistake.isEmpty()) {
        FAction = TAction::Mistake;
        FMistake = split.Mistake;
    } else if (FParser.parse(split.Own))
        FAction = Decide();
    else {
        FAction = TAction::Mistake;
        FMistake = FParser.errorText();
    }
}

QStringList TCommandLine::Arguments(int argc, char **argv)
{
    QStringList arguments;
    // File names among them keep their bytes, UTF-8 or not.
    for (int i = 0; i < argc; ++i)
        arguments.append(FileNameText(argv[i]));
    return arguments;
}

TCommandLine::TAction TCommandLine::Decide()
{
    if (FParser.isSet(Text(HelpOption)))
        return TAction::Help;
    if (FParser.isSet(Text(VersionOption)))
        return TAction::Version;
    const QStringList files = FParser.positionalArguments();
    const bool writeScript = FParser.isSet(Text(WriteScriptOption));
    const bool providers = FParser.isSet(Text(ProvidersOption));
    FScriptFile = FParser.value(Text(WriteScriptOption));
    FProvidersFile = FParser.value(Text(ProvidersOption));
    const bool emptyName =
        files.contains(QString()) || (writeScript && FScriptFile.isEmpty()) || (providers && FProvidersFile.isEmpty());
    const TRequest request{.Check = FParser.isSet(Text(CheckOption)),
                           .WriteScript = writeScript,
                           .Providers = providers,
                           .Files = files.size(),
                           .EmptyName = emptyName};
    for (const TRule &rule : Rules) {
        if (rule.Broken(request)) {
            FMistake = CommandLineText(rule.Mistake);
            return TAction::Mistake;
        }
    }
    if (!files.isEmpty())
        FFile = files.constFirst();
    if (request.Check)
        return TAction::Check;
    return request.WriteScript ? TAction::WriteScript : TAction::Window;
}

QString TCommandLine::WindowFile() const
{
    if (FFile.isEmpty() || FFile.startsWith(u'/'))
        return FFile.isEmpty() ? QString() : QDir::cleanPath(FFile);
    // The current folder as its bytes: Qt's own would lose those that are not UTF-8.
    std::string current(PATH_MAX, '\0');
    if (getcwd(current.data(), current.size()) == nullptr)
        return QDir::cleanPath(QDir::current().absoluteFilePath(FFile));
    current.resize(std::strlen(current.c_str()));
    return QDir::cleanPath(FileNameText(current) + u'/' + FFile);
}

int TCommandLine::RunWithoutWindow(int argc, char **argv) const
{
    // Core only: it needs no display. It gives the program's folder, where
    // the provider definitions are looked for, and its name in the help.
    QCoreApplication application(argc, argv);
    const TTranslations translations{QLocale()};
    // The help and the mistakes were first read before there was an
    // application to translate them; read in the user's language now.
    const TCommandLine translated(FGiven);
    int status = 1;
    switch (FAction) {
    case TAction::Help:
        Print(stdout, translated.FParser.helpText().toLocal8Bit().toStdString());
        status = 0;
        break;
    case TAction::Version:
        Print(stdout, VersionText());
        status = 0;
        break;
    case TAction::Check:
        status = RunCheck();
        break;
    case TAction::WriteScript:
        status = RunWriteScript();
        break;
    case TAction::Mistake:
        status = translated.TellMistake();
        break;
    case TAction::Window:
        // Main opens the window instead; there is nothing to run without it.
        break;
    }
    // Output that did not arrive, a full disk for example, is a failure too.
    if (std::fflush(stdout) != 0) {
        TellProblem(tr("cannot write the output.").toLocal8Bit().toStdString());
        return 1;
    }
    return status;
}

int TCommandLine::TellMistake() const
{
    TellProblem(FMistake.toLocal8Bit().toStdString());
    PrintLine(stderr, tr("Try 'kalmora --help' for more information.").toLocal8Bit().toStdString());
    return 1;
}

std::string TCommandLine::ProviderFile() const
{
    if (!FProvidersFile.isEmpty())
        return CarriedBytes(FProvidersFile);
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString found = FindProviderFile(programFolder, QDir::currentPath());
    if (found.isEmpty())
        throw std::runtime_error(
            tr("could not load provider data: there is no dyndns.conf in any of these places:\n  %1\nName one "
               "with --providers.")
                .arg(ProviderFileCandidates(programFolder, QDir::currentPath()).join(QStringLiteral("\n  ")))
                .toStdString());
    // Found by Qt, whose names may have lost bytes.
    return FileNameBytes(found);
}

int TCommandLine::RunCheck() const
{
    try {
        const TDynDnsProviders providers(ProviderFile());
        const TDynDnsCheck check(CarriedBytes(FFile), providers);
        const std::vector<std::string> accounts = check.AccountLines();
        for (size_t place = 0; place < accounts.size(); ++place) {
            PrintLine(stdout, accounts[place]);
            for (const std::string &line : check.RequestLines(place))
                PrintLine(stdout, "  " + line);
            for (const std::string &line : check.ReplyRuleLines(place))
                PrintLine(stdout, "  " + line);
        }
        int status = 0;
        for (const std::string &problem : check.Problems()) {
            TellProblem(problem);
            status = 1;
        }
        TellWarnings(check);
        return status;
    } catch (const std::exception &error) {
        TellProblem(error.what());
    }
    return 1;
}

int TCommandLine::RunWriteScript() const
{
    try {
        const std::string providerFile = ProviderFile();
        const TDynDnsProviders providers(providerFile);
        const TDynDnsCheck check(CarriedBytes(FFile), providers);
        return WriteAccountsScript(CarriedBytes(FScriptFile),
                                   {{TScriptInput::TKind::PackageFile, CarriedBytes(FFile)},
                                    {TScriptInput::TKind::ProviderDefinitions, providerFile}},
                                   check, providers);
    } catch (const std::exception &error) {
        TellProblem(error.what());
    }
    return 1;
}
