#pragma once

#include <QUrl>
#include <memory>

// What a launch handed to the desktop's browser. The program keeps the handle of the
// last launch from a window and never asks anything of it again: the browser window
// belongs to the user from then on.
class BrowserWindow
{
public:
    explicit BrowserWindow(QUrl address) : m_address(std::move(address)) {}
    QUrl address() const { return m_address; }

private:
    QUrl m_address;
};

enum class BrowserOpenStatus {
    Opened,
    RefusedScheme, // not an http or https address; nothing was started
    NotStarted,    // no browser could be started
};

struct BrowserOpenResult
{
    BrowserOpenStatus status;
    std::shared_ptr<BrowserWindow> window; // set only when Opened
};

// The web browser of the desktop. Every request asks for a window of its own, an ordinary
// one (not full screen) that the browser shows once it has the page; the program does not
// wait for the page to load.
class BrowserService
{
public:
    virtual ~BrowserService() = default;

    // Opens only http and https addresses: the address comes from a settings file anyone
    // with access to the user's files can edit, and a file: address could make the
    // desktop run a local program.
    BrowserOpenResult openNewWindow(const QUrl &address);

    static bool isBrowsable(const QUrl &address);

protected:
    // Hands an address that passed isBrowsable() to the browser; false when none started.
    virtual bool start(const QUrl &address) = 0;
};

// The desktop's default browser through QDesktopServices, which runs no shell and passes
// the address as one argument. Whether the page gets a new window or a new tab of a
// running browser is the browser's choice.
class QtBrowser final : public BrowserService
{
protected:
    bool start(const QUrl &address) override;
};
