#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <string>

class QHostInfo;

// The IPv4 address that a name has in DNS now, as this computer's resolver
// gives it: the address the router sends is its IPv4 address. Looked up
// without blocking the event loop, and bounded in time.
class TNameLookup : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds Bound{20};

    explicit TNameLookup(QObject *parent = nullptr);
    ~TNameLookup() override;
    TNameLookup(const TNameLookup &) = delete;
    TNameLookup &operator=(const TNameLookup &) = delete;

    // Starts the lookup, ending one that runs without its Finished.
    void Start(const std::string &name);
    // Ends the lookup that runs; Finished does not follow.
    void Cancel();
    bool Running() const { return FId != NoLookup; }

signals:
    // The name's first IPv4 address; empty when it has none, and then the
    // problem says why, in the user's language.
    void Finished(const QString &address, const QString &problem);

private:
    void HostFound(const QHostInfo &info);
    void BoundPassed();

    static constexpr int NoLookup = -1;
    int FId = NoLookup;
    QString FName;
    QTimer FBound;
};
