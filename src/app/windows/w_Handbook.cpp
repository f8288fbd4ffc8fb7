#include "w_Handbook.h"

#include "u_AccessibleKinds.h"
#include "u_Handbook.h"
#include "u_HandlerGuard.h"
#include "u_UrlOpener.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

Tf_Handbook::Tf_Handbook(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("f_Handbook"));
    setWindowTitle(tr("Kalmora Handbook"));
    // Qt tells a screen reader of a text to edit, read-only; the pane around
    // it says that this is a document to read.
    auto *p_Document = new QWidget(this);
    SetAccessibleKind(p_Document, TAccessibleKind::Document);
    p_Document->setObjectName(QStringLiteral("p_Document"));
    p_Document->setAccessibleName(windowTitle());
    tb_Handbook = new QTextBrowser(p_Document);
    tb_Handbook->setObjectName(QStringLiteral("tb_Handbook"));
    tb_Handbook->setAccessibleName(windowTitle());
    // The guide's links are web addresses, for the user's browser.
    tb_Handbook->setOpenLinks(false);
    connect(tb_Handbook, &QTextBrowser::anchorClicked, this, &Tf_Handbook::tb_HandbookAnchorClicked);
    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->addWidget(p_Document);
    auto *document = new QVBoxLayout(p_Document);
    document->setContentsMargins(0, 0, 0, 0);
    document->addWidget(tb_Handbook);

    const THandbook handbook = FindHandbook(QCoreApplication::applicationDirPath(), QLocale().uiLanguages());
    // Pictures stand beside the guide, installed or built in.
    tb_Handbook->setSearchPaths({QFileInfo(handbook.Source).absolutePath()});
    tb_Handbook->setMarkdown(handbook.Markdown);
    tb_Handbook->document()->setDocumentMargin(tb_Handbook->fontMetrics().averageCharWidth() * 2);
    // Some forty lines of some eighty characters.
    const QFontMetrics metrics(tb_Handbook->font());
    resize(metrics.averageCharWidth() * 90, metrics.lineSpacing() * 40);
}

void Tf_Handbook::tb_HandbookAnchorClicked(const QUrl &url)
{
    RunGuarded(this, [&] { OpenUrl(url); });
}

void Tf_Handbook::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
