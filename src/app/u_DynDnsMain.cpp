#include "u_DynDnsMain.h"

#include "u_ArgumentVector.h"
#include "u_BwException.h"
#include "u_CommandLine.h"
#include "u_DisplayGuard.h"
#include "u_ProgramIcon.h"
#include "u_QtText.h"
#include "u_Translations.h"
#include "u_UserDialogs.h"
#include "w_Kalmora.h"
#include "w_Splash.h"

#include <QApplication>
#include <QLocale>

#include <exception>
#include <optional>

int Main(int argc, char **argv)
{
    // Decided before QApplication, which needs a display.
    const TCommandLine commandLine(TCommandLine::Arguments(argc, argv));
    if (!commandLine.WantsWindow())
        return commandLine.RunWithoutWindow(argc, argv);
    // Qt's own options only: the program's file is none of Qt's business.
    TArgumentVector qtArguments(commandLine.QtArguments());
    // While QApplication is built, which fails where there is no display.
    std::optional<TDisplayGuard> noDisplay(std::in_place);
    QApplication application(qtArguments.Count(), qtArguments.Values());
    noDisplay.reset();
    QApplication::setApplicationName(QStringLiteral("kalmora"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.kalmora"));
    QApplication::setWindowIcon(ProgramIcon());
    const TTranslations translations{QLocale()};
    try {
        TSplash splash;
        Tf_Kalmora window(commandLine.WindowFile());
        window.show();
        splash.Finish();
        return QApplication::exec();
    } catch (const EAbort &) {
        // The page has already said what went wrong.
    } catch (const std::exception &error) {
        TUserDialogs::Current().ShowError(nullptr, MessageText(error.what()));
    }
    return 1;
}
