// The DynDNS page driven as a user would: typing, clicking, choosing and
// answering questions, on real files whose written bytes are checked. What
// the view adds to the account model is tested here: what it shows, the
// texts it turns into bytes and back, the questions it asks, where it puts
// the focus. The model's states and rules have tests of their own.
#include "EditorFixture.h"
#include "TThreadedPeer.h"
#include "TTmpfsMount.h"
#include "base64.h"
#include "u_QtText.h"
#include "w_Kalmora.h"
#include "wf_SnapInDynDns.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <QTextLayout>

#include <map>

namespace {
const std::string TwoAccounts = ReadBytes(KALMORA_TEST_DATA "/two-accounts.txt");

std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A label's text without the word joiners that keep its words whole.
QString PlainText(const QLabel *label)
{
    return QString(label->text()).remove(QChar(0x2060));
}

using TAnswer = TUserDialogs::TAnswer;
} // namespace

class TestSnapInDynDns : public QObject {
    Q_OBJECT

private slots:
    void ShowsTheFirstAccountAfterOpening();
    void ShowsHowTheSelectedProvidersRequestGoes();
    void FieldsFollowWhatTheProviderAsksFor();
    void TypingEnablesUpdateAndReset();
    void UpdateTakesTheFieldsOver();
    void ResetShowsTheStoredAccount();
    void ARefusalShowsTheFieldItNames_data();
    void ARefusalShowsTheFieldItNames();
    void RefusesCharactersTheFileCannotStore();
    void WarnsOfAnAccountThatUpdatesTheSameName_data();
    void WarnsOfAnAccountThatUpdatesTheSameName();
    void ADomainIsComparedAsTheListShowsIt();
    void AQuoteIsAskedAboutOnce_data();
    void AQuoteIsAskedAboutOnce();
    void AValueIsShownAndHashedAsStored();
    void QuestionsShowTheNamesControlBytesEscaped();
    void SecretFollowsUserAndPassword();
    void ChoosingAProviderRefillsTheDomains();
    void TypedDomainIsStoredAsTyped();
    void SwitchingAccountsAsksAboutEdits_data();
    void SwitchingAccountsAsksAboutEdits();
    void CancelledQuestionEndsTheAction_data();
    void CancelledQuestionEndsTheAction();
    void DiscardShowsTheStoredAccount();
    void NothingToAskWhereNothingDiffers_data();
    void NothingToAskWhereNothingDiffers();
    void ArrowKeysSelectAccounts();
    void NewAndDuplicateLeaveTheUserTypingTheHostname_data();
    void NewAndDuplicateLeaveTheUserTypingTheHostname();
    void EnterInAnEntryFieldIsUpdate_data();
    void EnterInAnEntryFieldIsUpdate();
    void EscapeInAnEditedFieldIsReset();
    void DeleteKeyInTheListAsksThenDeletes_data();
    void DeleteKeyInTheListAsksThenDeletes();
    void NewAccountNeedsAFile();
    void PlaceholderQuestionSaysWhatEachAnswerDoes_data();
    void PlaceholderQuestionSaysWhatEachAnswerDoes();
    void ChangeGoesToThePlaceholder_data();
    void ChangeGoesToThePlaceholder();
    void OpeningAFileWithoutAccountsClearsTheFields();
    void NewAsksOnceAboutEdits();
    void TryTakesTheEditAsTypedAndWritesNothing_data();
    void TryTakesTheEditAsTypedAndWritesNothing();
    void TryIsOnWhileAnAccountIsSelected();
    void TryRefusesWhatTheScriptRefuses();
    void DeleteAsksNamingTheAccount();
    void DeletingTheOnlyAccountDisablesTheFields();
    void AnUnknownProviderShowsNoneAndNoDomains();
    void FieldsUseTheFilesEncoding_data();
    void FieldsUseTheFilesEncoding();
    void OverlongAndEmptyValuesSurvive();
    void SaveOutputAndSwitchAreWritten();
    void ReadOnlyFieldsLookSoAndCopy();
    void SecretsAreMasked();
    void GenerateScriptWritesTheScriptForTheRouter();
    void ScriptOnAFullDiskIsReportedAndKeepsTheOldScript();
    void ScriptLeavesTheLineEndsOfLaterSavesAlone();
    void ScriptRefusesAnAccountWithoutProviderBeforeAsking();
    void ScriptIsNotWrittenOverAFileItIsMadeFrom();
};

void TestSnapInDynDns::ShowsTheFirstAccountAfterOpening()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    QCOMPARE(editor.AccountNames(),
             (QStringList{QStringLiteral("home.dyndns.org"), QStringLiteral("cabin.duckdns.org")}));
    QCOMPARE(editor.Find<QListWidget>("lb_Entries")->currentRow(), 0);
    QCOMPARE(editor.Find<QComboBox>("cmb_Provider")->currentText(), QStringLiteral("Dyn"));
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("home"));
    QCOMPARE(editor.Find<QComboBox>("cmb_Domain")->currentText(), QStringLiteral("dyndns.org"));
    QCOMPARE(editor.Find<QComboBox>("cmb_Domain")->count(), 2);
    QCOMPARE(editor.Find<QLineEdit>("ed_Username")->text(), QStringLiteral("alice"));
    QCOMPARE(editor.Find<QLineEdit>("ed_Password")->text(), QStringLiteral("secret1"));
    QCOMPARE(editor.Find<QCheckBox>("chk_SaveOutput")->isChecked(), false);
    QVERIFY(!editor.Find<QPushButton>("b_Update")->isEnabled());
    QVERIFY(!editor.Find<QPushButton>("b_Reset")->isEnabled());
    QVERIFY(editor.Find<QPushButton>("b_Delete")->isEnabled());
    // Showing an account changes nothing.
    QVERIFY(!editor.Find<Tfr_SnapInDynDns>("fr_SnapInDynDns")->IsModified());
    QVERIFY(!editor.Window().isWindowModified());
    QVERIFY(editor.Find<QLineEdit>("ed_dyndnsconf")->text().endsWith(QStringLiteral("/dyndns.conf")));
}

// The same line as --check's, for the provider the fields show: read as it
// stands by a screen reader, and broken only between its words, never
// inside a host name.
void TestSnapInDynDns::ShowsHowTheSelectedProvidersRequestGoes()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    auto *route = editor.Find<QLabel>("l_Route");
    QCOMPARE(PlainText(route), QStringLiteral("plain HTTP to members.dyndns.org:80"));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(route);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("plain HTTP to members.dyndns.org:80"));
    QCOMPARE(face->text(QAccessible::Description), QStringLiteral("How the router sends the update"));
    editor.SelectAccount(1);
    QCOMPARE(PlainText(route), QStringLiteral("plain HTTP to www.duckdns.org:80"));

    editor.ChooseProvider(3);
    const QString tls =
        QStringLiteral("over TLS to dynupdate.no-ip.com:443, else plain HTTP to dynupdate.no-ip.com:80");
    QCOMPARE(PlainText(route), tls);
    QCOMPARE(face->text(QAccessible::Name), tls);
    // However narrow, a line holds a whole word: a host name is never cut
    // at its hyphen, nor its port at the colon.
    QTextLayout narrow(route->text(), route->font());
    QTextOption wrapped;
    wrapped.setWrapMode(QTextOption::WordWrap);
    narrow.setTextOption(wrapped);
    narrow.beginLayout();
    for (QTextLine line = narrow.createLine(); line.isValid(); line = narrow.createLine())
        line.setLineWidth(1);
    narrow.endLayout();
    QCOMPARE(narrow.lineCount(), int(tls.split(QLatin1Char(' ')).size()));
}

