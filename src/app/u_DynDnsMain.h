#pragma once

// Starts the application: the splash, the main window and its event loop.
// Returns the program's exit code.
int Main(int argc, char **argv);
