#include "w_About.h"

#include "c_ClickableLabel.h"
#include "u_AppInfo.h"
#include "u_HandlerGuard.h"
#include "u_UrlOpener.h"
#include "u_UserDialogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrl>

// Resources of a static library are linked in only when something refers to
// them; the macro must stand outside any namespace.
static void InitAboutResources()
{
    Q_INIT_RESOURCE(w_About);
}

namespace {

constexpr QSize FormSize(473, 273);
// Pixel sizes, not points: the layout is fixed and must not grow with the
// desktop's font scaling.
constexpr int FormFontPixels = 11;
constexpr int TitleFontPixels = 16;

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QPixmap RenderedLogo(const QString &resource, QSize size, qreal pixelRatio)
{
    QPixmap pixmap(size * pixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

TClickableLabel *NewLogo(QWidget *form, const QString &name, const QString &resource, const QRect &geometry)
{
    auto *logo = new TClickableLabel(form);
    logo->setObjectName(name);
    logo->setGeometry(geometry);
    logo->setPixmap(RenderedLogo(resource, geometry.size(), form->devicePixelRatioF()));
    return logo;
}

void PlaceText(QLabel *label, const QString &name, const QString &text, QPoint topLeft)
{
    label->setObjectName(name);
    label->setText(text);
    label->move(topLeft);
    label->adjustSize();
}

QPushButton *NewButton(QWidget *form, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, form);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

void OpenAddress(const char *address)
{
    // Whether a browser came up is not checked: the About form reports nothing.
    OpenUrl(QUrl(Text(address)));
}

} // namespace

Tf_About::Tf_About(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    InitAboutResources();
    setObjectName(QStringLiteral("f_About"));
    setWindowTitle(tr("About Kalmora"));
    setFixedSize(FormSize);
    QFont formFont = font();
    formFont.setPixelSize(FormFontPixels);
    setFont(formFont);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // The logos go above the texts, so that the whole of each answers a click.
    BuildTexts();
    BuildImages();
    BuildButtons();
    // Not moved here: on showing, QDialog centres itself on its owner and
    // keeps itself on the screen.
}

std::unique_ptr<Tf_About> Tf_About::CreateSplash()
{
    auto splash = std::make_unique<Tf_About>();
    splash->setWindowFlag(Qt::WindowStaysOnTopHint);
    splash->b_Close->hide();
    splash->b_License->hide();
    return splash;
}

void Tf_About::BuildImages()
{
    im_Norrik = NewLogo(this, QStringLiteral("im_Norrik"), QStringLiteral(":/about/norrik.svg"), QRect(358, 0, 100, 93));
    connect(im_Norrik, &TClickableLabel::Clicked, this, &Tf_About::im_NorrikClick);
    // Pictures have no text to be read out; the names say what a click opens.
    im_Norrik->setAccessibleName(tr("Norrik web site"));
    im_Brimwell =
        NewLogo(this, QStringLiteral("im_Brimwell"), QStringLiteral(":/about/brimwell.svg"), QRect(16, 120, 442, 112));
    connect(im_Brimwell, &TClickableLabel::Clicked, this, &Tf_About::im_BrimwellClick);
    im_Brimwell->setAccessibleName(tr("Brimwell web site"));
}

void Tf_About::BuildTexts()
{
    auto *title = new QLabel(this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(TitleFontPixels);
    title->setFont(titleFont);
    PlaceText(title, QStringLiteral("l_Title"),
              tr("Kalmora %1 for the %2 package").arg(Text(AppInfo::Version), Text(AppInfo::ProductToken)),
              QPoint(48, 32));

    PlaceText(new QLabel(this), QStringLiteral("l_Copyright"), Text(AppInfo::CopyrightLine), QPoint(108, 56));

    l_AuthorLink = new TClickableLabel(this);
    QFont linkFont = l_AuthorLink->font();
    linkFont.setUnderline(true);
    l_AuthorLink->setFont(linkFont);
    QPalette blue = l_AuthorLink->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    l_AuthorLink->setPalette(blue);
    PlaceText(l_AuthorLink, QStringLiteral("l_AuthorLink"), Text(AppInfo::AuthorAddress), QPoint(154, 72));
    connect(l_AuthorLink, &TClickableLabel::Clicked, this, &Tf_About::l_AuthorLinkClick);

    PlaceText(new QLabel(this), QStringLiteral("l_Sponsored"),
              tr("Development of this package was sponsored by"), QPoint(56, 104));
}

void Tf_About::BuildButtons()
{
    b_Close = NewButton(this, QStringLiteral("b_Close"), tr("Close"), QRect(384, 240, 75, 25));
    b_Close->setDefault(true);
    connect(b_Close, &QPushButton::clicked, this, &QDialog::accept);
    b_License = NewButton(this, QStringLiteral("b_License"), tr("License"), QRect(16, 240, 75, 25));
    connect(b_License, &QPushButton::clicked, this, &Tf_About::b_LicenseClick);
    setTabOrder(b_Close, b_License);
    b_Close->setFocus();
}

void Tf_About::keyPressEvent(QKeyEvent *event)
{
    // Escape presses the cancel button, which is Close, so the dialog ends
    // as accepted whichever way it is left. The splash hides its buttons and
    // so ignores Escape.
    if (event->matches(QKeySequence::Cancel)) {
        if (b_Close->isVisible() && b_Close->isEnabled())
            b_Close->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tf_About::im_NorrikClick()
{
    RunGuarded(this, [] { OpenAddress(AppInfo::DistributionAddress); });
}

void Tf_About::im_BrimwellClick()
{
    RunGuarded(this, [] { OpenAddress(AppInfo::SponsorAddress); });
}

void Tf_About::l_AuthorLinkClick()
{
    RunGuarded(this, [] { OpenAddress(AppInfo::AuthorAddress); });
}

void Tf_About::b_LicenseClick()
{
    RunGuarded(this, [this] {
        TUserDialogs::Current().Inform(this, Text(AppInfo::ApplicationTitle),
                                       tr("Kalmora %1\n%2\n"
                                          "Kalmora is free software under the MIT licence.\n"
                                          "It comes without any warranty; see the LICENSE file for details.")
                                           .arg(Text(AppInfo::Version), Text(AppInfo::CopyrightLine)));
    });
}

namespace {
// Ends the wait at the first press of a mouse button or a key in the splash,
// as a user who clicks a splash wants it gone. The press does nothing else:
// the sponsor's logo fills most of the splash, and a click meant to end the
// wait would otherwise open a browser.
class TSplashWaitBreaker : public QObject {
public:
    TSplashWaitBreaker(const QWidget &splash, QEventLoop &wait) : Splash(splash), Wait(wait)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::KeyPress)
            return false;
        const auto *widget = qobject_cast<const QWidget *>(watched);
        if (widget == nullptr || widget->window() != &Splash)
            return false;
        Wait.quit();
        return true;
    }

private:
    const QWidget &Splash;
    QEventLoop &Wait;
};
} // namespace

void ShowSplash(std::chrono::milliseconds wait)
{
    const std::unique_ptr<Tf_About> splash = Tf_About::CreateSplash();
    splash->show();
    // Once, so that the splash is painted before the wait begins.
    QCoreApplication::processEvents();
    QEventLoop loop;
    // Precise, because a coarse timer may end the wait up to 5 % early.
    QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const TSplashWaitBreaker breaker(*splash, loop);
    loop.exec();
    splash->hide();
}
