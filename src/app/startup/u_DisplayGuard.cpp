#include "u_DisplayGuard.h"

#include <QLocale>
#include <QMessageLogger>
#include <QString>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct THeldMessage {
    QtMsgType Type;
    QString Text;
};

// Qt's handler is a plain function: what it holds lives here, for the one
// guard there is at a time.
std::vector<THeldMessage> &Held()
{
    static std::vector<THeldMessage> held;
    return held;
}

QtMessageHandler &Previous()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

void Hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        Held().push_back({type, text});
        return;
    }
    (void)context;
    std::fputs(TDisplayGuard::NoDisplayLine().toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    // Qt is half built and would abort: nothing else is to run.
    std::_Exit(1);
}

} // namespace

TDisplayGuard::TDisplayGuard()
{
    Previous() = qInstallMessageHandler(Hold);
}

TDisplayGuard::~TDisplayGuard()
{
    qInstallMessageHandler(Previous());
    const QMessageLogger logger;
    for (const THeldMessage &message : Held()) {
        switch (message.Type) {
        case QtDebugMsg:
            logger.debug("%s", qUtf8Printable(message.Text));
            break;
        case QtInfoMsg:
            logger.info("%s", qUtf8Printable(message.Text));
            break;
        case QtWarningMsg:
        case QtFatalMsg:
            logger.warning("%s", qUtf8Printable(message.Text));
            break;
        case QtCriticalMsg:
            logger.critical("%s", qUtf8Printable(message.Text));
            break;
        }
    }
    Held().clear();
}

// There is no application object yet to install translations in: the
// program's catalogue is asked directly.
QString TDisplayGuard::NoDisplayLine()
{
    const char *text = QT_TR_NOOP("kalmora: cannot open a window: no display could be reached. --check and "
                                  "--write-script need none.");
    QTranslator catalogue;
    if (catalogue.load(QLocale(), QStringLiteral("kalmora"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        const QString translated = catalogue.translate("TDisplayGuard", text);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(text);
}
