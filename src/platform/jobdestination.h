#pragma once

#include "platform/cupsqueue.h"

#include <QString>
#include <memory>

class QPrinter;

// Where a job's pages go. They are drawn into a spool file of the destination's choosing,
// and only EndDoc hands that file over; a job that is killed or fails leaves nothing.
class JobDestination
{
public:
    virtual ~JobDestination() = default;
    // A new empty file to draw the job into; throws PrintFailure.
    virtual QString createSpoolFile() = 0;
    // Hands over the complete spool file; throws PrintFailure. Whatever of the spool
    // file is left afterwards is the caller's to remove.
    virtual void deliver(const QString &spoolFile) = 0;
};

// A PDF file the user chose: drawn beside it and renamed over it, so that an earlier
// file stays whole until the new one is complete.
class PdfFileDestination final : public JobDestination
{
public:
    explicit PdfFileDestination(QString target) : m_target(std::move(target)) {}
    QString createSpoolFile() override;
    void deliver(const QString &spoolFile) override;

private:
    QString m_target;
};

// A CUPS queue: drawn in the user's runtime folder and submitted as one job.
class CupsDestination final : public JobDestination
{
public:
    explicit CupsDestination(CupsJobTicket ticket) : m_ticket(std::move(ticket)) {}
    QString createSpoolFile() override;
    void deliver(const QString &spoolFile) override { submitToCups(spoolFile, m_ticket); }

private:
    CupsJobTicket m_ticket;
};

// The destination the printer's settings name: its PDF file, or its print queue with the
// paper, orientation, duplex and colour mode set on it.
std::unique_ptr<JobDestination> jobDestinationFor(const QPrinter &settings, const QString &jobName);
