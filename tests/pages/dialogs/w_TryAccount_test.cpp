// The Try dialog as a user meets it, against a peer on loopback: the name
// looked up, the questions before a request in clear or without an address,
// the verdict with what to do, the reply behind Details, Cancel.
#include "TScriptedDialogsScope.h"
#include "TThreadedPeer.h"
#include "TestFiles.h"
#include "u_Kalmora.h"
#include "w_TryAccount.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

// fields: what the account's fields hold, where the request sends no Basic
// authentication; none for a user name and password sent so.
std::string ProviderText(int port, const std::string &url, const std::string &fields)
{
    return "PROVIDER_LOCAL_NAME='Local'\nPROVIDER_LOCAL_REQUEST_HOST='127.0.0.1'\nPROVIDER_LOCAL_REQUEST_PORT='"
           + std::to_string(port) + "'\nPROVIDER_LOCAL_REQUEST_URL='" + url + "'\nPROVIDER_LOCAL_REQUEST_AUTHBASIC='"
           + (fields.empty() ? "yes" : "no") + "'\n" + fields
           + "PROVIDER_LOCAL_DOMAIN_N='0'\n"
             "PROVIDER_LOCAL_REPLY_GOOD='good'\nPROVIDER_LOCAL_REPLY_UNCHANGED='nochg'\n";
}
const std::string DynUrl = "/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}";

TDynDnsEntry Account(const std::string &hosts, const std::string &domain)
{
    TDynDnsEntry account;
    account.Provider = "Local";
    account.ProviderId = "LOCAL";
    account.Username = "alice";
    account.Password = "secret1";
    account.Hostname = hosts;
    account.Domain = domain;
    return account;
}

TThreadedPeer::TBehaviour Answering(const std::string &body)
{
    return [body](const TPeerConnection &connection) { connection.Send(TThreadedPeer::Reply(body)); };
}

// The dialog on an account of the peer's provider, opened as the page opens
// it, with scripted questions.
class TTryDialog {
public:
    TTryDialog(int port, const TDynDnsEntry &account, const std::string &url = DynUrl, const std::string &fields = {})
        : Providers(std::make_unique<TDynDnsProviders>(Dir.Write("dyndns.conf", ProviderText(port, url, fields))))
    {
        Owner.show();
        Dialog = new Tf_TryAccount(account, 0, *Providers, Tf_TryAccount::TTried::AsSaved, &Owner);
        Dialog->show();
    }
    ~TTryDialog()
    {
        if (Dialog != nullptr)
            Dialog->close();
    }
    TTryDialog(const TTryDialog &) = delete;
    TTryDialog &operator=(const TTryDialog &) = delete;

    template <typename T>
    T *Find(const char *name) const
    {
        return Dialog->findChild<T *>(QString::fromUtf8(name));
    }
    QString Text(const char *label) const { return Find<QLabel>(label)->text(); }
    bool LookedUp() const { return Find<QLineEdit>("ed_Address")->isEnabled(); }
    void Send() const { Find<QPushButton>("b_Send")->click(); }
    QString Verdict() const { return Find<QLabel>("l_Verdict")->text(); }

    TScratchDir Dir;
    std::unique_ptr<TDynDnsProviders> Providers;
    TScriptedDialogsScope Questions;
    QWidget Owner;
    QPointer<Tf_TryAccount> Dialog;
};

constexpr int NetworkWait = 25000;

} // namespace

class TestTryAccount : public QObject {
    Q_OBJECT

private slots:
    void SendsTheAddressTheNameHas();
    void PlainHttpOnlyAfterTheQuestion();
    void NameWithoutAddressTakesATypedOne();
    void UpdatedSaysWhereTheNameNowPoints();
    void RequestWithoutAddressAsksFirst();
    void NoQuestionWhereNoSecretCrosses();
    void CancelEndsTheRequest();
    void ClosingKeepsNothing();
};

