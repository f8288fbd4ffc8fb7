// The update request sent from this computer to the test servers, plain and
// over TLS, and the verdicts on what they answer.
#include "TTestCa.h"
#include "TThreadedPeer.h"
#include "TWebServer.h"
#include "TestFiles.h"
#include "base64.h"
#include "u_AccountTry.h"
#include "u_AppInfo.h"
#include "u_Kalmora.h"
#include "u_UpdateSender.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(TSendOutcome)

namespace {

const std::string DynRules = "PROVIDER_TEST_REPLY_GOOD='good'\nPROVIDER_TEST_REPLY_UNCHANGED='nochg'\n"
                             "PROVIDER_TEST_REPLY_BADAUTH='badauth'\nPROVIDER_TEST_REPLY_NOHOST='nohost'\n"
                             "PROVIDER_TEST_REPLY_BLOCKED='abuse'\nPROVIDER_TEST_REPLY_REFUSED='notfqdn'\n"
                             "PROVIDER_TEST_REPLY_WAIT='911'\n";
// One answer for the whole request, as Duck DNS gives it.
const std::string FirstLineRules = "PROVIDER_TEST_REPLY_GOOD='OK'\nPROVIDER_TEST_REPLY_LINES='first'\n";

// A provider on the host and port, with the rules, over TLS as told.
std::string ProviderText(const std::string &host, int port, const std::string &tls, const std::string &rules)
{
    return "PROVIDER_TEST_NAME='Test'\nPROVIDER_TEST_REQUEST_HOST='" + host + "'\nPROVIDER_TEST_REQUEST_PORT='"
           + std::to_string(port)
           + "'\nPROVIDER_TEST_REQUEST_URL='/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}'\n"
             "PROVIDER_TEST_REQUEST_AUTHBASIC='yes'\nPROVIDER_TEST_REQUEST_TLS='"
           + tls + "'\nPROVIDER_TEST_REQUEST_TLS_PORT='" + std::to_string(port)
           + "'\nPROVIDER_TEST_DOMAIN_N='1'\nPROVIDER_TEST_DOMAIN_1='example.org'\n" + rules;
}

TDynDnsEntry Account()
{
    TDynDnsEntry account;
    account.Provider = "Test";
    account.ProviderId = "TEST";
    account.Username = "user";
    account.Password = "p&ss w";
    account.Hostname = "home";
    account.Domain = "example.org";
    return account;
}

// The account's try of a provider read from the text, kept with its definitions.
class TTryOf {
public:
    explicit TTryOf(const std::string &providerText)
        : FProviders(std::make_unique<TDynDnsProviders>(FDir.Write("dyndns.conf", providerText))),
          Try(Account(), 0, *FProviders)
    {}

private:
    TScratchDir FDir;
    std::unique_ptr<TDynDnsProviders> FProviders;

public:
    TAccountTry Try;
};

// Sends the try's request with the address and waits for its outcome.
TSendOutcome SendAndWait(TUpdateSender &sender, const TAccountTry &attempt, bool overTls)
{
    QSignalSpy finished(&sender, &TUpdateSender::Finished);
    sender.Send(attempt.Request("192.0.2.1"), overTls, attempt.Rules());
    if (!finished.wait(30000) || finished.size() != 1)
        return {.Judgement = {TVerdict::NoReply}, .Reply = "(no outcome)", .Problem = {}};
    return finished.constFirst().constFirst().value<TSendOutcome>();
}

TThreadedPeer::TBehaviour Answering(const std::string &reply)
{
    return [reply](const TPeerConnection &connection) { connection.Send(reply); };
}

std::string Reply(const std::string &statusLine, const std::string &body)
{
    return statusLine + "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size())
           + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

class TestUpdateSender : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void SendsTheRoutersRequest();
    void JudgesTheReplyAsTheRouter_data();
    void JudgesTheReplyAsTheRouter();
    void ClosedPortIsNoReply();
    void EndlessReplyIsCutAsOnTheRouter();
    void SilentServerEndsAtTheBound();
    void CancelEndsTheRequest();
    void TargetQtWouldChangeIsRefused();
    void OverTlsTheCertificateMustFitTheName_data();
    void OverTlsTheCertificateMustFitTheName();

private:
    TScratchDir FCaDir;
    std::unique_ptr<TTestCa> FCa;
};

void TestUpdateSender::initTestCase()
{
    qRegisterMetaType<TSendOutcome>();
    FCa = std::make_unique<TTestCa>(FCaDir);
    // This computer's CA certificates, for the test: its own CA alone.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslCertificate::fromPath(QtPath(FCa->Bundle())));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

void TestUpdateSender::SendsTheRoutersRequest()
{
    TThreadedPeer peer(Answering(Reply("HTTP/1.1 200 OK", "nochg 192.0.2.1\n")));
    const TTryOf of(ProviderText("127.0.0.1", peer.Port(), "no", DynRules));
    TUpdateSender sender;
    QCOMPARE(QString::fromStdString(RouterWords(SendAndWait(sender, of.Try, false).Judgement)),
             QStringLiteral("unchanged"));
    QCOMPARE(peer.Heads().size(), size_t{1});
    const QStringList lines = QString::fromStdString(peer.Heads().front()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.constFirst(), QStringLiteral("GET /update?hostname=home.example.org&myip=192.0.2.1 HTTP/1.1"));
    const QString port = QString::number(peer.Port());
    for (const QString &line :
         {QStringLiteral("Host: 127.0.0.1:") + port,
          QStringLiteral("Authorization: Basic ") + QString::fromStdString(CalcSecret("user:p&ss w")),
          QStringLiteral("User-Agent: %1/%2 %3")
              .arg(QString::fromUtf8(AppInfo::ProductToken), QString::fromUtf8(AppInfo::Version),
                   QString::fromUtf8(AppInfo::ContactAddress)),
          QStringLiteral("Connection: close"), QStringLiteral("Accept-Encoding: identity")})
        QVERIFY2(lines.contains(line), qPrintable(lines.join(QLatin1Char('\n'))));
    // Nothing that the router's request lacks beyond what Qt always adds.
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith(QStringLiteral("Cookie"), Qt::CaseInsensitive)
                     && !line.startsWith(QStringLiteral("Upgrade"), Qt::CaseInsensitive),
                 qPrintable(line));
}

void TestUpdateSender::JudgesTheReplyAsTheRouter_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QString>("verdict");
    const QByteArray dyn = QByteArray::fromStdString(DynRules);
    const auto row = [](const char *name, const std::string &reply, const QByteArray &rules, const char *verdict) {
        QTest::newRow(name) << QByteArray::fromStdString(reply) << rules << QString::fromUtf8(verdict);
    };
    row("good", Reply("HTTP/1.1 200 OK", "good 192.0.2.1\n"), dyn, "updated");
    row("nochg in chunks",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n6\r\nnochg "
        "\r\nA\r\n192.0.2.1\n\r\n0\r\n\r\n",
        dyn, "unchanged");
    row("no rules", Reply("HTTP/1.1 200 OK", "fine\n"), {}, "accepted");
    row("badauth", Reply("HTTP/1.1 200 OK", "badauth\n"), dyn, "refused: wrong user name or password");
    row("401", Reply("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"dyn\"", ""), dyn,
        "refused: wrong user name or password");
    row("nohost", Reply("HTTP/1.1 200 OK", "nohost\n"), dyn, "refused: the name is not in this account");
    row("notfqdn", Reply("HTTP/1.1 200 OK", "notfqdn\n"), dyn, "refused");
    row("abuse", Reply("HTTP/1.1 200 OK", "abuse\n"), dyn, "blocked by the provider");
    row("911", Reply("HTTP/1.1 200 OK", "911\n"), dyn, "the provider asks to wait");
    row("429", Reply("HTTP/1.1 429 Too Many Requests", ""), dyn, "the provider asks to wait");
    row("503", Reply("HTTP/1.1 503 Service Unavailable", "down\n"), dyn, "server error 503");
    row("301 not followed", Reply("HTTP/1.1 301 Moved Permanently\r\nLocation: https://127.0.0.1/", ""), dyn,
        "redirected with status 301");
    row("404", Reply("HTTP/1.1 404 Not Found", "no such page\n"), dyn, "refused with status 404");
    row("unknown word", Reply("HTTP/1.1 200 OK", "hello\n"), dyn, "unknown reply");
    row("closed at once", "", dyn, "no reply");
    row("not HTTP", "SSH-2.0-OpenSSH_9.2\r\n", dyn, "no reply");
}