// The shipped definitions say what each request takes: the captions name
// it, a field it does not send is disabled and not asked for, the secret of
// Basic authentication stands only where it is sent, and the hint says
// where the values are found. Choosing a provider shows its fields at once.
void TestSnapInDynDns::FieldsFollowWhatTheProviderAsksFor()
{
    TEditorFixture editor;
    editor.Folder().Write("dyndns.conf", ReadBytes(KALMORA_SOURCE_DIR "/data/dyndns.conf"));
    editor.Start("OPT_DYNDNS='yes'\nDYNDNS_N='2'\n"
                 "DYNDNS_PROVIDER_1='DYN'\nDYNDNS_USER_1='alice'\nDYNDNS_PASSWORD_1='secret1'\n"
                 "DYNDNS_HOST_1='home'\nDYNDNS_DOMAIN_1='dyndns.org'\n"
                 "DYNDNS_PROVIDER_2='DUCKDNS'\nDYNDNS_USER_2='none'\nDYNDNS_PASSWORD_2='t0ken'\n"
                 "DYNDNS_HOST_2='cabin'\nDYNDNS_DOMAIN_2='duckdns.org'\n");
    auto *user = editor.Find<QLineEdit>("ed_Username");
    auto *password = editor.Find<QLineEdit>("ed_Password");
    auto *secret = editor.Find<QLineEdit>("ed_Secret");
    auto *hint = editor.Find<QLabel>("l_Hint");
    const auto caption = [&](QWidget *field) {
        return editor.Find<QLabel>(field == user ? "l_Username" : "l_Password")->text();
    };
    const auto shows = [&](const char *userCaption, bool userAsked, const char *passwordCaption, bool secretShown,
                           const char *hintText) {
        QCOMPARE(caption(user), QString::fromUtf8(userCaption));
        QCOMPARE(user->isEnabled(), userAsked);
        QCOMPARE(caption(password), QString::fromUtf8(passwordCaption));
        QVERIFY(password->isEnabled());
        QCOMPARE(!secret->isHidden(), secretShown);
        QCOMPARE(!editor.Find<QLabel>("l_Secret")->isHidden(), secretShown);
        QCOMPARE(PlainText(hint), QString::fromUtf8(hintText));
        QCOMPARE(QAccessible::queryAccessibleInterface(hint)->text(QAccessible::Name), QString::fromUtf8(hintText));
        // A screen reader names the fields as their captions do.
        QCOMPARE(QAccessible::queryAccessibleInterface(user)->text(QAccessible::Name),
                 QString::fromUtf8(userCaption).remove(u'&'));
    };
    shows("Us&ername", true, "Pass&word", true,
          "User name and password of your Dyn account; the Updater Client Key may stand for the password.");
    editor.SelectAccount(1);
    shows("Us&ername (not used)", false, "To&ken", false,
          "The token stands at the top of your page on duckdns.org once you are signed in.");
    QCOMPARE(QAccessible::queryAccessibleInterface(editor.Find<QCheckBox>("chk_ShowPassword"))->text(QAccessible::Name),
             QStringLiteral("Show token"));

    // An account of a token provider needs no user name.
    editor.Type("ed_Username", QString());
    editor.Type("ed_Password", QStringLiteral("0ther"));
    editor.Click("b_Update");
    QCOMPARE(editor.Errors(), QStringList());
    editor.Type("ed_Password", QString());
    editor.Click("b_Update");
    QCOMPARE(editor.Errors(), QStringList{QStringLiteral("You must enter the token.")});

    auto *providers = editor.Find<QComboBox>("cmb_Provider");
    editor.ChooseProvider(providers->findText(QStringLiteral("deSEC")));
    shows("Full host name (us&er name)", true, "To&ken", true,
          "User name: the full name, such as home.dedyn.io; token: one from Token management on desec.io.");
    editor.ChooseProvider(providers->findText(QStringLiteral("Zonomi")));
    shows("Us&ername (not used)", false, "&Key", false, "The API key of your Zonomi account.");
}

void TestSnapInDynDns::TypingEnablesUpdateAndReset()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    QVERIFY(!editor.Window().isWindowModified());
    editor.Type("ed_Hostname", QStringLiteral("house"));
    QVERIFY(editor.Find<QPushButton>("b_Update")->isEnabled());
    QVERIFY(editor.Find<QPushButton>("b_Reset")->isEnabled());
    QVERIFY(editor.Window().isWindowModified());
    QCOMPARE(editor.AccountNames().first(), QStringLiteral("home.dyndns.org"));
}

void TestSnapInDynDns::UpdateTakesTheFieldsOver()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Type("ed_Hostname", QStringLiteral("house"));
    editor.Type("cmb_Domain", QStringLiteral("homeip.net"));
    editor.Click("b_Update");
    QVERIFY(editor.Errors().isEmpty());
    QCOMPARE(editor.AccountNames().first(), QStringLiteral("house.homeip.net"));
    QVERIFY(!editor.Find<QPushButton>("b_Update")->isEnabled());
    editor.Save();
    const std::string saved = editor.Saved();
    QVERIFY(saved.find("DYNDNS_HOST_1='house'\n") != std::string::npos);
    QVERIFY(saved.find("DYNDNS_DOMAIN_1='homeip.net'\n") != std::string::npos);
}

void TestSnapInDynDns::ResetShowsTheStoredAccount()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Type("ed_Username", QStringLiteral("mallory"));
    editor.Click("b_Reset");
    QCOMPARE(editor.Find<QLineEdit>("ed_Username")->text(), QStringLiteral("alice"));
    QVERIFY(!editor.Find<QPushButton>("b_Reset")->isEnabled());
}

void TestSnapInDynDns::ARefusalShowsTheFieldItNames_data()
{
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<QString>("pressed"); // Enter there, or Save where empty
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Enter elsewhere") << "ed_Username"
                                     << "ed_Password"
                                     << "You must enter a username."
                                     << "ed_Username";
    QTest::newRow("the domain") << "cmb_Domain"
                                << "ed_Hostname"
                                << "You must enter or select a domain."
                                << "cmb_Domain";
    QTest::newRow("at Save") << "ed_Password" << QString() << "You must enter a password."
                             << "ed_Password";
}

// The message names a field: once it is read, the typing goes there.
void TestSnapInDynDns::ARefusalShowsTheFieldItNames()
{
    QFETCH(QString, cleared);
    QFETCH(QString, pressed);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    editor.Type(cleared.toUtf8().constData(), QString());
    if (pressed.isEmpty()) {
        editor.Save();
        QCOMPARE(editor.Saved(), TwoAccounts);
    } else {
        editor.Find<QWidget>(pressed.toUtf8().constData())->setFocus();
        editor.Press(Qt::Key_Return);
    }
    QCOMPARE(editor.Errors(), QStringList{message});
    QWidget *field = editor.Find<QWidget>(focused.toUtf8().constData());
    QCOMPARE(QApplication::focusWidget(), field);
    editor.TypeKeys(QStringLiteral("x"));
    const auto *box = qobject_cast<QComboBox *>(field);
    QCOMPARE(box != nullptr ? box->currentText() : qobject_cast<QLineEdit *>(field)->text(), QStringLiteral("x"));
}

