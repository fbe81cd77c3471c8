/*
 * Runs the print commands and keeps them from overlapping. A print goes from the dialog to
 * PrintDocument, which opens the progress window, creates the printer and hands both to
 * PrintJobPages. Events are processed while it draws, so the user can cancel or close the document
 * meanwhile; m_printing and the guarded pointers exist for that. Cancelling only sets
 * PrintCancelled in m_state, which the layout checks. The preview uses the same layout with a
 * state of its own.
 */
#include "print/printcommands.h"

#include "document/documenthost.h"
#include "document/form1.h"
#include "platform/messagebox.h"
#include "platform/printdialog.h"
#include "platform/printer.h"
#include "print/form4.h"
#include "print/jobdocument.h"
#include "print/pagelayout.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {
// The Progress box of the job's window, for as long as the window is open.
class WindowProgress final : public ProgressDisplay
{
public:
    explicit WindowProgress(Form4 *window) : m_window(window) {}
    void setText(const QString &text) override
    {
        // The window may be closed and deleted in the middle of a job; from then on progress is
        // dropped without a word.
        if (m_window && m_window->Progress()->text() != text) {
            m_window->Progress()->setText(text);
            m_changed = true;
        }
    }
    // Only a changed text is worth a synchronous repaint; a job has many lines per "■".
    void repaintNow() override
    {
        if (m_window && m_changed)
            m_window->repaint();
        m_changed = false;
    }

private:
    QPointer<Form4> m_window;
    bool m_changed = false;
};

// For the preview, which has no progress window.
class NoProgress final : public ProgressDisplay
{
public:
    void setText(const QString &) override {}
    void repaintNow() override {}
};

void processEvents()
{
    QCoreApplication::processEvents();
}

// Discards what a failed job drew; a printer that fails again has nothing left to keep.
void abandon(Printer *printer)
{
    // Called from catch blocks: an exception leaving here would skip closing the window and
    // reporting the first failure.
    try {
        // Null when creating the printer was what failed.
        if (printer)
            printer->KillDoc();
    } catch (const std::exception &) {
    }
}
} // namespace

PrintCommands::PrintCommands(DocumentWorkspace &workspace, PrintDialogService &dialogs, PrinterFactory &printers,
                             MessageBoxService &messages, const Clock &clock, QWidget *frame)
    : m_workspace(workspace), m_dialogs(dialogs), m_printers(printers), m_messages(messages), m_clock(clock),
      m_frame(frame)
{
}

void PrintCommands::pageSetup()
{
    // The settings chosen belong to the printer a running job is drawing on.
    if (!m_printing && m_workspace.activeDocument())
        m_dialogs.showPageSetup();
}

void PrintCommands::print()
{
    Form1 *document = m_workspace.activeDocument();
    if (m_printing || !document)
        return;
    // The document may be closed while the dialog is open, so it is checked again before use.
    const QPointer<Form1> printed(document);
    if (!m_dialogs.showPrint(PrintDialogRequest{}) || !printed)
        return;
    PrintDocument(*printed);
}

void PrintCommands::preview()
{
    Form1 *document = m_workspace.activeDocument();
    if (m_printing || !document)
        return;
    // Taken before the dialog opens, so the pages show the text as it was at that moment.
    const JobDocument source(*document);
    const QPointer<Form1> previewed(document);
    const bool printAsked = m_dialogs.showPreview([&](Printer &printer) {
        // A separate state leaves m_state alone, and the empty event callback lets nothing
        // interrupt the drawing.
        PrintState state;
        PrintContext job{printer, state, source, m_clock, [] {}};
        NoProgress progress;
        try {
            PrintJobPages(job, progress);
        } catch (const std::exception &failure) {
            abandon(&printer);
            reportFailure(QStringLiteral("印刷プレビューを表示できませんでした。"), failure);
        }
    });
    // The preview's 印刷 is the print command, on the document that was previewed.
    if (printAsked && previewed && m_workspace.activeDocument() == previewed)
        print();
}

void PrintCommands::cancelJob()
{
    // The click closes the window, whose cancelRequested sets the flag. With the window already
    // gone, the flag is set directly.
    if (m_progressWindow)
        m_progressWindow->cmdCancel()->click();
    else if (m_printing)
        m_state.PrintCancelled = true;
}

Form4 *PrintCommands::showProgressWindow()
{
    auto *window = new Form4(m_frame);
    connect(window, &Form4::cancelRequested, this, [this] { m_state.PrintCancelled = true; });
    window->show();
    // Paints now, since the job starts before control returns to the event loop.
    window->repaint();
    m_progressWindow = window;
    return window;
}

void PrintCommands::PrintDocument(Form1 &document)
{
    // Resets the flag on every way out, exceptions included. It is still set while a failure is
    // reported, so no second job can start behind the message.
    const QScopedValueRollback printing(m_printing, true);
    const JobDocument source(document);
    WindowProgress progress(showProgressWindow());
    // Declared outside the try so that the handlers can still discard its pages.
    std::unique_ptr<Printer> printer;
    try {
        printer = m_printers.createPrinter(source.caption(), jobControl());
        PrintContext job{*printer, m_state, source, m_clock, processEvents};
        PrintJobPages(job, progress);
    } catch (const PrintWithdrawn &) {
        // A withdrawn job ends quietly: its pages are discarded and no message is shown.
        abandon(printer.get());
        closeProgressWindow();
        return;
    } catch (const std::exception &failure) {
        abandon(printer.get());
        // Closed first, so the message does not appear beside a window still saying that printing
        // goes on.
        closeProgressWindow();
        reportFailure(QStringLiteral("印刷できませんでした。"), failure);
        return;
    }
    // Reached by finished and cancelled jobs alike; neither throws.
    closeProgressWindow();
}

JobControl PrintCommands::jobControl()
{
    // Both callbacks capture this, so they must not outlive the PrintCommands; the flag is read at
    // each call, not now.
    return JobControl{[this] { return m_state.PrintCancelled; },
                      [this](const QString &question) {
                          return m_messages.show(question, QString(), MessageStyle::YesNoButtons + MessageStyle::Warning)
                                 == MessageAnswer::Yes;
                      }};
}

void PrintCommands::closeProgressWindow()
{
    // finish() rather than close(), which would count as a cancel. The pointer is null if the user
    // closed the window earlier.
    if (m_progressWindow)
        m_progressWindow->finish();
}

void PrintCommands::reportFailure(const QString &what, const std::exception &failure)
{
    // A PrintFailure carries its reason as a QString; other exceptions offer only what(), read in
    // the local encoding.
    const auto *printFailure = dynamic_cast<const PrintFailure *>(&failure);
    const QString reason = printFailure ? printFailure->reason() : QString::fromLocal8Bit(failure.what());
    m_messages.show(what + QLatin1Char('\n') + reason, QString(), MessageStyle::Warning);
}
