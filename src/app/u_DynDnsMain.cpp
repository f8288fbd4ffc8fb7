#include "u_DynDnsMain.h"

#include "u_ArgumentVector.h"
#include "u_BwException.h"
#include "u_CommandLine.h"
#include "u_ProgramIcon.h"
#include "u_QtText.h"
#include "u_Translations.h"
#include "u_UserDialogs.h"
#include "w_About.h"
#include "w_Kalmora.h"

#include <QApplication>
#include <QLocale>

#include <exception>

int Main(int argc, char **argv, std::chrono::milliseconds splashWait)
{
    // Decided before QApplication, which needs a display.
    const TCommandLine commandLine(TCommandLine::Arguments(argc, argv));
    if (!commandLine.WantsWindow())
        return commandLine.RunWithoutWindow(argc, argv);
    // Qt's own options only: the program's file is none of Qt's business.
    TArgumentVector qtArguments(commandLine.QtArguments());
    QApplication application(qtArguments.Count(), qtArguments.Values());
    QApplication::setApplicationName(QStringLiteral("kalmora"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.kalmora"));
    QApplication::setWindowIcon(ProgramIcon());
    const TTranslations translations{QLocale()};
    try {
        ShowSplash(splashWait);
        Tf_Kalmora window(commandLine.WindowFile());
        window.show();
        return QApplication::exec();
    } catch (const EAbort &) {
        // The page has already said what went wrong.
    } catch (const std::exception &error) {
        TUserDialogs::Current().ShowError(nullptr, MessageText(error.what()));
    }
    return 1;
}
