#include "platform/printdialog.h"

#include "platform/printer.h"
#include "platform/printsetupdialog.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

void QtPrintDialogs::showPageSetup()
{
    PrintSetupDialog dialog(printer(), m_owner);
    dialog.exec();
}

bool QtPrintDialogs::showPrint(const PrintDialogRequest &request)
{
    QPrintDialog dialog(&printer(), m_owner);
    // Here printing to a file is the PDF "printer": without an installed printer it is
    // the only way to print at all, so it is offered then.
    const bool offerFile = request.printToFileOffered || QPrinterInfo::availablePrinterNames().isEmpty();
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange
                                                       | QAbstractPrintDialog::PrintShowPageSize
                                                       | QAbstractPrintDialog::PrintCollateCopies;
    options.setFlag(QAbstractPrintDialog::PrintToFile, offerFile);
    options.setFlag(QAbstractPrintDialog::PrintSelection, request.selectionOffered);
    dialog.setOptions(options);
    dialog.setMinMax(request.minPage, request.maxPage);
    dialog.setFromTo(request.fromPage, request.toPage);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The job prints every page whatever range was entered.
    printer().setPrintRange(QPrinter::AllPages);
    return true;
}

void QtPrintDialogs::showPreview(const std::function<void(Printer &)> &drawPages)
{
    QPrintPreviewDialog dialog(&printer(), m_owner);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&drawPages](QPrinter *device) {
        QtPrinter printer(*device);
        drawPages(printer);
    });
    dialog.exec();
}

QPrinter &QtPrintDialogs::printer()
{
    return m_printers.framePrinter();
}
