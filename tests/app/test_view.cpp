#include "framefixture.h"

#include "document/linenumbermargin.h"

#include <QScrollBar>

namespace {

LineNumberMargin *margin(TextControl *text)
{
    return text->findChild<LineNumberMargin *>(u"LineNumberMargin"_qs);
}

int rowHeight(TextControl *text)
{
    return int(QFontMetricsF(text->font()).height());
}

// Whether anything is drawn in the margin's band of each row in view.
QList<bool> inkedRows(TextControl *text, int rows)
{
    const QImage image = margin(text)->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    QList<bool> inked;
    const int height = rowHeight(text);
    for (int row = 0; row < rows; ++row) {
        bool ink = false;
        for (int y = row * height; y < (row + 1) * height && y < image.height() && !ink; ++y) {
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = image.pixel(x, y) != background;
        }
        inked << ink;
    }
    return inked;
}

QString lines(int count)
{
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << u"行%1"_qs.arg(line);
    return lines.join(u"\r\n"_qs);
}

} // namespace

class TestView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The margin shows on every document, those opened afterwards too, moves the text
    // right by its width, and comes back at the next start.
    void lineNumbersOnEveryDocument()
    {
        QMap<QString, QString> settings;
        {
            FrameFixture f;
            TextControl *first = f.text();
            const int textLeft = first->viewport()->x();
            QVERIFY(!first->lineNumbersShown());
            f.trigger(u"OptionLineNumbers"_qs);
            QVERIFY(f.action(u"OptionLineNumbers"_qs)->isChecked());
            QVERIFY(margin(first)->isVisible());
            QCOMPARE(first->viewport()->x(), textLeft + margin(first)->width());
            f.trigger(u"mnuFileNew"_qs);
            QVERIFY(f.text() != first);
            QVERIFY(f.text()->lineNumbersShown());
            QCOMPARE(f.platform.settings.changeSets, 1);
            settings = f.platform.settings.values;
            QCOMPARE(settings.value(u"Mizuhane/View/LineNumbers"_qs), u"1"_qs);
        }
        FrameFixture restarted(settings);
        QVERIFY(restarted.action(u"OptionLineNumbers"_qs)->isChecked());
        QVERIFY(restarted.text()->lineNumbersShown());
        const int withNumbers = restarted.text()->viewport()->x();
        restarted.trigger(u"OptionLineNumbers"_qs);
        QVERIFY(!restarted.text()->lineNumbersShown());
        QVERIFY(restarted.text()->viewport()->x() < withNumbers);
    }

    // Room for the last line's number, two digits at least.
    void marginWidensWithTheDigits_data()
    {
        QTest::addColumn<int>("fewer");
        QTest::addColumn<int>("more");
        QTest::addColumn<bool>("wider");
        QTest::newRow("one_and_two_digits") << 9 << 99 << false;
        QTest::newRow("three_digits") << 99 << 100 << true;
        QTest::newRow("five_digits") << 9999 << 10000 << true;
    }
    void marginWidensWithTheDigits()
    {
        QFETCH(int, fewer);
        QFETCH(int, more);
        QFETCH(bool, wider);
        FrameFixture f;
        f.trigger(u"OptionLineNumbers"_qs);
        TextControl *text = f.text();
        text->setText(lines(fewer));
        const int narrow = margin(text)->width();
        // The line that makes the new digit is typed, as a writer adds it.
        text->setSelStart(text->textLength());
        for (int line = fewer; line < more; ++line)
            QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(margin(text)->width() > narrow, wider);
        QCOMPARE(text->viewport()->x() - margin(text)->x(), margin(text)->width());
    }

    // Numbers are drawn on the rows that hold a line, also after scrolling, and a click
    // beside the margin lands in the text as it does without it.
    void numbersOnRowsWithLines_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("scrolledTo");
        QTest::newRow("short_text") << 3 << 0;
        QTest::newRow("scrolled_into_a_long_one") << 200 << 50;
    }
    void numbersOnRowsWithLines()
    {
        QFETCH(int, count);
        QFETCH(int, scrolledTo);
        FrameFixture f;
        f.trigger(u"OptionLineNumbers"_qs);
        TextControl *text = f.text();
        text->setText(lines(count));
        text->verticalScrollBar()->setValue(scrolledTo);
        const int rows = text->viewport()->height() / rowHeight(text);
        QVERIFY(rows >= 5);
        QList<bool> expected;
        for (int row = 0; row < rows; ++row)
            expected << (scrolledTo + row < count);
        QCOMPARE(inkedRows(text, rows), expected);

        const QPoint secondRow(int(text->characterRect(1).center().x()), rowHeight(text) * 3 / 2);
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, secondRow);
        QCOMPARE(text->caretLine(), qsizetype(scrolledTo + 1));
    }
};

QTEST_MAIN(TestView)
#include "test_view.moc"
