// The page layout against a test printer whose every character is 2 mm wide and whose
// lines are 5 mm high: h = 5, L = 57, P = 285, W = 190, so a column holds 90 characters.
#include "literalbody.h"
#include "measuringprinter.h"

#include "platform/testing/fakes.h"
#include "platform/testing/printfakes.h"
#include "print/pagelayout.h"

#include <QPrinter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The document side of a job. Fields are plain and public so that a test can change the text or
// face before setUp(), which is when the face is read.
struct TextSource final : PrintSource
{
    QString captionText = QStringLiteral("無題0");
    QString body;
    QString font = QStringLiteral("FixedSys");
    double size = 13.5;
    QString caption() const override { return captionText; }
    QString text() const override { return body; }
    QString fontName() const override { return font; }
    double fontSize() const override { return size; }
};

struct RecordingProgress final : ProgressDisplay
{
    QString text;
    QList<int> shown; // the number of "■" at each repaint
    void setText(const QString &value) override { text = value; }
    void repaintNow() override
    {
        // On a failure QVERIFY returns from this function only, so the repaint is not counted and
        // the test itself runs on, already marked as failed.
        QVERIFY(text == QString(text.size(), QChar(0x25A0)));
        shown.append(int(text.size()));
    }
};

// One job's layout on a test printer.
struct Job
{
    // The context refers to this object's own members and its callback captures this, so a Job
    // must stay where it was built. With otherPrinter the layout draws there instead, and record
    // stays empty.
    explicit Job(FakePrinterMetrics metrics = {}, Printer *otherPrinter = nullptr)
        : printer(record, std::move(metrics)),
          context{otherPrinter ? *otherPrinter : printer, state, document, clock, [this] { onEvents(); }}
    {
    }

    // Called by the layout once per pass. The count goes up before the comparison, so passes are
    // numbered from 1 and the default cancelAtPass of 0 cancels nothing.
    void onEvents()
    {
        ++eventPasses;
        if (cancelAtPass == eventPasses)
            state.PrintCancelled = true;
    }
    // Needed before any printing: the metrics give the line height and page size that positions
    // are worked out from, and the decoration prints PageNumber in its label.
    void setUp()
    {
        SetupPageMetrics(context);
        state.PageNumber = 1;
    }
    // The body alone, on page 1.
    void printBody(const QString &text)
    {
        // The text has to be in the document before PrintBody runs. Page 1 gets no decoration
        // here; only the pages begun by the body itself do.
        document.body = text;
        setUp();
        PrintBody(context, progress);
    }
    // Body prints as "y:text", in order.
    QStringList bodyLines() const
    {
        // Decoration is recorded with its font flags, as in "Print(10,5,BI)", so requiring ")"
        // right after y leaves it out. The dot must also match line ends, because a body line may
        // contain a lone CR or LF. "Print(10,20) a" becomes "20:a".
        static const QRegularExpression bodyPrint(QStringLiteral("^Print\\(10,([\\d.]+)\\) (.*)$"),
                                                  QRegularExpression::DotMatchesEverythingOption);
        QStringList lines;
        for (const QString &operation : record.operations) {
            const QRegularExpressionMatch match = bodyPrint.match(operation);
            if (match.hasMatch())
                lines.append(match.captured(1) + QLatin1Char(':') + match.captured(2));
        }
        return lines;
    }

    // Declaration order matters: printer is built on record, and context is built from printer,
    // state, document and clock, so it comes after all of them.
    PrinterRecord record;
    FakePrinter printer;
    PrintState state;
    TextSource document;
    FixedClock clock;
    RecordingProgress progress;
    PrintContext context;
    int eventPasses = 0;
    int cancelAtPass = 0;
};

// CR LF stands between the lines and not after the last: 3 gives "1", "2" and "3" with two breaks.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QString::number(i));
    return lines.join(QStringLiteral("\r\n"));
}

// Body lines between page breaks, page by page.
QList<int> bodyLinesPerPage(const QStringList &operations)
{
    // Counting starts with one page already open, so a NewPage before any body line shows up as a
    // leading 0 rather than being lost.
    QList<int> pages{0};
    static const QRegularExpression bodyPrint(QStringLiteral("^Print\\(10,[\\d.]+\\) "));
    for (const QString &operation : operations) {
        if (operation == QLatin1String("NewPage"))
            pages.append(0);
        else if (bodyPrint.match(operation).hasMatch())
            ++pages.last();
    }
    return pages;
}

