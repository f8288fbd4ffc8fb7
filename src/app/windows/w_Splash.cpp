#include "w_Splash.h"

#include "w_About.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TSplash::TSplash(std::chrono::milliseconds longest) : FForm(Tf_About::CreateSplash())
{
    FForm->show();
    // Once, so that the splash is painted before the program goes on.
    QCoreApplication::processEvents();
    FLongest.setSingleShot(true);
    connect(&FLongest, &QTimer::timeout, this, &TSplash::Finish);
    FLongest.start(longest);
    QCoreApplication::instance()->installEventFilter(this);
}

TSplash::~TSplash() = default;

void TSplash::Finish()
{
    if (!FForm)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    FLongest.stop();
    FForm->hide();
    // Later: the splash may be finished from within one of its own events.
    FForm.release()->deleteLater();
}

bool TSplash::IsShown() const
{
    return FForm && FForm->isVisible();
}

// A press on the splash ends it and does nothing else: the sponsor's logo
// fills most of it, and a click meant to end it would otherwise open a browser.
bool TSplash::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (widget == nullptr || !FForm)
        return false;
    const bool onSplash = widget->window() == FForm.get();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        if (!onSplash)
            return false;
        Finish();
        return true;
    case QEvent::Show:
        if (!onSplash && widget->isWindow())
            Finish();
        return false;
    default:
        return false;
    }
}
