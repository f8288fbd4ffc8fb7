#pragma once

// Starts the application: what the command line asks for without a window,
// or the splash, the main window and its event loop. Returns the program's
// exit code.
int Main(int argc, char **argv);