// Texts mixing characters of different widths with CR LF, lone CR and LF and zero-width
// marks, so that breaks fall everywhere.
QString randomText(quint32 seed, int length, double crLfChance, const QString &alphabet)
{
    // A fixed seed gives the same text on every run, so a failing row can be repeated.
    QRandomGenerator random(seed);
    QString text;
    // A CR LF adds two characters at once, so the result can be one longer than length. With
    // crLfChance 0.0 the branch is never taken, since generateDouble() is below 1 but not below 0.
    // Repeating a character in the alphabet makes it more frequent.
    while (text.size() < length) {
        if (random.generateDouble() < crLfChance)
            text += QStringLiteral("\r\n");
        else
            text += alphabet.at(random.bounded(int(alphabet.size())));
    }
    return text;
}

// Widths that do not divide the 180 mm column evenly, so the break position depends on which
// characters a line holds. The 0.0 entry makes neighbouring prefixes equally wide, and a mark can
// still join a line that is already full. The 181.0 entry is 1 mm wider than the column and can
// never fit.
FakePrinterMetrics unevenWidths()
{
    FakePrinterMetrics metrics;
    metrics.widths = {{u'a', 1.0}, {u'W', 3.7}, {u'あ', 4.1}, {u' ', 0.9}, {u'\r', 1.3},
                      {u'\n', 1.1}, {u'ﾞ', 0.0}, {u'Ｘ', 181.0}};
    return metrics;
}

} // namespace

// Three levels are checked: the page metrics alone, the decoration and body against exact
// positions, and the body's line breaks against literalPrintBody, which measures every prefix.
class TestPageLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void metricsFromTheTextHeight_data();
    void metricsFromTheTextHeight();
    void metricsSetTheFaceBeforeTheScale();
    void faceTooSmallFailsBeforeAnythingPrints();
    void decorationOfPageOne();
    void pageLabelEndsAtTheColumnEdge_data();
    void pageLabelEndsAtTheColumnEdge();
    void bodyLines_data();
    void bodyLines();
    void linesPerPage_data();
    void linesPerPage();
    void cancelStopsBeforeTheNextLine_data();
    void cancelStopsBeforeTheNextLine();
    void fastBreaksEqualMeasuringEveryPrefix_data();
    void fastBreaksEqualMeasuringEveryPrefix();
    void fastBreaksEqualMeasuringEveryPrefixInTheRealFace();
};

void TestPageLayout::metricsFromTheTextHeight_data()
{
    QTest::addColumn<double>("textHeight");
    QTest::addColumn<double>("scaleWidth");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<int>("pageWidth");
    // Height and width follow from the other columns: 4 * 71 = 284, 5 * 57 = 285 and 6 * 47 = 282,
    // so the page height is a whole number of lines. The width is the scale width less 10, as in
    // 200 - 10 = 190.
    QTest::newRow("half_rounds_down_to_even") << 4.5 << 200.0 << 4 << 71 << 284 << 190;
    QTest::newRow("above_half_rounds_up") << 4.6 << 200.0 << 5 << 57 << 285 << 190;
    QTest::newRow("half_rounds_up_to_even") << 5.5 << 200.0 << 6 << 47 << 282 << 190;
    QTest::newRow("fraction_of_the_width_dropped") << 5.0 << 200.9 << 5 << 57 << 285 << 190;
    // 10 + the width of one full-width character (2 mm) is the least the column may be.
    QTest::newRow("narrow_page_still_holds_a_character") << 5.0 << 15.0 << 5 << 57 << 285 << 12;
}

void TestPageLayout::metricsFromTheTextHeight()
{
    QFETCH(double, textHeight);
    QFETCH(double, scaleWidth);
    FakePrinterMetrics metrics;
    metrics.textHeight = textHeight;
    metrics.scaleWidth = scaleWidth;
    Job job(metrics);
    SetupPageMetrics(job.context);
    // QTEST compares with the column of that name in the current row, so the strings must match
    // those given to addColumn.
    QTEST(job.state.LineHeight, "lineHeight");
    QTEST(job.state.LinesPerPage, "linesPerPage");
    QTEST(job.state.PageHeight, "pageHeight");
    QTEST(job.state.PageWidth, "pageWidth");
}

