// Names looked up through this computer's resolver: localhost, which every
// system knows, and a name under .invalid, which none can have.
#include "u_NameLookup.h"

#include <QSignalSpy>
#include <QTest>

class TestNameLookup : public QObject {
    Q_OBJECT

private slots:
    void GivesTheFirstIpv4Address_data();
    void GivesTheFirstIpv4Address();
    void CancelledLookupTellsNothing();
};

void TestNameLookup::GivesTheFirstIpv4Address_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::newRow("localhost") << QStringLiteral("localhost") << QStringLiteral("127.0.0.1");
    QTest::newRow("no such name") << QStringLiteral("nothing.invalid") << QString();
}

void TestNameLookup::GivesTheFirstIpv4Address()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    TNameLookup lookup;
    QSignalSpy finished(&lookup, &TNameLookup::Finished);
    lookup.Start(name.toStdString());
    QVERIFY(lookup.Running());
    QVERIFY(finished.wait(25000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().at(0).toString(), address);
    // A name without an address says why.
    QCOMPARE(finished.constFirst().at(1).toString().isEmpty(), !address.isEmpty());
    QVERIFY(!lookup.Running());
}

void TestNameLookup::CancelledLookupTellsNothing()
{
    TNameLookup lookup;
    QSignalSpy finished(&lookup, &TNameLookup::Finished);
    lookup.Start("localhost");
    lookup.Cancel();
    QVERIFY(!lookup.Running());
    // A new lookup after it reports once, for itself.
    lookup.Start("localhost");
    QVERIFY(finished.wait(25000));
    QTest::qWait(200);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().at(0).toString(), QStringLiteral("127.0.0.1"));
}

QTEST_GUILESS_MAIN(TestNameLookup)
#include "u_NameLookup_test.moc"