void TestSnapInDynDns::RefusesCharactersTheFileCannotStore()
{
    TEditorFixture editor;
    editor.Start("# caf\xE9 latin\n" + TwoAccounts); // no UTF-8: a Latin-1 file
    editor.Type("ed_Password", QStringLiteral("pay \u20AC5"));
    // Told at once, in passing; Update refuses it.
    const QString told =
        QStringLiteral("The password holds a character that the file's encoding, Latin-1 (ISO 8859-1), cannot store.");
    QCOMPARE(editor.Window().statusBar()->currentMessage(), told);
    QCOMPARE(editor.Find<QLineEdit>("ed_Secret")->text(), QString());
    editor.Click("b_Update");
    QCOMPARE(editor.Errors(), QStringList{told});
    editor.Type("ed_Password", QStringLiteral("pay 5"));
    editor.Click("b_Update");
    QCOMPARE(editor.Errors().size(), 1);

    // A control character, pasted as no key can type it, would reach the
    // router's shell: refused by its field, the account keeps its values.
    QApplication::clipboard()->setText(QStringLiteral("pay\t5"));
    auto *password = editor.Find<QLineEdit>("ed_Password");
    password->selectAll();
    password->paste();
    editor.Click("b_Update");
    QCOMPARE(editor.Errors().size(), 2);
    QCOMPARE(editor.Errors().last(),
             QStringLiteral("The password of the account home.dyndns.org (DYNDNS_PASSWORD_1) holds the control "
                            "character 0x09, which the router's update script cannot carry. Remove it, then try "
                            "again."));
    editor.Click("b_Reset");
    QCOMPARE(editor.Find<QLineEdit>("ed_Password")->text(), QStringLiteral("pay 5"));
}

void TestSnapInDynDns::WarnsOfAnAccountThatUpdatesTheSameName_data()
{
    QTest::addColumn<bool>("duplicate"); // else an Update makes it so
    QTest::addColumn<QString>("warning");
    const QString start = QStringLiteral("These accounts update the same name at the same provider, so the router "
                                         "sends each of their updates more than once:\n");
    QTest::newRow("Update") << false << start + QStringLiteral("home.dyndns.org at Dyn (accounts 1, 2)");
    QTest::newRow("Duplicate") << true << start + QStringLiteral("home.dyndns.org at Dyn (accounts 1, 3)");
}

// The router would send the same update twice: told at once, with the copy's
// host name ready to be typed over.
void TestSnapInDynDns::WarnsOfAnAccountThatUpdatesTheSameName()
{
    QFETCH(bool, duplicate);
    QFETCH(QString, warning);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    if (duplicate) {
        editor.Click("b_Duplicate");
        QCOMPARE(QApplication::focusWidget(), editor.Find<QWidget>("ed_Hostname"));
    } else {
        editor.SelectAccount(1);
        editor.ChooseProvider(1); // Dyn
        editor.Type("ed_Hostname", QStringLiteral("HOME"));
        editor.Click("b_Update");
    }
    QVERIFY(editor.Errors().isEmpty());
    const auto warnings = editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Warning);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().Text, warning);
}

// A domain that the list holds in another case shows in the list's spelling;
// that is no edit, and an Update of another field keeps the file's bytes.
void TestSnapInDynDns::ADomainIsComparedAsTheListShowsIt()
{
    TEditorFixture editor;
    editor.Start(Replaced(TwoAccounts, "'dyndns.org'", "'DynDNS.org'"));
    QCOMPARE(editor.Find<QComboBox>("cmb_Domain")->currentText(), QStringLiteral("dyndns.org"));
    editor.Type("ed_Hostname", QStringLiteral("house"));
    QVERIFY(editor.Window().isWindowModified());
    editor.Type("ed_Hostname", QStringLiteral("home"));
    QVERIFY(!editor.Window().isWindowModified());
    QVERIFY(editor.Close());
    QVERIFY(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm).isEmpty());

    TEditorFixture again;
    again.Start(Replaced(TwoAccounts, "'dyndns.org'", "'DynDNS.org'"));
    again.Type("ed_Username", QStringLiteral("carol"));
    again.Click("b_Update");
    again.Save();
    QVERIFY(again.Saved().find("DYNDNS_DOMAIN_1='DynDNS.org'\n") != std::string::npos);
    QVERIFY(again.Saved().find("DYNDNS_USER_1='carol'\n") != std::string::npos);
}

void TestSnapInDynDns::AQuoteIsAskedAboutOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Keep") << int(TAnswer::Yes);
    QTest::newRow("Change") << int(TAnswer::No);
}

// A quote is stored as typed, but a router that reads the file with the
// shell cannot read it then: Update asks, naming the field and never its
// text; each answer says what it does.
void TestSnapInDynDns::AQuoteIsAskedAboutOnce()
{
    QFETCH(int, answer);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Type("ed_Password", QStringLiteral("it's"));
    editor.Dialogs().AnswerConfirm(TAnswer(answer));
    editor.Click("b_Update");
    const auto questions = editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().Text,
             QStringLiteral("The password contains a single quote ('). A router that reads its configuration with "
                            "the shell cannot read this file then."));
    QCOMPARE(questions.first().Buttons,
             (QStringList{QStringLiteral("&Keep the Quote"), QStringLiteral("&Edit the Field")}));
    QCOMPARE(questions.first().EscapeAnswer, TAnswer::No);
    QVERIFY(editor.Errors().isEmpty());
    if (TAnswer(answer) == TAnswer::No) {
        QVERIFY(editor.Find<QPushButton>("b_Update")->isEnabled()); // nothing taken over
        QCOMPARE(editor.Window().focusWidget(), editor.Find<QWidget>("ed_Password"));
        return;
    }
    QVERIFY(!editor.Find<QPushButton>("b_Update")->isEnabled());
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Click("b_Update");
    editor.Save();
    QCOMPARE(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm).size(), 1);
    QVERIFY(editor.Saved().find("DYNDNS_PASSWORD_1='it's'") != std::string::npos);
}

// A value may begin with U+FEFF, which a decoder would take for a byte-order
// mark and drop: the secret shown must be the one saved.
void TestSnapInDynDns::AValueIsShownAndHashedAsStored()
{
    TEditorFixture editor;
    editor.Start(Replaced(TwoAccounts, "'secret1'", "'\xEF\xBB\xBFsecret1'"));
    QCOMPARE(editor.Find<QLineEdit>("ed_Password")->text(), QStringLiteral("\uFEFFsecret1"));
    const QString shown = editor.Find<QLineEdit>("ed_Secret")->text();
    QCOMPARE(shown, QString::fromStdString(CalcSecret("alice:\xEF\xBB\xBFsecret1")));
    editor.Type("ed_Hostname", QStringLiteral("house"));
    editor.Save();
    QVERIFY(editor.Errors().isEmpty());
    QVERIFY(editor.Saved().find("DYNDNS_PASSWORD_1='\xEF\xBB\xBFsecret1'\n") != std::string::npos);
    QVERIFY(editor.Saved().find("DYNDNS_SECRET_1='" + shown.toStdString() + "'") != std::string::npos);
}

void TestSnapInDynDns::QuestionsShowTheNamesControlBytesEscaped()
{
    TEditorFixture editor;
    editor.Start(Replaced(TwoAccounts, "'cabin'", std::string("'ca\0b\x1b[2J'", 10)));
    editor.SelectAccount(1);
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    editor.Click("b_Delete");
    const auto questions = editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().Text,
             QStringLiteral("Do you really want to delete the entry\n\"ca\\x00b\\x1b[2J.duckdns.org\"?"));
}

void TestSnapInDynDns::SecretFollowsUserAndPassword()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    auto *secret = editor.Find<QLineEdit>("ed_Secret");
    QCOMPARE(secret->text(), QStringLiteral("YWxpY2U6c2VjcmV0MQ==")); // alice:secret1
    editor.Type("ed_Username", QStringLiteral("a:b"));
    editor.Type("ed_Password", QString());
    QCOMPARE(secret->text(), QStringLiteral("YTpiOg==")); // a:b:
    QVERIFY(secret->isReadOnly());
    QCOMPARE(secret->toolTip(),
             QStringLiteral("The secret is automatically calculated and only displayed just in case you are curious."));
}

