#include "TScriptedDialogs.h"

#include <utility>

namespace {
template <typename T> T Take(std::deque<T> &answers, T unanswered)
{
    if (answers.empty())
        return unanswered;
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}
} // namespace

void TScriptedDialogs::AnswerConfirm(TAnswer answer)
{
    ConfirmAnswers.push_back(answer);
}

void TScriptedDialogs::AnswerOpenFiles(const QStringList &fileNames)
{
    OpenAnswers.push_back(fileNames);
}

void TScriptedDialogs::AnswerSaveFile(const QString &fileName)
{
    SaveAnswers.push_back(fileName);
}

void TScriptedDialogs::OnCall(std::function<void(const TCall &)> hook)
{
    Hook = std::move(hook);
}

const QList<TScriptedDialogs::TCall> &TScriptedDialogs::Calls() const
{
    return Recorded;
}

QList<TScriptedDialogs::TCall> TScriptedDialogs::CallsOf(TKind kind) const
{
    QList<TCall> calls;
    for (const TCall &call : Recorded) {
        if (call.Kind == kind)
            calls.append(call);
    }
    return calls;
}

qsizetype TScriptedDialogs::UnusedAnswers() const
{
    return static_cast<qsizetype>(ConfirmAnswers.size() + OpenAnswers.size() + SaveAnswers.size());
}

TUserDialogs::TAnswer TScriptedDialogs::Confirm(QWidget *parent, const TQuestion &question)
{
    TCall call(TKind::Confirm, parent);
    call.Text = question.Text;
    for (const TChoice &choice : question.Choices)
        call.Buttons.append(choice.Caption);
    call.EscapeAnswer = question.EscapeAnswer;
    Record(call);
    return Take(ConfirmAnswers, question.EscapeAnswer);
}

void TScriptedDialogs::Inform(QWidget *parent, const QString &title, const QString &text)
{
    TCall call(TKind::Inform, parent);
    call.Title = title;
    call.Text = text;
    Record(call);
}

void TScriptedDialogs::Warn(QWidget *parent, const QString &title, const QString &text)
{
    TCall call(TKind::Warning, parent);
    call.Title = title;
    call.Text = text;
    Record(call);
}

void TScriptedDialogs::ShowError(QWidget *parent, const QString &text)
{
    TCall call(TKind::Error, parent);
    call.Text = text;
    Record(call);
}

QStringList TScriptedDialogs::OpenFiles(QWidget *parent, const TFileDialogRequest &request, bool several)
{
    TCall call(TKind::OpenFiles, parent);
    call.Several = several;
    call.Request = request;
    Record(call);
    return Take(OpenAnswers, QStringList());
}

QString TScriptedDialogs::SaveFile(QWidget *parent, const TFileDialogRequest &request)
{
    TCall call(TKind::SaveFile, parent);
    call.Request = request;
    Record(call);
    return Take(SaveAnswers, QString());
}

void TScriptedDialogs::Record(const TCall &call)
{
    Recorded.append(call);
    // The hook gets its own copy: it may lead to further calls that grow the list.
    if (Hook)
        Hook(call);
}
