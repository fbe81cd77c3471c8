#pragma once

#include <functional>

class Printer;

// What the print dialog offers. The job never reads the choices back: it prints the whole
// document once, on the printer as the dialog left it; copies and collation stay with the
// printer's own settings.
struct PrintDialogRequest
{
    int minPage = 1;
    int maxPage = 10;
    int fromPage = 1;
    int toPage = 10;
    bool printToFileOffered = false;
    bool selectionOffered = false;
};

// The platform's print dialogs, all on the frame's printer.
class PrintDialogService
{
public:
    virtual ~PrintDialogService() = default;
    // Printer, paper and orientation for later jobs; nothing is reported back.
    virtual void showPageSetup() = 0;
    // False when the user cancelled.
    virtual bool showPrint(const PrintDialogRequest &request) = 0;
    // Shows the pages that drawPages draws on the printer it is given, as often as the
    // preview needs them redrawn. drawPages must not throw. True when the user closed the
    // preview asking to print.
    virtual bool showPreview(const std::function<void(Printer &)> &drawPages) = 0;
};
