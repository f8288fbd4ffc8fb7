#pragma once

#include "u_Kalmora.h"
#include "u_ReplyVerdict.h"
#include "u_UpdateRequest.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <stdexcept>

class QNetworkReply;

// What came of a request.
struct TSendOutcome {
    TJudgement Judgement;
    // The reply as it came, its status line, head and body, the body's
    // chunks joined; empty when none came.
    QByteArray Reply;
    // What the network said of a request that failed, in Qt's words; empty
    // when it did not.
    QString Problem;
};

// A request that cannot go out as the router sends it.
class ERequestNotSendable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sends an account's update request from this computer as the router sends
// it, with the same target and headers, over HTTP/1.1, following no
// redirect, through no proxy and keeping nothing (no cookie, cache or
// credentials) beyond the sender's life; judges the reply by the provider's
// rules as the router does, a reply cut at the router's size. Never blocks
// the event loop; a request ends within the bound, or when cancelled.
class TUpdateSender : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds Bound{20};
    // The router keeps 64 KiB of a reply.
    static constexpr qsizetype ReplyLimit = 64 * 1024;

    explicit TUpdateSender(QObject *parent = nullptr);
    ~TUpdateSender() override;
    TUpdateSender(const TUpdateSender &) = delete;
    TUpdateSender &operator=(const TUpdateSender &) = delete;

    // Sends over TLS to the TLS port, the server's certificate checked
    // against the name (or address) of the host, or in plain HTTP to the
    // plain port. Raises ERequestNotSendable where Qt would send another
    // target than the router does.
    void Send(const TUpdateRequest &request, bool overTls, const TReplyRules &rules);
    // Ends the request that runs; Finished does not follow.
    void Cancel();
    bool Running() const { return !FReply.isNull(); }

signals:
    void Finished(const TSendOutcome &outcome);

private:
    void ReplyRead();
    void ReplyFinished();
    void BoundPassed();
    TSendOutcome Outcome() const;
    QByteArray ReplyText() const;
    void Drop();

    QNetworkAccessManager FManager;
    QPointer<QNetworkReply> FReply;
    TReplyRules FRules;
    QByteArray FBody;
    bool FCut = false;
    bool FTimedOut = false;
    QTimer FBound;
};
