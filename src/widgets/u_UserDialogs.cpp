#include "u_UserDialogs.h"

#include "u_AppInfo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

QString ApplicationTitle()
{
    return TQtUserDialogs::tr("Kalmora for %1").arg(QString::fromUtf8(AppInfo::ProductToken));
}

namespace {
std::unique_ptr<TUserDialogs> &Installed()
{
    static std::unique_ptr<TUserDialogs> dialogs = std::make_unique<TQtUserDialogs>();
    return dialogs;
}
} // namespace

TUserDialogs &TUserDialogs::Current()
{
    return *Installed();
}

std::unique_ptr<TUserDialogs> TUserDialogs::Install(std::unique_ptr<TUserDialogs> dialogs)
{
    Installed().swap(dialogs);
    return dialogs;
}

namespace {
// The platform orders the buttons by their roles: the escape answer's button
// rejects, Yes consents, any other answer drops something. Not AcceptRole,
// whose first button Qt makes the default.
QMessageBox::ButtonRole RoleOf(TUserDialogs::TAnswer answer, TUserDialogs::TAnswer escapeAnswer)
{
    if (answer == escapeAnswer)
        return QMessageBox::RejectRole;
    return answer == TUserDialogs::TAnswer::Yes ? QMessageBox::YesRole : QMessageBox::DestructiveRole;
}
} // namespace

TUserDialogs::TAnswer TQtUserDialogs::Confirm(QWidget *parent, const TQuestion &question)
{
    QMessageBox box(QMessageBox::Question, tr("Confirm"), question.Text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<std::pair<const QAbstractButton *, TAnswer>> answers;
    for (const TChoice &choice : question.Choices) {
        QPushButton *button = box.addButton(choice.Caption, RoleOf(choice.Answer, question.EscapeAnswer));
        // No default button: Enter presses the button that has the focus,
        // as Space does, and nothing else.
        button->setAutoDefault(true);
        button->setDefault(false);
        // The safe answer has the focus, so that a screen reader starts in
        // the box and Enter or Space alone changes nothing.
        if (choice.Answer == question.EscapeAnswer) {
            box.setEscapeButton(button);
            button->setFocus();
        }
        answers.append({button, choice.Answer});
    }
    box.exec();
    for (const auto &[button, answer] : answers) {
        if (box.clickedButton() == button)
            return answer;
    }
    return question.EscapeAnswer;
}

namespace {
// Texts hold values from files, which must not be taken for markup: a
// "<b>" in a host name is shown as it is.
void ShowPlain(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // OK has the focus and takes Enter: the box only tells, it asks nothing.
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}
} // namespace

void TQtUserDialogs::Inform(QWidget *parent, const QString &title, const QString &text)
{
    ShowPlain(parent, QMessageBox::Information, title, text);
}

void TQtUserDialogs::Warn(QWidget *parent, const QString &title, const QString &text)
{
    ShowPlain(parent, QMessageBox::Warning, title, text);
}

void TQtUserDialogs::ShowError(QWidget *parent, const QString &text)
{
    ShowPlain(parent, QMessageBox::Critical, ApplicationTitle(), text);
}

namespace {
void Prepare(QFileDialog &dialog, const TFileDialogRequest &request)
{
    dialog.setWindowTitle(request.Title);
    if (!request.Folder.isEmpty())
        dialog.setDirectory(request.Folder);
    dialog.selectFile(request.FileName);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    dialog.setNameFilters(request.Filters);
    if (request.SelectedFilter >= 0 && request.SelectedFilter < request.Filters.size())
        dialog.selectNameFilter(request.Filters.at(request.SelectedFilter));
    dialog.setViewMode(QFileDialog::Detail);
}
} // namespace

QStringList TQtUserDialogs::OpenFiles(QWidget *parent, const TFileDialogRequest &request, bool several)
{
    QFileDialog dialog(parent);
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString TQtUserDialogs::SaveFile(QWidget *parent, const TFileDialogRequest &request)
{
    QFileDialog dialog(parent);
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's dialog takes a name in a folder that is not there; the file could
    // then not be created.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString fileName = dialog.selectedFiles().constFirst();
        const QDir folder = QFileInfo(fileName).absoluteDir();
        if (!request.FolderMustExist || folder.exists())
            return fileName;
        ShowPlain(&dialog, QMessageBox::Warning, request.Title,
                  tr("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder.path())));
    }
    return {};
}
