/*
 * Chooses between a PDF file and a CUPS queue as the target of a print job, by the output format
 * of the printer settings, and makes the spool file each needs. For a PDF the spool lies beside
 * the target and replaces it by a rename on delivery, so an earlier file stays whole until then.
 * For a queue it lies in the runtime or cache folder, and the settings are turned into a ticket
 * when the destination is made.
 */
#include "platform/jobdestination.h"

#include "platform/printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <filesystem>

namespace {
constexpr int kNameAttempts = 16;

// A new empty file in directory, made like any new file of the user's (the umask
// applies), or with the permissions of `like` when that file exists.
QString createUniqueFile(const QDir &directory, const QString &stem, const QFileInfo &like = QFileInfo())
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // The random number is padded to eight hexadecimal digits: 255 with the stem "job" gives
        // "job.000000ff.pdf".
        const QString name = directory.filePath(
            QStringLiteral("%1.%2.pdf").arg(stem).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        QFile file(name);
        // NewOnly makes the open fail when the name exists, so checking and creating are one step
        // and no existing file is emptied.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (like.exists())
                file.setPermissions(like.permissions());
            return name;
        }
        if (!QFileInfo::exists(name))
            break; // not a clash of names: the folder takes no new file
    }
    return QString();
}

bool replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    // A rename replaces an existing target in one step but fails across file systems, which is why
    // the PDF spool is made in the target's own folder.
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    return !error;
}

// Spool files are private to the user and gone at logout; the cache folder serves where
// there is no runtime folder.
QStringList spoolFolders()
{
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
        return portrait ? QStringLiteral("two-sided-long-edge") : QStringLiteral("two-sided-short-edge");
    }
    // Reached only with a value outside the enumeration; the empty string makes the job carry no
    // sides option.
    return QString();
}

CupsJobTicket ticketFor(const QPrinter &settings, const QString &jobName)
{
    // The page size does not turn with the orientation: A4 in landscape still gives 210 × 297, and
    // the ticket's landscape flag carries the turn.
    const QSizeF paper = settings.pageLayout().pageSize().size(QPageSize::Millimeter);
    return CupsJobTicket{settings.printerName(),
                         jobName,
                         pwgMediaName(paper.width(), paper.height()),
                         settings.pageLayout().orientation() == QPageLayout::Landscape,
                         sidesOf(settings),
                         settings.colorMode() == QPrinter::Color};
}
} // namespace

QString PdfFileDestination::createSpoolFile()
{
    if (m_target.isEmpty())
        throw PrintFailure(QStringLiteral("PDF の出力先のファイルが決まっていません。"));
    const QFileInfo target(m_target);
    // For "out.pdf" the spool gets a name like ".out.pdf.000000ff.pdf"; the leading dot hides it,
    // and an existing target passes on its permissions.
    const QString spool = createUniqueFile(target.absoluteDir(), QLatin1Char('.') + target.fileName(), target);
    if (spool.isEmpty())
        throw PrintFailure(QStringLiteral("「%1」に書き込めません。").arg(m_target));
    return spool;
}

void PdfFileDestination::deliver(const QString &spoolFile)
{
    if (!replaceFile(spoolFile, m_target))
        throw PrintFailure(QStringLiteral("「%1」に書き込めません。").arg(m_target));
}

QString CupsDestination::createSpoolFile()
{
    for (const QString &folder : spoolFolders()) {
        const QString spool = createUniqueFile(QDir(folder), QStringLiteral("mizuhane-job"));
        if (!spool.isEmpty())
            return spool;
    }
    throw PrintFailure(QStringLiteral("印刷の一時ファイルを作れません（%1）。")
                           .arg(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
}

std::unique_ptr<JobDestination> jobDestinationFor(const QPrinter &settings, const QString &jobName)
{
    if (settings.outputFormat() == QPrinter::PdfFormat)
        return std::make_unique<PdfFileDestination>(settings.outputFileName());
    return std::make_unique<CupsDestination>(ticketFor(settings, jobName));
}
