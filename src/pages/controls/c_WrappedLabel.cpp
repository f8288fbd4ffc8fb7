#include "c_WrappedLabel.h"

#include <algorithm>

TWrappedLabel::TWrappedLabel(int lines, QWidget *parent) : QLabel(parent), FLines(lines)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    // Its lines from the top: room for more lines stays below them.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FitHeight();
}

void TWrappedLabel::ShowText(const QString &text)
{
    setText(text);
    FitHeight();
}

void TWrappedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    FitHeight();
}

// Measured from the text at the label's width: QLabel's own heights for a
// wrapped text are reckoned at a narrower width than it has, and keep to
// the minimum once given, which would leave a gap below the lines.
int TWrappedLabel::FittedHeight() const
{
    const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const int lines = text().isEmpty() ? 0
                                       : fontMetrics()
                                             .boundingRect(QRect(0, 0, std::max(1, room.width()), QWIDGETSIZE_MAX),
                                                           Qt::TextWordWrap | static_cast<int>(alignment()), text())
                                             .height();
    return std::max(FLines * fontMetrics().lineSpacing(), lines + height() - room.height());
}

QSize TWrappedLabel::minimumSizeHint() const
{
    return {QLabel::minimumSizeHint().width(), FittedHeight()};
}

// A new minimum at the same width leads to the same one: the layout settles.
void TWrappedLabel::FitHeight()
{
    setMinimumHeight(FittedHeight());
}