void TestSnapInDynDns::ChoosingAProviderRefillsTheDomains()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    auto *domains = editor.Find<QComboBox>("cmb_Domain");
    editor.ChooseProvider(0);
    QCOMPARE(domains->count(), 1);
    QCOMPARE(domains->currentText(), QStringLiteral("duckdns.org"));
    QVERIFY(editor.Find<QPushButton>("b_Update")->isEnabled());
    editor.ChooseProvider(2); // no domains: the text must be typed
    QCOMPARE(domains->count(), 0);
    QCOMPARE(domains->currentText(), QString());
    editor.Click("b_Update");
    QCOMPARE(editor.Errors(), QStringList{QStringLiteral("You must enter or select a domain.")});
}

void TestSnapInDynDns::TypedDomainIsStoredAsTyped()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    auto *domains = editor.Find<QComboBox>("cmb_Domain");
    editor.Type("cmb_Domain", QStringLiteral("dyn"));
    QCOMPARE(domains->currentText(), QStringLiteral("dyn")); // nothing completed
    QTest::keyClick(domains->lineEdit(), Qt::Key_Return);
    QCOMPARE(domains->count(), 2); // nothing inserted
    editor.Click("b_Update");
    QCOMPARE(editor.AccountNames().first(), QStringLiteral("home.dyn"));
}

void TestSnapInDynDns::SwitchingAccountsAsksAboutEdits_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("shownHost");
    QTest::addColumn<int>("errors");
    const QStringList stored{QStringLiteral("home.dyndns.org"), QStringLiteral("cabin.duckdns.org")};
    QTest::newRow("Discard drops the edits")
        << int(TAnswer::No) << QStringLiteral("pw") << stored << 1 << QStringLiteral("cabin") << 0;
    QTest::newRow("Keep takes them over")
        << int(TAnswer::Yes) << QStringLiteral("pw")
        << QStringList{QStringLiteral("edited.duckdns.org"), QStringLiteral("cabin.duckdns.org")} << 1
        << QStringLiteral("cabin") << 0;
    QTest::newRow("Keep that fails stays")
        << int(TAnswer::Yes) << QString() << stored << 0 << QStringLiteral("edited") << 1;
    // Also what Escape answers: the typing stays, and so does the account.
    QTest::newRow("Cancel stays") << int(TAnswer::Cancel) << QStringLiteral("pw") << stored << 0
                                  << QStringLiteral("edited") << 0;
}

// The question names the account as stored and as edited, and says what
// each answer does. Where the edits stay, so does the account, in the list
// too: the row that was clicked is not left selected.
void TestSnapInDynDns::SwitchingAccountsAsksAboutEdits()
{
    QFETCH(int, answer);
    QFETCH(QString, password);
    QFETCH(QStringList, names);
    QFETCH(int, current);
    QFETCH(QString, shownHost);
    QFETCH(int, errors);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.ChooseProvider(0); // duckdns.org
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Type("ed_Password", password);
    editor.Dialogs().AnswerConfirm(TAnswer(answer));
    editor.SelectAccount(1);
    const auto questions = editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().Text,
             QStringLiteral("You have changed the account \"home.dyndns.org\" (Dyn) to \"edited.duckdns.org\" "
                            "(duckdns.org).\n\nKeep Edits takes your changes into the account; the next Save writes "
                            "them. Discard Edits shows the account as it is stored. Cancel goes back to your "
                            "changes."));
    QCOMPARE(questions.first().Buttons,
             (QStringList{QStringLiteral("&Keep Edits"), QStringLiteral("&Discard Edits"), QStringLiteral("Cancel")}));
    QCOMPARE(questions.first().EscapeAnswer, TAnswer::Cancel);
    QCOMPARE(editor.AccountNames(), names);
    QCOMPARE(editor.Errors().size(), errors);
    auto *list = editor.Find<QListWidget>("lb_Entries");
    QCOMPARE(list->currentRow(), current);
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{list->item(current)});
    QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(list);
    for (int row = 0; row < 2; ++row)
        QCOMPARE(rows->child(row)->state().selected, row == current);
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), shownHost);
    QCOMPARE(editor.Find<QPushButton>("b_Update")->isEnabled(), current == 0); // the typing is still pending
    if (current == 0) { // typing on goes to the account the fields show
        editor.Type("ed_Hostname", QStringLiteral("office"));
        editor.Type("ed_Password", QStringLiteral("pw"));
        editor.Click("b_Update");
        QCOMPARE(editor.AccountNames().first(), QStringLiteral("office.duckdns.org"));
    }
}

void TestSnapInDynDns::CancelledQuestionEndsTheAction_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("New") << QStringLiteral("b_New");
    QTest::newRow("Duplicate") << QStringLiteral("b_Duplicate");
    QTest::newRow("Generate Script") << QStringLiteral("b_GenerateScript");
}

void TestSnapInDynDns::CancelledQuestionEndsTheAction()
{
    QFETCH(QString, button);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Dialogs().AnswerConfirm(TAnswer::Cancel);
    editor.Click(button.toUtf8().constData());
    QCOMPARE(editor.Dialogs().Calls().size(), 2); // the open dialog and the question, no script dialog
    QCOMPARE(editor.AccountNames().size(), 2);
    QCOMPARE(editor.Find<QListWidget>("lb_Entries")->currentRow(), 0);
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("edited"));
    QVERIFY(editor.Errors().isEmpty());
}

// Discard means the typing is gone, also where the account stays shown.
void TestSnapInDynDns::DiscardShowsTheStoredAccount()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    editor.Click("b_GenerateScript"); // and cancel its file dialog
    QCOMPARE(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::SaveFile).size(), 1);
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("home"));
    QVERIFY(!editor.Find<QPushButton>("b_Update")->isEnabled());
    QVERIFY(!editor.Find<Tfr_SnapInDynDns>("fr_SnapInDynDns")->IsModified());
}

void TestSnapInDynDns::NothingToAskWhereNothingDiffers_data()
{
    QTest::addColumn<QString>("button"); // empty: type, then type the stored text again
    QTest::newRow("Duplicate") << QStringLiteral("b_Duplicate");
    QTest::newRow("New") << QStringLiteral("b_New");
    QTest::newRow("typed back") << QString();
}

// New and Duplicate add an account that nobody has typed in, and typing
// back what is stored loses nothing: there is nothing to take over, and
// nothing to ask.
void TestSnapInDynDns::NothingToAskWhereNothingDiffers()
{
    QFETCH(QString, button);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    if (button.isEmpty()) {
        editor.Type("ed_Hostname", QStringLiteral("edited"));
        editor.Type("ed_Hostname", QStringLiteral("home"));
    } else {
        editor.Click(button.toUtf8().constData());
    }
    QVERIFY(!editor.Find<QPushButton>("b_Update")->isEnabled());
    editor.SelectAccount(1);
    QVERIFY(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm).isEmpty());
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("cabin"));
    QCOMPARE(editor.AccountNames().size(), button.isEmpty() ? 2 : 3);
}

void TestSnapInDynDns::ArrowKeysSelectAccounts()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    editor.Find<QListWidget>("lb_Entries")->setFocus();
    editor.Press(Qt::Key_Down);
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("cabin"));
    editor.Press(Qt::Key_Up);
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("home"));
    QVERIFY(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm).isEmpty());
}

void TestSnapInDynDns::NewAndDuplicateLeaveTheUserTypingTheHostname_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("hostname");
    QTest::newRow("New") << QStringLiteral("b_New") << QStringLiteral("new");
    QTest::newRow("Duplicate") << QStringLiteral("b_Duplicate") << QStringLiteral("home");
}

void TestSnapInDynDns::NewAndDuplicateLeaveTheUserTypingTheHostname()
{
    QFETCH(QString, button);
    QFETCH(QString, hostname);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    editor.Click(button.toUtf8().constData());
    auto *edit = editor.Find<QLineEdit>("ed_Hostname");
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), hostname);
    editor.TypeKeys(QStringLiteral("office"));
    QCOMPARE(edit->text(), QStringLiteral("office"));
}

