/*
 * Draws pages laid out in millimetres on a QPrinter, through a QPainter that the first drawing
 * call creates. Measuring uses the same font and device as drawing, so a layout worked out from
 * TextWidth and TextHeight fits what Print puts down. A PDF job is painted into a temporary file
 * beside its target, which EndDoc renames over the target and KillDoc deletes. The factory lends
 * one QPrinter to its printers in turn, so a redirected output file name has to be put back when a
 * document ends.
 */
#include "platform/printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>

#include <filesystem>

namespace {
constexpr double kMmPerInch = 25.4;

// For example 0x000080FF gives red 255, green 128 and blue 0; bits above the third byte are
// ignored.
QColor fromWindowsColour(int colour)
{
    // 0x00BBGGRR, as the Line operation takes it.
    return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

// A new empty file beside target, made like any new file of the user's (the umask
// applies), or with the permissions of the file it is to replace.
QString createSiblingFile(const QString &target)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The same folder keeps the later rename within one file system. For report.pdf and the
        // number 0x12ab3f the name is ".report.pdf.0012ab3f.pdf".
        const QString name = info.absoluteDir().filePath(
            QStringLiteral(".%1.%2.pdf").arg(info.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        QFile file(name);
        // NewOnly makes the open fail on an existing file instead of emptying it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (info.exists())
                file.setPermissions(info.permissions());
            return name;
        }
        if (!QFileInfo::exists(name))
            break; // not a clash of names: the folder takes no new file
    }
    return QString();
}

// Unlike QFile::rename, this replaces an existing file, on Linux in one step; the error_code
// overload reports failure without throwing.
bool replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            error);
    return !error;
}
} // namespace

QtPrinter::QtPrinter(QPrinter &device, Output output) : m_device(device), m_output(output)
{
    // Text that needs no shaping (Japanese, Latin) is then measured and drawn from the
    // glyph advances alone, several times faster; scripts that need shaping still get it.
    m_font.setStyleStrategy(QFont::PreferNoShaping);
}

// A document still open here, as when an exception unwinds the job, is dropped and not completed.
QtPrinter::~QtPrinter()
{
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

// Device dots per millimetre: at 600 dpi, 600 / 25.4 = 23.62.
double QtPrinter::pixelsPerMm() const
{
    return m_device.resolution() / kMmPerInch;
}

// Built for the device, so that sizes come in its dots and not the screen's, and kept until a font
// setter resets it.
const QFontMetricsF &QtPrinter::metrics()
{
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

// The text does not matter: the result is the height of one line of the face, for an empty string
// too.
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
    openDocument();
    const double scale = pixelsPerMm();
    if (!text.isEmpty()) {
        m_painter->setFont(m_font);
        m_painter->setPen(Qt::black);
        // drawText takes the baseline, so the ascent is added to make m_y the top of the line.
        m_painter->drawText(QPointF(m_x * scale, m_y * scale + metrics().ascent()), text);
    }
    m_x = 0;
    // Back from dots to millimetres: at 600 dpi a line of 100 dots moves the position down by
    // 4.23. Empty text moves it as well.
    m_y += metrics().height() / scale;
}

void QtPrinter::Line(double x1, double y1, double x2, double y2, int colour)
{
    openDocument();
    const double scale = pixelsPerMm();
    QPen pen(fromWindowsColour(colour));
    pen.setWidthF(m_drawWidth);
    // QPen's default square cap would lengthen the line by half its width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(pen);
    m_painter->drawLine(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale));
}

void QtPrinter::NewPage()
{
    // With nothing drawn yet this opens the document first, so its first page stays blank.
    openDocument();
    if (!m_device.newPage())
        throw PrintFailure(QStringLiteral("次のページを始められませんでした。"));
}

void QtPrinter::openDocument()
{
    if (m_painter && m_painter->isActive())
        return;
    const bool toPdf = m_output == Output::Job && m_device.outputFormat() == QPrinter::PdfFormat;
    // Has to come before begin, which starts the output under the file name set at that moment.
    if (toPdf)
        redirectPdfToTemporaryFile();
    m_painter = std::make_unique<QPainter>();
    if (m_painter->begin(&m_device))
        return;
    m_painter.reset();
    discardTemporaryFile();
    throw PrintFailure(toPdf ? QStringLiteral("「%1」に書き込めません。").arg(m_targetFile)
                             : QStringLiteral("プリンタ「%1」で印刷を始められません。").arg(m_device.printerName()));
}

void QtPrinter::redirectPdfToTemporaryFile()
{
    const QString target = m_device.outputFileName();
    if (target.isEmpty())
        throw PrintFailure(QStringLiteral("PDF の出力先のファイルが決まっていません。"));
    const QString temporary = createSiblingFile(target);
    if (temporary.isEmpty())
        throw PrintFailure(QStringLiteral("「%1」に書き込めません。").arg(target));
    // Set only after both checks, so a failure above leaves the device's file name unchanged.
    m_targetFile = target;
    m_temporaryFile = temporary;
    m_device.setOutputFileName(m_temporaryFile);
}

void QtPrinter::restoreOutputFileName()
{
    if (!m_targetFile.isEmpty())
        m_device.setOutputFileName(m_targetFile);
}

void QtPrinter::discardTemporaryFile()
{
    // The name is restored from m_targetFile, so this precedes the clearing; with both names empty
    // a second call does nothing.
    restoreOutputFileName();
    if (!m_temporaryFile.isEmpty())
        QFile::remove(m_temporaryFile);
    m_temporaryFile.clear();
    m_targetFile.clear();
}

void QtPrinter::KillDoc()
{
    if (m_painter && m_painter->isActive()) {
        // Aborted before the painter ends, since end alone would complete the job.
        m_device.abort();
        m_painter->end();
    }
    m_painter.reset();
    discardTemporaryFile();
}

void QtPrinter::EndDoc()
{
    if (!m_painter || !m_painter->isActive())
        return;
    const bool ended = m_painter->end() && m_device.printerState() != QPrinter::Error;
    m_painter.reset();
    // Copied because discardTemporaryFile clears the member before the message is built.
    const QString target = m_targetFile;
    // The rename is tried only after painting ended well, so a failed job leaves an earlier file
    // at the target as it was.
    const bool delivered = ended && (m_temporaryFile.isEmpty() || replaceFile(m_temporaryFile, target));
    if (delivered)
        m_temporaryFile.clear();
    discardTemporaryFile();
    if (!delivered)
        throw PrintFailure(target.isEmpty() ? QStringLiteral("印刷を終えられませんでした。")
                                            : QStringLiteral("「%1」に書き込めません。").arg(target));
}

QtPrinterFactory::QtPrinterFactory() = default;

QPrinter &QtPrinterFactory::framePrinter()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

QtPrinterFactory::~QtPrinterFactory() = default;

std::unique_ptr<Printer> QtPrinterFactory::createPrinter()
{
    // The printer only borrows the device, so the factory has to outlive it.
    return std::make_unique<QtPrinter>(framePrinter(), QtPrinter::Output::Job);
}
