/*
 * Draws jobs and previews with a QPainter, turning millimetres into device pixels by the device's
 * resolution. The first Print, Line or NewPage opens the document; a job then gets a spool file
 * from its destination, while a preview paints on the device it was given. EndDoc finishes the
 * drawing, corrects the spool file's text mapping and delivers it; KillDoc, or destruction with a
 * document still open, drops it. The factory holds the one QPrinter whose settings are copied into
 * each new job.
 */
#include "qtprint/qtprinter.h"

#include "platform/pdftextmap.h"
#include "platform/spoolfile.h"
#include "qtprint/jobdestination.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

namespace {
constexpr double kMmPerInch = 25.4;

// For example 0x00FF8000 gives red 0, green 128 and blue 255.
QColor fromWindowsColour(int colour)
{
    // 0x00BBGGRR, as the Line operation takes it.
    return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

// The PDF device of a job, laid out as the printer it stands in for, so that the pages
// come out as that printer would draw them.
std::unique_ptr<QPrinter> spoolDeviceLike(const QPrinter &settings, const QString &jobName)
{
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The format comes first, since it changes the print engine that holds the settings below.
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setResolution(settings.resolution());
    device->setFullPage(settings.fullPage());
    device->setPageLayout(settings.pageLayout());
    device->setColorMode(settings.colorMode());
    device->setDocName(jobName);
    return device;
}

// Text that needs no shaping (Japanese, Latin) is then measured and drawn from the glyph
// advances alone, several times faster; scripts that need shaping still get it.
QFont unshapedFont()
{
    QFont font;
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}
} // namespace

QtPrinter::QtPrinter(QPrinter &previewDevice) : m_device(previewDevice), m_font(unshapedFont())
{
}

// m_device refers to the spool device, so m_spoolDevice must stay declared before it in the class:
// members are initialised in that order.
QtPrinter::QtPrinter(const QPrinter &settings, std::unique_ptr<JobDestination> destination, const QString &jobName)
    : m_spoolDevice(spoolDeviceLike(settings, jobName)),
      m_device(*m_spoolDevice),
      m_destination(std::move(destination)),
      m_font(unshapedFont())
{
}

QtPrinter::~QtPrinter()
{
    // A job left without EndDoc, as when an exception ends the drawing, is given up and not
    // delivered.
    if (m_painter && m_painter->isActive())
        KillDoc();
}

// Every face change also drops the measurements of the old face.
void QtPrinter::setFontName(const QString &name)
{
    m_font.setFamilies({name});
    m_metrics.reset();
}

void QtPrinter::setFontSize(double points)
{
    m_font.setPointSizeF(points);
    m_metrics.reset();
}

void QtPrinter::setFontBold(bool bold)
{
    m_font.setBold(bold);
    m_metrics.reset();
}

void QtPrinter::setFontItalic(bool italic)
{
    m_font.setItalic(italic);
    m_metrics.reset();
}

void QtPrinter::setScaleMode(int mode)
{
    if (mode != PrinterScale::Millimetres)
        throw PrintFailure(QStringLiteral("プリンタの座標の単位 %1 には対応していません。").arg(mode));
}

double QtPrinter::pixelsPerMm() const
{
    // At 1200 dots per inch this is about 47.24, so 10 mm are some 472 pixels.
    return m_device.resolution() / kMmPerInch;
}

const QFontMetricsF &QtPrinter::metrics()
{
    // Made for the device, so that the measurements are in its pixels. The reference holds only
    // until the next font setter, which drops the object.
    if (!m_metrics)
        m_metrics = std::make_unique<QFontMetricsF>(m_font, &m_device);
    return *m_metrics;
}

double QtPrinter::ScaleHeight()
{
    return m_device.height() / pixelsPerMm();
}

double QtPrinter::ScaleWidth()
{
    return m_device.width() / pixelsPerMm();
}

// The height of one line in the current face; the text plays no part in it.
double QtPrinter::TextHeight(const QString &)
{
    return metrics().height() / pixelsPerMm();
}

double QtPrinter::TextWidth(const QString &text)
{
    return metrics().horizontalAdvance(text) / pixelsPerMm();
}

void QtPrinter::Print(const QString &text)
{
    // Before the test for empty text: an empty Print also opens the document and moves down a
    // line.
    openDocument();
    const double scale = pixelsPerMm();
    if (!text.isEmpty()) {
        m_painter->setFont(m_font);
        m_painter->setPen(Qt::black);
        // drawText wants the baseline, so the ascent, already in pixels, is added to put the top
        // of the line at m_y.
        m_painter->drawText(QPointF(m_x * scale, m_y * scale + metrics().ascent()), text);
    }
    m_x = 0;
    m_y += metrics().height() / scale;
}

void QtPrinter::Line(double x1, double y1, double x2, double y2, int colour)
{
    openDocument();
    const double scale = pixelsPerMm();
    QPen pen(fromWindowsColour(colour));
    // In device pixels, unlike the coordinates, which are millimetres.
    pen.setWidthF(m_drawWidth);
    pen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(pen);
    m_painter->drawLine(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale));
}

