#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class TClickableLabel;

// The About form. As a dialog it has the main window as owner and is shown
// modally; at start-up the same form, built by CreateSplash, is the splash
// (TSplash).
class Tf_About : public QDialog {
    Q_OBJECT
public:
    explicit Tf_About(QWidget *owner = nullptr);

    // The form as the splash: an undecorated splash window without owner,
    // above other windows, without its buttons. It is not shown yet; the
    // caller owns it.
    static std::unique_ptr<Tf_About> CreateSplash();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void im_NorrikClick();
    void im_BrimwellClick();
    void l_AuthorLinkClick();
    void b_LicenseClick();

private:
    void BuildImages();
    void BuildTexts();
    void BuildButtons();
    void BuildLayout();

    QLabel *l_Title = nullptr;
    QLabel *l_Copyright = nullptr;
    QLabel *l_Sponsored = nullptr;
    TClickableLabel *im_Norrik = nullptr;
    TClickableLabel *im_Brimwell = nullptr;
    TClickableLabel *l_AuthorLink = nullptr;
    QPushButton *b_Close = nullptr;
    QPushButton *b_License = nullptr;
};
