#include "u_UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace {
TUrlOpener &Installed()
{
    static TUrlOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}
} // namespace

bool OpenUrl(const QUrl &url)
{
    return Installed()(url);
}

TUrlOpener InstallUrlOpener(TUrlOpener opener)
{
    return std::exchange(Installed(), std::move(opener));
}
