#include "textview/wraprules.h"

#include <QTest>

namespace {
// A line wrapped whole, row by row, at `room` units a row.
QList<QString> rows(const QString &line, qsizetype room)
{
    QList<QString> rows;
    for (qsizetype start = 0; start < line.size();) {
        const qsizetype end = WrapRules::rowEnd(line, start, start + room);
        if (end <= start)
            return rows << QStringLiteral("<stuck>");
        rows << line.sliced(start, end - start);
        start = end;
    }
    return rows;
}
}

class TestWrapRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The room ends just before the character: it must not begin the next row, so the
    // row gives up the character before it too.
    void noRowBeginsWith_data()
    {
        QTest::addColumn<QString>("character");
        const QString closing = QStringLiteral("」』）］｝〕〉》】〙〗〟’”)]}｣"
                                               "、。，．・：；？！!?:;,.‼⁇"
                                               "ーｰヽヾゝゞ々〻〜゠"
                                               "ぁぃぅぇぉっゃゅょゎゕゖ"
                                               "ァィゥェォッャュョヮヵヶㇰㇷㇻㇿｧｯｬ");
        for (const QChar c : closing)
            QTest::addRow("U+%04X", c.unicode()) << QString(c);
    }
    void noRowBeginsWith()
    {
        QFETCH(QString, character);
        const QString line = QStringLiteral("あいう") + character + QStringLiteral("えお");
        QCOMPARE(WrapRules::rowEnd(line, 0, 3), 2);
        QVERIFY(!WrapRules::mayBeginRow(character[0].unicode()));
    }

    // The room ends just after the character: it must not end the row. A quotation
    // mark also stays with the character before it (the breaker's rule for quotes).
    void noRowEndsWith_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("end");
        const QString opening = QStringLiteral("「『（［｛〔〈《【〘〖〝([{｢");
        for (const QChar c : opening)
            QTest::addRow("U+%04X", c.unicode()) << QString(c) << 2;
        for (const QChar c : QStringLiteral("‘“"))
            QTest::addRow("U+%04X", c.unicode()) << QString(c) << 1;
    }
    void noRowEndsWith()
    {
        QFETCH(QString, character);
        QFETCH(int, end);
        const QString line = QStringLiteral("あい") + character + QStringLiteral("うえ");
        QCOMPARE(WrapRules::rowEnd(line, 0, 3), end);
        QVERIFY(!WrapRules::mayEndRow(character[0].unicode()));
    }

    void rowEnds_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("end");
        QTest::newRow("kana_break_where_the_room_ends") << "あいうえお" << 0 << 3 << 3;
        QTest::newRow("a_later_row") << "あいうえおかき" << 3 << 5 << 5;
        QTest::newRow("room_past_the_line") << "あいう" << 0 << 10 << 3;
        QTest::newRow("words_break_after_the_space") << "ab cd ef" << 0 << 4 << 3;
        QTest::newRow("a_word_longer_than_the_row_is_cut") << "abcdefgh" << 0 << 3 << 3;
        QTest::newRow("two_closing_marks_go_with_the_kana") << "あいう」。えお" << 0 << 4 << 2;
        QTest::newRow("a_surrogate_pair_is_not_split") << "\U0002000B\U0002000B\U0002000B" << 0 << 3 << 2;
        QTest::newRow("a_combining_sequence_is_not_split") << "ae\u0301\u0301bc" << 0 << 2 << 1;
        QTest::newRow("at_least_one_grapheme") << "e\u0301\u0301x" << 0 << 1 << 3;
        QTest::newRow("only_forbidden_places_cut_at_the_room") << "「「「「「" << 0 << 2 << 2;
    }
    void rowEnds()
    {
        QFETCH(QString, line);
        QFETCH(int, start);
        QFETCH(int, limit);
        QFETCH(int, end);
        QCOMPARE(WrapRules::rowEnd(line, start, limit), end);
    }

    // A paragraph wrapped at every width with room for 「ちょっ: each row keeps both
    // rules, and the rows give the line back whole.
    void paragraphKeepsTheRules_data()
    {
        QTest::addColumn<int>("room");
        for (int room = 4; room <= 12; ++room)
            QTest::addRow("%d", room) << room;
    }
    void paragraphKeepsTheRules()
    {
        QFETCH(int, room);
        const QString paragraph = QStringLiteral("「ちょっと待って！」と彼女は言った。ショッピングセンターの"
                                                 "エスカレーターで、ぼくらは（たぶん）きっと会うだろう……。"
                                                 "それから、『ゆっくり』歩いた。");
        const QList<QString> wrapped = rows(paragraph, room);
        QCOMPARE(wrapped.join(QString()), paragraph);
        for (qsizetype r = 0; r < wrapped.size(); ++r) {
            const QString &row = wrapped[r];
            QVERIFY2(row.size() <= room, qPrintable(row));
            if (r > 0)
                QVERIFY2(WrapRules::mayBeginRow(row.front().unicode()), qPrintable(row));
            if (r + 1 < wrapped.size())
                QVERIFY2(WrapRules::mayEndRow(row.back().unicode()), qPrintable(row));
        }
    }

    // A row looks back only so far for its break, so a line of ten million units
    // without a place to break still wraps row by row.
    void longUnbrokenLine()
    {
        const QString line(10'000'000, u'a');
        QCOMPARE(WrapRules::rowEnd(line, 5'000'000, 5'000'080), 5'000'080);
    }
};

QTEST_GUILESS_MAIN(TestWrapRules)
#include "test_wraprules.moc"
