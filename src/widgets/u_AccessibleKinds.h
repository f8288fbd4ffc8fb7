#pragma once

class QWidget;

// What a screen reader is told a control is, where Qt's own account of it
// misleads.
enum class TAccessibleKind {
    // A combo box named by its label. Qt on Linux names a combo box by its
    // current text, so that two boxes that show one domain sound alike.
    LabelledComboBox,
    // A control whose click opens an address. Its press action calls the
    // control's click() slot, as a button's does.
    Link,
    // A sign between controls that tells a reader nothing: hidden from it.
    Decoration,
    // A pane that holds a document for reading.
    Document,
};

// Qt keeps the first account it gives of a control, and gives one as soon
// as the control's name, text or state changes: set the kind first.
void SetAccessibleKind(QWidget *control, TAccessibleKind kind);
