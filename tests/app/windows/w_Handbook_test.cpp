// The handbook: F1 shows it in a window of the program, from the installed
// copy where there is one and from the built-in copy otherwise, in the
// user's language where it is translated.
#include "EditorFixture.h"
#include "u_Handbook.h"
#include "u_UrlOpener.h"
#include "w_Handbook.h"
#include "w_Kalmora.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <sys/stat.h>

namespace {
const std::string TwoAccounts = ReadBytes(KALMORA_TEST_DATA "/two-accounts.txt");

QList<Tf_Handbook *> HandbookWindows()
{
    QList<Tf_Handbook *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *handbook = qobject_cast<Tf_Handbook *>(window))
            windows << handbook;
    }
    return windows;
}
} // namespace

class TestHandbook : public QObject {
    Q_OBJECT

private slots:
    void F1ShowsTheHandbookInOneWindow();
    void WebLinksGoToTheBrowser();
    void TheInstalledOrTranslatedCopyComesFirst_data();
    void TheInstalledOrTranslatedCopyComesFirst();
};

void TestHandbook::F1ShowsTheHandbookInOneWindow()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    QCOMPARE(editor.Find<QAction>("mi_Handbook")->text(), QStringLiteral("Kalmora &Handbook"));
    for (int press = 0; press < 2; ++press) {
        editor.Press(Qt::Key_F1);
        QCOMPARE(HandbookWindows().size(), 1);
    }
    Tf_Handbook *handbook = HandbookWindows().constFirst();
    QVERIFY(handbook->isVisible());
    QCOMPARE(handbook->windowTitle(), QStringLiteral("Kalmora Handbook"));
    const QString shown = handbook->findChild<QTextBrowser *>(QStringLiteral("tb_Handbook"))->toPlainText();
    // Rendered, not shown as Markdown source.
    QVERIFY(shown.startsWith(QStringLiteral("Kalmora Handbook\n")));
    QVERIFY(shown.contains(QStringLiteral("Editing accounts")));
    QVERIFY(!shown.contains(QStringLiteral("## ")));
    // Its pictures come from beside the guide, here the built-in copy.
    const QVariant picture = handbook->findChild<QTextBrowser *>(QStringLiteral("tb_Handbook"))
                                 ->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("try.png")));
    QVERIFY(!QImage::fromData(picture.toByteArray()).isNull());
    QTest::keyClick(handbook, Qt::Key_Escape);
    QVERIFY(!handbook->isVisible());
    QVERIFY(editor.Window().isVisible());
}

void TestHandbook::WebLinksGoToTheBrowser()
{
    QList<QUrl> opened;
    const TUrlOpener previous = InstallUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    QWidget owner;
    Tf_Handbook handbook(&owner);
    auto *browser = handbook.findChild<QTextBrowser *>(QStringLiteral("tb_Handbook"));
    const QString before = browser->toPlainText();
    const QUrl issues(QStringLiteral("https://kalmora.example.org/issues"));
    emit browser->anchorClicked(issues);
    InstallUrlOpener(previous);
    QCOMPARE(opened, QList<QUrl>{issues});
    QCOMPARE(browser->toPlainText(), before);
}

void TestHandbook::TheInstalledOrTranslatedCopyComesFirst_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("special"); // an installed name that is no regular file
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("expected");
    const QString builtIn = QStringLiteral(":/handbook/handbook.md");
    const QString english = QStringLiteral("handbook.md");
    const QString french = QStringLiteral("handbook_fr.md");
    QTest::newRow("nothing installed") << QStringList() << QString() << QStringList{QStringLiteral("en-US")} << builtIn;
    QTest::newRow("installed") << QStringList{english} << QString() << QStringList{QStringLiteral("en-US")} << english;
    QTest::newRow("installed translation") << QStringList{english, french} << QString()
                                           << QStringList{QStringLiteral("fr-FR"), QStringLiteral("fr")} << french;
    QTest::newRow("no translation") << QStringList{english} << QString() << QStringList{QStringLiteral("fr-FR")}
                                    << english;
    QTest::newRow("English before the next language")
        << QStringList{english, french} << QString() << QStringList{QStringLiteral("en-GB"), QStringLiteral("fr-FR")}
        << english;
    QTest::newRow("a pipe in its place") << QStringList() << english << QStringList{QStringLiteral("en-US")} << builtIn;
    QTest::newRow("built-in translation")
        << QStringList{english} << QString() << QStringList{QStringLiteral("de-DE"), QStringLiteral("de")}
        << QStringLiteral(":/handbook/handbook_de.md");
}

void TestHandbook::TheInstalledOrTranslatedCopyComesFirst()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, special);
    QFETCH(QStringList, languages);
    QFETCH(QString, expected);
    const TScratchDir prefix;
    QVERIFY(QDir().mkpath(QtPath(prefix.Path("bin"))));
    QVERIFY(QDir().mkpath(QtPath(prefix.Path("share/doc/kalmora"))));
    for (const QString &name : installed)
        prefix.Write("share/doc/kalmora/" + name.toStdString(), "# " + name.toStdString() + "\n");
    if (!special.isEmpty())
        QCOMPARE(::mkfifo(prefix.Path("share/doc/kalmora/" + special.toStdString()).c_str(), 0600), 0);

    const THandbook handbook = FindHandbook(QtPath(prefix.Path("bin")), languages);
    if (expected.startsWith(QLatin1Char(':'))) {
        QCOMPARE(handbook.Source, expected);
        const std::string docs = KALMORA_SOURCE_DIR "/docs/";
        QCOMPARE(handbook.Markdown, QString::fromStdString(ReadBytes(docs + expected.mid(11).toStdString())));
    } else {
        QCOMPARE(handbook.Source, QtPath(prefix.Path("share/doc/kalmora/" + expected.toStdString())));
        QCOMPARE(handbook.Markdown, QStringLiteral("# ") + expected + QLatin1Char('\n'));
    }
}

QTEST_MAIN(TestHandbook)
#include "w_Handbook_test.moc"
