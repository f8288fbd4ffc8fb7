#include "w_Kalmora.h"

#include "u_BwException.h"

#include "u_HandlerGuard.h"
#include "u_NorrikConfig.h"
#include "u_QtText.h"
#include "u_UserDialogs.h"
#include "w_About.h"
#include "w_Handbook.h"
#include "wf_SnapInDynDns.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr QSize ClassicSize(585, 472);
// A window's frame is not known until the desktop has framed it; Qt's own
// dialogs allow this much for it until then, most of it the title bar,
// which a larger font makes taller.
constexpr QMargins FrameAllowance(5, 35, 5, 5);

TFileDialogRequest OpenConfigRequest()
{
    return {
        .Title = Tf_Kalmora::tr("Open config file(s)"),
        .FileName = QStringLiteral("dyndns.txt"),
        .DefaultSuffix = QStringLiteral("txt"),
        .Filters = {Tf_Kalmora::tr("Text files (*.txt)"), Tf_Kalmora::tr("All files (*)")},
    };
}

// Long enough to be read, short enough not to be taken for news of later work.
constexpr int StatusMilliseconds = 5000;

// What a save that succeeded may still not have done as the user would expect.
QStringList SaveWarnings(const TNorrikConfig &config)
{
    QStringList warnings;
    for (int32_t place = 0; place < config.Files().Count(); ++place) {
        const TConfigFile &file = *config.Files().At(place);
        for (const std::string &warning : file.LastSaveNotes().Warnings(file.FileName))
            warnings << MessageText(warning);
    }
    return warnings;
}

QString SavedFileNames(const TNorrikConfig &config)
{
    QStringList names;
    for (int32_t place = 0; place < config.Files().Count(); ++place)
        names << QFileInfo(FileNameText(config.Files().At(place)->FileName)).fileName();
    return names.join(QStringLiteral(", "));
}
} // namespace

Tf_Kalmora::Tf_Kalmora(const QString &fileName, QWidget *parent) : QMainWindow(parent)
{
    BuildForm();
    OptFrame = new Tfr_SnapInDynDns(this);
    BuildMenu();
    scr_OptConfig->setWidget(OptFrame);
    connect(chk_EnableOpt, &QCheckBox::toggled, this, &Tf_Kalmora::chk_EnableOptClick);
    connect(OptFrame, &Tfr_SnapIn::ModifiedChanged, this, &Tf_Kalmora::UpdateModified);
    connect(OptFrame, &Tfr_SnapIn::StatusMessage, this, &Tf_Kalmora::ShowStatus);
    OptFrame->installEventFilter(this);
    PlaceOnScreen();
    ShowFileInTitle(QString());
    // A first file that cannot be loaded is shown, and the window opens empty.
    RunGuarded(this, [&] {
        if (fileName.isEmpty())
            OpenConfiguration();
        else
            LoadConfiguration(fileName);
    });
    if (!Config)
        Config = std::make_unique<TNorrikConfig>();
    ShowWhetherAFileIsOpen();
    // Again, now that the hint below the switch shows or not.
    PlaceOnScreen();
}

Tf_Kalmora::~Tf_Kalmora() = default;

void Tf_Kalmora::BuildForm()
{
    setObjectName(QStringLiteral("f_Kalmora"));
    setAcceptDrops(true);
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(8, 2, 8, 8);
    layout->setSpacing(4);

    chk_EnableOpt = new QCheckBox(tr("Ena&ble OPT"), client);
    chk_EnableOpt->setObjectName(QStringLiteral("chk_EnableOpt"));
    chk_EnableOpt->setChecked(true);
    layout->addWidget(chk_EnableOpt);

    // Without a file nothing typed could be saved: the page waits for one.
    l_NoFile =
        new QLabel(tr("No file is open. Open one with File, Open (Ctrl+O), or drop one onto this window."), client);
    l_NoFile->setObjectName(QStringLiteral("l_NoFile"));
    l_NoFile->setWordWrap(true);
    // Shown only while no file is open, so the window's size does not count it.
    l_NoFile->hide();
    layout->addWidget(l_NoFile);

    scr_OptConfig = new QScrollArea(client);
    scr_OptConfig->setObjectName(QStringLiteral("scr_OptConfig"));
    scr_OptConfig->setFrameShape(QFrame::NoFrame);
    // The box is no control of its own: Tab goes straight to the page's controls.
    scr_OptConfig->setFocusPolicy(Qt::NoFocus);
    // The page fills the box when there is room and scrolls when there is not.
    scr_OptConfig->setWidgetResizable(true);
    layout->addWidget(scr_OptConfig, 1);

    setCentralWidget(client);
    // There from the start, so that a message does not move the page.
    statusBar();
    chk_EnableOpt->setFocus();
}

