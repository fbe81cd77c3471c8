/*
 * Opens an address in a new browser window and, when that fails, shows a warning that names the
 * address. A refused scheme gets its own text; every other failure shares the second one.
 */
#include "about/homepage.h"

#include "platform/browser.h"
#include "platform/messagebox.h"

#include <QUrl>

namespace {
QString failureText(BrowserOpenStatus status, const QString &address)
{
    if (status == BrowserOpenStatus::RefusedScheme)
        return QStringLiteral("ホームページのアドレス「%1」は開けません。\n"
                              "http:// または https:// で始まるアドレスだけを開きます。")
            .arg(address);
    return QStringLiteral("ホームページを開くブラウザを起動できませんでした。\n"
                          "ブラウザでこのアドレスを開いてください: %1")
        .arg(address);
}
}

std::shared_ptr<BrowserWindow> launchHomepage(BrowserService &browser, MessageBoxService &messages,
                                              const QString &address)
{
    // Strict parsing makes a malformed address an invalid URL instead of repairing it; only blanks
    // around it are forgiven.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    BrowserOpenResult result = browser.openNewWindow(url);
    if (result.status != BrowserOpenStatus::Opened)
        messages.show(failureText(result.status, address), QString(), MessageStyle::Warning);
    // A member of a local is not moved on return by itself, hence the explicit move.
    return std::move(result.window);
}