void QtPrinter::NewPage()
{
    // If nothing was drawn yet, this opens the first page, which then stays blank.
    openDocument();
    if (!m_device.newPage())
        throw PrintFailure(QStringLiteral("次のページを始められませんでした。"));
}

void QtPrinter::openDocument()
{
    if (m_painter && m_painter->isActive())
        return;
    if (m_destination) {
        m_spool = std::make_unique<SpoolFile>(m_destination->createSpoolFile());
        // Must be set before begin, which opens the output file.
        m_device.setOutputFileName(m_spool->path());
    }
    m_painter = std::make_unique<QPainter>();
    if (m_painter->begin(&m_device))
        return;
    m_painter.reset();
    // Fetched before the spool file is dropped, as the message below still needs it.
    const QString folder = m_spool ? m_spool->folder() : QString();
    m_spool.reset();
    throw PrintFailure(folder.isEmpty() ? QStringLiteral("印刷を始められません。")
                                        : QStringLiteral("「%1」に書き込めません。").arg(folder));
}

void QtPrinter::KillDoc()
{
    // Without an open document there is nothing to abort, so this can be called at any time.
    if (m_painter && m_painter->isActive()) {
        m_device.abort();
        m_painter->end();
    }
    m_painter.reset();
    m_spool.reset();
}

void QtPrinter::EndDoc()
{
    // A job on which nothing was drawn delivers nothing.
    if (!m_painter || !m_painter->isActive())
        return;
    // Drops the spool file on every way out, including the exceptions below and those from
    // deliver.
    const auto cleanUp = qScopeGuard([this] { m_spool.reset(); });
    // The state is read after end, so that an error while finishing the document counts too.
    const bool ended = m_painter->end() && m_device.printerState() != QPrinter::Error;
    m_painter.reset();
    if (!ended)
        throw PrintFailure(QStringLiteral("印刷を終えられませんでした。"));
    if (!m_destination)
        return;
    // Done before delivery, so that the destination receives the corrected file.
    if (!correctTextMapping(m_spool->descriptor()))
        throw PrintFailure(QStringLiteral("「%1」に書き込めません。").arg(m_spool->folder()));
    m_destination->deliver(*m_spool);
}

// Constructor and destructor are defined here because the header only declares QPrinter, while the
// unique_ptr needs the full type to delete it.
QtPrinterFactory::QtPrinterFactory() = default;

QPrinter &QtPrinterFactory::framePrinter()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

QtPrinterFactory::~QtPrinterFactory() = default;

std::unique_ptr<Printer> QtPrinterFactory::createPrinter(const QString &jobName, const JobControl &control)
{
    const QPrinter &settings = framePrinter();
    // The job's way to be cancelled or to ask the user goes to the destination, together with the
    // time limit for the server.
    const CupsWait wait{m_serverTimeout, control.cancelled, control.ask};
    return std::make_unique<QtPrinter>(settings, jobDestinationFor(settings, jobName, wait), jobName);
}
