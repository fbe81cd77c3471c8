#pragma once

#include <QString>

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

// Submits a complete PDF file as one job, through the server libcups is set up for
// (CUPS_SERVER, client.conf). Every wait on the server is bounded. Throws PrintFailure
// naming the destination and the server's reason; a job the server had already created
// is cancelled first, so a failed submission leaves nothing to print.
void submitToCups(const QString &pdfFile, const CupsJobTicket &ticket);

// The PWG name of a paper size given in millimetres, portrait.
QString pwgMediaName(double widthMm, double heightMm);
