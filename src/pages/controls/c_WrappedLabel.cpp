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

// A new minimum at the same width leads to the same one: the layout settles.
void TWrappedLabel::FitHeight()
{
    setMinimumHeight(std::max(FLines * fontMetrics().lineSpacing(), heightForWidth(width())));
}
