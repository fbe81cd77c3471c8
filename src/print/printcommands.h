#pragma once

#include "platform/printer.h"
#include "print/printstate.h"

#include <QObject>
#include <QPointer>

class Clock;
class DocumentWorkspace;
class Form1;
class Form4;
class MessageBoxService;
class PrintDialogService;
class PrinterFactory;
class QWidget;

// The print commands of the frame: print setup, print and print preview of the active
// document. One job runs at a time; while it runs, these commands do nothing.
class PrintCommands final : public QObject
{
    Q_OBJECT
public:
    PrintCommands(DocumentWorkspace &workspace, PrintDialogService &dialogs, PrinterFactory &printers,
                  MessageBoxService &messages, const Clock &clock, QWidget *frame);

    void pageSetup(); // mnuPageStyle
    void print();     // mnuFilePrint, btnPrint
    void preview();   // mnuFilePreview

    bool isPrinting() const { return m_printing; }
    // As the progress window's cancel button: the job stops at its next line.
    void cancelJob();
    const PrintState &state() const { return m_state; }

private:
    void PrintDocument(Form1 &document);
    Form4 *showProgressWindow();
    void closeProgressWindow();
    JobControl jobControl();
    void reportFailure(const QString &what, const std::exception &failure);

    DocumentWorkspace &m_workspace;
    PrintDialogService &m_dialogs;
    PrinterFactory &m_printers;
    MessageBoxService &m_messages;
    const Clock &m_clock;
    QWidget *m_frame;
    PrintState m_state;
    bool m_printing = false;
    QPointer<Form4> m_progressWindow;
};
