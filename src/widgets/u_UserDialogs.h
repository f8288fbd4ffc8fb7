#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// What a file dialog shows. Filters are Qt filter texts, "Text files (*.txt)".
struct TFileDialogRequest {
    QString Title;
    QString Folder;
    QString FileName;
    QString DefaultSuffix;
    QStringList Filters;
    int SelectedFilter = 0;
};

// Every question, message box and file dialog of the program goes through
// this one seam, so that tests can answer them without a modal box.
class TUserDialogs {
public:
    enum class TAnswer { Yes, No, Cancel };

    virtual ~TUserDialogs() = default;

    // A "Confirm" box with Yes and No (and Cancel), none of them the default.
    // Escape or closing the box answers Cancel (No when there is no Cancel).
    virtual TAnswer Confirm(QWidget *parent, const QString &text, bool withCancel) = 0;
    // An information box with OK.
    virtual void Inform(QWidget *parent, const QString &title, const QString &text) = 0;
    // The application's error box.
    virtual void ShowError(QWidget *parent, const QString &text) = 0;
    // An open dialog for existing files; empty when cancelled.
    virtual QStringList OpenFiles(QWidget *parent, const TFileDialogRequest &request, bool several) = 0;
    // A save dialog that asks before it overwrites; empty when cancelled.
    virtual QString SaveFile(QWidget *parent, const TFileDialogRequest &request) = 0;

    static TUserDialogs &Current();
    // Replaces the dialogs in use (tests install scripted ones); returns the previous ones.
    static std::unique_ptr<TUserDialogs> Install(std::unique_ptr<TUserDialogs> dialogs);
};

// The dialogs of Qt's own widgets.
class TQtUserDialogs : public TUserDialogs {
public:
    TAnswer Confirm(QWidget *parent, const QString &text, bool withCancel) override;
    void Inform(QWidget *parent, const QString &title, const QString &text) override;
    void ShowError(QWidget *parent, const QString &text) override;
    QStringList OpenFiles(QWidget *parent, const TFileDialogRequest &request, bool several) override;
    QString SaveFile(QWidget *parent, const TFileDialogRequest &request) override;
};