void TestPageLayout::metricsSetTheFaceBeforeTheScale()
{
    Job job;
    job.document.font = QStringLiteral("Noto Sans Mono CJK JP");
    job.document.size = 10.5;
    SetupPageMetrics(job.context);
    // The text height is measured in the current face, so the document's font has to be in place
    // first. The exact list also shows that the metrics draw nothing.
    QCOMPARE(job.record.operations, QStringList({QStringLiteral("FontName Noto Sans Mono CJK JP"),
                                                 QStringLiteral("FontSize 10.5"), QStringLiteral("ScaleMode 6")}));
}

void TestPageLayout::faceTooSmallFailsBeforeAnythingPrints()
{
    FakePrinterMetrics metrics;
    // 0.49 rounds to a line height of 0, with which the page could not be divided into lines.
    metrics.textHeight = 0.49;
    Job job(metrics);
    job.document.body = QStringLiteral("abc");
    QVERIFY_THROWS_EXCEPTION(PrintFailure, SetupPageMetrics(job.context));
    // Setting the face before the failure is allowed, so only drawing and page operations are
    // looked for.
    QCOMPARE(job.record.operations.filter(QRegularExpression(QStringLiteral("^(Print|Line|NewPage)"))),
             QStringList());
}

void TestPageLayout::decorationOfPageOne()
{
    Job job;
    job.setUp();
    // Drops the font and scale operations of setUp(), so that the list below starts with the
    // decoration.
    job.record.operations.clear();
    PrintPageDecoration(job.context);
    // Right-hand texts end at W = 190: "1項" is 2 characters or 4 mm and starts at 186, the 10
    // characters of the date start at 170. The footer is one line above the page height, 285 - 5 =
    // 280. Bold and italic are switched off at the end, or the body that follows would be printed
    // in them.
    QCOMPARE(job.record.operations, QStringList({
        QStringLiteral("FontBold 1"),
        QStringLiteral("FontItalic 1"),
        QStringLiteral("DrawWidth 3"),
        QStringLiteral("Print(10,5,BI) 無題0"),
        QStringLiteral("Print(186,5,BI) 1項"),
        QStringLiteral("Line(10,10)-(190,10) 0"),
        QStringLiteral("Print(10,280,BI) Mizuhane"),
        QStringLiteral("Print(170,280,BI) 1999/03/05"),
        QStringLiteral("Line(19,280)-(190,280) 0"),
        QStringLiteral("FontBold 0"),
        QStringLiteral("FontItalic 0"),
    }));
}

void TestPageLayout::pageLabelEndsAtTheColumnEdge_data()
{
    QTest::addColumn<int>("pageNumber");
    QTest::addColumn<QString>("labelPrint");
    // Each further digit moves the start 2 mm to the left: "9項" starts at 190 - 4 = 186, "10項" at
    // 190 - 6 = 184 and "12345項" at 190 - 12 = 178.
    QTest::newRow("page_9") << 9 << QStringLiteral("Print(186,5,BI) 9項");
    QTest::newRow("page_10") << 10 << QStringLiteral("Print(184,5,BI) 10項");
    QTest::newRow("page_12345") << 12345 << QStringLiteral("Print(178,5,BI) 12345項");
}

void TestPageLayout::pageLabelEndsAtTheColumnEdge()
{
    QFETCH(int, pageNumber);
    Job job;
    job.setUp();
    // After setUp(), which puts the number back to 1.
    job.state.PageNumber = pageNumber;
    PrintPageDecoration(job.context);
    QFETCH(QString, labelPrint);
    QVERIFY(job.record.operations.contains(labelPrint));
}

