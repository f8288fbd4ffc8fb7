#include "w_About.h"

#include "c_ClickableLabel.h"
#include "u_AppInfo.h"
#include "u_HandlerGuard.h"
#include "u_UrlOpener.h"
#include "u_UserDialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QUrl>
#include <QVBoxLayout>

// Resources of a static library are linked in only when something refers to
// them; the macro must stand outside any namespace.
static void InitAboutResources()
{
    Q_INIT_RESOURCE(w_About);
}

namespace {

// The size of the classic form, kept while its texts fit in it.
constexpr QSize FormSize(473, 273);
// The title's size beside the form's text, as in the classic form's 16 and 11 pixels.
constexpr qreal TitleScale = 16.0 / 11.0;
constexpr QSize NorrikLogoSize(100, 93);
constexpr QSize BrimwellLogoSize(442, 112);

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

TClickableLabel *NewLogo(QWidget *form, const QString &name, const QString &resource, QSize size)
{
    auto *logo = new TClickableLabel(form);
    logo->setObjectName(name);
    logo->setFixedSize(size);
    logo->setPixmap(RenderedLogo(resource, size, form->devicePixelRatioF()));
    return logo;
}

QLabel *NewText(QLabel *label, const QString &name, const QString &text)
{
    label->setObjectName(name);
    label->setText(text);
    return label;
}

QFont TitleFont(QFont font)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * TitleScale);
    else
        font.setPixelSize(qRound(font.pixelSize() * TitleScale));
    return font;
}

QPushButton *NewButton(QWidget *form, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, form);
    button->setObjectName(name);
    button->setMinimumSize(75, 25);
    return button;
}

// The licence's own words, built in: the box need not point at a file that
// an installation may lack. Its paragraphs as one line each, for the box to
// wrap; the copyright line above it is the notice's.
QString LicenceText()
{
    QFile file(QStringLiteral(":/about/LICENSE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList paragraphs =
        text.mid(text.indexOf(QStringLiteral("Permission is hereby granted"))).trimmed().split(QStringLiteral("\n\n"));
    for (QString &paragraph : paragraphs)
        paragraph.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return paragraphs.join(QStringLiteral("\n\n"));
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
    // The logos are drawn for a white sheet, so the texts are dark on it
    // whatever the desktop's colours; the buttons keep the desktop's.
    QPalette sheet = palette();
    sheet.setColor(QPalette::Window, Qt::white);
    sheet.setColor(QPalette::WindowText, Qt::black);
    setPalette(sheet);
    setAutoFillBackground(true);

    BuildTexts();
    BuildImages();
    BuildButtons();
    BuildLayout();
    // Not moved here: on showing, QDialog centres itself on its owner and
    // keeps itself on the screen.
}

std::unique_ptr<Tf_About> Tf_About::CreateSplash()
{
    auto splash = std::make_unique<Tf_About>();
    // A splash is no window to move, close or lower: the desktop gives it no frame.
    splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash->b_Close->hide();
    splash->b_License->hide();
    // A click or a key ends the splash, so nothing in it waits for the keyboard.
    for (TClickableLabel *link : {splash->im_Norrik, splash->l_AuthorLink, splash->im_Brimwell})
        link->setFocusPolicy(Qt::NoFocus);
    return splash;
}

void Tf_About::BuildImages()
{
    im_Norrik = NewLogo(this, QStringLiteral("im_Norrik"), QStringLiteral(":/about/norrik.svg"), NorrikLogoSize);
    connect(im_Norrik, &TClickableLabel::Clicked, this, &Tf_About::im_NorrikClick);
    // Pictures have no text to be read out; the names say what a click opens.
    im_Norrik->setAccessibleName(tr("Norrik web site"));
    im_Brimwell =
        NewLogo(this, QStringLiteral("im_Brimwell"), QStringLiteral(":/about/brimwell.svg"), BrimwellLogoSize);
    connect(im_Brimwell, &TClickableLabel::Clicked, this, &Tf_About::im_BrimwellClick);
    im_Brimwell->setAccessibleName(tr("Brimwell web site"));
}

void Tf_About::BuildTexts()
{
    l_Title = NewText(new QLabel(this), QStringLiteral("l_Title"),
                      tr("Kalmora %1 for the %2 package").arg(Text(AppInfo::Version), Text(AppInfo::ProductToken)));
    l_Title->setFont(TitleFont(l_Title->font()));
    l_Copyright = NewText(new QLabel(this), QStringLiteral("l_Copyright"), Text(AppInfo::CopyrightLine));

    l_AuthorLink = new TClickableLabel(this);
    QFont linkFont = l_AuthorLink->font();
    linkFont.setUnderline(true);
    l_AuthorLink->setFont(linkFont);
    QPalette blue = l_AuthorLink->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    l_AuthorLink->setPalette(blue);
    NewText(l_AuthorLink, QStringLiteral("l_AuthorLink"), Text(AppInfo::AuthorAddress));
    connect(l_AuthorLink, &TClickableLabel::Clicked, this, &Tf_About::l_AuthorLinkClick);

    l_Sponsored =
        NewText(new QLabel(this), QStringLiteral("l_Sponsored"), tr("Development of this package was sponsored by"));
}

void Tf_About::BuildButtons()
{
    b_Close = NewButton(this, QStringLiteral("b_Close"), tr("Close"));
    b_Close->setDefault(true);
    connect(b_Close, &QPushButton::clicked, this, &QDialog::accept);
    b_License = NewButton(this, QStringLiteral("b_License"), tr("License"));
    connect(b_License, &QPushButton::clicked, this, &Tf_About::b_LicenseClick);
    // The buttons first, then the links in reading order. Tab only: a
    // click on a link leaves the focus where it was.
    for (TClickableLabel *link : {im_Norrik, l_AuthorLink, im_Brimwell})
        link->setFocusPolicy(Qt::TabFocus);
    QWidget *const order[] = {b_Close, b_License, im_Norrik, l_AuthorLink, im_Brimwell};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    b_Close->setFocus();
}

// As the classic form: the title lines beside the distribution's logo, the
// sponsor's line and logo below, the buttons at the foot. The form keeps the
// classic size where its texts fit and grows where a font or a language
// needs more.
void Tf_About::BuildLayout()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 0, 15, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addStretch(1);
    for (QLabel *label : {l_Title, l_Copyright, static_cast<QLabel *>(l_AuthorLink)})
        titles->addWidget(label, 0, Qt::AlignHCenter);
    titles->addSpacing(6);
    grid->addLayout(titles, 0, 0);
    grid->addWidget(im_Norrik, 0, 1, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(l_Sponsored, 1, 0, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(im_Brimwell, 2, 0, 1, 2, Qt::AlignHCenter | Qt::AlignTop);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(b_License);
    buttons->addStretch(1);
    buttons->addWidget(b_Close);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    // The logos are pictures of a fixed size; the gaps are the classic form's.
    grid->setRowMinimumHeight(1, l_Sponsored->sizeHint().height() + 11);
    grid->setRowMinimumHeight(2, BrimwellLogoSize.height() + 3);
    buttons->setContentsMargins(0, 5, 0, 0);

    setFixedSize(grid->totalSizeHint().expandedTo(FormSize));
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
        TUserDialogs::Current().Inform(this, ApplicationTitle(),
                                       tr("Kalmora %1\n%2\n"
                                          "Kalmora is free software under the MIT licence.\n"
                                          "It comes without any warranty, as its licence says:")
                                               .arg(Text(AppInfo::Version), Text(AppInfo::CopyrightLine))
                                           + QStringLiteral("\n\n") + LicenceText());
    });
}
