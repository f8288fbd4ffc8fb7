#pragma once

// For the start-up benchmark's programs: once the application exists, the
// first time its event loop is about to wait after a main window was painted
// the program writes "idle" to its standard output and ends at once. Call
// before the QApplication is made.
void ReportIdleAndEnd();
