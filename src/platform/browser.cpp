/*
 * Checks an address's scheme and host before handing it to the desktop's opener, and turns the
 * outcome into a status, with a window handle only after a successful start.
 */
#include "platform/browser.h"

#include <QDesktopServices>

BrowserOpenResult BrowserService::openNewWindow(const QUrl &address)
{
    if (!isBrowsable(address))
        return {BrowserOpenStatus::RefusedScheme, nullptr};
    if (!start(address))
        return {BrowserOpenStatus::NotStarted, nullptr};
    return {BrowserOpenStatus::Opened, std::make_shared<BrowserWindow>(address)};
}

bool BrowserService::isBrowsable(const QUrl &address)
{
    // QUrl keeps schemes in lower case, so "HTTPS:" is accepted as https.
    const QString scheme = address.scheme();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    return web && address.isValid() && !address.host().isEmpty();
}

bool QtBrowser::start(const QUrl &address)
{
    return QDesktopServices::openUrl(address);
}
