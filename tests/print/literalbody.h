#pragma once

#include "platform/printer.h"
#include "print/pagelayout.h"

#include <QString>
#include <algorithm>

// The body printed by its rule read literally: on every pass the first CR LF is looked
// up, every prefix is measured until one does not fit, and the rest of the text is
// copied. Only the two amendments of the real body are added (a character too wide for
// the column goes alone on its line, ending it when the CR LF follows), so the fast body
// must print exactly this. Surrogate pairs are not kept together here.
inline void literalPrintBody(PrintContext &job, ProgressDisplay &progress)
{
    Printer &printer = job.printer;
    const PrintState &state = job.state;
    QString rest = job.document.text();
    const qsizetype total = rest.size();
    printer.setCurrentY(4 * state.LineHeight);
    while (!rest.isEmpty()) {
        job.processEvents();
        if (state.PrintCancelled) {
            printer.KillDoc();
            return;
        }
        if (printer.CurrentY() > state.LineHeight * (state.LinesPerPage - 4))
            PageLayout::startNextPage(job);
        const qsizetype p = rest.indexOf(u"\r\n") + 1; // 1-based; 0 when there is none
        QString line = rest;
        QString next;
        for (qsizetype i = 1; i <= rest.size(); ++i) {
            if (i == p) {
                line = rest.left(i - 1);
                next = rest.mid(i + 1);
                break;
            }
            if (PageLayout::LeftMargin + printer.TextWidth(rest.left(i)) > state.PageWidth) {
                const qsizetype taken = std::max<qsizetype>(i - 1, 1);
                line = rest.left(taken);
                next = taken == p - 1 ? rest.mid(p + 1) : rest.mid(taken);
                break;
            }
        }
        printer.setCurrentX(PageLayout::LeftMargin);
        printer.Print(line);
        rest = next;
        progress.setText(PageLayout::progressBar(total - rest.size(), total));
        progress.repaintNow();
    }
}
