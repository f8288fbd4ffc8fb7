#include "u_UserDialogs.h"

#include "u_AppInfo.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
std::unique_ptr<TUserDialogs> &Installed()
{
    static std::unique_ptr<TUserDialogs> dialogs = std::make_unique<TQtUserDialogs>();
    return dialogs;
}

QString ApplicationTitle()
{
    return QString::fromUtf8(AppInfo::ApplicationTitle);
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

TUserDialogs::TAnswer TQtUserDialogs::Confirm(QWidget *parent, const QString &text, bool withCancel)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QMessageBox::Yes);
    QPushButton *no = box.addButton(QMessageBox::No);
    QPushButton *cancel = withCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
    // No default button, so that Enter alone answers nothing.
    for (QPushButton *button : {yes, no, cancel}) {
        if (button != nullptr) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
    }
    box.setEscapeButton(withCancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes)
        return TAnswer::Yes;
    if (box.clickedButton() == no)
        return TAnswer::No;
    return TAnswer::Cancel;
}

void TQtUserDialogs::Inform(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void TQtUserDialogs::ShowError(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, ApplicationTitle(), text, QMessageBox::Ok);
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
