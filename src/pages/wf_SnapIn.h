#pragma once

#include <QFrame>
#include <QList>

#include <string>

class QAction;
class TBwGroupBox;
class TNorrikConfig;

// The page of one optional package. The main window talks to it only through
// these operations; the page lays out its controls inside grp_OptConfig, so
// disabling the group disables the whole page.
class Tfr_SnapIn : public QFrame {
    Q_OBJECT

public:
    explicit Tfr_SnapIn(QWidget *parent = nullptr);

    // The package switch as the page holds it.
    virtual bool GetOptEnabled() const = 0;
    // Keeps the switch for the next save and enables or disables the whole
    // page to match; the modified state stays as it is.
    virtual void SetOptEnabled(bool enabled) = 0;
    // Replaces all the page holds with the package's variables of the set,
    // the switch among them (on for "yes" alone), and clears the modified
    // state.
    virtual void LoadFromConfig(TNorrikConfig &config) = 0;
    // Writes the switch, and when the page is modified its other variables,
    // into the file of the package's switch; then clears the modified state.
    // The caller writes the set to disk.
    virtual void SaveToConfig(TNorrikConfig &config) = 0;
    // The package's name: the switch variable is "OPT_" and it.
    virtual std::string GetOptName() const = 0;
    // Whether what the page holds, the switch and the edits not yet taken
    // over included, differs from what was last loaded or saved: what the
    // window marks in its title and asks about before it drops it.
    virtual bool IsModified() const = 0;

    // Every check that SaveToConfig makes, without changing the set or the
    // page's data; raises the first refusal. Questions about what is stored
    // as typed are asked here, so that SaveToConfig asks nothing; one whose
    // answer is to change a value shows the field to change.
    virtual void PrepareSave(const TNorrikConfig &config) = 0;
    // The files were written after SaveToConfig: what the page holds is
    // what was saved.
    virtual void SaveSucceeded() = 0;
    // The files could not be written after SaveToConfig, which may have
    // changed the set: the next save makes it agree with the page again.
    virtual void SaveFailed() = 0;
    // Tells the user, once the window shows a freshly loaded set, what in it
    // will not work as the user would expect, rather than only at Save.
    virtual void TellLoadProblems(const TNorrikConfig &config) = 0;
    // The page's commands that the window's File menu offers too, each
    // enabled while the page can run it.
    virtual QList<QAction *> Commands() const = 0;

signals:
    // IsModified may have changed.
    void ModifiedChanged();
    // What an action has done, for the window to say for a few seconds.
    void StatusMessage(const QString &text);

protected:
    TBwGroupBox *grp_OptConfig;
};
