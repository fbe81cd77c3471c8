#pragma once

#include "print/printstate.h"

#include <QString>
#include <functional>

class Clock;
class Printer;

// The document a job prints: what the layout asks of it.
class PrintSource
{
public:
    virtual ~PrintSource() = default;
    virtual QString caption() const = 0;
    virtual QString text() const = 0;
    virtual QString fontName() const = 0;
    virtual double fontSize() const = 0; // points
};

// Where the body reports how far it has come.
class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;
    virtual void setText(const QString &text) = 0;
    virtual void repaintNow() = 0;
};

// Everything one job's layout works with.
struct PrintContext
{
    Printer &printer;
    PrintState &state;
    const PrintSource &document;
    const Clock &clock;
    // Runs once per body line, so the user can act (and cancel) while a job prints.
    std::function<void()> processEvents;
};

// Sets the printer face and millimetre scale and computes h, L, P and W. Prints nothing;
// throws PrintFailure when the face is too small for a line height of 1 mm.
void SetupPageMetrics(PrintContext &job);
// Header, footer and rules of page PageNumber, in bold italic; leaves the face plain.
void PrintPageDecoration(PrintContext &job);
// Prints the whole text from 4h of the current page on, starting pages as needed, until
// it is done or PrintCancelled is found set (then the printer document is killed).
void PrintBody(PrintContext &job, ProgressDisplay &progress);

// One job's pages in their fixed order: PrintCancelled cleared, the metrics, page 1 and
// its decoration, the body, then EndDoc unless the job was cancelled.
void PrintJobPages(PrintContext &job, ProgressDisplay &progress);

// Helpers of the layout, exposed for its tests.
namespace PageLayout {
constexpr double LeftMargin = 10;      // x of the header caption, the header rule and the body
constexpr double FooterRuleStart = 19; // x where the footer rule begins
constexpr double RightMargin = 10;     // room kept right of W in the printable width
constexpr int RuleWidthDots = 3;

// Nearest whole number, an exact half to the even neighbour.
int roundHalfToEven(double value);
QString pageLabel(int pageNumber);
// "■" once for every 25th of the text printed.
QString progressBar(qsizetype printed, qsizetype total);
// Starts the next page: its decoration, and the body position at 4h.
void startNextPage(PrintContext &job);
} // namespace PageLayout
