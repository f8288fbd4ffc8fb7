/*
 * Ends the program at its first idle moment after a main window's paint event, by way of an event
 * filter on the whole application that a Qt pre-routine installs.
 */
#include "IdleProbe.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>

#include <unistd.h>

namespace {
class TIdleProbe : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (FWaiting || event->type() != QEvent::Paint || qobject_cast<QMainWindow *>(watched) == nullptr)
            return false;
        // Set once, so later paints add no second connection.
        FWaiting = true;
        // Nothing is left to do once the loop would wait for the next event.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [] {
            static const char idle[] = "idle\n";
            [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, idle, sizeof idle - 1);
            // Skips destructors and stdio flushing, hence the direct write above.
            _exit(0);
        });
        return false;
    }

private:
    bool FWaiting = false;
};

void InstallProbe()
{
    QCoreApplication::instance()->installEventFilter(new TIdleProbe);
}
} // namespace

void ReportIdleAndEnd()
{
    qAddPreRoutine(InstallProbe);
}