void TestSnapInDynDns::EnterInAnEntryFieldIsUpdate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    for (const char *field : {"cmb_Provider", "ed_Hostname", "cmb_Domain", "ed_Username", "ed_Password", "ed_Secret"})
        QTest::newRow(field) << QString::fromUtf8(field) << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << QStringLiteral("ed_Hostname") << int(Qt::Key_Enter);
}

void TestSnapInDynDns::EnterInAnEntryFieldIsUpdate()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    editor.Type("ed_Hostname", QStringLiteral("house"));
    editor.Find<QWidget>(field.toUtf8().constData())->setFocus();
    editor.Press(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(editor.AccountNames().first(), QStringLiteral("house.dyndns.org"));
    QVERIFY(!editor.Find<QPushButton>("b_Update")->isEnabled());
    editor.Type("ed_Password", QString());
    editor.Find<QWidget>(field.toUtf8().constData())->setFocus();
    editor.Press(Qt::Key_Return);
    QCOMPARE(editor.Errors(), QStringList{QStringLiteral("You must enter a password.")}); // Update's own check
}

void TestSnapInDynDns::EscapeInAnEditedFieldIsReset()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    editor.Type("ed_Username", QStringLiteral("mallory"));
    editor.Press(Qt::Key_Escape);
    QCOMPARE(editor.Find<QLineEdit>("ed_Username")->text(), QStringLiteral("alice"));
    QVERIFY(!editor.Find<QPushButton>("b_Reset")->isEnabled());
    QVERIFY(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm).isEmpty());
}

void TestSnapInDynDns::DeleteKeyInTheListAsksThenDeletes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("Delete") << int(TAnswer::Yes) << QStringList{QStringLiteral("home.dyndns.org")};
    QTest::newRow("Cancel") << int(TAnswer::No)
                            << QStringList{QStringLiteral("home.dyndns.org"), QStringLiteral("cabin.duckdns.org")};
}

void TestSnapInDynDns::DeleteKeyInTheListAsksThenDeletes()
{
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    auto *list = editor.Find<QListWidget>("lb_Entries");
    list->setFocus();
    editor.Press(Qt::Key_Down);
    editor.Dialogs().AnswerConfirm(TAnswer(answer));
    editor.Press(Qt::Key_Delete);
    const auto questions = editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().Text, QStringLiteral("Do you really want to delete the entry\n\"cabin.duckdns.org\"?"));
    QCOMPARE(editor.AccountNames(), left);
    QCOMPARE(QApplication::focusWidget(), list); // the next Delete goes to the list again
}

// An account typed without a file could not be saved: New waits for one.
void TestSnapInDynDns::NewAccountNeedsAFile()
{
    TEditorFixture editor;
    editor.StartEmpty();
    QVERIFY(!editor.Find<QWidget>("b_New")->isEnabled());
    editor.Click("b_New");
    QVERIFY(editor.AccountNames().isEmpty());
    editor.Open(editor.Folder().Write("none.txt", "OPT_DYNDNS='yes'\n"));
    QVERIFY(!editor.Find<QWidget>("grp_DynDnsData")->isEnabled());
    editor.Click("b_New");
    QCOMPARE(editor.AccountNames(), QStringList{QStringLiteral("new.duckdns.org")});
    QCOMPARE(editor.Find<QListWidget>("lb_Entries")->currentRow(), 0);
    QVERIFY(editor.Find<QWidget>("grp_DynDnsData")->isEnabled());
    QVERIFY(editor.Window().isWindowModified());
    QCOMPARE(editor.Find<QComboBox>("cmb_Provider")->currentText(), QStringLiteral("duckdns.org"));
    QCOMPARE(editor.Find<QLineEdit>("ed_Username")->text(), QStringLiteral("username"));
    QCOMPARE(editor.Find<QLineEdit>("ed_Password")->text(), QStringLiteral("mintcake"));
}

void TestSnapInDynDns::PlaceholderQuestionSaysWhatEachAnswerDoes_data()
{
    QTest::addColumn<bool>("script"); // Generate Script, else Save
    QTest::addColumn<QString>("keep");
    QTest::newRow("Save") << false << QStringLiteral("&Save with Them");
    QTest::newRow("Generate Script") << true << QStringLiteral("&Write the Script with Them");
}

// Keeping them goes on with the action, and nothing asks about them again.
void TestSnapInDynDns::PlaceholderQuestionSaysWhatEachAnswerDoes()
{
    QFETCH(bool, script);
    QFETCH(QString, keep);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Click("b_New");
    editor.Dialogs().AnswerConfirm(TAnswer::Yes);
    editor.Dialogs().AnswerSaveFile(FileNameText(editor.Folder().Path("ip-up.dyndns")));
    for (int times = 0; times < 2; ++times) {
        if (script)
            editor.Click("b_GenerateScript");
        else
            editor.Save();
    }
    const auto questions = editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().Text, QStringLiteral("The new account \"new.duckdns.org\" still has the user name and "
                                                    "password that New filled in, which no provider knows."));
    QCOMPARE(questions.first().Buttons, (QStringList{keep, QStringLiteral("&Edit Them First")}));
    QCOMPARE(questions.first().EscapeAnswer, TAnswer::No);
    QVERIFY(editor.Errors().isEmpty());
    if (script)
        QVERIFY(QFileInfo::exists(FileNameText(editor.Folder().Path("ip-up.dyndns"))));
    else
        QVERIFY(editor.Saved().find("DYNDNS_USER_3='username'") != std::string::npos);
}

void TestSnapInDynDns::ChangeGoesToThePlaceholder_data()
{
    QTest::addColumn<bool>("script");    // Generate Script, else Save
    QTest::addColumn<bool>("elsewhere"); // another account shown when asked
    QTest::newRow("Save") << false << false;
    QTest::newRow("Save, another account shown") << false << true;
    QTest::newRow("Generate Script") << true << false;
    QTest::newRow("Generate Script, another account shown") << true << true;
}

void TestSnapInDynDns::ChangeGoesToThePlaceholder()
{
    QFETCH(bool, script);
    QFETCH(bool, elsewhere);
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    editor.Click("b_New");
    editor.Type("ed_Password", QStringLiteral("pw"));
    editor.Click("b_Update");
    if (elsewhere)
        editor.SelectAccount(0);
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    if (script)
        editor.Click("b_GenerateScript");
    else
        editor.Save();
    QCOMPARE(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm).size(), 1);
    QVERIFY(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::SaveFile).isEmpty());
    QCOMPARE(editor.Saved(), TwoAccounts);
    QVERIFY(editor.Errors().isEmpty());
    QCOMPARE(editor.Find<QListWidget>("lb_Entries")->currentRow(), 2);
    auto *field = editor.Find<QLineEdit>("ed_Username");
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->selectedText(), QStringLiteral("username"));
}

void TestSnapInDynDns::OpeningAFileWithoutAccountsClearsTheFields()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Open(editor.Folder().Write("empty.txt", "OPT_DYNDNS='yes'\nDYNDNS_N='0'\n"));
    QCOMPARE(editor.Find<QComboBox>("cmb_Provider")->currentIndex(), -1);
    QCOMPARE(editor.Find<QComboBox>("cmb_Domain")->currentText(), QString());
    for (const char *field : {"ed_Hostname", "ed_Username", "ed_Password", "ed_Secret"})
        QVERIFY2(editor.Find<QLineEdit>(field)->text().isEmpty(), field);
    QCOMPARE(PlainText(editor.Find<QLabel>("l_Route")), QString());
    for (const char *control : {"grp_DynDnsData", "b_Update", "b_Reset"})
        QVERIFY2(!editor.Find<QWidget>(control)->isEnabled(), control);
    QVERIFY(!editor.Window().isWindowModified());
    editor.Click("b_New"); // and the next account fills them again
    QCOMPARE(editor.Find<QLineEdit>("ed_Username")->text(), QStringLiteral("username"));
}