// Lines start at y = 4 * 5 = 20 and step by 5. The progress column is the whole part of 25 *
// characters done / total, with a consumed CR LF counted as done: for "a\r\nb" that is 25 * 3 / 4
// = 18.75, so 18, then 25.
void TestPageLayout::bodyLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("progress");
    const QString k(90, u'x');
    QTest::newRow("empty_text_touches_nothing") << QString() << QStringList() << QList<int>();
    QTest::newRow("one_line") << QStringLiteral("abc") << QStringList{"20:abc"} << QList<int>{25};
    QTest::newRow("two_lines") << QStringLiteral("a\r\nb") << QStringList{"20:a", "25:b"} << QList<int>{18, 25};
    QTest::newRow("empty_line_moves_down")
        << QStringLiteral("a\r\n\r\nb") << QStringList{"20:a", "25:", "30:b"} << QList<int>{12, 20, 25};
    QTest::newRow("leading_break_is_an_empty_line")
        << QStringLiteral("\r\na") << QStringList{"20:", "25:a"} << QList<int>{16, 25};
    QTest::newRow("trailing_break_prints_nothing_more")
        << QStringLiteral("a\r\n") << QStringList{"20:a"} << QList<int>{25};
    QTest::newRow("lone_cr_and_lf_are_characters")
        << QStringLiteral("a\rb\nc\n\r") << QStringList{"20:a\rb\nc\n\r"} << QList<int>{25};
    // A prefix ending exactly at W still fits: k = 90 characters fill W - 10 = 180 mm.
    QTest::newRow("2k_plus_1_as_k_k_1")
        << k + k + QStringLiteral("y") << QStringList{"20:" + k, "25:" + k, "30:y"} << QList<int>{12, 24, 25};
    // The 91st character does not fit, so "y" gets its own line, and the CR LF after it ends that
    // line. Progress is 25 * 90 / 94 = 23.9, then 25 * 93 / 94 = 24.7, then 25.
    QTest::newRow("break_just_before_the_crlf")
        << k + QStringLiteral("y\r\nz") << QStringList{"20:" + k, "25:y", "30:z"} << QList<int>{23, 24, 25};
    // The CR LF belongs to the full line it follows. Were it left for the next pass, an empty line
    // would appear at y = 25 and "z" would move down to 30.
    QTest::newRow("full_line_then_its_crlf")
        << k + QStringLiteral("\r\nz") << QStringList{"20:" + k, "25:z"} << QList<int>{24, 25};
    // Ｘ is wider than the column: alone on its line, and a CR LF after it ends that line.
    QTest::newRow("too_wide_character_goes_alone")
        << QStringLiteral("aＸb\r\nＸ\r\nc") << QStringList{"20:a", "25:Ｘ", "30:b", "35:Ｘ", "40:c"}
        << QList<int>{2, 5, 13, 22, 25};
    // One character stored as two UTF-16 code units. After 89 characters only one more unit would
    // fit in the 90, so the break has to fall before the pair instead of inside it.
    const QString smiley = QStringLiteral("\U0001F600");
    QTest::newRow("surrogate_pair_kept_whole")
        << k.left(89) + smiley << QStringList{"20:" + k.left(89), "25:" + smiley} << QList<int>{24, 25};
}

void TestPageLayout::bodyLines()
{
    QFETCH(QString, text);
    FakePrinterMetrics metrics;
    metrics.widths.insert(u'Ｘ', 181);
    Job job(metrics);
    job.printBody(text);
    QTEST(job.bodyLines(), "lines");
    QTEST(job.progress.shown, "progress");
    // One round of event handling for each printed line and none for an empty text, so a cancel
    // can take effect between any two lines.
    QCOMPARE(job.eventPasses, int(job.progress.shown.size()));
}

void TestPageLayout::linesPerPage_data()
{
    QTest::addColumn<double>("scaleHeight");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QList<int>>("perPage");
    // A page is left when y is above 5 * (L - 4). For L = 57 the limit is 265, so y runs from 20
    // to 265, which is 50 lines. For L = 8 the limit is 20 and only the line at 20 fits. For L = 7
    // it is 15, so even the first line breaks the page, yet each pass still prints one line after
    // its break and the job ends.
    QTest::newRow("L57_holds_50") << 285.0 << 101 << QList<int>{50, 50, 1};
    QTest::newRow("L8_holds_1") << 40.0 << 3 << QList<int>{1, 1, 1};
    QTest::newRow("L7_first_page_empty") << 35.0 << 3 << QList<int>{0, 1, 1, 1};
}

void TestPageLayout::linesPerPage()
{
    QFETCH(double, scaleHeight);
    QFETCH(int, lineCount);
    FakePrinterMetrics metrics;
    metrics.scaleHeight = scaleHeight;
    Job job(metrics);
    job.printBody(numberedLines(lineCount));
    QTEST(bodyLinesPerPage(job.record.operations), "perPage");
    // Every new page is decorated with its own label before its first body line.
    const QList<int> perPage = bodyLinesPerPage(job.record.operations);
    QCOMPARE(job.state.PageNumber, int(perPage.size()));
    const qsizetype lastBreak = job.record.operations.lastIndexOf(QStringLiteral("NewPage"));
    // The decoration after a NewPage records FontBold, FontItalic, DrawWidth and the caption, so
    // the label is the fifth operation.
    QVERIFY(job.record.operations.at(lastBreak + 5).endsWith(PageLayout::pageLabel(job.state.PageNumber)));
    // In each row the last page holds a single line, which therefore stands at the top of the
    // body, y = 20.
    QCOMPARE(job.bodyLines().constLast(), QStringLiteral("20:%1").arg(lineCount));
}

