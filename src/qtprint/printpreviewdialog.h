#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;

// The print preview, "印刷プレビュー": the pages as a job on printer would print them,
// with zoom and page buttons. Its 印刷 button does not print the preview's own drawing:
// it closes the preview and asks for the print command, so that a print from here is the
// same job as any other.
class PrintPreviewDialog final : public QDialog
{
    Q_OBJECT
public:
    PrintPreviewDialog(QPrinter &printer, std::function<void(QPrinter *)> drawPages, QWidget *owner = nullptr);

    QPrintPreviewWidget *preview() const { return m_preview; }
    // Whether the dialog was closed by its 印刷 button.
    bool printRequested() const { return m_printRequested; }

private:
    void addActions();
    void turnPage(int by);
    void showPageNumber();

    QPrintPreviewWidget *m_preview;
    QLabel *m_pageNumber;
    bool m_printRequested = false;
};
