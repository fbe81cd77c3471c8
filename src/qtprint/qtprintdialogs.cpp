#include "qtprint/qtprintdialogs.h"

#include "qtprint/printpreviewdialog.h"
#include "qtprint/printsetupdialog.h"
#include "qtprint/qtprinter.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// Qt's print dialog takes its paper from the printer's own default (the choice its PPD
// marks), not from the printer it is given: accepted as it opened, it would turn the paper
// chosen in print setup into the queue's default. This carries the chosen paper into the
// dialog's properties (プロパティ) when they are shown, and back onto the printer when they
// never were, as long as the printer chosen in the dialog has that paper.
class PaperCarrier final : public QObject
{
public:
    PaperCarrier(QPrintDialog &dialog, QPrinter &printer)
        : m_dialog(dialog), m_printer(printer), m_chosenPrinter(printer.printerName()), m_chosen(printer.pageLayout())
    {
        qApp->installEventFilter(this);
    }

    // After the dialog was accepted.
    void keepChosenPaper()
    {
        if (m_shownProperties || !printerHasPaper(m_printer.printerName()))
            return;
        m_printer.setPageLayout(m_chosen);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && isPropertiesOfDialog(watched) && m_shownProperties != watched) {
            m_shownProperties = static_cast<QWidget *>(watched);
            selectChosenPaper(*m_shownProperties);
        }
        return false;
    }

private:
    bool isPropertiesOfDialog(QObject *object) const
    {
        return object->isWidgetType() && object->parent() == &m_dialog
               && qstrcmp(object->metaObject()->className(), "QPrintPropertiesDialog") == 0;
    }

    // The printer of print setup has it: the paper was chosen from its list.
    bool printerHasPaper(const QString &printerName) const
    {
        if (printerName == m_chosenPrinter)
            return true;
        const QList<QPageSize> sizes = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
        return std::any_of(sizes.begin(), sizes.end(),
                           [this](const QPageSize &size) { return size.isEquivalentTo(m_chosen.pageSize()); });
    }

    void selectChosenPaper(QWidget &properties) const
    {
        auto *papers = properties.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
        for (int index = 0; papers && index < papers->count(); ++index) {
            if (papers->itemData(index).value<QPageSize>().isEquivalentTo(m_chosen.pageSize()))
                papers->setCurrentIndex(index);
        }
    }

    QPrintDialog &m_dialog;
    QPrinter &m_printer;
    const QString m_chosenPrinter;
    const QPageLayout m_chosen;
    QPointer<QWidget> m_shownProperties; // gone again when another printer is chosen
};
} // namespace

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
    PaperCarrier paper(dialog, printer());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    paper.keepChosenPaper();
    // The job prints every page whatever range was entered.
    printer().setPrintRange(QPrinter::AllPages);
    return true;
}

bool QtPrintDialogs::showPreview(const std::function<void(Printer &)> &drawPages)
{
    PrintPreviewDialog dialog(printer(), [&drawPages](QPrinter *device) {
        QtPrinter printer(*device);
        drawPages(printer);
    }, m_owner);
    dialog.exec();
    return dialog.printRequested();
}

QPrinter &QtPrintDialogs::printer()
{
    return m_printers.framePrinter();
}
