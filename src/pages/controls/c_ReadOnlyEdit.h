#pragma once

#include <QLineEdit>

// A field that shows a value for reading and copying only. Qt's styles draw
// it like any field; it takes the window's colour instead, as the platforms
// that mark such fields do, and keeps it when the desktop's colours change.
class TReadOnlyEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TReadOnlyEdit(QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;

private:
    void FollowPalette();
};