void TestUpdateSender::JudgesTheReplyAsTheRouter()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, rules);
    QFETCH(QString, verdict);
    TThreadedPeer peer(Answering(reply.toStdString()));
    const TTryOf of(ProviderText("127.0.0.1", peer.Port(), "no", rules.toStdString()));
    TUpdateSender sender;
    const TSendOutcome outcome = SendAndWait(sender, of.Try, false);
    QCOMPARE(QString::fromStdString(RouterWords(outcome.Judgement)), verdict);
    QVERIFY(!sender.Running());
    // What Details shows is what was judged: the core's judge gives the same verdict on it.
    if (!outcome.Reply.isEmpty())
        QCOMPARE(JudgeReply(outcome.Reply.toStdString(), of.Try.Rules()), outcome.Judgement);
}

void TestUpdateSender::ClosedPortIsNoReply()
{
    const TTryOf of(ProviderText("127.0.0.1", FreeLoopbackPort(), "no", DynRules));
    TUpdateSender sender;
    const TSendOutcome outcome = SendAndWait(sender, of.Try, false);
    QCOMPARE(outcome.Judgement.Verdict, TVerdict::NoReply);
    QVERIFY(outcome.Reply.isEmpty());
    QVERIFY2(outcome.Problem.contains(QStringLiteral("refused"), Qt::CaseInsensitive), qPrintable(outcome.Problem));
}

