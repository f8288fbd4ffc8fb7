#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

class Tf_About;

// The splash at start-up, shown at once and painted. It goes as soon as the
// window is ready (Finish), as soon as another window opens before it (a
// question or a file dialog, which it must not cover), at a click or a key
// on it, and at the latest when longest has passed: nobody waits for it.
class TSplash : public QObject {
    Q_OBJECT

public:
    explicit TSplash(std::chrono::milliseconds longest = std::chrono::milliseconds(1500));
    ~TSplash() override;
    TSplash(const TSplash &) = delete;
    TSplash &operator=(const TSplash &) = delete;

    void Finish();
    bool IsShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Tf_About> FForm;
    QTimer FLongest;
};
