#pragma once

#include <functional>

class QWidget;

// Runs one event handler. Nothing it raises may unwind through Qt's event
// loop: a silent abort ends it quietly, any other error is shown in the
// application's error box. Returns whether the handler ran to its end.
bool RunGuarded(QWidget *parent, const std::function<void()> &handler);