// The classic 585 by 472, or what the page needs with the desktop's font,
// so that the page opens whole and scrolls only when the user makes the
// window smaller; but never more than the screen's free area, frame and
// all, where what does not fit scrolls. The window itself is placed, not
// its frame: a desktop may put either where it is asked to, and the frame
// is kept on the screen both ways.
void Tf_Kalmora::PlaceOnScreen()
{
    const QSize needed = NeededSize(std::nullopt).expandedTo(ClassicSize);
    const QScreen *screen = this->screen();
    if (screen == nullptr) {
        resize(needed);
        return;
    }
    const QRect room = screen->availableGeometry().marginsRemoved(FrameMargins());
    FNeeded = Fitted(needed, room.size());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, FNeeded, room));
}

// When the page needs more than before (a longer route for another
// provider, say), the window grows by as much, up to the free area, and
// stays on the screen. It never shrinks, and a size the user gave it stays
// but for what the page needs beyond it.
void Tf_Kalmora::GrowToFit()
{
    FGrowQueued = false;
    const QScreen *screen = this->screen();
    if (!isVisible() || screen == nullptr)
        return;
    const QRect room = screen->availableGeometry().marginsRemoved(FrameMargins());
    const QSize needed = Fitted(NeededSize(width()), room.size());
    const QSize more = (needed - FNeeded).expandedTo(QSize(0, 0));
    FNeeded = needed;
    const QSize grown = (size() + more).boundedTo(room.size());
    if (grown == size())
        return;
    QRect placed(geometry().topLeft(), grown);
    placed.moveRight(std::min(placed.right(), room.right()));
    placed.moveBottom(std::min(placed.bottom(), room.bottom()));
    placed.moveTopLeft({std::max(placed.left(), room.left()), std::max(placed.top(), room.top())});
    setGeometry(placed);
}

// What is too tall for the room scrolls, and takes the scroll bar's width.
QSize Tf_Kalmora::Fitted(QSize size, QSize room) const
{
    if (size.height() > room.height())
        size.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return size.boundedTo(room);
}

// Counted up rather than asked of the window: the scroll box's own hint
// would cut the page to a few dozen lines of text, and the hint below the
// switch and the page's wrapped lines take the lines they need at the
// window's width, its present one or the one it will open with.
QSize Tf_Kalmora::NeededSize(std::optional<int> windowWidth) const
{
    const auto *layout = static_cast<const QBoxLayout *>(centralWidget()->layout());
    const QMargins margins = layout->contentsMargins();
    const QSize page = OptFrame->sizeHint();
    const int width = std::max(page.width(), chk_EnableOpt->sizeHint().width()) + margins.left() + margins.right();
    const int lineWidth =
        std::max(windowWidth.value_or(std::max(width, ClassicSize.width())), width) - margins.left() - margins.right();
    const int pageHeight =
        OptFrame->hasHeightForWidth() ? std::max(page.height(), OptFrame->heightForWidth(lineWidth)) : page.height();
    int height = menuBar()->sizeHint().height() + margins.top() + chk_EnableOpt->sizeHint().height() + layout->spacing()
                 + pageHeight + margins.bottom() + statusBar()->sizeHint().height();
    if (!l_NoFile->isHidden())
        height += l_NoFile->heightForWidth(lineWidth) + layout->spacing();
    return {width, height};
}

