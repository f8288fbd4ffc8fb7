#pragma once

#include <QGroupBox>

// The group box of the option pages. Qt's layouts already follow every size
// change, so it needs nothing beyond its own class name.
class TBwGroupBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;
};
