#pragma once

#include <QString>
#include <memory>

class BrowserService;
class BrowserWindow;
class MessageBoxService;

// Opens the maker's homepage in a new browser window and returns its handle for the
// launching window's Browser field. When nothing could be opened the user has been told
// why and the result is null; the caller then keeps the handle it held.
std::shared_ptr<BrowserWindow> launchHomepage(BrowserService &browser, MessageBoxService &messages,
                                              const QString &address);
