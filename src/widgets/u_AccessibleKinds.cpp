#include "u_AccessibleKinds.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

namespace {

const char KindProperty[] = "kalmoraAccessibleKind";

// Named by its label (Qt's widgets take a buddy label's text as the name),
// its value the text it shows. As Qt's own box, it offers its list first
// and then its text field, and its press opens or closes the list.
class TLabelledComboBox : public QAccessibleWidget {
public:
    explicit TLabelledComboBox(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? Box()->currentText() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = Box()->view()->isVisible();
        state.collapsed = !state.expanded;
        state.editable = Box()->isEditable();
        return state;
    }

    int childCount() const override { return Box()->isEditable() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && Box()->isEditable())
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int index = 0; index < childCount(); ++index) {
            if (this->child(index) == child)
                return index;
        }
        return -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }

private:
    QComboBox *Box() const { return static_cast<QComboBox *>(widget()); }
};

class TLink : public QAccessibleWidget {
public:
    explicit TLink(QWidget *control) : QAccessibleWidget(control, QAccessible::Link) {}

    // A link without a name of its own is called by its text.
    QString text(QAccessible::Text kind) const override
    {
        const QString said = QAccessibleWidget::text(kind);
        const auto *label = qobject_cast<const QLabel *>(widget());
        return kind == QAccessible::Name && said.isEmpty() && label != nullptr ? label->text() : said;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            QMetaObject::invokeMethod(widget(), "click");
        else
            QAccessibleWidget::doAction(action);
    }
};

class TDecoration : public QAccessibleWidget {
public:
    explicit TDecoration(QWidget *control) : QAccessibleWidget(control, QAccessible::StaticText) {}

    QString text(QAccessible::Text) const override { return {}; }

    // What is not shown, a reader passes over.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface *AccountOf(const QString &, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto *control = static_cast<QWidget *>(object);
    const QVariant kind = control->property(KindProperty);
    if (!kind.isValid())
        return nullptr;
    switch (static_cast<TAccessibleKind>(kind.toInt())) {
    case TAccessibleKind::LabelledComboBox:
        if (auto *box = qobject_cast<QComboBox *>(control))
            return new TLabelledComboBox(box);
        break;
    case TAccessibleKind::Link:
        return new TLink(control);
    case TAccessibleKind::Decoration:
        return new TDecoration(control);
    case TAccessibleKind::Document:
        return new QAccessibleWidget(control, QAccessible::Document);
    }
    return nullptr;
}

} // namespace

void SetAccessibleKind(QWidget *control, TAccessibleKind kind)
{
    // Asked before Qt's own accounts, which it installed first.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&AccountOf);
        return true;
    }();
    control->setProperty(KindProperty, static_cast<int>(kind));
}