void TestUpdateSender::EndlessReplyIsCutAsOnTheRouter()
{
    TThreadedPeer peer([](const TPeerConnection &connection) {
        if (!connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"))
            return;
        while (connection.Send(std::string(4096, 'K').insert(0, "OK\n")))
            ;
    });
    const TTryOf of(ProviderText("127.0.0.1", peer.Port(), "no", FirstLineRules));
    TUpdateSender sender;
    const TSendOutcome outcome = SendAndWait(sender, of.Try, false);
    QCOMPARE(outcome.Judgement.Verdict, TVerdict::Updated);
    QCOMPARE(outcome.Reply.size(), TUpdateSender::ReplyLimit);
    QVERIFY(!sender.Running());
}

void TestUpdateSender::SilentServerEndsAtTheBound()
{
    TThreadedPeer peer([](const TPeerConnection &connection) { connection.Pause(std::chrono::seconds(60)); });
    const TTryOf of(ProviderText("127.0.0.1", peer.Port(), "no", DynRules));
    TUpdateSender sender;
    QElapsedTimer clock;
    clock.start();
    const TSendOutcome outcome = SendAndWait(sender, of.Try, false);
    QCOMPARE(outcome.Judgement.Verdict, TVerdict::TimedOut);
    QVERIFY2(clock.elapsed() >= 20000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!sender.Running());
}

void TestUpdateSender::CancelEndsTheRequest()
{
    std::atomic<bool> closed = false;
    TThreadedPeer peer([&closed](const TPeerConnection &connection) {
        closed = connection.AwaitClientClose(std::chrono::seconds(10));
    });
    const TTryOf of(ProviderText("127.0.0.1", peer.Port(), "no", DynRules));
    TUpdateSender sender;
    QSignalSpy finished(&sender, &TUpdateSender::Finished);
    sender.Send(of.Try.Request("192.0.2.1"), false, of.Try.Rules());
    QTRY_COMPARE_WITH_TIMEOUT(peer.Heads().size(), size_t{1}, 10000);
    sender.Cancel();
    QVERIFY(!sender.Running());
    QTRY_VERIFY_WITH_TIMEOUT(closed, 10000);
    QCOMPARE(finished.size(), 0);
}

// Qt writes some targets otherwise than the router (dot segments taken out,
// "%41" as "A"): such a request is not sent at all.
void TestUpdateSender::TargetQtWouldChangeIsRefused()
{
    TThreadedPeer peer(Answering(Reply("HTTP/1.1 200 OK", "good\n")));
    std::string text = ProviderText("127.0.0.1", peer.Port(), "no", DynRules);
    text.replace(text.find("/update"), 7, "/nic/../%41");
    const TTryOf of(text);
    TUpdateSender sender;
    QVERIFY_THROWS_EXCEPTION(ERequestNotSendable, sender.Send(of.Try.Request("192.0.2.1"), false, of.Try.Rules()));
    QVERIFY(!sender.Running());
    QTest::qWait(100);
    QVERIFY(peer.Heads().empty());
}

void TestUpdateSender::OverTlsTheCertificateMustFitTheName_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("for localhost") << QStringLiteral("localhost") << QStringLiteral("updated");
    QTest::newRow("for another name") << QStringLiteral("other.example") << QStringLiteral("TLS failed");
    QTest::newRow("of an unknown CA") << QString() << QStringLiteral("TLS failed");
}

void TestUpdateSender::OverTlsTheCertificateMustFitTheName()
{
    QFETCH(QString, certificate);
    QFETCH(QString, verdict);
    const TTlsIdentity identity = certificate.isEmpty() ? FCa->Stranger() : FCa->Signed(certificate.toStdString());
    TWebServer web(TWebServerKind::Nginx, "good", 0, &identity);
    if (!web.Problem().empty())
        QSKIP(web.Problem().c_str());
    const TTryOf of(ProviderText("localhost", web.Port(), "yes", DynRules));
    TUpdateSender sender;
    const TSendOutcome outcome = SendAndWait(sender, of.Try, true);
    QCOMPARE(QString::fromStdString(RouterWords(outcome.Judgement)), verdict);
    const std::vector<std::string> log = web.StopAndReadLog();
    if (verdict == QStringLiteral("updated")) {
        QCOMPARE(log.size(), size_t{1});
        QCOMPARE(QString::fromStdString(log.front()),
                 QStringLiteral("200 GET /update?hostname=home.example.org&myip=192.0.2.1 HTTP/1.1"));
    } else {
        // The request never went out: the handshake failed before it.
        QVERIFY(log.empty());
        QVERIFY(!outcome.Problem.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestUpdateSender)
#include "u_UpdateSender_test.moc"
