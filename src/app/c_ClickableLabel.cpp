#include "c_ClickableLabel.h"

#include <QMouseEvent>

TClickableLabel::TClickableLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TClickableLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    Pressed = true;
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
    const bool clicked = Pressed && rect().contains(event->position().toPoint());
    Pressed = false;
    if (clicked)
        emit Clicked();
}
