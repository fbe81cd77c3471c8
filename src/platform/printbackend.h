#pragma once

#include "platform/printdialog.h"
#include "platform/printer.h"

class QWidget;

// The print services of Qt's print support, as their module hands them over.
class PrintBackend
{
public:
    virtual ~PrintBackend() = default;
    virtual PrinterFactory &printers() = 0;
    virtual PrintDialogService &dialogs() = 0;
    // The window the dialogs are centred on and owned by.
    virtual void setOwner(QWidget *owner) = 0;
};

// The module's one entry: a new backend, which the caller owns.
#define MIZUHANE_PRINT_BACKEND_ENTRY "mizuhaneCreatePrintBackend"
using CreatePrintBackend = PrintBackend *(*)();
