#pragma once

#include <QLabel>

// A label that acts as a link: it shows the hand cursor and reports a left
// click, that is a press and a release both inside it. Where it takes the
// focus, it shows it, and Enter or Space clicks it. A screen reader is told
// it is a link.
class TClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit TClickableLabel(QWidget *parent);

public slots:
    // What a user's click does, named as a button's, which is what a
    // screen reader's press calls.
    void click();

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool FPressed = false;
};
