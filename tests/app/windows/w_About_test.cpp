#include "w_About.h"

#include "TDesktopLook.h"
#include "TScriptedDialogsScope.h"
#include "u_AppInfo.h"
#include "u_Translations.h"
#include "u_UrlOpener.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

using namespace std::chrono_literals;

namespace {

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QPushButton *Button(const QWidget &form, const char *name)
{
    return form.findChild<QPushButton *>(Text(name));
}

// WCAG's contrast of two colours, from 1 (the same) to 21 (black on white).
double Contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The strongest contrast that a drawn text has against the form's sheet.
double TextContrast(const QImage &form, const QRect &text, const QColor &sheet)
{
    double strongest = 1;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            strongest = std::max(strongest, Contrast(form.pixelColor(x, y), sheet));
    return strongest;
}

QPalette DarkPalette()
{
    QPalette dark(QColor(0x35, 0x35, 0x35));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    return dark;
}

// Ends a modal exec() that the test failed to end, so that no test hangs.
constexpr int GaveUp = 99;
void EndLater(QDialog &dialog)
{
    QTimer::singleShot(5s, &dialog, [&dialog] { dialog.done(GaveUp); });
}

} // namespace

class TAboutTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modes_data();
    void modes();
    void textsStayWholeAndReadable_data();
    void textsStayWholeAndReadable();
    void dialogIsCentredAndTabGoesToTheButtonsThenTheLinks();
    void dialogCloses_data();
    void dialogCloses();
    void licenseShowsTheNoticeAndReturnsToTheDialog_data();
    void licenseShowsTheNoticeAndReturnsToTheDialog();
    void linksOpenTheirAddress_data();
    void linksOpenTheirAddress();

private:
    TScriptedDialogs &Scripted() { return Scope->Dialogs(); }

    std::optional<TScriptedDialogsScope> Scope;
    TUrlOpener PreviousOpener;
    QList<QUrl> Opened;
    bool OpeningSucceeds = true;
    QWidget Owner;
};

void TAboutTest::init()
{
    Scope.emplace();
    Opened.clear();
    OpeningSucceeds = true;
    PreviousOpener = InstallUrlOpener([this](const QUrl &url) {
        Opened.append(url);
        return OpeningSucceeds;
    });
    Owner.setGeometry(120, 90, 585, 472);
    Owner.show();
}

void TAboutTest::cleanup()
{
    Owner.hide();
    InstallUrlOpener(PreviousOpener);
    Scope.reset();
}

void TAboutTest::modes_data()
{
    QTest::addColumn<bool>("splash");
    QTest::newRow("dialog") << false;
    QTest::newRow("splash") << true;
}

void TAboutTest::modes()
{
    QFETCH(bool, splash);
    const std::unique_ptr<Tf_About> form = splash ? Tf_About::CreateSplash() : std::make_unique<Tf_About>(&Owner);
    QVERIFY(!form->isVisible());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    QCOMPARE(form->objectName(), Text("f_About"));
    QCOMPARE(form->windowTitle(), Text("About Kalmora"));
    QCOMPARE(form->parentWidget(), splash ? nullptr : &Owner);
    QCOMPARE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), splash);
    QCOMPARE(Button(*form, "b_Close")->isVisible(), !splash);
    QCOMPARE(Button(*form, "b_License")->isVisible(), !splash);
    // The splash is a splash window without a frame: nothing to move, close or lower.
    QCOMPARE(form->windowType(), splash ? Qt::SplashScreen : Qt::Dialog);
    QCOMPARE(form->windowFlags().testFlag(Qt::FramelessWindowHint), splash);

    QCOMPARE(form->size(), QSize(473, 273));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint), !splash);
    QVERIFY(!form->windowFlags().testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // A fixed form must hold its texts and pictures whole with this system's fonts.
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        QVERIFY2(form->rect().contains(label->geometry()), qPrintable(label->objectName()));
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->objectName()));
    }
    for (const char *logo : {"im_Norrik", "im_Brimwell"}) {
        const auto *image = form->findChild<QLabel *>(Text(logo));
        const QImage drawn = image->pixmap().toImage();
        QCOMPARE(drawn.deviceIndependentSize().toSize(), image->size());
        // A missing resource would leave a clear picture.
        QVERIFY2(drawn.pixelColor(drawn.width() / 2, drawn.height() - drawn.height() / 4).alpha() > 0, logo);
    }
}

