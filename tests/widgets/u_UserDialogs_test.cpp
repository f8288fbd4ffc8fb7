// The real message boxes behind the dialog seam, the handler guard and the
// crossings between 8-bit texts and QString.
#include "TScriptedDialogsScope.h"
#include "u_BwException.h"
#include "u_HandlerGuard.h"
#include "u_QtText.h"
#include "u_UserDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

QMessageBox *OpenBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

// Presses the keys in the box once it is open; a later timer closes it in
// any case, so that no test waits for ever.
void WhenOpen(const std::function<void(QMessageBox &)> &act)
{
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY_WITH_TIMEOUT(OpenBox() != nullptr, 5000);
        act(*OpenBox());
    });
    QTimer::singleShot(10000, [] {
        if (QMessageBox *box = OpenBox())
            box->done(0);
    });
}

} // namespace

class TestUserDialogs : public QObject {
    Q_OBJECT

private slots:
    void QuestionsHaveNoDefaultButton_data();
    void QuestionsHaveNoDefaultButton();
    void ButtonsAnswer();
    void MnemonicLettersAnswer();
    void SaveDialogInsistsOnAnExistingFolder();
    void BoxesShowMarkupAsPlainText_data();
    void BoxesShowMarkupAsPlainText();
    void GuardShowsErrorsAndSwallowsTheSilentAbort();
    void MessagesAreUtf8AndLatin1();
    void FieldTextsKeepEveryByte();
    void FileNamesKeepTheirBytes_data();
    void FileNamesKeepTheirBytes();
    void FileNamesThatLostBytesAreRefused();
};

namespace {
using TAnswer = TUserDialogs::TAnswer;

TUserDialogs::TQuestion Question(QList<TUserDialogs::TChoice> choices, TAnswer escapeAnswer)
{
    return {.Text = QStringLiteral("Go on?"), .Choices = std::move(choices), .EscapeAnswer = escapeAnswer};
}

const TUserDialogs::TQuestion SaveDiscardCancel = Question({{QStringLiteral("&Save"), TAnswer::Yes},
                                                            {QStringLiteral("&Discard"), TAnswer::No},
                                                            {QStringLiteral("Cancel"), TAnswer::Cancel}},
                                                           TAnswer::Cancel);
const TUserDialogs::TQuestion DeleteCancel =
    Question({{QStringLiteral("&Delete"), TAnswer::Yes}, {QStringLiteral("Cancel"), TAnswer::No}}, TAnswer::No);
const TUserDialogs::TQuestion KeepDiscard =
    Question({{QStringLiteral("&Keep"), TAnswer::Yes}, {QStringLiteral("&Discard"), TAnswer::No}}, TAnswer::No);

QAbstractButton *ButtonOf(const QMessageBox &box, const QString &caption)
{
    for (QAbstractButton *button : box.buttons()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}
} // namespace

Q_DECLARE_METATYPE(TUserDialogs::TQuestion)
Q_DECLARE_METATYPE(std::function<void(const QString &)>)

void TestUserDialogs::QuestionsHaveNoDefaultButton_data()
{
    QTest::addColumn<TUserDialogs::TQuestion>("question");
    QTest::newRow("Save, Discard and Cancel") << SaveDiscardCancel;
    QTest::newRow("Delete and Cancel") << DeleteCancel;
    QTest::newRow("Keep and Discard") << KeepDiscard;
}

void TestUserDialogs::QuestionsHaveNoDefaultButton()
{
    QFETCH(TUserDialogs::TQuestion, question);
    bool noDefault = false;
    QString title;
    QStringList captions;
    QString focused;
    WhenOpen([&](QMessageBox &box) {
        title = box.windowTitle();
        if (const auto *button = qobject_cast<QAbstractButton *>(box.focusWidget()))
            focused = button->text();
        for (const TUserDialogs::TChoice &choice : question.Choices) {
            if (ButtonOf(box, choice.Caption) != nullptr)
                captions << choice.Caption;
        }
        noDefault = box.defaultButton() == nullptr;
        // Enter presses the focused button, the safe answer's.
        QTest::keyClick(box.focusWidget(), Qt::Key_Return);
    });
    const TAnswer answer = TQtUserDialogs().Confirm(nullptr, question);
    QVERIFY(noDefault);
    QCOMPARE(answer, question.EscapeAnswer);
    QCOMPARE(title, QStringLiteral("Confirm"));
    QCOMPARE(captions.size(), question.Choices.size()); // every button, and only those
    for (const TUserDialogs::TChoice &choice : question.Choices) {
        if (choice.Answer == question.EscapeAnswer)
            QCOMPARE(focused, choice.Caption); // the safe answer has the focus
    }
}

void TestUserDialogs::ButtonsAnswer()
{
    for (const TUserDialogs::TChoice &choice : SaveDiscardCancel.Choices) {
        WhenOpen([caption = choice.Caption](QMessageBox &box) {
            QCOMPARE(box.buttons().size(), 3);
            ButtonOf(box, caption)->click();
        });
        QCOMPARE(TQtUserDialogs().Confirm(nullptr, SaveDiscardCancel), choice.Answer);
    }
}

void TestUserDialogs::MnemonicLettersAnswer()
{
    // In a question box the underlined letter alone presses its button.
    for (const auto &[key, answer] : {std::pair{Qt::Key_S, TAnswer::Yes}, std::pair{Qt::Key_D, TAnswer::No}}) {
        WhenOpen([key = key](QMessageBox &box) { QTest::keyClick(&box, key); });
        QCOMPARE(TQtUserDialogs().Confirm(nullptr, SaveDiscardCancel), answer);
    }
}

void TestUserDialogs::SaveDialogInsistsOnAnExistingFolder()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone/ip-up.dyndns"));
    const QString good = dir.filePath(QStringLiteral("ip-up.dyndns"));
    // What the user sees, in order; each file dialog is answered once.
    QStringList seen;
    QTimer user;
    connect(&user, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (seen.size() > 10) { // something went wrong: leave rather than hang
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << box->text();
            box->button(QMessageBox::Ok)->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog != nullptr && dialog->isVisible()) {
            // Typed into the name field, as a user gives a path.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(seen.isEmpty() ? missing : good);
            seen << QStringLiteral("file dialog");
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own accept checks the name
        }
    });
    user.start(20);
    TFileDialogRequest request;
    request.Title = QStringLiteral("Generate Script As");
    request.FolderMustExist = true;
    const QString chosen = TQtUserDialogs().SaveFile(nullptr, request);
    const QString missingFolder =
        QStringLiteral("The folder %1 does not exist.").arg(dir.filePath(QStringLiteral("gone")));
    QCOMPARE(seen, (QStringList{QStringLiteral("file dialog"), missingFolder, QStringLiteral("file dialog")}));
    QCOMPARE(chosen, good);
}

