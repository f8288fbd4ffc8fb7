#pragma once

#include "u_UserDialogs.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QScrollArea;
class TConfigFile;
class TNorrikConfig;
class Tf_Handbook;
class Tfr_SnapIn;

// The main window: one configuration set at a time, the DynDNS page in a
// scroll box, the package's enable switch and the Open, Save, Exit and About
// commands.
class Tf_Kalmora : public QMainWindow {
    Q_OBJECT

public:
    // Creates the page, which finds the provider definitions (its errors end
    // the construction), then opens fileName, or asks for the first
    // configuration file when it is empty.
    explicit Tf_Kalmora(const QString &fileName = QString(), QWidget *parent = nullptr);
    ~Tf_Kalmora() override;

    // Asks about unsaved changes, then for a file; only the first of several
    // chosen files is loaded.
    void OpenConfiguration();
    // Loads the file into a new set and shows it; a failure changes nothing.
    void LoadConfiguration(const QString &fileName);
    // Checks, asks about other programs' changes, then writes every loaded
    // file under its own name; there is no Save As. False when the user chose
    // to reload the files instead, which drops the changes that were to be saved.
    bool SaveConfiguration();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void mi_OpenClick();
    void mi_SaveClick();
    void mi_ExitClick();
    void mi_HandbookClick();
    void mi_AboutClick();
    void chk_EnableOptClick(bool checked);
    // For a few seconds in the status bar.
    void ShowStatus(const QString &text);
    // Whether the window may close; asks about unsaved changes.
    bool FormCloseQuery();

private:
    void BuildForm();
    void BuildMenu();
    void PlaceOnScreen();
    void GrowToFit();
    QSize Fitted(QSize size, QSize room) const;
    // At the window's width, or the one it opens with.
    QSize NeededSize(std::optional<int> windowWidth) const;
    // The desktop's frame around the window, or an allowance for it while it
    // is not known.
    QMargins FrameMargins() const;
    void FitFrameOnScreen();
    void ShowFileInTitle(const QString &fileName);
    // The title's marker follows the same rule as the question on closing.
    void UpdateModified();
    bool MayOverwrite(const std::vector<const TConfigFile *> &changed);
    void ReloadConfiguration();
    void ShowWhetherAFileIsOpen();
    bool HasUnsavedChanges() const;
    // Asks about unsaved changes; true when the caller may drop them.
    bool MayDropChanges();

    QCheckBox *chk_EnableOpt;
    QLabel *l_NoFile;
    QScrollArea *scr_OptConfig;
    QMenu *mnu_File;
    QMenu *mnu_Help;
    QAction *mi_Open;
    QAction *mi_Save;
    QAction *mi_Exit;
    QAction *mi_Handbook;
    QAction *mi_About;

    Tfr_SnapIn *OptFrame = nullptr;
    // Built when it is first asked for, then shown again.
    Tf_Handbook *FHandbook = nullptr;
    std::unique_ptr<TNorrikConfig> Config;
    bool FFrameFitted = false;
    bool FGrowQueued = false;
    // What the page needed when the window last was placed or grew.
    QSize FNeeded;
};
