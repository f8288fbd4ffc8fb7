#include "TScriptedDialogs.h"

#include <QTest>

#include <algorithm>
#include <utility>

namespace {
template <typename T>
T Take(std::deque<T> &answers, T unanswered)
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
    FConfirmAnswers.push_back(answer);
}

void TScriptedDialogs::AnswerOpenFiles(const QStringList &fileNames)
{
    FOpenAnswers.push_back(fileNames);
}

void TScriptedDialogs::AnswerSaveFile(const QString &fileName)
{
    FSaveAnswers.push_back(fileName);
}

void TScriptedDialogs::OnCall(std::function<void(const TCall &)> hook)
{
    FHook = std::move(hook);
}

const QList<TScriptedDialogs::TCall> &TScriptedDialogs::Calls() const
{
    return FRecorded;
}

QList<TScriptedDialogs::TCall> TScriptedDialogs::CallsOf(TKind kind) const
{
    QList<TCall> calls;
    for (const TCall &call : FRecorded) {
        if (call.Kind == kind)
            calls.append(call);
    }
    return calls;
}

qsizetype TScriptedDialogs::UnusedAnswers() const
{
    return static_cast<qsizetype>(FConfirmAnswers.size() + FOpenAnswers.size() + FSaveAnswers.size());
}

TUserDialogs::TAnswer TScriptedDialogs::Confirm(QWidget *parent, const TQuestion &question)
{
    TCall call(TKind::Confirm, parent);
    call.Text = question.Text;
    for (const TChoice &choice : question.Choices)
        call.Buttons.append(choice.Caption);
    call.EscapeAnswer = question.EscapeAnswer;
    Record(call);
    const TAnswer answer = Take(FConfirmAnswers, question.EscapeAnswer);
    // A user can give only an answer that the box offers: any other is the test's mistake.
    if (std::none_of(question.Choices.begin(), question.Choices.end(),
                     [answer](const TChoice &choice) { return choice.Answer == answer; }))
        QTest::qFail("the queued answer is none of the question's choices", __FILE__, __LINE__);
    return answer;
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
    return Take(FOpenAnswers, QStringList());
}

QString TScriptedDialogs::SaveFile(QWidget *parent, const TFileDialogRequest &request)
{
    TCall call(TKind::SaveFile, parent);
    call.Request = request;
    Record(call);
    return Take(FSaveAnswers, QString());
}

void TScriptedDialogs::Record(const TCall &call)
{
    FRecorded.append(call);
    // The hook gets its own copy: it may lead to further calls that grow the list.
    if (FHook)
        FHook(call);
}
