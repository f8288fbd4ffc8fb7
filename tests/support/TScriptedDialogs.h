#pragma once

#include "u_UserDialogs.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>

// The dialogs of a test: every call is recorded, and questions and file
// dialogs are answered from queues that the test fills beforehand, in the
// order they are asked. One without a queued answer is answered as by a user
// who presses Escape: the question's escape answer, no file.
class TScriptedDialogs : public TUserDialogs {
public:
    enum class TKind { Confirm, Inform, Warning, Error, OpenFiles, SaveFile };

    struct TCall {
        TCall(TKind kind, QWidget *parent) : Kind(kind), Parent(parent) {}

        TKind Kind;
        QPointer<QWidget> Parent;
        QString Title;                          // Inform, Warning
        QString Text;                           // Confirm, Inform, Warning, Error
        QStringList Buttons;                    // Confirm: the captions, in the order given
        TAnswer EscapeAnswer = TAnswer::Cancel; // Confirm
        bool Several = false;                   // OpenFiles
        TFileDialogRequest Request;             // OpenFiles, SaveFile
    };

    void AnswerConfirm(TAnswer answer);
    void AnswerOpenFiles(const QStringList &fileNames);
    void AnswerSaveFile(const QString &fileName);
    // Runs at each call after it is recorded and before it is answered, so a
    // test can look at the program while the box would be open.
    void OnCall(std::function<void(const TCall &)> hook);

    const QList<TCall> &Calls() const;
    QList<TCall> CallsOf(TKind kind) const;
    // Answers that were queued but never asked for.
    qsizetype UnusedAnswers() const;

    TAnswer Confirm(QWidget *parent, const TQuestion &question) override;
    void Inform(QWidget *parent, const QString &title, const QString &text) override;
    void Warn(QWidget *parent, const QString &title, const QString &text) override;
    void ShowError(QWidget *parent, const QString &text) override;
    QStringList OpenFiles(QWidget *parent, const TFileDialogRequest &request, bool several) override;
    QString SaveFile(QWidget *parent, const TFileDialogRequest &request) override;

private:
    void Record(const TCall &call);

    std::deque<TAnswer> FConfirmAnswers;
    std::deque<QStringList> FOpenAnswers;
    std::deque<QString> FSaveAnswers;
    std::function<void(const TCall &)> FHook;
    QList<TCall> FRecorded;
};
