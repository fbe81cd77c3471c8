#pragma once

#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/loadedprinting.h"
#include "platform/services.h"
#include "platform/settingsstore.h"

// The Qt implementations of every platform service, owned together.
class QtPlatform
{
public:
    QtPlatform();
    PlatformServices &services() { return m_services; }
    // The window that modal dialogs are centred on and owned by.
    void setOwner(QWidget *owner);

private:
    QtMessageBox m_messages;
    QtFileDialogs m_fileDialogs;
    QtClipboard m_clipboard;
    QtSettingsStore m_settings;
    SystemClock m_clock;
    LoadedPrintServices m_printing;
    QtBrowser m_browser;
    PlatformServices m_services;
};
