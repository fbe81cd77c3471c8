// The page layout on a test printer of any measurements: a job always ends, prints every
// character of the body once and in order, breaks each line where measuring every prefix
// in turn would, and numbers its pages 1, 2, 3 …
#include "fuzzinput.h"
#include "japanesealphabet.h"

#include "platform/testing/fakes.h"
#include "platform/testing/printfakes.h"
#include "print/pagelayout.h"

#include <cstdlib>

namespace {

struct FuzzSource final : PrintSource
{
    QString body;
    QString caption() const override { return QStringLiteral("無題0"); }
    QString text() const override { return body; }
    QString fontName() const override { return QStringLiteral("FixedSys"); }
    double fontSize() const override { return 13.5; }
};

struct NoProgress final : ProgressDisplay
{
    void setText(const QString &) override {}
    void repaintNow() override {}
};

// A measurement in millimetres: quarters from 0 to 64, extremes included.
double length(FuzzInput &input)
{
    return input.below(257) / 4.0;
}

FakePrinterMetrics metrics(FuzzInput &input, const QString &alphabet)
{
    FakePrinterMetrics m;
    m.characterWidth = length(input);
    for (int i = input.below(6); i > 0; --i)
        m.widths.insert(alphabet[input.below(int(alphabet.size()))], length(input));
    m.textHeight = length(input);
    m.lineAdvance = length(input);
    // Eight times a quarter step gives page sides from 0 to 512 in steps of 2, so a page may hold
    // many characters or not even one.
    m.scaleWidth = length(input) * 8;
    m.scaleHeight = length(input) * 8;
    return m;
}

// The lines of the body as measuring each prefix in turn cuts them.
QStringList naiveLines(const QString &text, const std::function<bool(QStringView)> &fits)
{
    // Only a CR LF pair ends a line here; a lone CR or LF is measured and kept like any other
    // character.
    QStringList lines;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype crLf = text.indexOf(u"\r\n", at);
        if (crLf < 0)
            crLf = text.size();
        const qsizetype room = crLf - at;
        qsizetype length = 0;
        // Stops at the first prefix that does not fit, without trying longer ones.
        while (length < room && fits(QStringView(text).sliced(at, length + 1)))
            ++length;
        if (length < room) {
            // The cut would fall between the halves of a surrogate pair, so the whole pair moves
            // to the next line.
            if (length > 0 && text[at + length - 1].isHighSurrogate() && text[at + length].isLowSurrogate())
                --length;
            // Not even the first character fits. It is taken anyway, both halves of a pair
            // together, or the loop would never advance.
            if (length == 0)
                length = room > 1 && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2 : 1;
        }
        lines.append(text.mid(at, length));
        // A line cut by width goes on right after the cut; one that reached its break skips the CR
        // LF. With room for two characters, "abc\r\n" gives "ab", then "c", and ends at 5 without
        // an empty last line. The minimum matters when no break was found and crLf + 2 lies past
        // the end.
        at = length < room ? at + length : std::min(crLf + 2, text.size());
    }
    return lines;
}

// lines and tops run in parallel, one entry for each body Print.
struct PrintedBody
{
    QStringList lines;
    QList<double> tops;
    QStringList pageLabels;
};

// Plain string work: a regular expression would not match a body with a lone surrogate.
PrintedBody printedBody(const QStringList &operations)
{
    static const QString print = QStringLiteral("Print(");
    PrintedBody body;
    for (const QString &operation : operations) {
        // The first ") " closes the arguments, so the same characters inside the printed text do
        // no harm.
        const qsizetype close = operation.indexOf(u") ");
        if (!operation.startsWith(print) || close < 0)
            continue;
        const QStringList place = operation.mid(print.size(), close - print.size()).split(u',');
        const QString printed = operation.mid(close + 2);
        if (place.size() == 3) { // bold italic: the decoration
            if (printed.endsWith(u'項'))
                body.pageLabels.append(printed);
        } else {
            // "Print(20,35) abc" has two arguments and gives the top 35 and the line "abc".
            body.tops.append(place.value(1).toDouble());
            body.lines.append(printed);
        }
    }
    return body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString alphabet = japaneseAlphabet();
    PrinterRecord record;
    // The measurements are drawn from the input before the body; swapping the two changes what a
    // saved input means.
    FakePrinter printer(record, metrics(input, alphabet));
    FuzzSource source;
    source.body = input.text(300, alphabet);
    PrintState state;
    FixedClock clock;
    NoProgress progress;
    PrintContext job{printer, state, source, clock, [] {}};
    try {
        PrintJobPages(job, progress);
    } catch (const PrintFailure &) {
        FUZZ_CHECK(state.LineHeight <= 0); // the one failure a test printer can give
        return 0;
    }
    FUZZ_CHECK(record.operations.last() == QStringLiteral("EndDoc"));

    // Reads the PageWidth that the job left in state, so it is of use only after PrintJobPages. A
    // prefix ending exactly at PageWidth still fits.
    const auto fits = [&](QStringView prefix) {
        return !(PageLayout::LeftMargin + printer.TextWidth(prefix.toString()) > state.PageWidth);
    };
    const PrintedBody body = printedBody(record.operations);
    // Written before the comparison, so that both versions are visible when it fails.
    if (std::getenv("FUZZ_TRACE"))
        std::fprintf(stderr, "W=%d\nprinted:%s\nnaive:%s\n", state.PageWidth, qPrintable(body.lines.join(u'|')),
                     qPrintable(naiveLines(source.body, fits).join(u'|')));
    FUZZ_CHECK(body.lines == naiveLines(source.body, fits));
    // With a LineHeight of 5, 40 lines per page allow tops up to 180. Below 8 lines per page the
    // second term wins: 6 lines give 20, not 10.
    const double lastTop = std::max(state.LineHeight * (state.LinesPerPage - 4.0), 4.0 * state.LineHeight);
    for (const double top : body.tops)
        FUZZ_CHECK(top <= lastTop);
    for (qsizetype page = 0; page < body.pageLabels.size(); ++page)
        FUZZ_CHECK(body.pageLabels[page] == PageLayout::pageLabel(int(page) + 1));
    // Two NewPage operations make three pages, so three labels.
    FUZZ_CHECK(body.pageLabels.size() == record.operations.count(QStringLiteral("NewPage")) + 1);
    return 0;
}