void TestSnapInDynDns::NewAsksOnceAboutEdits()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Dialogs().AnswerConfirm(TAnswer::No);
    editor.Click("b_New");
    QCOMPARE(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm).size(), 1);
    QCOMPARE(editor.AccountNames(), (QStringList{QStringLiteral("home.dyndns.org"), QStringLiteral("cabin.duckdns.org"),
                                                 QStringLiteral("new.duckdns.org")}));
    QCOMPARE(editor.Find<QListWidget>("lb_Entries")->currentRow(), 2);
}

void TestSnapInDynDns::DeleteAsksNamingTheAccount()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.SelectAccount(1);
    editor.Type("ed_Hostname", QStringLiteral("edited")); // goes with it, unasked
    editor.Dialogs().AnswerConfirm(TAnswer::Yes);
    editor.Click("b_Delete");
    const auto questions = editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Confirm);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().Text, QStringLiteral("Do you really want to delete the entry\n\"cabin.duckdns.org\"?"));
    QCOMPARE(questions.first().Buttons, (QStringList{QStringLiteral("&Delete"), QStringLiteral("Cancel")}));
    QCOMPARE(questions.first().EscapeAnswer, TAnswer::No);
    QCOMPARE(editor.AccountNames(), QStringList{QStringLiteral("home.dyndns.org")});
    QCOMPARE(editor.Find<QListWidget>("lb_Entries")->currentRow(), 0);
    QCOMPARE(editor.Find<QLineEdit>("ed_Hostname")->text(), QStringLiteral("home"));
    QVERIFY(editor.Window().isWindowModified());
}

void TestSnapInDynDns::DeletingTheOnlyAccountDisablesTheFields()
{
    TEditorFixture editor;
    editor.Start("OPT_DYNDNS='yes'\nDYNDNS_N='1'\nDYNDNS_PROVIDER_1='DYN'\nDYNDNS_PASSWORD_1='pw'\n");
    editor.Dialogs().AnswerConfirm(TAnswer::Yes);
    editor.Click("b_Delete");
    QVERIFY(editor.AccountNames().isEmpty());
    QCOMPARE(editor.Find<QListWidget>("lb_Entries")->currentRow(), -1);
    for (const char *control : {"grp_DynDnsData", "b_Delete", "b_Duplicate", "b_Update", "b_Reset", "b_GenerateScript"})
        QVERIFY2(!editor.Find<QWidget>(control)->isEnabled(), control);
    QVERIFY(editor.Find<QWidget>("b_New")->isEnabled());
    editor.Save(); // the account's lines stay, its password does not
    QVERIFY(editor.Saved().find("DYNDNS_N='0'\n") != std::string::npos);
    QVERIFY(editor.Saved().find("DYNDNS_PROVIDER_1='DYN'\n") != std::string::npos);
    QVERIFY(editor.Saved().find("DYNDNS_PASSWORD_1=''\n") != std::string::npos);
}

void TestSnapInDynDns::AnUnknownProviderShowsNoneAndNoDomains()
{
    TEditorFixture editor;
    editor.Start(Replaced(TwoAccounts, "DYNDNS_PROVIDER_1='DYN'", "DYNDNS_PROVIDER_1='GONE'"));
    editor.Activate();
    QCOMPARE(editor.Find<QComboBox>("cmb_Provider")->currentIndex(), -1);
    QCOMPARE(editor.Find<QComboBox>("cmb_Domain")->count(), 0); // not another account's domains
    QCOMPARE(editor.Find<QComboBox>("cmb_Domain")->currentText(), QStringLiteral("dyndns.org"));
    editor.Type("ed_Hostname", QStringLiteral("other"));
    editor.Click("b_Update");
    QCOMPARE(editor.Errors(), QStringList{QStringLiteral("You must select a provider.")});
    QCOMPARE(QApplication::focusWidget(), editor.Find<QWidget>("cmb_Provider"));
}

void TestSnapInDynDns::FieldsUseTheFilesEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typedUser"); // empty: the host name is edited instead
    QTest::addColumn<QString>("shownUser");
    QTest::addColumn<QByteArray>("storedUser");
    const QByteArray latin1 = QByteArray("# caf\xE9\n") + TwoAccounts.c_str();
    const auto withUser = [](const QByteArray &file, const char *user) {
        return QByteArray(file).replace("'alice'", QByteArray("'") + user + "'");
    };
    QTest::newRow("ASCII, typed") << QByteArray(TwoAccounts.c_str()) << QStringLiteral("j\u00FCrgen")
                                  << QStringLiteral("alice") << QByteArray("j\xC3\xBCrgen");
    QTest::newRow("UTF-8, shown decoded and kept") << withUser(TwoAccounts.c_str(), "j\xC3\xBCrgen") << QString()
                                                   << QStringLiteral("j\u00FCrgen") << QByteArray("j\xC3\xBCrgen");
    QTest::newRow("UTF-8, any character typed")
        << withUser(TwoAccounts.c_str(), "j\xC3\xBCrgen")
        << QStringLiteral("\u20AC \u043C\u043E\u0441\u043A\u0432\u0430") << QStringLiteral("j\u00FCrgen")
        << QByteArray("\xE2\x82\xAC \xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0");
    QTest::newRow("Latin-1, shown decoded and kept")
        << withUser(latin1, "j\xFCrgen") << QString() << QStringLiteral("j\u00FCrgen") << QByteArray("j\xFCrgen");
    QTest::newRow("Latin-1, typed") << latin1 << QStringLiteral("j\u00FCrgen") << QStringLiteral("alice")
                                    << QByteArray("j\xFCrgen");
    // Not valid UTF-8 as a whole: a byte a character, written back as read.
    QTest::newRow("mixed, kept as read") << withUser(latin1, "b\xC3\xB6"
                                                             "b")
                                         << QString() << QStringLiteral("b\u00C3\u00B6b")
                                         << QByteArray("b\xC3\xB6"
                                                       "b");
}

// A file is read and written in one encoding: UTF-8 where its bytes are
// that, Latin-1 otherwise. The secret is made of the bytes that are stored.
void TestSnapInDynDns::FieldsUseTheFilesEncoding()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typedUser);
    QFETCH(QString, shownUser);
    QFETCH(QByteArray, storedUser);
    TEditorFixture editor;
    editor.Start(file.toStdString());
    QCOMPARE(editor.Find<QLineEdit>("ed_Username")->text(), shownUser);
    if (typedUser.isEmpty())
        editor.Type("ed_Hostname", QStringLiteral("house"));
    else
        editor.Type("ed_Username", typedUser);
    const std::string user = storedUser.toStdString();
    QCOMPARE(editor.Find<QLineEdit>("ed_Secret")->text(), QString::fromStdString(CalcSecret(user + ":secret1")));
    editor.Click("b_Update");
    editor.Save();
    QVERIFY(editor.Errors().isEmpty());
    const std::string saved = editor.Saved();
    QVERIFY(saved.find("DYNDNS_USER_1='" + user + "'\n") != std::string::npos);
    QVERIFY(saved.find("DYNDNS_SECRET_1='" + CalcSecret(user + ":secret1") + "'\n") != std::string::npos);
}

