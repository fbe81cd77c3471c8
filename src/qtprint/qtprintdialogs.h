/*
 * Runs page setup, print and preview on one shared printer, reached through the factory, so that
 * what one dialog changes the next one sees; the factory is borrowed and must outlive this object.
 */
#pragma once

#include "platform/printdialog.h"

class QPrinter;
class QtPrinterFactory;
class QWidget;

// The print dialogs of Qt's print support.
class QtPrintDialogs final : public PrintDialogService
{
public:
    explicit QtPrintDialogs(QtPrinterFactory &printers, QWidget *owner = nullptr)
        : m_printers(printers), m_owner(owner) {}
    void setOwner(QWidget *owner) { m_owner = owner; }

    void showPageSetup() override;
    bool showPrint(const PrintDialogRequest &request) override;
    bool showPreview(const std::function<void(Printer &)> &drawPages) override;

private:
    QPrinter &printer();

    QtPrinterFactory &m_printers;
    QWidget *m_owner;
};
