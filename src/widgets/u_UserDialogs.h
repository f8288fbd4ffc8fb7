#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// The program's title in the user's language, which its message boxes
// carry. It is not Qt's application display name, which would change every
// window's caption.
QString ApplicationTitle();

// What a file dialog shows. Filters are Qt filter texts, "Text files (*.txt)".
struct TFileDialogRequest {
    QString Title;
    // Optional: the initializers let a request name neither, without a warning.
    QString Folder = {};
    QString FileName;
    QString DefaultSuffix = {};
    QStringList Filters;
    int SelectedFilter = 0;
    // A save dialog keeps asking until the chosen file's folder exists.
    bool FolderMustExist = false;
};

// Every question, message box and file dialog of the program goes through
// this one seam, so that tests can answer them without a modal box.
class TUserDialogs {
public:
    enum class TAnswer { Yes, No, Cancel };

    // A button of a question: its caption, with its mnemonic, and the answer it gives.
    struct TChoice {
        QString Caption;
        TAnswer Answer;
    };
    // The buttons name what they do ("&Save", "&Discard", "Cancel"), so that
    // the user need not work out what Yes would mean.
    struct TQuestion {
        QString Text;
        QList<TChoice> Choices;
        // What Escape or closing the box answers: Cancel, or the answer that
        // changes nothing.
        TAnswer EscapeAnswer;
    };

    virtual ~TUserDialogs() = default;

    // A "Confirm" box with the question's buttons in the platform's order,
    // none of them the default: Enter presses the button that has the
    // focus, which is at first the escape answer's.
    virtual TAnswer Confirm(QWidget *parent, const TQuestion &question) = 0;
    // An information box with OK.
    virtual void Inform(QWidget *parent, const QString &title, const QString &text) = 0;
    // A warning box with OK, for what works but not as the user would expect.
    virtual void Warn(QWidget *parent, const QString &title, const QString &text) = 0;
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
    Q_DECLARE_TR_FUNCTIONS(TQtUserDialogs)

public:
    TAnswer Confirm(QWidget *parent, const TQuestion &question) override;
    void Inform(QWidget *parent, const QString &title, const QString &text) override;
    void Warn(QWidget *parent, const QString &title, const QString &text) override;
    void ShowError(QWidget *parent, const QString &text) override;
    QStringList OpenFiles(QWidget *parent, const TFileDialogRequest &request, bool several) override;
    QString SaveFile(QWidget *parent, const TFileDialogRequest &request) override;
};
