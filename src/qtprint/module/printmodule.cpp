// The module the editor loads at its first print command, holding Qt's print support.
#include "platform/printbackend.h"
#include "qtprint/qtprintdialogs.h"
#include "qtprint/qtprinter.h"

namespace {
class QtPrintBackend final : public PrintBackend
{
public:
    PrinterFactory &printers() override { return m_printers; }
    PrintDialogService &dialogs() override { return m_dialogs; }
    void setOwner(QWidget *owner) override { m_dialogs.setOwner(owner); }

private:
    QtPrinterFactory m_printers;
    QtPrintDialogs m_dialogs{m_printers};
};
}

extern "C" Q_DECL_EXPORT PrintBackend *mizuhaneCreatePrintBackend()
{
    return new QtPrintBackend;
}