void TAboutTest::textsStayWholeAndReadable_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("german");
    for (const qreal points : {9.0, 12.0, 14.0})
        for (const bool dark : {false, true})
            QTest::addRow("%g pt, %s", points, dark ? "dark" : "light") << points << dark << false;
    // German texts are longer.
    QTest::addRow("9 pt, German") << 9.0 << false << true;
    QTest::addRow("14 pt, dark, German") << 14.0 << true << true;
}

// Whatever the desktop's font and colours, the form holds its texts whole
// and draws them dark on its white sheet, for which the logos are made.
void TAboutTest::textsStayWholeAndReadable()
{
    QFETCH(qreal, points);
    QFETCH(bool, dark);
    QFETCH(bool, german);
    const TDesktopLook look(points, german);
    const QPalette previousPalette = QApplication::palette();
    if (dark)
        QApplication::setPalette(DarkPalette());
    const auto restore = qScopeGuard([&] { QApplication::setPalette(previousPalette); });

    Tf_About dialog(&Owner);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (german)
        QCOMPARE(dialog.windowTitle(), Text("\u00DCber Kalmora"));
    QCOMPARE(dialog.size(), dialog.size().expandedTo(QSize(473, 273)));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const QImage drawn = dialog.grab().toImage();
    const QColor sheet = drawn.pixelColor(1, 1);
    QCOMPARE(sheet, QColor(Qt::white));
    for (const char *name : {"l_Title", "l_Copyright", "l_AuthorLink", "l_Sponsored"}) {
        const auto *label = dialog.findChild<QLabel *>(Text(name));
        QVERIFY2(dialog.rect().contains(label->geometry()), name);
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), name);
        QVERIFY2(label->height() >= label->fontMetrics().height(), name);
        const QRect text =
            QRect(label->geometry().topLeft() * drawn.devicePixelRatio(), label->size() * drawn.devicePixelRatio());
        QVERIFY2(TextContrast(drawn, text, sheet) >= 4.5, name);
    }
    for (const char *name : {"b_Close", "b_License"}) {
        const QPushButton *button = Button(dialog, name);
        QVERIFY2(dialog.rect().contains(button->geometry()), name);
        QVERIFY2(button->width() >= button->sizeHint().width(), name);
    }
}

void TAboutTest::dialogIsCentredAndTabGoesToTheButtonsThenTheLinks()
{
    Tf_About dialog(&Owner);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY((dialog.geometry().center() - Owner.geometry().center()).manhattanLength() <= 1);

    QStringList focusable;
    for (QWidget *child : dialog.findChildren<QWidget *>()) {
        if (child->focusPolicy() != Qt::NoFocus)
            focusable << child->objectName();
    }
    focusable.sort();
    const QStringList order{Text("b_Close"), Text("b_License"), Text("im_Norrik"), Text("l_AuthorLink"),
                            Text("im_Brimwell")};
    QStringList sortedOrder = order;
    sortedOrder.sort();
    QCOMPARE(focusable, sortedOrder);
    QStringList visited;
    for (int i = 0; i <= order.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, order + QStringList{Text("b_Close")});
}

void TAboutTest::dialogCloses_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Close clicked") << 0;
}

void TAboutTest::dialogCloses()
{
    QFETCH(int, key);
    Tf_About dialog(&Owner);
    bool buttonsShown = false;
    QTimer::singleShot(0, &dialog, [&] {
        buttonsShown = Button(dialog, "b_Close")->isVisible() && Button(dialog, "b_License")->isVisible();
        if (key == 0) {
            QTest::mouseClick(Button(dialog, "b_Close"), Qt::LeftButton);
            return;
        }
        // Keys go where the user's keys would: to the control with the focus.
        QWidget *target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    });
    EndLater(dialog);

    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(buttonsShown);
    QVERIFY(!dialog.isVisible());
}

