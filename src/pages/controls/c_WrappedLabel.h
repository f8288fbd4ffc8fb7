#pragma once

#include <QLabel>

// A label of wrapped text that is never given less height than its lines
// take at its width. Qt's grid layouts give such a label no more than its
// minimum, however many lines its text wraps into: the minimum follows the
// text and the width.
class TWrappedLabel : public QLabel {
    Q_OBJECT

public:
    // Room for that many lines at least, so that the page keeps its size
    // for the texts it usually shows.
    TWrappedLabel(int lines, QWidget *parent);

    void ShowText(const QString &text);
    // As high as its lines at its width.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int FittedHeight() const;
    void FitHeight();

    int FLines;
};