void TestUserDialogs::BoxesShowMarkupAsPlainText_data()
{
    using TShow = std::function<void(const QString &text)>;
    QTest::addColumn<TShow>("show");
    QTest::newRow("question") << TShow([](const QString &text) {
        TQtUserDialogs().Confirm(nullptr, {text, KeepDiscard.Choices, TAnswer::No});
    });
    QTest::newRow("information") << TShow([](const QString &text) { TQtUserDialogs().Inform(nullptr, {}, text); });
    QTest::newRow("warning") << TShow([](const QString &text) { TQtUserDialogs().Warn(nullptr, {}, text); });
    QTest::newRow("error") << TShow([](const QString &text) { TQtUserDialogs().ShowError(nullptr, text); });
}

void TestUserDialogs::BoxesShowMarkupAsPlainText()
{
    using TShow = std::function<void(const QString &text)>;
    QFETCH(TShow, show);
    // A host name as a file may hold it.
    const QString text = QStringLiteral("The account <b>home</b>.<a href=\"x\">example</a>.org");
    Qt::TextFormat format = Qt::RichText;
    QString shown;
    WhenOpen([&](QMessageBox &box) {
        format = box.textFormat();
        shown = box.text();
        box.done(0);
    });
    show(text);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
}

void TestUserDialogs::GuardShowsErrorsAndSwallowsTheSilentAbort()
{
    TScriptedDialogsScope scripted;
    QVERIFY(RunGuarded(nullptr, [] {}));
    QVERIFY(!RunGuarded(nullptr, [] { throw EAbort(); }));
    QVERIFY(scripted->Calls().isEmpty());
    QVERIFY(!RunGuarded(nullptr, [] { throw std::runtime_error("You must enter a hostname."); }));
    const auto errors = scripted->CallsOf(TScriptedDialogs::TKind::Error);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().Text, QStringLiteral("You must enter a hostname."));
}