// DNS gives localhost 127.0.0.1, which is what goes out: a good reply is
// "unchanged". Of a host list the first name alone.
void TestTryAccount::SendsTheAddressTheNameHas()
{
    TThreadedPeer peer(Answering("nochg 127.0.0.1"));
    TTryDialog dialog(peer.Port(), Account("@,www", "localhost"));
    QVERIFY(dialog.Text("l_What").contains(QStringLiteral("It moves nothing")));
    QVERIFY(dialog.Find<QLabel>("l_HostList")->isVisible());
    QVERIFY(dialog.Text("l_HostList").contains(QStringLiteral("Only the first, localhost, is tried")));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.LookedUp(), NetworkWait);
    QCOMPARE(dialog.Find<QLineEdit>("ed_Address")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(dialog.Text("l_Lookup"), QStringLiteral("localhost has the address 127.0.0.1 in DNS."));
    dialog.Questions->AnswerConfirm(TUserDialogs::TAnswer::Yes);
    dialog.Send();
    QTRY_COMPARE_WITH_TIMEOUT(dialog.Verdict(), QStringLiteral("Verdict: unchanged"), NetworkWait);
    QVERIFY(dialog.Text("l_Advice").startsWith(QStringLiteral("The provider already had this address")));
    QCOMPARE(peer.Heads().size(), size_t{1});
    QVERIFY2(peer.Heads().front().starts_with("GET /nic/update?hostname=localhost&myip=127.0.0.1 HTTP/1.1\r\n"),
             peer.Heads().front().c_str());
    // The reply behind Details, as it came.
    auto *reply = dialog.Find<QPlainTextEdit>("ed_Reply");
    QVERIFY(!reply->isVisible());
    dialog.Find<QPushButton>("b_Details")->click();
    QVERIFY(reply->isVisible());
    QVERIFY(reply->toPlainText().startsWith(QStringLiteral("HTTP/1.1 200 OK\n")));
    QVERIFY(reply->toPlainText().endsWith(QStringLiteral("\n\nnochg 127.0.0.1")));
}

void TestTryAccount::PlainHttpOnlyAfterTheQuestion()
{
    TThreadedPeer peer(Answering("nochg 127.0.0.1"));
    TTryDialog dialog(peer.Port(), Account("@", "localhost"));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.LookedUp(), NetworkWait);
    dialog.Questions->AnswerConfirm(TUserDialogs::TAnswer::Cancel);
    dialog.Send();
    const QList<TScriptedDialogs::TCall> asked = dialog.Questions->CallsOf(TScriptedDialogs::TKind::Confirm);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.constFirst().Text.contains(QStringLiteral("the password crosses the network in clear")),
             qPrintable(asked.constFirst().Text));
    QCOMPARE(asked.constFirst().Buttons, QStringList({QStringLiteral("Send in &clear"), QStringLiteral("Cancel")}));
    QTest::qWait(200);
    QVERIFY(peer.Heads().empty());
    QVERIFY(dialog.Find<QPushButton>("b_Send")->isEnabled());
}

void TestTryAccount::NameWithoutAddressTakesATypedOne()
{
    TThreadedPeer peer(Answering("good 192.0.2.9"));
    TTryDialog dialog(peer.Port(), Account("nothing", "invalid"));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.LookedUp(), NetworkWait);
    auto *address = dialog.Find<QLineEdit>("ed_Address");
    auto *send = dialog.Find<QPushButton>("b_Send");
    QCOMPARE(address->text(), QString());
    QVERIFY(dialog.Text("l_Lookup").startsWith(QStringLiteral("nothing.invalid has no address in DNS: ")));
    QVERIFY(dialog.Text("l_Lookup").endsWith(QStringLiteral("Type the address to send.")));
    QVERIFY(!send->isEnabled());
    address->setText(QStringLiteral("192.0.2"));
    QVERIFY(dialog.Text("l_Lookup").contains(QStringLiteral("must be an IPv4 address")));
    QVERIFY(!send->isEnabled());
    address->setText(QStringLiteral("192.0.2.9"));
    QVERIFY(dialog.Text("l_Lookup")
                .endsWith(QStringLiteral("nothing.invalid will point to 192.0.2.9 until the router's next update.")));
    QVERIFY(send->isEnabled());
    dialog.Questions->AnswerConfirm(TUserDialogs::TAnswer::Yes);
    // Enter in the field sends.
    QTest::keyClick(address, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.Verdict(), QStringLiteral("Verdict: updated"), NetworkWait);
    QCOMPARE(peer.Heads().size(), size_t{1});
    QVERIFY(peer.Heads().front().starts_with("GET /nic/update?hostname=nothing.invalid&myip=192.0.2.9 HTTP/1.1\r\n"));
}

// The provider held another address than DNS gave: the name moved to the
// address sent, and the router will not mend that by itself.
void TestTryAccount::UpdatedSaysWhereTheNameNowPoints()
{
    TThreadedPeer peer(Answering("good 127.0.0.1"));
    TTryDialog dialog(peer.Port(), Account("@", "localhost"));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.LookedUp(), NetworkWait);
    dialog.Questions->AnswerConfirm(TUserDialogs::TAnswer::Yes);
    dialog.Send();
    QTRY_COMPARE_WITH_TIMEOUT(dialog.Verdict(), QStringLiteral("Verdict: updated"), NetworkWait);
    const QString note = dialog.Text("l_Note");
    QVERIFY2(note.contains(QStringLiteral("localhost now points to 127.0.0.1, the address that was sent")),
             qPrintable(note));
    QVERIFY(note.contains(QStringLiteral("its script skips an address that has not changed")));
}

