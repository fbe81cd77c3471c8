#pragma once

class MessageBoxService;
class FileDialogService;
class ClipboardService;
class SettingsStore;
class Clock;
class PrintDialogService;
class PrinterFactory;
class BrowserService;

// Everything the logic asks of the platform. The application wires the Qt
// implementations; tests wire the doubles of src/platform/testing.
struct PlatformServices
{
    MessageBoxService &messages;
    FileDialogService &fileDialogs;
    ClipboardService &clipboard;
    SettingsStore &settings;
    Clock &clock;
    PrintDialogService &printDialogs;
    PrinterFactory &printers;
    BrowserService &browser;
};
