#pragma once

#include <chrono>

// Starts the application: what the command line asks for without a window,
// or the splash, the main window and its event loop. Returns the program's
// exit code. The splash's wait is the program's own; only a benchmark of the
// start-up passes another.
int Main(int argc, char **argv, std::chrono::milliseconds splashWait = std::chrono::milliseconds(5000));