// A request without the address would move the name to this computer.
void TestTryAccount::RequestWithoutAddressAsksFirst()
{
    TThreadedPeer peer(Answering("good"));
    TTryDialog dialog(peer.Port(), Account("@", "localhost"), "/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}");
    QVERIFY(!dialog.Find<QLineEdit>("ed_Address")->isVisible());
    QVERIFY(!dialog.Text("l_What").contains(QStringLiteral("It moves nothing")));
    dialog.Questions->AnswerConfirm(TUserDialogs::TAnswer::Cancel);
    dialog.Send();
    const QList<TScriptedDialogs::TCall> asked = dialog.Questions->CallsOf(TScriptedDialogs::TKind::Confirm);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.constFirst().Text.contains(QStringLiteral("carries no address")),
             qPrintable(asked.constFirst().Text));
    QTest::qWait(200);
    QVERIFY(peer.Heads().empty());
}

// A request without a password, token or key shows nothing to hide: plain
// HTTP asks nothing then. A refused login points to the provider's hint.
void TestTryAccount::NoQuestionWhereNoSecretCrosses()
{
    TThreadedPeer peer([](const TPeerConnection &connection) {
        connection.Send("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    });
    TDynDnsEntry account = Account("@", "localhost");
    account.Username.clear();
    account.Password.clear();
    TTryDialog dialog(peer.Port(), account, DynUrl,
                      "PROVIDER_LOCAL_USER_FIELD='none'\nPROVIDER_LOCAL_PASSWORD_FIELD='none'\n"
                      "PROVIDER_LOCAL_HINT='Names are kept on the router.'\n");
    QTRY_VERIFY_WITH_TIMEOUT(dialog.LookedUp(), NetworkWait);
    dialog.Send();
    QTRY_COMPARE_WITH_TIMEOUT(dialog.Verdict(), QStringLiteral("Verdict: refused: wrong user name or password"),
                              NetworkWait);
    QVERIFY(dialog.Questions->CallsOf(TScriptedDialogs::TKind::Confirm).isEmpty());
    QCOMPARE(dialog.Text("l_Note"),
             QStringLiteral("What Local takes, and where to find it: Names are kept on the router."));
}

void TestTryAccount::CancelEndsTheRequest()
{
    std::atomic<bool> closed = false;
    TThreadedPeer peer([&closed](const TPeerConnection &connection) {
        closed = connection.AwaitClientClose(std::chrono::seconds(10));
    });
    TTryDialog dialog(peer.Port(), Account("@", "localhost"));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.LookedUp(), NetworkWait);
    dialog.Questions->AnswerConfirm(TUserDialogs::TAnswer::Yes);
    dialog.Send();
    auto *cancel = dialog.Find<QPushButton>("b_Cancel");
    QVERIFY(cancel->isEnabled());
    QVERIFY(!dialog.Find<QPushButton>("b_Send")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(peer.Heads().size(), size_t{1}, NetworkWait);
    cancel->click();
    QCOMPARE(dialog.Verdict(), QStringLiteral("Cancelled."));
    QTRY_VERIFY_WITH_TIMEOUT(closed, 10000);
    QVERIFY(!cancel->isEnabled());
    QVERIFY(dialog.Find<QPushButton>("b_Send")->isEnabled());
}

// The dialog goes, with the address and the reply, as it closes; a
// request that runs ends with it.
void TestTryAccount::ClosingKeepsNothing()
{
    std::atomic<bool> closed = false;
    TThreadedPeer peer([&closed](const TPeerConnection &connection) {
        closed = connection.AwaitClientClose(std::chrono::seconds(10));
    });
    TTryDialog dialog(peer.Port(), Account("@", "localhost"));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.LookedUp(), NetworkWait);
    dialog.Questions->AnswerConfirm(TUserDialogs::TAnswer::Yes);
    dialog.Send();
    QTRY_COMPARE_WITH_TIMEOUT(peer.Heads().size(), size_t{1}, NetworkWait);
    QTest::keyClick(dialog.Dialog, Qt::Key_Escape);
    QTRY_VERIFY(dialog.Dialog.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(closed, 10000);
}

QTEST_MAIN(TestTryAccount)
#include "w_TryAccount_test.moc"