void TAboutTest::licenseShowsTheNoticeAndReturnsToTheDialog_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("notice");
    QTest::newRow("English") << false << QStringLiteral("Kalmora for dyndns")
                             << Text("Kalmora 0.3.1\n"
                                     "Copyright \u00A9 2026 The Kalmora developers\n"
                                     "Kalmora is free software under the MIT licence.\n"
                                     "It comes without any warranty, as its licence says:");
    QTest::newRow("German") << true << QStringLiteral("Kalmora f\u00FCr dyndns")
                            << Text("Kalmora 0.3.1\n"
                                    "Copyright \u00A9 2026 The Kalmora developers\n"
                                    "Kalmora ist freie Software unter der MIT-Lizenz.\n"
                                    "Es kommt ohne jede Gew\u00E4hrleistung, wie seine Lizenz sagt:");
}

// The box shows the licence itself: an installation need not ship a file
// for it to point at. Its paragraphs are one line each, for the box to wrap.
void TAboutTest::licenseShowsTheNoticeAndReturnsToTheDialog()
{
    QFETCH(bool, german);
    QFETCH(QString, title);
    QFETCH(QString, notice);
    std::optional<TTranslations> translations;
    if (german)
        translations.emplace(QLocale(QLocale::German, QLocale::Germany));
    Tf_About dialog(&Owner);
    bool modalWhileInformed = false;
    Scripted().OnCall(
        [&](const TScriptedDialogs::TCall &) { modalWhileInformed = QApplication::activeModalWidget() == &dialog; });
    bool stillOpenAfterwards = false;
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(Button(dialog, "b_License"), Qt::LeftButton);
        stillOpenAfterwards = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EndLater(dialog);

    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(modalWhileInformed);
    QVERIFY(stillOpenAfterwards);
    QCOMPARE(Scripted().Calls().size(), 1);
    const TScriptedDialogs::TCall &inform = Scripted().Calls().constFirst();
    QCOMPARE(inform.Kind, TScriptedDialogs::TKind::Inform);
    QCOMPARE(inform.Parent.data(), &dialog);
    QCOMPARE(inform.Title, title);
    const QStringList parts = inform.Text.split(QStringLiteral("\n\n"));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts.at(0), notice);
    QVERIFY2(parts.at(1).startsWith(QStringLiteral("Permission is hereby granted, free of charge, to any person "
                                                   "obtaining a copy of this software and associated")),
             qPrintable(parts.at(1)));
    QVERIFY(parts.at(2).startsWith(QStringLiteral("The above copyright notice and this permission notice")));
    QVERIFY(parts.at(3).endsWith(QStringLiteral("OTHER DEALINGS IN THE SOFTWARE.")));
    for (const QString &paragraph : parts.mid(1))
        QVERIFY2(!paragraph.contains(QLatin1Char('\n')), qPrintable(paragraph));
}

void TAboutTest::linksOpenTheirAddress_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("key");
    const struct {
        const char *Control;
        const char *Address;
    } links[] = {
        {"im_Norrik", AppInfo::DistributionAddress},
        {"im_Brimwell", AppInfo::SponsorAddress},
        {"l_AuthorLink", AppInfo::AuthorAddress},
    };
    for (const auto &link : links) {
        for (const bool succeeds : {true, false}) {
            QTest::addRow("%s, %s", link.Control, succeeds ? "opened" : "failing")
                << Text(link.Control) << Text(link.Address) << succeeds << 0;
        }
        QTest::addRow("%s, Return", link.Control)
            << Text(link.Control) << Text(link.Address) << true << int(Qt::Key_Return);
        QTest::addRow("%s, Space", link.Control)
            << Text(link.Control) << Text(link.Address) << true << int(Qt::Key_Space);
    }
}

void TAboutTest::linksOpenTheirAddress()
{
    QFETCH(QString, control);
    QFETCH(QString, address);
    QFETCH(bool, succeeds);
    QFETCH(int, key);
    OpeningSucceeds = succeeds;
    Tf_About dialog(&Owner);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QRect before = dialog.geometry();
    auto *link = dialog.findChild<QLabel *>(control);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    // A click leaves the focus on Close; the keys go to the link that Tab reached.
    QWidget *focused = Button(dialog, "b_Close");
    if (key == 0) {
        QTest::mouseClick(link, Qt::LeftButton);
    } else {
        while (QApplication::focusWidget() != link && Opened.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focused = link;
        QTest::keyClick(link, Qt::Key(key));
    }

    QCOMPARE(Opened, QList<QUrl>{QUrl(address)});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.geometry(), before);
    QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(Scripted().Calls().isEmpty());
}

QTEST_MAIN(TAboutTest)
#include "w_About_test.moc"
