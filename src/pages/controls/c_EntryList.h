#pragma once

#include <QListWidget>

// The list of accounts. It asks for no more width than its minimum, so that
// the window opens at its classic width, and takes its share of any more:
// Qt's own wish of 256 pixels would widen the window at once.
class TEntryList : public QListWidget {
    Q_OBJECT

public:
    explicit TEntryList(QWidget *parent);

    QSize sizeHint() const override;
};
