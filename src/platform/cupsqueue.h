#pragma once

#include <QString>

#include <chrono>
#include <functional>

// One job for a CUPS destination: its name in the queue and the printer settings it asks
// for. Copies and collation are left to the queue's own defaults.
struct CupsJobTicket
{
    QString destination;
    QString title;
    QString media;        // PWG media name, "iso_a4_210x297mm"
    bool landscape = false;
    QString sides;        // "one-sided", "two-sided-long-edge", "two-sided-short-edge"
    bool colour = true;
};

// How a submission waits on the server, and what it asks of the job meanwhile (on the
// user-interface thread).
struct CupsWait
{
    // A request the server leaves unanswered this long, or a document it stops taking,
    // gives the job up.
    std::chrono::milliseconds serverTimeout{30000};
    // Asked while waiting: true once the user has cancelled the job.
    std::function<bool()> cancelled;
    // A yes/no question to the user; true for yes.
    std::function<bool(const QString &question)> ask;
};

// Submits the complete PDF file open as pdfDescriptor as one job. libcups is called on a
// thread of its own, over a connection of its own whose every wait is bounded, while the
// calling thread goes on serving window events. A stopped printer is named with its
// reason, and the user chooses to leave the job queued there or to give it up.
// Throws PrintFailure naming the destination and the reason, or PrintWithdrawn when the
// user gave the job up; a job the server had already created is cancelled first, so a
// failed submission leaves nothing to print.
void submitToCups(int pdfDescriptor, const CupsJobTicket &ticket, const CupsWait &wait);

// The PWG name of a paper size given in millimetres, portrait.
QString pwgMediaName(double widthMm, double heightMm);
