#include "u_CommandLine.h"

#include "u_AccountTry.h"
#include "u_AppInfo.h"
#include "u_BwStringfunc.h"
#include "u_DynDnsCheck.h"
#include "u_DynDnsScript.h"
#include "u_Kalmora.h"
#include "u_NameLookup.h"
#include "u_ProviderSearch.h"
#include "u_QtOptions.h"
#include "u_QtText.h"
#include "u_ScriptOutput.h"
#include "u_Translations.h"
#include "u_UpdateSender.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

const char *const Description =
    QT_TRANSLATE_NOOP("TCommandLine", "Kalmora edits the dynamic-DNS accounts in the package file of a Norrik router\n"
                                      "(dyndns.txt) and writes the router's update script.\n"
                                      "\n"
                                      "Without --check, --write-script or --try it opens its window on FILE, or asks\n"
                                      "for a file when none is given. --check, --write-script and --try need no\n"
                                      "display; they end with exit status 0 on success and 1 otherwise, each problem\n"
                                      "on standard error.\n"
                                      "\n"
                                      "Qt's own options, such as -style NAME, -platform NAME and -reverse, are taken\n"
                                      "as in every Qt program.");

const char CheckOption[] = "check";
const char WriteScriptOption[] = "write-script";
const char TryOption[] = "try";
const char AddressOption[] = "address";
const char PlainHttpOption[] = "plain-http";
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
        {.Names = {Text(TryOption)},
         .Description = QT_TRANSLATE_NOOP("TCommandLine", "Try account N of FILE from this computer, as the window's "
                                                          "Try does: look its name up in DNS (of a host list the "
                                                          "first), send the router's request with the address the "
                                                          "name has, so that nothing moves, over TLS where the "
                                                          "provider allows it, and print the verdict on the reply, "
                                                          "what to do about it and the reply itself. Exit status 0 "
                                                          "when the verdict is \"updated\", \"unchanged\" or "
                                                          "\"accepted\"."),
         .ValueName = "N"},
        {.Names = {Text(AddressOption)},
         .Description = QT_TRANSLATE_NOOP("TCommandLine", "With --try: send ADDRESS instead of the address the name "
                                                          "has in DNS, or where it has none. The name will point "
                                                          "there until the router's next update."),
         .ValueName = "ADDRESS"},
        {.Names = {Text(PlainHttpOption)},
         .Description = QT_TRANSLATE_NOOP("TCommandLine", "With --try: send the request of a provider that takes "
                                                          "no TLS, over plain HTTP, where the password crosses the "
                                                          "network in clear.")},
        {.Names = {Text(ProvidersOption)},
         .Description = QT_TRANSLATE_NOOP("TCommandLine", "With --check, --write-script or --try: read the provider "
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
    bool Try;
    bool TryOptions;
    bool BadNumber;
    bool Providers;
    qsizetype Files;
    bool EmptyName;

    bool Headless() const { return Check || WriteScript || Try; }
};

struct TRule {
    bool (*Broken)(const TRequest &request);
    const char *Mistake;
};
const TRule Rules[] = {
    {[](const TRequest &r) { return r.Check && r.WriteScript; },
     QT_TRANSLATE_NOOP("TCommandLine", "--check and --write-script cannot be given together.")},
    {[](const TRequest &r) { return r.Try && (r.Check || r.WriteScript); },
     QT_TRANSLATE_NOOP("TCommandLine", "--try cannot be given with --check or --write-script.")},
    {[](const TRequest &r) { return r.Files > 1; }, QT_TRANSLATE_NOOP("TCommandLine", "Only one FILE can be given.")},
    {[](const TRequest &r) { return r.Headless() && r.Files == 0; },
     QT_TRANSLATE_NOOP("TCommandLine", "--check, --write-script and --try need the FILE to read.")},
    {[](const TRequest &r) { return r.Providers && !r.Headless(); },
     QT_TRANSLATE_NOOP("TCommandLine", "--providers goes with --check, --write-script or --try only.")},
    {[](const TRequest &r) { return r.TryOptions && !r.Try; },
     QT_TRANSLATE_NOOP("TCommandLine", "--address and --plain-http go with --try only.")},
    {[](const TRequest &r) { return r.BadNumber; },
     QT_TRANSLATE_NOOP("TCommandLine", "--try takes the number of an account, 1 for the first.")},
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

struct TLookedUp {
    std::string Address;
    std::string Problem;
};

// The name's address in DNS, waited for in an event loop of its own.
TLookedUp LookUp(const std::string &name)
{
    TNameLookup lookup;
    QEventLoop loop;
    std::optional<TLookedUp> result;
    QObject::connect(&lookup, &TNameLookup::Finished, &loop, [&](const QString &address, const QString &problem) {
        result = TLookedUp{address.toStdString(), problem.toStdString()};
        loop.quit();
    });
    lookup.Start(name);
    if (!result)
        loop.exec();
    return *result;
}

TSendOutcome Send(const TAccountTry &attempt, const std::string &address)
{
    TUpdateSender sender;
    QEventLoop loop;
    std::optional<TSendOutcome> result;
    QObject::connect(&sender, &TUpdateSender::Finished, &loop, [&](const TSendOutcome &outcome) {
        result = outcome;
        loop.quit();
    });
    sender.Send(attempt.Request(address), attempt.OverTls(), attempt.Rules());
    if (!result)
        loop.exec();
    return *result;
}

std::string CommandLineBytes(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

// The reply's lines below the verdict, indented, without their CR.
void PrintReply(const QByteArray &reply)
{
    if (reply.isEmpty())
        return;
    for (QByteArray line : reply.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        PrintLine(stdout, "  " + line.toStdString());
    }
}

// The exit status. Asks nothing: what the window asks about, an option
// of the command line consents to, or the try is refused.
int TryAccount(const TAccountTry &attempt, const std::string &given, bool plainHttp)
{
    if (!attempt.OverTls() && attempt.SendsSecret() && !plainHttp) {
        TellProblem(attempt.PlainHttpRefusal());
        return 1;
    }
    if (!attempt.SendsAddress()) {
        TellProblem(CommandLineBytes(
            TCommandLine::tr("The request of %1 carries no address: the provider would take this computer's, and %2 "
                             "would point there until the router's next update. Try it in the window, which asks "
                             "first.")
                .arg(MessageText(attempt.Provider().Name()), MessageText(attempt.Name()))));
        return 1;
    }
    if (const std::optional<std::string> problem = given.empty() ? std::nullopt : TAccountTry::AddressProblem(given)) {
        TellProblem(*problem);
        return 1;
    }
    if (attempt.OfHostList())
        PrintLine(stdout, attempt.HostListNote());
    const TLookedUp found = LookUp(attempt.Name());
    PrintLine(stdout, attempt.LookupNote(found.Address, found.Problem));
    const std::string address = given.empty() ? found.Address : given;
    if (address.empty()) {
        TellProblem(CommandLineBytes(TCommandLine::tr("Give the address to send with --address.")));
        return 1;
    }
    if (address != found.Address)
        PrintLine(stdout, attempt.MovesNote(address));
    const TSendOutcome outcome = Send(attempt, address);
    PrintLine(stdout, "verdict: " + RouterWords(outcome.Judgement));
    PrintReply(outcome.Reply);
    PrintLine(stdout, VerdictAdvice(outcome.Judgement));
    if (outcome.Judgement.Verdict == TVerdict::Updated)
        PrintLine(stdout, attempt.UpdatedNote(address));
    else if (outcome.Judgement.Verdict == TVerdict::WrongLogin && !attempt.LoginHint().empty())
        PrintLine(stdout, attempt.LoginHint());
    else if (outcome.Reply.isEmpty() && !outcome.Problem.isEmpty())
        PrintLine(stdout, CommandLineBytes(TCommandLine::tr("The network said: %1").arg(outcome.Problem)));
    return TAccountTry::Works(outcome.Judgement.Verdict) ? 0 : 1;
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
    const bool tries = FParser.isSet(Text(TryOption));
    const bool providers = FParser.isSet(Text(ProvidersOption));
    FScriptFile = FParser.value(Text(WriteScriptOption));
    FProvidersFile = FParser.value(Text(ProvidersOption));
    FAddress = FParser.value(Text(AddressOption));
    FPlainHttp = FParser.isSet(Text(PlainHttpOption));
    bool isNumber = false;
    FAccountNumber = FParser.value(Text(TryOption)).toInt(&isNumber);
    const bool emptyName =
        files.contains(QString()) || (writeScript && FScriptFile.isEmpty()) || (providers && FProvidersFile.isEmpty());
    const TRequest request{.Check = FParser.isSet(Text(CheckOption)),
                           .WriteScript = writeScript,
                           .Try = tries,
                           .TryOptions = FParser.isSet(Text(AddressOption)) || FPlainHttp,
                           .BadNumber = tries && (!isNumber || FAccountNumber < 1),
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
    if (request.Try)
        return TAction::Try;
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
    case TAction::Try:
        status = RunTry();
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

int TCommandLine::RunTry() const
{
    try {
        const TDynDnsProviders providers(ProviderFile());
        const TDynDnsCheck check(CarriedBytes(FFile), providers);
        const std::span<const TDynDnsEntry *const> accounts = check.Accounts();
        if (accounts.empty())
            throw std::runtime_error(CommandLineBytes(tr("The file holds no account to try.")));
        if (static_cast<size_t>(FAccountNumber) > accounts.size())
            throw std::runtime_error(CommandLineBytes(tr("There is no account %1: the file holds accounts 1 to %2.")
                                                          .arg(FAccountNumber)
                                                          .arg(accounts.size())));
        const size_t place = static_cast<size_t>(FAccountNumber) - 1;
        const TAccountTry attempt(*accounts[place], place, providers);
        return TryAccount(attempt, CarriedBytes(FAddress), FPlainHttp);
    } catch (const std::exception &error) {
        TellProblem(error.what());
    }
    return 1;
}
