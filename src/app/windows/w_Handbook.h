#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

// The handbook's window: the user's guide in the user's language where it
// is translated. A window of its own, so that the guide stays open beside
// the main window while the user works.
class Tf_Handbook : public QWidget {
    Q_OBJECT

public:
    explicit Tf_Handbook(QWidget *owner);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tb_HandbookAnchorClicked(const QUrl &url);

    QTextBrowser *tb_Handbook;
};
