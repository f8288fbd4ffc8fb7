#pragma once

#include <functional>

class QUrl;

// Web addresses reach the user's browser through one replaceable function,
// so that tests see what would be opened without starting a browser.
using TUrlOpener = std::function<bool(const QUrl &url)>;

// Hands the address to the installed opener (the desktop's browser unless
// replaced); returns whether the opener reported success.
bool OpenUrl(const QUrl &url);

// Replaces the opener in use; returns the previous one.
TUrlOpener InstallUrlOpener(TUrlOpener opener);
