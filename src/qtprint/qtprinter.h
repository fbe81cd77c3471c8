#pragma once

#include "platform/printer.h"

#include <QFont>

class JobDestination;
class SpoolFile;
class QPainter;
class QPrinter;
class QFontMetricsF;

// Printer over a QPrinter. Coordinates are millimetres against the device's own pixel
// grid (QPageLayout's millimetre rectangle is rounded), and the painter stays in device
// pixels so that a point-size face comes out at its real size.
class QtPrinter final : public Printer
{
public:
    // Draws straight onto a preview's device.
    explicit QtPrinter(QPrinter &previewDevice);
    // A job: drawn into a spool PDF laid out as settings is (paper, margins, resolution,
    // colour mode), which EndDoc hands to destination. Nothing else sees the pages first.
    QtPrinter(const QPrinter &settings, std::unique_ptr<JobDestination> destination, const QString &jobName);
    ~QtPrinter() override;

    void setFontName(const QString &name) override;
    void setFontSize(double points) override;
    void setFontBold(bool bold) override;
    void setFontItalic(bool italic) override;
    void setScaleMode(int mode) override;
    double ScaleHeight() override;
    double ScaleWidth() override;
    double TextHeight(const QString &text) override;
    double TextWidth(const QString &text) override;
    double CurrentX() const override { return m_x; }
    double CurrentY() const override { return m_y; }
    void setCurrentX(double x) override { m_x = x; }
    void setCurrentY(double y) override { m_y = y; }
    void Print(const QString &text) override;
    void setDrawWidth(int dots) override { m_drawWidth = dots; }
    void Line(double x1, double y1, double x2, double y2, int colour) override;
    void NewPage() override;
    void KillDoc() override;
    void EndDoc() override;

private:
    double pixelsPerMm() const;
    const QFontMetricsF &metrics();
    void openDocument();

    std::unique_ptr<QPrinter> m_spoolDevice; // a job's own PDF device
    QPrinter &m_device;
    std::unique_ptr<JobDestination> m_destination; // none for a preview
    std::unique_ptr<SpoolFile> m_spool;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    std::unique_ptr<QFontMetricsF> m_metrics;
    double m_x = 0;
    double m_y = 0;
    int m_drawWidth = 1;
};

// The frame's printer: one QPrinter whose settings the print dialogs change and every
// later job reuses.
class QtPrinterFactory final : public PrinterFactory
{
public:
    QtPrinterFactory();
    ~QtPrinterFactory() override;
    // Made at the first use: asking the print system for its printers can wait until then.
    QPrinter &framePrinter();
    std::unique_ptr<Printer> createPrinter(const QString &jobName, const JobControl &control) override;
    // How long a print server may leave a request unanswered before the job is given up.
    void setServerTimeout(std::chrono::milliseconds timeout) { m_serverTimeout = timeout; }

private:
    std::unique_ptr<QPrinter> m_printer;
    std::chrono::milliseconds m_serverTimeout{30000};
};
