#pragma once

#include "platform/printdialog.h"
#include "platform/printer.h"

#include <QHash>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

// Measurements of a test printer, in millimetres.
struct FakePrinterMetrics
{
    double characterWidth = 2; // every character not listed in widths
    QHash<QChar, double> widths;
    double textHeight = 5;  // TextHeight of any text
    double lineAdvance = 5; // how far a print moves CurrentY down
    double scaleWidth = 200;
    double scaleHeight = 285;
};

// What test printers did, in order, one line per operation that changes the printer:
//   "FontName X", "FontSize 13.5", "FontBold 1", "FontItalic 0", "ScaleMode 6",
//   "DrawWidth 3", "Print(10,20) text" ("Print(10,20,BI) text" in bold italic),
//   "Line(10,10)-(190,10) 0", "NewPage", "KillDoc", "EndDoc".
// Measurements and position writes are not recorded; a print shows where it went.
struct PrinterRecord
{
    QStringList operations;
    // Runs after each recorded operation; may throw PrintFailure to make it fail.
    std::function<void(const QString &operation)> onOperation;
};

class FakePrinter final : public Printer
{
public:
    explicit FakePrinter(PrinterRecord &record, FakePrinterMetrics metrics = {})
        : m_record(record), m_metrics(std::move(metrics)) {}

    void setFontName(const QString &name) override { record(QStringLiteral("FontName ") + name); }
    void setFontSize(double points) override;
    void setFontBold(bool bold) override;
    void setFontItalic(bool italic) override;
    void setScaleMode(int mode) override;
    double ScaleHeight() override { return m_metrics.scaleHeight; }
    double ScaleWidth() override { return m_metrics.scaleWidth; }
    double TextHeight(const QString &) override { return m_metrics.textHeight; }
    double TextWidth(const QString &text) override;
    double CurrentX() const override { return m_x; }
    double CurrentY() const override { return m_y; }
    void setCurrentX(double x) override { m_x = x; }
    void setCurrentY(double y) override { m_y = y; }
    void Print(const QString &text) override;
    void setDrawWidth(int dots) override;
    void Line(double x1, double y1, double x2, double y2, int colour) override;
    void NewPage() override { record(QStringLiteral("NewPage")); }
    void KillDoc() override { record(QStringLiteral("KillDoc")); }
    void EndDoc() override { record(QStringLiteral("EndDoc")); }

private:
    void record(const QString &operation);

    PrinterRecord &m_record;
    FakePrinterMetrics m_metrics;
    bool m_bold = false;
    bool m_italic = false;
    double m_x = 0;
    double m_y = 0;
};

// Every printer it makes records into `record`, measuring with `metrics`.
class FakePrinterFactory final : public PrinterFactory
{
public:
    std::unique_ptr<Printer> createPrinter(const QString &jobName, const JobControl &) override;

    FakePrinterMetrics metrics;
    PrinterRecord record;
    QStringList jobNames; // one per printer made
};

// Print dialogs answering from a queue (true = OK); with the queue empty the print dialog
// is cancelled and counted as unexpected. The preview draws on a test printer.
class FakePrintDialogs final : public PrintDialogService
{
public:
    void showPageSetup() override { ++pageSetups; }
    bool showPrint(const PrintDialogRequest &request) override;
    bool showPreview(const std::function<void(Printer &)> &drawPages) override;

    QQueue<bool> answers;
    QList<PrintDialogRequest> printRequests;
    int pageSetups = 0;
    int unexpected = 0;
    bool previewPrints = false; // the preview is closed by its 印刷 button
    FakePrinterMetrics previewMetrics;
    PrinterRecord previewRecord;
};