void TestPageLayout::cancelStopsBeforeTheNextLine_data()
{
    QTest::addColumn<int>("cancelAtPass");
    QTest::addColumn<int>("printedLines");
    // Cancelled during pass 2, before its line is printed, so only the line of pass 1 is on paper.
    QTest::newRow("after_the_first_line") << 2 << 1;
    // After 50 lines y is 20 + 50 * 5 = 270, above the limit of 265, so pass 51 would start a
    // page. The cancel has to be looked at before that, or a NewPage would be recorded.
    QTest::newRow("before_a_page_break") << 51 << 50;
}

void TestPageLayout::cancelStopsBeforeTheNextLine()
{
    QFETCH(int, cancelAtPass);
    QFETCH(int, printedLines);
    Job job;
    job.cancelAtPass = cancelAtPass;
    job.printBody(numberedLines(60));
    QCOMPARE(job.bodyLines().size(), printedLines);
    QCOMPARE(job.record.operations.constLast(), QStringLiteral("KillDoc"));
    QVERIFY(!job.record.operations.contains(QStringLiteral("NewPage")));
    QCOMPARE(job.progress.shown.size(), printedLines);
}

void TestPageLayout::fastBreaksEqualMeasuringEveryPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short_lines") << randomText(1, 20000, 0.02, QStringLiteral("aaaaWあ "));
    // Neither the chance nor the alphabet yields a CR or LF, so the column width decides every
    // break.
    QTest::newRow("one_long_line") << randomText(2, 20000, 0.0, QStringLiteral("aWあ "));
    // Single CR and LF come from the alphabet and may also land side by side as a pair, next to
    // the deliberate CR LFs.
    QTest::newRow("lone_cr_lf_and_empty_lines") << randomText(3, 20000, 0.2, QStringLiteral("a\r\nWあ"));
    QTest::newRow("zero_width_marks") << randomText(4, 20000, 0.01, QStringLiteral("aﾞﾞﾞあﾞ"));
    QTest::newRow("characters_too_wide") << randomText(5, 5000, 0.05, QStringLiteral("aaaaaaaaaaaaaaaaaaaaaＸ"));
}

void TestPageLayout::fastBreaksEqualMeasuringEveryPrefix()
{
    QFETCH(QString, text);
    Job fast(unevenWidths());
    fast.printBody(text);
    // Same widths, text and setup as the fast job; only the body routine differs. The alphabets
    // hold no surrogate pairs, the one case where the two routines are meant to part.
    Job literal(unevenWidths());
    literal.document.body = text;
    literal.setUp();
    literalPrintBody(literal.context, literal.progress);
    // Compares everything recorded, setup and page decoration included, so a page break in the
    // wrong place fails as well as a wrong line.
    QCOMPARE(fast.record.operations, literal.record.operations);
    QCOMPARE(fast.progress.shown, literal.progress.shown);
    // Guards the comparison itself: a text that stayed on one page would not have tried any page
    // break.
    QVERIFY(fast.state.PageNumber > 1);
}

void TestPageLayout::fastBreaksEqualMeasuringEveryPrefixInTheRealFace()
{
    // Proportional Latin with kerning pairs, Japanese, half-width kana and tabs, measured
    // as a job on paper would measure them.
    const QString text = randomText(6, 6000, 0.01,
                                    QStringLiteral("AVAWTaYo.fi ffl 日本語の文章、かなカナｶﾅﾞ「」。\t１２３"));
    // PDF output needs no installed printer. The device only supplies font measurements, since
    // MeasuringPrinter paints nothing on it.
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    QStringList fastLog;
    MeasuringPrinter fastPrinter(device, &fastLog);
    // The context now draws on the measuring printer, so the results are in the two logs and not
    // in record.
    Job fast({}, &fastPrinter);
    fast.document.font = QStringLiteral("Noto Sans CJK JP");
    fast.printBody(text);
    QStringList literalLog;
    MeasuringPrinter literalPrinter(device, &literalLog);
    Job literal({}, &literalPrinter);
    // Both jobs must measure in the same face, or their breaks would differ for that reason alone.
    literal.document.font = fast.document.font;
    literal.document.body = text;
    literal.setUp();
    literalPrintBody(literal.context, literal.progress);
    QCOMPARE(fastLog, literalLog);
    QVERIFY(fast.state.PageNumber > 1);
}

QTEST_MAIN(TestPageLayout)
#include "test_pagelayout.moc"
