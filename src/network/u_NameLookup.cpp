#include "u_NameLookup.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>

namespace {
QString LookupText(const char *text)
{
    return QCoreApplication::translate("TNameLookup", text);
}
} // namespace

TNameLookup::TNameLookup(QObject *parent) : QObject(parent)
{
    // A coarse timer may fire 5 % early.
    FBound.setTimerType(Qt::PreciseTimer);
    FBound.setSingleShot(true);
    FBound.setInterval(Bound);
    connect(&FBound, &QTimer::timeout, this, &TNameLookup::BoundPassed);
}

TNameLookup::~TNameLookup()
{
    Cancel();
}

void TNameLookup::Start(const std::string &name)
{
    Cancel();
    FName = QString::fromStdString(name);
    FBound.start();
    FId = QHostInfo::lookupHost(FName, this, &TNameLookup::HostFound);
}

void TNameLookup::Cancel()
{
    FBound.stop();
    if (Running())
        QHostInfo::abortHostLookup(FId);
    FId = NoLookup;
}

void TNameLookup::HostFound(const QHostInfo &info)
{
    // An aborted lookup may still report; only the running one counts.
    if (info.lookupId() != FId)
        return;
    FBound.stop();
    FId = NoLookup;
    for (const QHostAddress &address : info.addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            emit Finished(address.toString(), {});
            return;
        }
    const QString problem = info.error() == QHostInfo::NoError
                                ? LookupText(QT_TRANSLATE_NOOP("TNameLookup", "it has no IPv4 address"))
                                : info.errorString();
    emit Finished({}, problem);
}

void TNameLookup::BoundPassed()
{
    Cancel();
    emit Finished({}, LookupText(QT_TRANSLATE_NOOP("TNameLookup", "the lookup took longer than 20 seconds")));
}