QMargins Tf_Kalmora::FrameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (frame == client)
        return {
            FrameAllowance.left(),
            std::max(FrameAllowance.top(), style()->pixelMetric(QStyle::PM_TitleBarHeight) + FrameAllowance.bottom()),
            FrameAllowance.right(), FrameAllowance.bottom()};
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// Once the desktop has framed the window, the frame that was only allowed
// for is known: the window is placed again with it, once. Later sizes and
// moves are the user's.
void Tf_Kalmora::FitFrameOnScreen()
{
    if (FFrameFitted || !isVisible() || frameGeometry() == geometry())
        return;
    FFrameFitted = true;
    PlaceOnScreen();
}

void Tf_Kalmora::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FitFrameOnScreen();
}

// The desktop's frame may come with a move of the window into it, or only
// by the time the desktop makes it the active window.
void Tf_Kalmora::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    FitFrameOnScreen();
}

void Tf_Kalmora::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        FitFrameOnScreen();
}

bool Tf_Kalmora::eventFilter(QObject *watched, QEvent *event)
{
    // Once the page's layout has settled: a single grow for many requests.
    if (watched == OptFrame && event->type() == QEvent::LayoutRequest && !FGrowQueued) {
        FGrowQueued = true;
        QMetaObject::invokeMethod(this, &Tf_Kalmora::GrowToFit, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tf_Kalmora::BuildMenu()
{
    mnu_File = menuBar()->addMenu(tr("&File"));
    mnu_File->setObjectName(QStringLiteral("mnu_File"));
    mi_Open = mnu_File->addAction(tr("&Open"), QKeySequence::Open, this, &Tf_Kalmora::mi_OpenClick);
    mi_Save = mnu_File->addAction(tr("&Save"), QKeySequence::Save, this, &Tf_Kalmora::mi_SaveClick);
    mnu_File->addActions(OptFrame->Commands());
    mnu_File->addSeparator()->setObjectName(QStringLiteral("N1"));
    mi_Exit = mnu_File->addAction(tr("E&xit"), QKeySequence::Quit, this, &Tf_Kalmora::mi_ExitClick);
    mnu_Help = menuBar()->addMenu(tr("&Help"));
    mnu_Help->setObjectName(QStringLiteral("mnu_Help"));
    mi_Handbook =
        mnu_Help->addAction(tr("Kalmora &Handbook"), QKeySequence::HelpContents, this, &Tf_Kalmora::mi_HandbookClick);
    mi_About = mnu_Help->addAction(tr("&About"), this, &Tf_Kalmora::mi_AboutClick);
    mi_Open->setObjectName(QStringLiteral("mi_Open"));
    mi_Save->setObjectName(QStringLiteral("mi_Save"));
    mi_Exit->setObjectName(QStringLiteral("mi_Exit"));
    mi_Handbook->setObjectName(QStringLiteral("mi_Handbook"));
    mi_About->setObjectName(QStringLiteral("mi_About"));
}

void Tf_Kalmora::OpenConfiguration()
{
    if (!MayDropChanges())
        return;
    const QStringList files = TUserDialogs::Current().OpenFiles(this, OpenConfigRequest(), true);
    // Only the first of several chosen files is loaded.
    if (!files.isEmpty())
        LoadConfiguration(files.constFirst());
}

void Tf_Kalmora::LoadConfiguration(const QString &fileName)
{
    // Until the new set has loaded, the current set and the page stay as they are.
    auto config = std::make_unique<TNorrikConfig>();
    config->LoadFile(FileNameBytes(fileName));
    OptFrame->LoadFromConfig(*config);
    Config = std::move(config);
    chk_EnableOpt->setChecked(OptFrame->GetOptEnabled());
    ShowFileInTitle(fileName);
    ShowWhetherAFileIsOpen();
    UpdateModified();
    OptFrame->TellLoadProblems(*Config);
}

void Tf_Kalmora::ShowWhetherAFileIsOpen()
{
    const bool open = Config && Config->Files().Count() > 0;
    l_NoFile->setVisible(!open);
    for (QWidget *control : std::initializer_list<QWidget *>{OptFrame, chk_EnableOpt})
        control->setEnabled(open);
    mi_Save->setEnabled(open);
}

void Tf_Kalmora::ShowFileInTitle(const QString &fileName)
{
    setWindowFilePath(fileName);
    // The file first, as desktops show it in the task bar; [*] is Qt's marker of unsaved changes.
    setWindowTitle(
        fileName.isEmpty()
            ? tr("DynDNS Configuration[*]")
            : tr("%1[*] \u2014 DynDNS Configuration").arg(FileNameShown(CarriedBytes(QFileInfo(fileName).fileName()))));
}

void Tf_Kalmora::UpdateModified()
{
    setWindowModified(HasUnsavedChanges());
}

bool Tf_Kalmora::SaveConfiguration()
{
    // Every check comes before the question about other programs' changes,
    // and a cancelled save changes nothing, in the set or on disk.
    OptFrame->PrepareSave(*Config);
    if (!MayOverwrite(Config->ChangedOnDisk("")))
        return false;
    OptFrame->SaveToConfig(*Config);
    try {
        // The save checks each file again, under its lock: a change that came
        // after the question is asked about too.
        for (;;) {
            try {
                Config->SaveFile("");
                break;
            } catch (const EChangedOnDisk &changed) {
                const TConfigFile *file = Config->Files().Find(changed.FileName());
                if (file == nullptr)
                    throw;
                // Reloaded, the window shows the other program's version.
                if (!MayOverwrite({file}))
                    return false;
            }
        }
    } catch (...) {
        OptFrame->SaveFailed();
        throw;
    }
    OptFrame->SaveSucceeded();
    UpdateModified();
    const QStringList warnings = SaveWarnings(*Config);
    // The status bar has one line.
    ShowStatus((QStringList{tr("Saved %1").arg(SavedFileNames(*Config))} + warnings)
                   .join(QStringLiteral(" \u2014 "))
                   .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    for (const QString &warning : warnings)
        TUserDialogs::Current().Warn(this, ApplicationTitle(), warning);
    return true;
}

void Tf_Kalmora::ShowStatus(const QString &text)
{
    statusBar()->showMessage(text, StatusMilliseconds);
}

namespace {
// What the user is asked about a file that another program changed, replaced
// or removed since it was opened. A removed file cannot be reloaded: it is
// saved anew, or the save ends.
TUserDialogs::TQuestion DiskChangeQuestion(const TConfigFile &file)
{
    using TAnswer = TUserDialogs::TAnswer;
    using TKind = TDiskChange::TKind;
    const TDiskChange change = file.ChangeOnDisk();
    const QString name = FileNameShown(file.FileName);
    if (change.Kind == TKind::Removed)
        return {
            .Text = Tf_Kalmora::tr("The file %1 was removed after Kalmora opened it.\n"
                                   "Save it anew with your changes?")
                        .arg(name),
            .Choices = {{Tf_Kalmora::tr("&Save"), TAnswer::Yes}, {Tf_Kalmora::tr("Cancel"), TAnswer::Cancel}},
            .EscapeAnswer = TAnswer::Cancel,
        };
    const QString what =
        change.Kind == TKind::Replaced
            ? Tf_Kalmora::tr("The file %1 is now a different file, owned by %2: another program put it in the place "
                             "of the file that Kalmora opened.")
                  .arg(name, MessageText(change.Owner))
            : Tf_Kalmora::tr("The file %1 was changed by another program after Kalmora opened it.").arg(name);
    return {
        .Text = what + u'\n' + Tf_Kalmora::tr("Overwrite it with your changes, or reload it and drop your changes?"),
        .Choices = {{Tf_Kalmora::tr("&Overwrite"), TAnswer::Yes},
                    {Tf_Kalmora::tr("&Reload"), TAnswer::No},
                    {Tf_Kalmora::tr("Cancel"), TAnswer::Cancel}},
        .EscapeAnswer = TAnswer::Cancel,
    };
}
} // namespace

// Another program may have changed a file since it was opened, by hand in
// an editor perhaps: its changes are not overwritten unasked. Overwrite lets
// the save replace them, Reload loads the other program's version, Cancel
// ends the save. False where the save goes no further.
bool Tf_Kalmora::MayOverwrite(const std::vector<const TConfigFile *> &changed)
{
    using TAnswer = TUserDialogs::TAnswer;
    for (const TConfigFile *file : changed) {
        switch (TUserDialogs::Current().Confirm(this, DiskChangeQuestion(*file))) {
        case TAnswer::Yes:
            Config->AllowOverwrite(*file);
            break;
        case TAnswer::No:
            ReloadConfiguration();
            return false;
        case TAnswer::Cancel:
            throw EAbort();
        }
    }
    return true;
}

// The window holds one file a set; a file that cannot be read again leaves
// everything as it was.
void Tf_Kalmora::ReloadConfiguration()
{
    const QString fileName = FileNameText(Config->Files().At(0)->FileName);
    try {
        LoadConfiguration(fileName);
    } catch (const std::exception &error) {
        throw std::runtime_error(tr("The file %1 could not be loaded again, so your changes are kept.\n%2")
                                     .arg(fileName, MessageText(error.what()))
                                     .toStdString());
    }
}

bool Tf_Kalmora::HasUnsavedChanges() const
{
    return OptFrame->IsModified();
}

bool Tf_Kalmora::MayDropChanges()
{
    if (!HasUnsavedChanges())
        return true;
    using TAnswer = TUserDialogs::TAnswer;
    const TUserDialogs::TQuestion question{
        .Text = tr("You have changed some settings.\nDo you want to save your changes?"),
        .Choices = {{tr("&Save"), TAnswer::Yes}, {tr("&Discard"), TAnswer::No}, {tr("Cancel"), TAnswer::Cancel}},
        .EscapeAnswer = TAnswer::Cancel,
    };
    switch (TUserDialogs::Current().Confirm(this, question)) {
    case TUserDialogs::TAnswer::Yes: {
        // A reload instead of the save shows the reloaded file: what asked
        // (a close, an open) does not go on as if the changes were saved.
        bool saved = false;
        RunGuarded(this, [&] { saved = SaveConfiguration(); });
        return saved;
    }
    case TUserDialogs::TAnswer::No:
        return true;
    case TUserDialogs::TAnswer::Cancel:
        break;
    }
    return false;
}

void Tf_Kalmora::mi_OpenClick()
{
    RunGuarded(this, [this] { OpenConfiguration(); });
}

void Tf_Kalmora::mi_SaveClick()
{
    RunGuarded(this, [this] { SaveConfiguration(); });
}

void Tf_Kalmora::mi_ExitClick()
{
    close();
}

void Tf_Kalmora::mi_HandbookClick()
{
    if (FHandbook == nullptr)
        FHandbook = new Tf_Handbook(this);
    FHandbook->show();
    FHandbook->raise();
    FHandbook->activateWindow();
}

void Tf_Kalmora::mi_AboutClick()
{
    Tf_About about(this);
    about.exec();
}

void Tf_Kalmora::chk_EnableOptClick(bool checked)
{
    RunGuarded(this, [&] { OptFrame->SetOptEnabled(checked); });
    UpdateModified();
}

bool Tf_Kalmora::FormCloseQuery()
{
    return MayDropChanges();
}

namespace {
// Of several dropped files the first is opened, as Open takes the first of several.
QString FirstLocalFile(const QMimeData *data)
{
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}
} // namespace

void Tf_Kalmora::dragEnterEvent(QDragEnterEvent *event)
{
    if (!FirstLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Tf_Kalmora::dropEvent(QDropEvent *event)
{
    const QString fileName = FirstLocalFile(event->mimeData());
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: the program that the file came from waits
    // for it, and must not wait for the question.
    QMetaObject::invokeMethod(
        this,
        [this, fileName] {
            RunGuarded(this, [&] {
                if (MayDropChanges())
                    LoadConfiguration(fileName);
            });
        },
        Qt::QueuedConnection);
}

void Tf_Kalmora::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}
