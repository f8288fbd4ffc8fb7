#include "c_ClickableLabel.h"

#include "u_AccessibleKinds.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

TClickableLabel::TClickableLabel(QWidget *parent) : QLabel(parent)
{
    SetAccessibleKind(this, TAccessibleKind::Link);
    setCursor(Qt::PointingHandCursor);
}

void TClickableLabel::click()
{
    emit Clicked();
}

void TClickableLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    FPressed = true;
    event->accept();
}

void TClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Letting go outside the label is how a user takes a click back.
    const bool clicked = FPressed && rect().contains(event->position().toPoint());
    FPressed = false;
    if (clicked)
        emit Clicked();
}

void TClickableLabel::keyPressEvent(QKeyEvent *event)
{
    // Accepted, so that Enter opens the link rather than pressing the
    // dialog's default button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            emit Clicked();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void TClickableLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
