/*
 * Turns print calls into lines of text and answers print dialogs from prepared values, so a test
 * can compare strings instead of paper. Font, scale, line width and drawing calls go through
 * record(), whose hook lets a test act or throw in the middle of a job. Printers hold the record
 * by reference, so what they did stays readable after they are destroyed.
 */
#include "platform/testing/printfakes.h"

namespace {
QString number(double value)
{
    // Up to ten significant digits without trailing zeros: 200 gives "200", 13.5 gives "13.5", and
    // a sum like 0.1 + 0.2 gives "0.3".
    return QString::number(value, 'g', 10);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

void FakePrinter::record(const QString &operation)
{
    // Appended before the hook runs, so an operation the hook makes fail is still the last line of
    // the record.
    m_record.operations.append(operation);
    if (m_record.onOperation)
        m_record.onOperation(operation);
}

void FakePrinter::setFontSize(double points)
{
    record(QStringLiteral("FontSize ") + number(points));
}

void FakePrinter::setFontBold(bool bold)
{
    m_bold = bold;
    record(QStringLiteral("FontBold ") + flag(bold));
}

void FakePrinter::setFontItalic(bool italic)
{
    m_italic = italic;
    record(QStringLiteral("FontItalic ") + flag(italic));
}

void FakePrinter::setScaleMode(int mode)
{
    // Recorded before the check, so a refused mode shows up too.
    record(QStringLiteral("ScaleMode ") + QString::number(mode));
    if (mode != PrinterScale::Millimetres)
        throw PrintFailure(QStringLiteral("unsupported scale mode"));
}

double FakePrinter::TextWidth(const QString &text)
{
    // Widths simply add up per UTF-16 unit: with the default of 2, "abc" measures 6 and a
    // surrogate pair 4.
    double width = 0;
    for (const QChar c : text)
        width += m_metrics.widths.value(c, m_metrics.characterWidth);
    return width;
}

void FakePrinter::Print(const QString &text)
{
    QString face;
    if (m_bold || m_italic)
        face = QStringLiteral(",") + (m_bold ? QStringLiteral("B") : QString())
               + (m_italic ? QStringLiteral("I") : QString());
    // Taken before the move below: a print at (10,20) with a line advance of 5 is recorded as
    // (10,20) and leaves the position at (0,25), even if the hook throws.
    const QString at = QStringLiteral("Print(%1,%2%3) ").arg(number(m_x), number(m_y), face);
    m_x = 0;
    m_y += m_metrics.lineAdvance;
    record(at + text);
}

void FakePrinter::setDrawWidth(int dots)
{
    record(QStringLiteral("DrawWidth ") + QString::number(dots));
}

void FakePrinter::Line(double x1, double y1, double x2, double y2, int colour)
{
    record(QStringLiteral("Line(%1,%2)-(%3,%4) %5")
               .arg(number(x1), number(y1), number(x2), number(y2), QString::number(colour)));
}

std::unique_ptr<Printer> FakePrinterFactory::createPrinter(const QString &jobName, const JobControl &)
{
    jobNames.append(jobName);
    // The metrics are copied now, so later changes affect only later printers; the record is
    // shared, so the factory must outlive its printers.
    return std::make_unique<FakePrinter>(record, metrics);
}

bool FakePrintDialogs::showPrint(const PrintDialogRequest &request)
{
    printRequests.append(request);
    if (answers.isEmpty()) {
        ++unexpected;
        return false;
    }
    return answers.dequeue();
}

bool FakePrintDialogs::showPreview(const std::function<void(Printer &)> &drawPages)
{
    // Drawing happens at once, within this call, and what drawPages throws reaches the caller.
    FakePrinter printer(previewRecord, previewMetrics);
    drawPages(printer);
    return previewPrints;
}
