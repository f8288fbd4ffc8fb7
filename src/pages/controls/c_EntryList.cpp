#include "c_EntryList.h"

TEntryList::TEntryList(QWidget *parent) : QListWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TEntryList::sizeHint() const
{
    return {minimumWidth(), QListWidget::sizeHint().height()};
}
