#include "c_ReadOnlyEdit.h"

#include <QEvent>

TReadOnlyEdit::TReadOnlyEdit(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    FollowPalette();
}

void TReadOnlyEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        FollowPalette();
}

// Only the field's ground is its own, so that every other colour still
// follows the desktop's. Setting it changes the palette once more; then the
// colours agree already.
void TReadOnlyEdit::FollowPalette()
{
    const QPalette &shown = palette();
    QPalette ground;
    bool changed = false;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        ground.setBrush(group, QPalette::Base, shown.brush(group, QPalette::Window));
        changed = changed || shown.brush(group, QPalette::Base) != shown.brush(group, QPalette::Window);
    }
    if (changed)
        setPalette(ground);
}
