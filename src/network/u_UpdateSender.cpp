#include "u_UpdateSender.h"

#include "u_HostNames.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <string>

namespace {

QUrl UrlOf(const TUpdateRequest &request, bool overTls)
{
    const std::string host = IsIpv6Address(request.Host) ? "[" + request.Host + "]" : request.Host;
    const std::string text = std::string(overTls ? "https://" : "http://") + host + ":"
                             + std::to_string(overTls ? request.TlsPort : request.Port) + request.Target;
    return QUrl::fromEncoded(QByteArray::fromStdString(text), QUrl::StrictMode);
}

// The request target that Qt's HTTP client writes for the URL: an empty path
// as "/", dot segments removed, percent-encoded unreserved characters decoded.
QByteArray TargetQtSends(const QUrl &url)
{
    QUrl copy = url;
    QUrl::FormattingOptions format =
        QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::FullyEncoded;
    if (copy.path().isEmpty())
        copy.setPath(QStringLiteral("/"));
    else
        format |= QUrl::NormalizePathSegments;
    return copy.toEncoded(format);
}

// Parts of the reply that Qt has taken off: the body's chunks are joined.
bool IsTakenOff(const QByteArray &headerName)
{
    return headerName.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0;
}

} // namespace

TUpdateSender::TUpdateSender(QObject *parent) : QObject(parent)
{
    // The router connects straight to the provider.
    FManager.setProxy(QNetworkProxy::NoProxy);
    FManager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // A coarse timer may fire 5 % early.
    FBound.setTimerType(Qt::PreciseTimer);
    FBound.setSingleShot(true);
    FBound.setInterval(Bound);
    connect(&FBound, &QTimer::timeout, this, &TUpdateSender::BoundPassed);
}

TUpdateSender::~TUpdateSender()
{
    Cancel();
}

void TUpdateSender::Send(const TUpdateRequest &request, bool overTls, const TReplyRules &rules)
{
    const QUrl url = UrlOf(request, overTls);
    const QByteArray target = QByteArray::fromStdString(request.Target);
    if (!url.isValid() || TargetQtSends(url) != target)
        throw ERequestNotSendable(
            QCoreApplication::translate("TUpdateSender",
                                        "This request cannot be tried from here as the router sends it: its target "
                                        "holds characters that Qt's HTTP client would send otherwise.")
                .toStdString());
    Cancel();
    QNetworkRequest message(url);
    for (const auto &[name, value] : request.Headers)
        message.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    // The body as the server sends it to the router, which asks for no compression.
    message.setRawHeader("Accept-Encoding", "identity");
    message.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    message.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    message.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    message.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    message.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    message.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    FRules = rules;
    FBody.clear();
    FCut = false;
    FTimedOut = false;
    FReply = FManager.get(message);
    connect(FReply, &QNetworkReply::readyRead, this, &TUpdateSender::ReplyRead);
    connect(FReply, &QNetworkReply::finished, this, &TUpdateSender::ReplyFinished);
    FBound.start();
}

void TUpdateSender::Cancel()
{
    FBound.stop();
    Drop();
}

void TUpdateSender::Drop()
{
    if (FReply.isNull())
        return;
    QNetworkReply *reply = FReply;
    FReply.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void TUpdateSender::ReplyRead()
{
    FBody += FReply->read(ReplyLimit - FBody.size());
    if (FBody.size() < ReplyLimit)
        return;
    // Cut as the router cuts it, and judged as far as it came.
    FCut = true;
    const TSendOutcome outcome = Outcome();
    Cancel();
    emit Finished(outcome);
}

void TUpdateSender::ReplyFinished()
{
    FBody += FReply->read(ReplyLimit - FBody.size());
    FBound.stop();
    const TSendOutcome outcome = Outcome();
    Drop();
    emit Finished(outcome);
}

void TUpdateSender::BoundPassed()
{
    FTimedOut = true;
    const TSendOutcome outcome = Outcome();
    Drop();
    emit Finished(outcome);
}

TSendOutcome TUpdateSender::Outcome() const
{
    TSendOutcome outcome{.Judgement = {TVerdict::NoReply}, .Reply = ReplyText(), .Problem = {}};
    const QNetworkReply::NetworkError error = FReply->error();
    if (error != QNetworkReply::NoError && !FCut && !FTimedOut)
        outcome.Problem = FReply->errorString();
    if (FTimedOut)
        outcome.Judgement = {TVerdict::TimedOut};
    else if (!outcome.Reply.isEmpty())
        outcome.Judgement = JudgeReply(outcome.Reply.toStdString(), FRules);
    else if (error == QNetworkReply::SslHandshakeFailedError)
        outcome.Judgement = {TVerdict::TlsFailed};
    return outcome;
}

// The reply as the router keeps it, rebuilt from what Qt read: Qt hands on
// the status, the header lines and the body, not the bytes.
QByteArray TUpdateSender::ReplyText() const
{
    const QVariant status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return {};
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status.toInt()) + " "
                      + FReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray() + "\r\n";
    for (const auto &[name, value] : FReply->rawHeaderPairs())
        if (!IsTakenOff(name))
            text += name + ": " + value + "\r\n";
    text += "\r\n" + FBody;
    return text.left(ReplyLimit);
}
