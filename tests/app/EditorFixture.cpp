#include "EditorFixture.h"

#include "u_QtText.h"
#include "w_Kalmora.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

TEditorFixture::TEditorFixture() : PreviousFolder(QDir::currentPath())
{
    WriteBytes(Dir.Path("dyndns.conf"), ReadBytes(KALMORA_TEST_DATA "/editor-providers.conf"));
    QDir::setCurrent(FileNameText(Dir.Path("")));
}

TEditorFixture::~TEditorFixture()
{
    FWindow.reset();
    QDir::setCurrent(PreviousFolder);
}

void TEditorFixture::Start(const std::string &configuration)
{
    WriteBytes(ConfigPath(), configuration);
    Dialogs().AnswerOpenFiles({FileNameText(ConfigPath())});
    FWindow = std::make_unique<Tf_Kalmora>();
    FWindow->show();
}

void TEditorFixture::StartEmpty()
{
    FWindow = std::make_unique<Tf_Kalmora>();
    FWindow->show();
}

void TEditorFixture::StartOn(const std::string &path)
{
    FWindow = std::make_unique<Tf_Kalmora>(FileNameText(path));
    FWindow->show();
}

QWidget *TEditorFixture::WindowWidget() const
{
    return FWindow.get();
}

void TEditorFixture::Activate() const
{
    FWindow->activateWindow();
    if (!QTest::qWaitForWindowActive(FWindow.get()))
        throw std::runtime_error("the window did not become active");
}

void TEditorFixture::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : FWindow.get(), key, modifiers);
    // The list answers a change of its row once the key has done its part.
    QCoreApplication::processEvents();
}

void TEditorFixture::TypeKeys(const QString &text) const
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClicks(focus != nullptr ? focus : FWindow.get(), text);
}

void TEditorFixture::Type(const char *field, const QString &text) const
{
    QWidget *widget = Find<QWidget>(field);
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        edit = combo->lineEdit();
    if (edit == nullptr)
        throw std::runtime_error(std::string("no text field ") + field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Key events that carry the text, as a keyboard layout delivers any character.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

void TEditorFixture::Click(const char *button) const
{
    QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
}

void TEditorFixture::Toggle(const char *checkBox) const
{
    // On the box itself: a check box that a layout stretched takes no clicks beside its text.
    auto *box = Find<QCheckBox>(checkBox);
    const int middle = box->height() / 2;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(middle, middle));
}

void TEditorFixture::ChooseProvider(int row) const
{
    auto *box = Find<QComboBox>("cmb_Provider");
    box->setFocus();
    // Moving with the keys is a user's choice, just as picking from the list.
    while (box->currentIndex() < row)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > row)
        QTest::keyClick(box, Qt::Key_Up);
}

void TEditorFixture::SelectAccount(int row) const
{
    auto *list = Find<QListWidget>("lb_Entries");
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    // The list answers a change of its row once the click has done its part.
    QCoreApplication::processEvents();
}

void TEditorFixture::Save() const
{
    Find<QAction>("mi_Save")->trigger();
}

void TEditorFixture::Open(const std::string &path) const
{
    Dialogs().AnswerOpenFiles({FileNameText(path)});
    Find<QAction>("mi_Open")->trigger();
}

bool TEditorFixture::Close() const
{
    return FWindow->close();
}

QStringList TEditorFixture::AccountNames() const
{
    QStringList names;
    auto *list = Find<QListWidget>("lb_Entries");
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

QStringList TEditorFixture::Errors() const
{
    QStringList errors;
    for (const TScriptedDialogs::TCall &call : Dialogs().CallsOf(TScriptedDialogs::TKind::Error))
        errors << call.Text;
    return errors;
}
