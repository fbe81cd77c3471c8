/*
 * Checks TextBuffer's text and line index against a plain QString and a fresh scan for breaks,
 * after small edits, large edits far apart and whole-text writes. Two of the tests also keep the
 * TextEdit that a write returns and hand it to revert, which must bring the old text back. Line
 * starts are compared as whole lists, so an entry that is missing, left over or off by one fails
 * the test. CR, LF and CRLF each count as one break.
 */
#include "textmodel/textbuffer.h"

#include <QTest>

namespace {
// Line starts as a fresh scan of the text finds them.
QList<qsizetype> scannedStarts(const QString &text)
{
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps onto the LF of a CRLF, so that the pair adds one start: "a\r\nb" gives 0 and 3,
        // not 0, 2 and 3.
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
        // The new LF belongs to the CR before it: the starts go from 0, 2 to 0, 3, and the number
        // of lines stays two.
        QTest::newRow("lf_after_a_cr_joins_it") << "a\rb" << 2 << 0 << "\n";
        QTest::newRow("cr_before_an_lf_joins_it") << "a\n\nb" << 2 << 0 << "\r";
        // Two breaks become one although neither is removed: starts 0, 2, 4 turn into 0, 3.
        QTest::newRow("removing_between_cr_and_lf_joins_them") << "a\rx\nb" << 2 << 1 << "";
        // The reverse case: one CRLF becomes a CR and an LF, so the starts 0, 3 turn into 0, 2, 4.
        QTest::newRow("text_between_cr_and_lf_splits_them") << "a\r\nb" << 2 << 0 << "x";
        // Takes out "\r\n2\n3" and leaves "1\r\n\r\n\r4". The old CR now follows an LF, which does
        // not join, so the starts are 0, 3, 5 and 6.
        QTest::newRow("replace_across_breaks") << "1\r\n2\n3\r4" << 1 << 5 << "\r\n\r\n";
        QTest::newRow("delete_everything") << "a\r\nb\n" << 0 << 5 << "";
        QTest::newRow("break_at_the_end") << "a" << 1 << 0 << "\r\n";
        QTest::newRow("cr_at_the_end_then_lf") << "a\r" << 2 << 0 << "\nb";
        // The CR left behind is still a break; only the second line's start moves, from 3 to 2.
        QTest::newRow("lf_removed_after_a_cr") << "a\r\nb" << 2 << 1 << "";
        QTest::newRow("insert_before_the_first_break") << "\nb" << 0 << 0 << "\r";
    }
    void editKeepsTheLineIndex()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        TextBuffer buffer(2); // blocks of two lines: most edits cross one
        buffer.assign(text);
        const TextEdit edit = buffer.replace(position, removed, inserted);
        // Built from the original strings alone, so the buffer is not checked against itself.
        const QString expected = text.left(position) + inserted + text.mid(position + removed);
        QCOMPARE(buffer.text(), expected);
        QCOMPARE(indexedStarts(buffer), scannedStarts(expected));
        // Putting back what was replaced restores the text and its lines.
        buffer.revert(edit);
        QCOMPARE(buffer.text(), text);
        QCOMPARE(indexedStarts(buffer), scannedStarts(text));
    }

    // Edits far apart move the gap across most of the text, and edits of many lines
    // split and empty the index's blocks; after each, text and index are checked whole.
    void editsFarApartKeepTextAndIndex()
    {
        QString expected;
        // Every third line ends in a lone LF and the others in CRLF, so line starts cannot be had
        // from a fixed break length.
        for (int line = 0; line < 3000; ++line)
            expected += QString::number(line) + (line % 3 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        TextBuffer buffer;
        buffer.assign(expected);
        const QString manyLines = QStringLiteral("x\r\n").repeated(1500);
        struct Step
        {
            qsizetype position, removed;
            QString inserted;
        };
        // The array is built before the first edit, so expected.size() is the starting length
        // here, 15890. The second step therefore lands three characters short of the end, since
        // the first has put three in at the front. The steps at 50 and 51 write a CR and then an
        // LF, which must join across two edits.
        const Step steps[] = {{0, 0, u"先頭\r"_qs},          {qsizetype(expected.size()), 0, u"\n末尾"_qs},
                              {9000, 3, u"中\n"_qs},          {2, 0, u"前"_qs},
                              {5000, 8000, u""_qs},            {100, 0, manyLines},
                              {50, 6000, u"\r"_qs},            {51, 0, u"\n"_qs},
                              {qsizetype(expected.size() / 3), 0, manyLines}};
        for (const Step &step : steps) {
            // Steps are clamped to the buffer's present size, because the text grows and shrinks
            // between them.
            const qsizetype position = std::min(step.position, buffer.size());
            const qsizetype removed = std::min(step.removed, buffer.size() - position);
            buffer.replace(position, removed, step.inserted);
            // The same edit on the plain string keeps it in step for the next round.
            expected.replace(position, removed, step.inserted);
            QCOMPARE(buffer.mid(0, buffer.size()), expected);
            const QList<qsizetype> starts = scannedStarts(expected);
            QCOMPARE(indexedStarts(buffer), starts);
            // Samples every 97th line to keep the check quick. The last line is left out because
            // the check needs the start of the line after it.
            for (qsizetype line = 0; line + 1 < starts.size(); line += 97) {
                QCOMPARE(buffer.lineOf(starts[line]), line);
                // The character before the next start is the last one of this line's break, and it
                // still belongs to this line.
                QCOMPARE(buffer.lineOf(starts[line + 1] - 1), line);
            }
        }
        QCOMPARE(buffer.text(), expected);
    }

    // A whole-text write keeps only the places that differ, one span each, and taking
    // it back (and back again) gives each text exactly.
    void wholeTextWriteKeepsEachDifference_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("spans");
        QTest::addColumn<int>("removed");
        // The unchanged sentence between the words keeps neighbouring differences from running
        // into one span.
        const QString filler = QStringLiteral("今日は天気がよいので散歩に出かけた。\r\n");
        QString before, after;
        for (int i = 0; i < 200; ++i) {
            before += filler + QStringLiteral("鰻丼");
            after += filler + QStringLiteral("天丼");
        }
        // Only the first character of each word differs, so 200 words give 200 spans of one
        // removed character.
        QTest::newRow("replace_all_same_length") << before << after << 200 << 200;
        // The new word shares no character with the old one, so both old characters go each time:
        // 200 times 2 is 400.
        QTest::newRow("replace_all_longer")
            << before << QString(before).replace(u"鰻丼"_qs, u"うな重と肝吸い"_qs) << 200 << 400;
        // Each half-width word is five characters long, its voiced marks counting as characters of
        // their own, so two words remove 10.
        QTest::newRow("half_width_voiced_kana_shrink")
            << filler + u"ｶﾞｲﾄﾞ"_qs + filler + u"ｶﾞｲﾄﾞ"_qs << filler + u"ガイド"_qs + filler + u"ガイド"_qs << 2 << 10;
        QTest::newRow("one_line_in_the_middle") << u"一行目\r\n鰻丼\r\n三行目"_qs << u"一行目\r\n天丼\r\n三行目"_qs << 1 << 1;
        // The -1 leaves the number of spans unchecked; what matters is that all 5000 old
        // characters are kept for the way back.
        QTest::newRow("nothing_alike") << QStringLiteral("a").repeated(5000) << QStringLiteral("b\n").repeated(3000) << -1 << 5000;
        QTest::newRow("from_empty") << QString() << u"新しい\r\n文"_qs << 1 << 0;
        QTest::newRow("unchanged") << before << before << 0 << 0;
    }
    void wholeTextWriteKeepsEachDifference()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, spans);
        QFETCH(int, removed);
        TextBuffer buffer;
        buffer.assign(before);
        const TextEdit edit = buffer.assign(after);
        if (spans >= 0)
            QCOMPARE(qsizetype(edit.spans.size()), spans);
        QCOMPARE(edit.removed.size(), removed);
        QCOMPARE(indexedStarts(buffer), scannedStarts(after));
        // revert returns the edit that undoes it, so the same call serves for undo and redo.
        const TextEdit redo = buffer.revert(edit);
        QCOMPARE(buffer.text(), before);
        QCOMPARE(indexedStarts(buffer), scannedStarts(before));
        buffer.revert(redo);
        QCOMPARE(buffer.text(), after);
        QCOMPARE(indexedStarts(buffer), scannedStarts(after));
    }

    void wholeTextWriteNamesTheLinesItRewrote()
    {
        TextBuffer buffer;
        buffer.assign(u"0\r\n1鰻\r\n2\r\n3鰻\r\n4\r\n5"_qs);
        buffer.assign(u"0\r\n1天\r\n2\r\n3天天\r\n\r\n4\r\n5"_qs);
        QCOMPARE(buffer.lastChange().firstLine, 1);
        QCOMPARE(buffer.lastChange().oldLines, 3);
        QCOMPARE(buffer.lastChange().newLines, 4);
        QCOMPARE(buffer.lineText(4), u""_qs);
    }

    void linesAndTheirBreaks()
    {
        TextBuffer buffer;
        buffer.assign(QStringLiteral("a\r\nb\nc\r\u2028d"));
        QCOMPARE(buffer.lineCount(), 4); // U+2028 is text
        QCOMPARE(buffer.lineText(0), QStringLiteral("a"));
        // The end of a line lies before its break, so the CR at 1 is not part of it.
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
        // Position 2 lies between the CR and the LF, so the answer moves back to 1, before the
        // pair.
        QTest::newRow("inside_crlf") << "a\r\nb" << 2 << 1;
        QTest::newRow("after_crlf") << "a\r\nb" << 3 << 3;
        QTest::newRow("inside_surrogates") << "a😀b" << 2 << 1;
        QTest::newRow("before_lone_low_surrogate") << QString::fromUtf16(u"a\xDC81", 2) << 1 << 1;
        // Positions outside the text are brought to the nearer end: 9 becomes 2 here, and -3
        // becomes 0 in the next row.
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

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestTextBuffer)
#include "test_textbuffer.moc"