void TestUserDialogs::MessagesAreUtf8AndLatin1()
{
    QCOMPARE(MessageText("Cannot open file /tmp/\xC3\xA4.txt"), QStringLiteral("Cannot open file /tmp/\u00E4.txt"));
    QCOMPARE(MessageText("Cannot open file /tmp/\xE4.txt"), QStringLiteral("Cannot open file /tmp/\u00E4.txt"));
    QCOMPARE(MessageText(""), QString());
    // A German message around a Latin-1 file name: each part as what it is.
    QCOMPARE(MessageText("Die Datei /tmp/\xE4.txt kann nicht ge\xC3\xB6"
                         "ffnet werden"),
             QStringLiteral("Die Datei /tmp/\u00E4.txt kann nicht ge\u00F6ffnet werden"));
    // A sequence cut short, an overlong one and a lone continuation byte.
    QCOMPARE(MessageText("\xC3\xB6\xC3 \xC0\xAF \x80"), QStringLiteral("\u00F6\u00C3 \u00C0\u00AF \u0080"));
}

// A field shows the text in the file's encoding and gives back its bytes.
void TestUserDialogs::FieldTextsKeepEveryByte()
{
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    const QString shown = FieldText(every, TTextEncoding::Latin1);
    QCOMPARE(shown.size(), 256);
    QCOMPARE(FieldBytes(shown, TTextEncoding::Latin1), std::optional<std::string>(every));
    QCOMPARE(FieldBytes(QStringLiteral("\u00E4"), TTextEncoding::Latin1), std::optional<std::string>("\xE4"));
    QCOMPARE(FieldBytes(QStringLiteral("\u20AC"), TTextEncoding::Latin1), std::optional<std::string>());

    const std::string utf8 = "j\xC3\xBCrgen \xE2\x82\xAC \xD0\xBC\xF0\x9F\x98\x80";
    QCOMPARE(FieldText(utf8, TTextEncoding::Utf8), QStringLiteral("j\u00FCrgen \u20AC \u043C\U0001F600"));
    QCOMPARE(FieldBytes(FieldText(utf8, TTextEncoding::Utf8), TTextEncoding::Utf8), std::optional<std::string>(utf8));
    QCOMPARE(FieldBytes(QString(QChar(0xD800)), TTextEncoding::Utf8), std::optional<std::string>());
}

void TestUserDialogs::FileNamesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("/tmp/dyndns.txt") << QStringLiteral("/tmp/dyndns.txt");
    QTest::newRow("UTF-8") << QByteArray("/tmp/\xC3\xA9t\xC3\xA9.txt") << QStringLiteral("/tmp/\u00E9t\u00E9.txt");
    QTest::newRow("a Latin-1 byte") << QByteArray("out\xFF.sh") << QStringLiteral("out\\xff.sh");
    QTest::newRow("a sequence cut short") << QByteArray("a\xC3") << QStringLiteral("a\\xc3");
    QTest::newRow("an overlong slash") << QByteArray("a\xC0\xAF"
                                                     "b")
                                       << QStringLiteral("a\\xc0\\xafb");
    QTest::newRow("an encoded surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\\xed\\xa0\\x80");
    QTest::newRow("a letter beyond the BMP") << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600");
}

// Any bytes come back from their text unchanged, and what is not UTF-8 is
// shown escaped.
void TestUserDialogs::FileNamesKeepTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const std::string name = bytes.toStdString();
    QCOMPARE(FileNameBytes(FileNameText(name)), name);
    QCOMPARE(CarriedBytes(FileNameText(name)), name);
    QCOMPARE(FileNameShown(name), shown);
}

// U+FFFD stands where Qt's own decoding lost bytes (a file dialog, a dropped
// file): the name could be another file's, and is refused with it escaped.
// Given back to Qt as an argument, it stays what it was.
void TestUserDialogs::FileNamesThatLostBytesAreRefused()
{
    const QString lost = QStringLiteral("/tmp/out\uFFFD.sh");
    try {
        FileNameBytes(lost);
        QFAIL("carried");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("The file name /tmp/out\\ufffd.sh cannot be used: where it shows \\ufffd, a "
                                "character stands for bytes that were lost when the name was read, so it could name "
                                "another file. Rename the file, or give its name on the command line."));
    }
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, FileNameBytes(QString(QChar(0xD800))));
    QCOMPARE(CarriedBytes(lost), std::string("/tmp/out\xEF\xBF\xBD.sh"));
}

QTEST_MAIN(TestUserDialogs)
#include "u_UserDialogs_test.moc"
