/*
 * Decides where a job's output goes, a PDF file or a CUPS queue, and carries it there. Both
 * destinations work in two steps: createSpoolFile gives the file to write into, and deliver
 * publishes it under the target name or submits it to CUPS. The printer settings are read once,
 * when jobDestinationFor makes the destination.
 */
#include "qtprint/jobdestination.h"

#include "platform/spoolfile.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {
// Spool files are private to the user and gone at logout; the cache folder serves where
// there is no runtime folder.
QStringList spoolFolders()
{
    // In order of preference. A folder that cannot be named or created is left out, so the list
    // may be empty.
    QStringList folders;
    for (const auto location : {QStandardPaths::RuntimeLocation, QStandardPaths::CacheLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QDir().mkpath(folder))
            folders.append(folder);
    }
    return folders;
}

QString sidesOf(const QPrinter &settings)
{
    const bool portrait = settings.pageLayout().orientation() == QPageLayout::Portrait;
    switch (settings.duplex()) {
    case QPrinter::DuplexNone:
        return QStringLiteral("one-sided");
    case QPrinter::DuplexLongSide:
        return QStringLiteral("two-sided-long-edge");
    case QPrinter::DuplexShortSide:
        return QStringLiteral("two-sided-short-edge");
    case QPrinter::DuplexAuto: // turned about the edge the text runs along
        // Portrait text turns about the long edge, landscape text about the short one.
        return portrait ? QStringLiteral("two-sided-long-edge") : QStringLiteral("two-sided-short-edge");
    }
    // Reached only by a value outside the cases above, which leaves the sides unstated.
    return QString();
}

CupsJobTicket ticketFor(const QPrinter &settings, const QString &jobName)
{
    // QPageSize is defined upright whatever the orientation: landscape A4 still gives 210 × 297,
    // and the ticket's landscape flag tells the two apart.
    const QSizeF paper = settings.pageLayout().pageSize().size(QPageSize::Millimeter);
    return CupsJobTicket{settings.printerName(),
                         jobName,
                         pwgMediaName(paper.width(), paper.height()),
                         settings.pageLayout().orientation() == QPageLayout::Landscape,
                         sidesOf(settings),
                         settings.colorMode() == QPrinter::Color};
}
} // namespace

SpoolFile PdfFileDestination::createSpoolFile()
{
    if (m_target.isEmpty())
        throw PrintFailure(QStringLiteral("PDF の出力先のファイルが決まっていません。"));
    const QFileInfo target(m_target);
    try {
        // Created in the target's own folder, so a folder that cannot be written to shows up
        // before anything is drawn.
        SpoolFile spool = SpoolFile::createIn({target.absolutePath()}, 0666);
        // A file written again keeps who may read it.
        struct stat existing;
        // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640. Where
        // stat fails, as for a new file, the mode from creation stays.
        if (::stat(QFile::encodeName(m_target).constData(), &existing) == 0)
            ::fchmod(spool.descriptor(), existing.st_mode & 07777);
        return spool;
    } catch (const PrintFailure &) {
        // Replaces the spool file's own reason with one naming the file the user chose.
        throw PrintFailure(QStringLiteral("「%1」に書き込めません。").arg(m_target));
    }
}

void PdfFileDestination::deliver(const SpoolFile &spool)
{
    if (!spool.publishAs(m_target))
        throw PrintFailure(QStringLiteral("「%1」に書き込めません。").arg(m_target));
}

SpoolFile CupsDestination::createSpoolFile()
{
    return SpoolFile::createIn(spoolFolders(), 0600);
}

void CupsDestination::deliver(const SpoolFile &spool)
{
    submitToCups(spool.descriptor(), m_ticket, m_wait);
}

std::unique_ptr<JobDestination> jobDestinationFor(const QPrinter &settings, const QString &jobName, CupsWait wait)
{
    // A PDF needs only its file name; the job name and the wait matter to CUPS alone.
    if (settings.outputFormat() == QPrinter::PdfFormat)
        return std::make_unique<PdfFileDestination>(settings.outputFileName());
    return std::make_unique<CupsDestination>(ticketFor(settings, jobName), std::move(wait));
}