void TestSnapInDynDns::OverlongAndEmptyValuesSurvive()
{
    TEditorFixture editor;
    // Longer than Qt's default limit of a field; an empty user name.
    const std::string longPassword(40000, 'p');
    const std::string file = Replaced(Replaced(TwoAccounts, "'secret1'", "'" + longPassword + "'"), "'alice'", "''");
    editor.Start(file);
    QCOMPARE(editor.Find<QLineEdit>("ed_Password")->text().size(), 40000);
    QCOMPARE(editor.Find<QLineEdit>("ed_Username")->text(), QString());
    editor.Type("ed_Hostname", QStringLiteral("home2"));
    editor.Type("ed_Username", QStringLiteral("alice"));
    editor.Click("b_Update");
    editor.Save();
    QVERIFY(editor.Errors().isEmpty());
    QVERIFY(editor.Saved().find("DYNDNS_PASSWORD_1='" + longPassword + "'\n") != std::string::npos);
}

void TestSnapInDynDns::SaveOutputAndSwitchAreWritten()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Toggle("chk_SaveOutput");
    editor.Toggle("chk_EnableOpt");
    QVERIFY(!editor.Find<QWidget>("grp_OptConfig")->isEnabled());
    QVERIFY(editor.Find<QCheckBox>("chk_EnableOpt")->isEnabled());
    editor.Save();
    const std::string saved = editor.Saved();
    QVERIFY(saved.find("OPT_DYNDNS='no'\n") != std::string::npos);
    QVERIFY(saved.find("DYNDNS_SAVE_OUTPUT='yes'\n") != std::string::npos);
}

namespace {
bool LooksReadOnly(const QLineEdit *edit)
{
    const QPalette &colours = edit->palette();
    return colours.color(QPalette::Base) == colours.color(QPalette::Window);
}
} // namespace

// The fields for reading take the window's colour, also after the desktop's
// colours change, and what they show can still be copied.
void TestSnapInDynDns::ReadOnlyFieldsLookSoAndCopy()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    auto *secret = editor.Find<QLineEdit>("ed_Secret");
    auto *definitions = editor.Find<QLineEdit>("ed_dyndnsconf");
    auto *hostname = editor.Find<QLineEdit>("ed_Hostname");
    QVERIFY(LooksReadOnly(secret) && LooksReadOnly(definitions));
    QVERIFY(!LooksReadOnly(hostname));

    const QPalette previous = QApplication::palette();
    const auto restore = qScopeGuard([&] {
        QApplication::setPalette(previous);
        QCoreApplication::processEvents();
    });
    QPalette dark = previous;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents(); // the new colours reach the widgets in posted events
    for (const QLineEdit *edit : {secret, definitions}) {
        QVERIFY2(LooksReadOnly(edit), qPrintable(edit->objectName()));
        QCOMPARE(edit->palette().color(QPalette::Window), QColor(0x35, 0x35, 0x35));
    }
    QCOMPARE(hostname->palette().color(QPalette::Base), QColor(0x2a, 0x2a, 0x2a));

    editor.Toggle("chk_ShowSecret");
    for (QLineEdit *edit : {secret, definitions}) {
        QApplication::clipboard()->clear();
        edit->selectAll();
        edit->copy();
        QCOMPARE(QApplication::clipboard()->text(), edit->text());
        QVERIFY(!edit->text().isEmpty());
    }
}

// Each box shows its field in the clear; its caption, and so its key, stays.
void TestSnapInDynDns::SecretsAreMasked()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    auto *password = editor.Find<QLineEdit>("ed_Password");
    auto *secret = editor.Find<QLineEdit>("ed_Secret");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(secret->echoMode(), QLineEdit::Password);
    editor.Toggle("chk_ShowPassword");
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    QCOMPARE(secret->echoMode(), QLineEdit::Password);
    QCOMPARE(editor.Find<QCheckBox>("chk_ShowPassword")->text(), QStringLiteral("Sh&ow"));
    editor.Toggle("chk_ShowPassword");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
}

void TestSnapInDynDns::GenerateScriptWritesTheScriptForTheRouter()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    QVERIFY(editor.Find<QPushButton>("b_GenerateScript")->isVisible());
    editor.Type("ed_Hostname", QStringLiteral("edited"));
    editor.Dialogs().AnswerConfirm(TAnswer::Yes); // the edits are taken over first
    const std::string script = editor.Folder().Path("ip-up.dyndns");
    // A name in the current folder: the messages give the whole path all the same.
    editor.Dialogs().AnswerSaveFile(QStringLiteral("ip-up.dyndns"));
    editor.Click("b_GenerateScript");
    QVERIFY(editor.Errors().isEmpty());
    const auto saves = editor.Dialogs().CallsOf(TScriptedDialogs::TKind::SaveFile);
    QCOMPARE(saves.size(), 1);
    const TFileDialogRequest &request = saves.first().Request;
    QCOMPARE(request.Title, QStringLiteral("Generate Script As"));
    QCOMPARE(request.FileName, QStringLiteral("ip-up.dyndns"));
    QCOMPARE(request.Filters, (QStringList{QStringLiteral("Shell Scripts (*.sh)"), QStringLiteral("All Files (*)")}));
    QCOMPARE(request.SelectedFilter, 1);
    QVERIFY(request.FolderMustExist);
    QCOMPARE(request.Folder, QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("../opt/etc/ppp"))));
    const std::string text = ReadBytes(script);
    QVERIFY(text.starts_with("#!/bin/sh\n# Kalmora's update script: "));
    QVERIFY(text.find("edited") != std::string::npos);
    QVERIFY(text.find('\r') == std::string::npos);
    QCOMPARE(QFileInfo(FileNameText(script)).permissions() & 0x7777,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                 | QFileDevice::WriteUser | QFileDevice::ExeUser);
    const auto informs = editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Inform);
    QCOMPARE(informs.size(), 1);
    QCOMPARE(informs.first().Title, QStringLiteral("Kalmora for dyndns"));
    QCOMPARE(informs.first().Text,
             QStringLiteral("The script has been created successfully:\n%1\n\n"
                            "You can now either transfer it directly to the '/etc/ppp' directory on the router or "
                            "put it into the 'opt/etc/ppp' directory of your Norrik installation and create a new "
                            "boot floppy.")
                 .arg(FileNameText(script)));
    QCOMPARE(editor.Window().statusBar()->currentMessage(),
             QStringLiteral("Created the script %1").arg(FileNameText(script)));
}

void TestSnapInDynDns::ScriptOnAFullDiskIsReportedAndKeepsTheOldScript()
{
    TTmpfsMount disk(1 << 20);
    if (!disk.Mounted())
        QSKIP(disk.WhyNotMounted());
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string script = disk.Path("ip-up.dyndns");
    WriteBytes(script, "#!/bin/sh\n# the previous script\n");
    disk.FillLeaving(0);
    editor.Dialogs().AnswerSaveFile(FileNameText(script));
    editor.Click("b_GenerateScript");
    QCOMPARE(editor.Errors(), QStringList{QStringLiteral("Cannot write file ") + FileNameText(script)
                                          + QStringLiteral(": No space left on device")});
    QVERIFY(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Inform).isEmpty());
    QCOMPARE(ReadBytes(script), std::string("#!/bin/sh\n# the previous script\n"));
}

// Writing a script changes nothing for the files saved later: each keeps its own line ends.
void TestSnapInDynDns::ScriptLeavesTheLineEndsOfLaterSavesAlone()
{
    TEditorFixture editor;
    editor.Start(QByteArray::fromStdString(TwoAccounts).replace("\n", "\r\n").toStdString());
    editor.Dialogs().AnswerSaveFile(FileNameText(editor.Folder().Path("ip-up.dyndns")));
    editor.Click("b_GenerateScript");
    QVERIFY(ReadBytes(editor.Folder().Path("ip-up.dyndns")).find('\r') == std::string::npos);
    editor.Click("b_GenerateScript"); // cancelled
    QCOMPARE(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::SaveFile).size(), 2);
    editor.Save();
    QVERIFY(editor.Saved().starts_with("# DynDNS package\r\nOPT_DYNDNS='yes'\r\n"));
    QVERIFY(!QByteArray::fromStdString(editor.Saved()).replace("\r\n", "").contains('\n'));
}

