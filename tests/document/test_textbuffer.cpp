/*
 * Checks that TextBuffer keeps its text and its line starts right through edits. After a replace,
 * and again after the edit that undoes it, the buffer's starts are compared with those a plain
 * rescan of the expected text yields, so the rows need no hand-written starts. The other tests pin
 * down the span that a whole-text assign reports, what counts as a line break, and how a position
 * is brought into range and off a pair.
 */
#include "document/textbuffer.h"

#include <QTest>

namespace {
// Line starts as a fresh scan of the text finds them.
QList<qsizetype> scannedStarts(const QString &text)
{
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Stepping onto the LF makes a CRLF count once, with the line starting after both:
        // "a\r\nb" gives 0 and 3, not 0, 2 and 3.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (text[i] == u'\r' || text[i] == u'\n')
            starts.append(i + 1);
    }
    return starts;
}

QList<qsizetype> indexedStarts(const TextBuffer &buffer)
{
    QList<qsizetype> starts;
    for (qsizetype line = 0; line < buffer.lineCount(); ++line)
        starts.append(buffer.lineStart(line));
    return starts;
}
}

class TestTextBuffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editKeepsTheLineIndex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("type_in_a_line") << "ab\r\ncd" << 1 << 0 << "x";
        // The edit lies after the CR yet changes its line: the starts go from 0, 2 to 0, 3, so an
        // index that looks only at the inserted text would keep a false start at 2.
        QTest::newRow("lf_after_a_cr_joins_it") << "a\rb" << 2 << 0 << "\n";
        QTest::newRow("cr_before_an_lf_joins_it") << "a\n\nb" << 2 << 0 << "\r";
        QTest::newRow("removing_between_cr_and_lf_joins_them") << "a\rx\nb" << 2 << 1 << "";
        QTest::newRow("text_between_cr_and_lf_splits_them") << "a\r\nb" << 2 << 0 << "x";
        // Removes "\r\n2\n3" and leaves "1\r\n\r\n\r4". The last CR follows an LF, so it stays a
        // break of its own and the starts are 0, 3, 5 and 6.
        QTest::newRow("replace_across_breaks") << "1\r\n2\n3\r4" << 1 << 5 << "\r\n\r\n";
        QTest::newRow("delete_everything") << "a\r\nb\n" << 0 << 5 << "";
        QTest::newRow("break_at_the_end") << "a" << 1 << 0 << "\r\n";
        QTest::newRow("cr_at_the_end_then_lf") << "a\r" << 2 << 0 << "\nb";
    }
    void editKeepsTheLineIndex()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        TextBuffer buffer;
        buffer.assign(text);
        const TextBuffer::Replaced replaced = buffer.replace(position, removed, inserted);
        const QString expected = text.left(position) + inserted + text.mid(position + removed);
        QCOMPARE(buffer.text(), expected);
        QCOMPARE(indexedStarts(buffer), scannedStarts(expected));
        // Putting back what was replaced restores the text and its lines.
        buffer.replace(replaced.position, replaced.insertedLength, replaced.removed);
        QCOMPARE(buffer.text(), text);
        QCOMPARE(indexedStarts(buffer), scannedStarts(text));
    }

    void wholeTextWriteGivesBackOnlyTheMiddle()
    {
        TextBuffer buffer;
        buffer.assign(QStringLiteral("一行目\r\n鰻丼\r\n三行目"));
        // The first five characters and everything from 丼 on are the same in both texts, so only 鰻
        // at position 5 is reported as replaced.
        const TextBuffer::Replaced replaced = buffer.assign(QStringLiteral("一行目\r\n天丼\r\n三行目"));
        QCOMPARE(replaced.position, 5);
        QCOMPARE(replaced.removed, QStringLiteral("鰻"));
        QCOMPARE(replaced.insertedLength, 1);
        QCOMPARE(buffer.lineText(1), QStringLiteral("天丼"));
        QCOMPARE(buffer.lineCount(), 3);
    }

    void linesAndTheirBreaks()
    {
        TextBuffer buffer;
        // The breaks are CRLF, LF and CR, which puts the starts at 0, 3, 5 and 7. lineEnd stops
        // before the break, hence 1 for the first line.
        buffer.assign(QStringLiteral("a\r\nb\nc\r\u2028d"));
        QCOMPARE(buffer.lineCount(), 4); // U+2028 is text
        QCOMPARE(buffer.lineText(0), QStringLiteral("a"));
        QCOMPARE(buffer.lineEnd(0), 1);
        QCOMPARE(buffer.lineText(2), QStringLiteral("c"));
        QCOMPARE(buffer.lineText(3), QStringLiteral("\u2028d"));
        QCOMPARE(buffer.lineOf(2), 0); // the LF of the first break
        QCOMPARE(buffer.lineOf(3), 1);
    }

    void validPositionStaysOffPairs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("valid");
        QTest::newRow("inside_crlf") << "a\r\nb" << 2 << 1;
        QTest::newRow("after_crlf") << "a\r\nb" << 3 << 3;
        QTest::newRow("inside_surrogates") << "a😀b" << 2 << 1;
        // A low surrogate with no high one before it forms no pair, so position 1 stands. The
        // explicit length 2 counts UTF-16 units.
        QTest::newRow("before_lone_low_surrogate") << QString::fromUtf16(u"a\xDC81", 2) << 1 << 1;
        QTest::newRow("past_the_end") << "ab" << 9 << 2;
        QTest::newRow("negative") << "ab" << -3 << 0;
    }
    void validPositionStaysOffPairs()
    {
        QFETCH(QString, text);
        QFETCH(int, asked);
        QFETCH(int, valid);
        TextBuffer buffer;
        buffer.assign(text);
        QCOMPARE(buffer.validPosition(asked), valid);
    }
};

QTEST_GUILESS_MAIN(TestTextBuffer)
#include "test_textbuffer.moc"
