#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

// What the program was asked for on its command line. It is decided from the
// arguments alone, before any application object exists, so that the help,
// the version, the checks and a mistyped option need no display.
class TCommandLine {
    Q_DECLARE_TR_FUNCTIONS(TCommandLine)

public:
    explicit TCommandLine(const QStringList &arguments);
    TCommandLine(const TCommandLine &) = delete;
    TCommandLine &operator=(const TCommandLine &) = delete;

    // The program's arguments as Qt would decode them.
    static QStringList Arguments(int argc, char **argv);

    bool WantsWindow() const { return FAction == TAction::Window; }
    // What QApplication is given: the program's name and Qt's own options
    // with their values (-style fusion, -reverse).
    const QStringList &QtArguments() const { return FQtOptions; }
    // The file the window opens instead of asking for one, as a full path;
    // empty when none was given.
    QString WindowFile() const;
    // Runs what needs no window and returns the exit code: 0 on success, 1
    // with the messages on standard error otherwise.
    int RunWithoutWindow(int argc, char **argv) const;

private:
    enum class TAction { Window, Help, Version, Check, WriteScript, Try, Mistake };

    TAction Decide();
    int RunCheck() const;
    int RunWriteScript() const;
    int RunTry() const;
    int TellMistake() const;
    std::string ProviderFile() const;

    QStringList FGiven;
    QCommandLineParser FParser;
    TAction FAction = TAction::Window;
    QString FFile;
    QString FScriptFile;
    QString FProvidersFile;
    // --try's account, from 1, and what goes with it.
    int32_t FAccountNumber = 0;
    QString FAddress;
    bool FPlainHttp = false;
    QString FMistake;
    QStringList FQtOptions;
};
