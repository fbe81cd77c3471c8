/*
 * Lays out a document as decorated pages on a Printer. The metrics step fills the PrintState that
 * decoration and body then read, so it must come first. The body takes lines from a
 * BodyLineBreaker, starts pages as the position runs past the last line, and polls PrintCancelled
 * once per line.
 */
#include "print/pagelayout.h"

#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "print/linebreaker.h"

#include <algorithm>
#include <cmath>

using namespace PageLayout;

namespace {
// The widest ordinary character of a Japanese body: the column must hold one.
const QString kFullWidthSample = QStringLiteral("あ");

void printAt(Printer &printer, double x, double y, const QString &text)
{
    printer.setCurrentX(x);
    printer.setCurrentY(y);
    printer.Print(text);
}

// The printable width less the right margin, so the column from x 10 sits in the middle,
// but never so narrow that a full-width character does not fit.
int columnRightEdge(Printer &printer)
{
    // Rounded down, while the one-character minimum is rounded up so that it still holds the
    // character: a width of 200 gives 190, and a 5.3 mm character needs at least 16.
    const int printable = int(std::floor(printer.ScaleWidth() - RightMargin));
    const int oneCharacter = int(std::ceil(LeftMargin + printer.TextWidth(kFullWidthSample)));
    return std::max(printable, oneCharacter);
}

QString footerDate(const Clock &clock)
{
    return clock.now().date().toString(QStringLiteral("yyyy/MM/dd"));
}
} // namespace

int PageLayout::roundHalfToEven(double value)
{
    // Halving first picks the even neighbour: 2.5 gives round(1.25) = 1, doubled to 2; 3.5 gives
    // round(1.75) = 2, doubled to 4.
    if (std::abs(value - std::trunc(value)) == 0.5)
        return int(2 * std::round(value / 2));
    return int(std::round(value));
}

QString PageLayout::pageLabel(int pageNumber)
{
    return QString::number(pageNumber) + QStringLiteral("項");
}

QString PageLayout::progressBar(qsizetype printed, qsizetype total)
{
    // Integer division, so the bar lags rather than leads: 10 of 100 characters give 2 squares,
    // all 100 give 25.
    const qsizetype count = total > 0 ? printed * 25 / total : 0;
    return QString(count, QChar(0x25A0));
}

void SetupPageMetrics(PrintContext &job)
{
    Printer &printer = job.printer;
    PrintState &state = job.state;
    printer.setFontName(job.document.fontName());
    printer.setFontSize(job.document.fontSize());
    // Must precede the measuring below, which is taken in millimetres.
    printer.setScaleMode(PrinterScale::Millimetres);
    state.LineHeight = roundHalfToEven(printer.TextHeight(QStringLiteral("A")));
    // A height of 0.5 mm or less has rounded to 0 and would be divided by below.
    if (state.LineHeight <= 0)
        throw PrintFailure(QStringLiteral("印刷の文字が小さすぎます（行の高さが 1 mm に足りません）。"));
    // Only whole lines count: height 287 with 5 mm lines gives 57 lines and a PageHeight of 285.
    state.LinesPerPage = int(printer.ScaleHeight() / state.LineHeight);
    state.PageHeight = state.LineHeight * state.LinesPerPage;
    state.PageWidth = columnRightEdge(printer);
}

void PrintPageDecoration(PrintContext &job)
{
    Printer &printer = job.printer;
    const PrintState &state = job.state;
    const int h = state.LineHeight;
    const int W = state.PageWidth;
    // The same y as the footer rule, since PageHeight is h * LinesPerPage: the rule runs along the
    // top of the footer text.
    const int footerY = h * (state.LinesPerPage - 1);
    printer.setFontBold(true);
    printer.setFontItalic(true);
    printer.setDrawWidth(RuleWidthDots);
    printAt(printer, LeftMargin, h, job.document.caption());
    const QString label = pageLabel(state.PageNumber);
    // Measured with bold italic already set, so the right alignment matches the face printed.
    printAt(printer, W - printer.TextWidth(label), h, label);
    printer.Line(LeftMargin, 2 * h, W, 2 * h, 0);
    printAt(printer, LeftMargin, footerY, applicationTitle());
    const QString date = footerDate(job.clock);
    printAt(printer, W - printer.TextWidth(date), footerY, date);
    printer.Line(FooterRuleStart, state.PageHeight - h, W, state.PageHeight - h, 0);
    printer.setFontBold(false);
    printer.setFontItalic(false);
}

void PageLayout::startNextPage(PrintContext &job)
{
    job.printer.NewPage();
    ++job.state.PageNumber;
    PrintPageDecoration(job);
    // The decoration left the position at the footer.
    job.printer.setCurrentY(4 * job.state.LineHeight);
}

void PrintBody(PrintContext &job, ProgressDisplay &progress)
{
    Printer &printer = job.printer;
    const PrintState &state = job.state;
    const QString text = job.document.text();
    // With 5 mm lines and 57 to a page this is 265; a line starting there ends at 270, two lines
    // above the footer at 280.
    const double lastLineTop = state.LineHeight * (state.LinesPerPage - 4);
    const BodyColumn column{[&](QStringView prefix) { return printer.TextWidth(prefix.toString()); },
                            [&](double width) { return !(LeftMargin + width > state.PageWidth); }};
    BodyLineBreaker lines(text, column);
    printer.setCurrentY(4 * state.LineHeight);
    while (!lines.atEnd()) {
        job.processEvents();
        // Tested right after the events, so a cancel made there stops the job before another line
        // is drawn.
        if (state.PrintCancelled) {
            printer.KillDoc();
            return;
        }
        // Checked only while text remains, so a text that exactly fills a page adds no blank one.
        if (printer.CurrentY() > lastLineTop)
            startNextPage(job);
        const QStringView line = lines.takeLine();
        printer.setCurrentX(LeftMargin);
        printer.Print(line.toString());
        progress.setText(progressBar(lines.position(), text.size()));
        progress.repaintNow();
    }
}

void PrintJobPages(PrintContext &job, ProgressDisplay &progress)
{
    job.state.PrintCancelled = false;
    SetupPageMetrics(job);
    job.state.PageNumber = 1;
    PrintPageDecoration(job);
    PrintBody(job, progress);
    // On a cancel PrintBody has already killed the document. An empty text still ends normally,
    // with one decorated page.
    if (!job.state.PrintCancelled)
        job.printer.EndDoc();
}
