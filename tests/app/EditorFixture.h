#pragma once

#include "TScriptedDialogsScope.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QListWidget>
#include <QString>

#include <memory>
#include <string>

class Tf_Kalmora;

// A main window on real temporary files: the test providers in the current
// folder, a configuration file to open, and scripted dialogs.
class TEditorFixture {
public:
    TEditorFixture();
    ~TEditorFixture();

    // Writes the configuration and starts the window, answering its open dialog with it.
    void Start(const std::string &configuration);
    // Starts the window with the open dialog cancelled.
    void StartEmpty();
    // Starts the window on a file, as the command line does.
    void StartOn(const std::string &path);
    std::string ConfigPath() const { return Dir.Path("dyndns.txt"); }
    std::string Saved() const { return ReadBytes(ConfigPath()); }

    template <typename T>
    T *Find(const char *name) const
    {
        T *found = WindowWidget()->template findChild<T *>(QString::fromUtf8(name));
        if (found == nullptr)
            throw std::runtime_error(std::string("no widget ") + name);
        return found;
    }

    // Makes the window the active one, as shortcuts and mnemonics need.
    void Activate() const;
    // What a user does with the keyboard, at the control that has the focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    void TypeKeys(const QString &text) const;

    // What a user does.
    void Type(const char *field, const QString &text) const; // replaces the field's text
    void Click(const char *button) const;
    void Toggle(const char *checkBox) const;
    void ChooseProvider(int row) const;
    void SelectAccount(int row) const;
    void Save() const;
    void Open(const std::string &path) const;
    bool Close() const; // true when the window closed

    QStringList AccountNames() const;
    QStringList Errors() const;

    Tf_Kalmora &Window() const { return *FWindow; }
    TScriptedDialogs &Dialogs() const { return Scripted.Dialogs(); }
    const TScratchDir &Folder() const { return Dir; }

private:
    QWidget *WindowWidget() const;

    TScratchDir Dir;
    QString PreviousFolder;
    TScriptedDialogsScope Scripted;
    std::unique_ptr<Tf_Kalmora> FWindow;
};
