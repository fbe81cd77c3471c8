#pragma once

#include "platform/cupsqueue.h"
#include "platform/printer.h"

#include <QString>
#include <memory>

class QPrinter;
class SpoolFile;

// Where a job's pages go. They are drawn into a spool file of the destination's choosing,
// which has no name until EndDoc hands it over; a job that is killed or fails leaves
// nothing, whatever ends the editor.
class JobDestination
{
public:
    virtual ~JobDestination() = default;
    // A new empty file to draw the job into; throws PrintFailure.
    virtual SpoolFile createSpoolFile() = 0;
    // Hands over the complete spool file; throws PrintFailure, or PrintWithdrawn when the
    // user gave the job up meanwhile.
    virtual void deliver(const SpoolFile &spool) = 0;
};

// A PDF file the user chose: drawn beside it and given its name at the end, so that an
// earlier file stays whole until the new one is complete.
class PdfFileDestination final : public JobDestination
{
public:
    explicit PdfFileDestination(QString target) : m_target(std::move(target)) {}
    SpoolFile createSpoolFile() override;
    void deliver(const SpoolFile &spool) override;

private:
    QString m_target;
};

// A CUPS queue: drawn in the user's runtime folder and submitted as one job.
class CupsDestination final : public JobDestination
{
public:
    CupsDestination(CupsJobTicket ticket, CupsWait wait) : m_ticket(std::move(ticket)), m_wait(std::move(wait)) {}
    SpoolFile createSpoolFile() override;
    void deliver(const SpoolFile &spool) override;

private:
    CupsJobTicket m_ticket;
    CupsWait m_wait;
};

// The destination the printer's settings name: its PDF file, or its print queue with the
// paper, orientation, duplex and colour mode set on it, waiting on the server as wait says.
std::unique_ptr<JobDestination> jobDestinationFor(const QPrinter &settings, const QString &jobName,
                                                  CupsWait wait = {});