void TestSnapInDynDns::ScriptRefusesAnAccountWithoutProviderBeforeAsking()
{
    TEditorFixture editor;
    editor.Start(Replaced(TwoAccounts, "DYNDNS_PROVIDER_2='DUCK'", "DYNDNS_PROVIDER_2='GONE'"));
    editor.Click("b_GenerateScript");
    QCOMPARE(editor.Errors().size(), 1);
    QVERIFY(editor.Errors().first().contains(QStringLiteral("cabin.duckdns.org")));
    QVERIFY(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::SaveFile).isEmpty());
}

// Choosing the opened package file or the provider definitions in the dialog
// would replace them with the script.
void TestSnapInDynDns::ScriptIsNotWrittenOverAFileItIsMadeFrom()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    const std::string providers = FileNameBytes(editor.Find<QLineEdit>("ed_dyndnsconf")->text());
    const struct {
        std::string Output;
        std::string What;
    } cases[] = {{editor.ConfigPath(), "the package file"}, {providers, "the provider definitions"}};
    for (const auto &c : cases) {
        const std::string before = ReadBytes(c.Output);
        editor.Dialogs().AnswerSaveFile(FileNameText(c.Output));
        editor.Click("b_GenerateScript");
        QCOMPARE(editor.Errors().last(),
                 FileNameText("The script cannot be written to " + c.Output + ": that is " + c.What + " " + c.Output
                              + ", which the script is made from. Choose another name for the script."));
        QCOMPARE(ReadBytes(c.Output), before);
    }
    QCOMPARE(editor.Errors().size(), 2);
    QVERIFY(editor.Dialogs().CallsOf(TScriptedDialogs::TKind::Inform).isEmpty());
}

namespace {
// An account whose name is localhost, the domain itself, so that DNS gives
// 127.0.0.1, at a provider on the peer's port in plain HTTP.
std::string LocalProvider(int port)
{
    return "PROVIDER_LOCAL_NAME='Local'\nPROVIDER_LOCAL_REQUEST_HOST='127.0.0.1'\nPROVIDER_LOCAL_REQUEST_PORT='"
           + std::to_string(port)
           + "'\nPROVIDER_LOCAL_REQUEST_URL='/nic/update?hostname=${DYNDNS_HOST}.${DYNDNS_DOMAIN}&myip=${MYIP}'\n"
             "PROVIDER_LOCAL_REQUEST_AUTHBASIC='yes'\nPROVIDER_LOCAL_DOMAIN_N='1'\nPROVIDER_LOCAL_DOMAIN_1='localhost'"
             "\n"
             "PROVIDER_LOCAL_REPLY_UNCHANGED='nochg'\n";
}
const std::string LocalAccount = "OPT_DYNDNS='yes'\nDYNDNS_N='1'\nDYNDNS_PROVIDER_1='LOCAL'\nDYNDNS_USER_1='alice'\n"
                                 "DYNDNS_PASSWORD_1='secret1'\nDYNDNS_HOST_1='@'\nDYNDNS_DOMAIN_1='localhost'\n";

// Every file of the folder with its bytes.
std::map<QString, std::string> FolderBytes(const TScratchDir &folder)
{
    std::map<QString, std::string> files;
    QDirIterator entries(QtPath(folder.Path("")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        files[path] = ReadBytes(FileNameBytes(path));
    }
    return files;
}
} // namespace

void TestSnapInDynDns::TryTakesTheEditAsTypedAndWritesNothing_data()
{
    QTest::addColumn<bool>("menu");
    QTest::newRow("button") << false;
    QTest::newRow("File menu") << true;
}

// A try before an Update or a Save: what goes out is the password as
// typed, and the account, the file and its folder stay as they were.
void TestSnapInDynDns::TryTakesTheEditAsTypedAndWritesNothing()
{
    QFETCH(bool, menu);
    TThreadedPeer peer(
        [](const TPeerConnection &connection) { connection.Send(TThreadedPeer::Reply("nochg 127.0.0.1")); });
    TEditorFixture editor;
    WriteBytes(editor.Folder().Path("dyndns.conf"), LocalProvider(peer.Port()));
    editor.Start(LocalAccount);
    editor.Type("ed_Password", QStringLiteral("typed2"));
    const std::map<QString, std::string> before = FolderBytes(editor.Folder());
    if (menu)
        editor.Find<QAction>("mi_TryAccount")->trigger();
    else
        editor.Click("b_Try");
    auto *dialog = editor.Find<QDialog>("f_TryAccount");
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("l_Edits"))->isVisible());
    auto *address = dialog->findChild<QLineEdit *>(QStringLiteral("ed_Address"));
    QTRY_VERIFY_WITH_TIMEOUT(address->isEnabled(), 25000);
    editor.Dialogs().AnswerConfirm(TAnswer::Yes); // plain HTTP
    dialog->findChild<QPushButton *>(QStringLiteral("b_Send"))->click();
    auto *verdict = dialog->findChild<QLabel *>(QStringLiteral("l_Verdict"));
    QTRY_COMPARE_WITH_TIMEOUT(verdict->text(), QStringLiteral("Verdict: unchanged"), 25000);
    QCOMPARE(peer.Heads().size(), size_t{1});
    const std::string secret = "Authorization: Basic " + CalcSecret("alice:typed2") + "\r\n";
    QVERIFY2(peer.Heads().front().find(secret) != std::string::npos, peer.Heads().front().c_str());
    dialog->close();
    QCOMPARE(editor.Find<QLineEdit>("ed_Password")->text(), QStringLiteral("typed2"));
    QVERIFY(editor.Find<QWidget>("b_Update")->isEnabled());
    QVERIFY(editor.Errors().isEmpty());
    QCOMPARE(FolderBytes(editor.Folder()), before);
}

// The button and the menu's entry go with a selected account, and off with
// the page: without a file, without accounts, with the package switched off.
void TestSnapInDynDns::TryIsOnWhileAnAccountIsSelected()
{
    TEditorFixture editor;
    editor.StartEmpty();
    const auto on = [&editor] {
        const bool button = editor.Find<QPushButton>("b_Try")->isEnabled();
        const bool entry = editor.Find<QAction>("mi_TryAccount")->isEnabled();
        return button == entry ? QString::number(button) : QStringLiteral("button and menu differ");
    };
    QCOMPARE(on(), QStringLiteral("0"));
    editor.Open(editor.Folder().Write("two.txt", TwoAccounts));
    QCOMPARE(on(), QStringLiteral("1"));
    editor.Toggle("chk_EnableOpt");
    QCOMPARE(on(), QStringLiteral("0"));
    editor.Toggle("chk_EnableOpt");
    QCOMPARE(on(), QStringLiteral("1"));
    editor.Open(editor.Folder().Write("none.txt", "OPT_DYNDNS='yes'\n"));
    QCOMPARE(on(), QStringLiteral("0"));
}

void TestSnapInDynDns::TryRefusesWhatTheScriptRefuses()
{
    TEditorFixture editor;
    editor.Start(TwoAccounts);
    editor.Activate();
    editor.Type("ed_Hostname", QStringLiteral("my home"));
    editor.Click("b_Try");
    QCOMPARE(editor.Errors().size(), 1);
    QVERIFY2(editor.Errors().constFirst().contains(QStringLiteral("\"my home\" contains a space")),
             qPrintable(editor.Errors().constFirst()));
    QVERIFY(editor.Window().findChild<QDialog *>(QStringLiteral("f_TryAccount")) == nullptr);
    QCOMPARE(QApplication::focusWidget(), editor.Find<QWidget>("ed_Hostname"));
}

QTEST_MAIN(TestSnapInDynDns)
#include "wf_SnapInDynDns_test.moc"
