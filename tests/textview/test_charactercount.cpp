/*
 * Checks CharacterCount::of against totals counted by hand: line breaks add nothing, a tab or
 * control adds one, and a cluster of several code points adds one. Each row runs as its own case.
 */
#include "textview/charactercount.h"

#include <QTest>

class TestCharacterCount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsAsAWriterDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("characters");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("kana_and_kanji") << u"今日は良い天気。"_qs << 8;
        QTest::newRow("breaks_do_not_count") << u"あ\r\nい\nう\r\r\n"_qs << 3;
        QTest::newRow("surrogate_pairs") << u"𠮷野家𩸽"_qs << 4;
        // The literal is split because b would otherwise be read as one more hex digit of \xd800.
        QTest::newRow("lone_surrogates_count_once") << QString::fromUtf16(u"a\xd800" u"b\xdc00", 4) << 4;
        QTest::newRow("marks_join_their_letter") << u"e\u0301\u0323か\u3099"_qs << 2;
        QTest::newRow("mark_after_a_break_stands_alone") << u"\n\u0301"_qs << 1;
        // Five regional indicators pair from the left: two flags and one left over make 3.
        QTest::newRow("flags_pair_from_the_run_start") << u"🇯🇵🇫🇷🇩"_qs << 3;
        QTest::newRow("emoji_sequence") << u"a👨‍👩‍👧b"_qs << 3;
        QTest::newRow("variation_sequence") << u"葛\U000E0100城"_qs << 2;
        QTest::newRow("hangul_syllable_of_jamo") << u"\u1100\u1161\u11A8"_qs << 1;
        QTest::newRow("tab_and_controls") << u"a\tb\u0001"_qs << 4;
    }
    void countsAsAWriterDoes()
    {
        QFETCH(QString, text);
        QFETCH(int, characters);
        QCOMPARE(CharacterCount::of(text), characters);
    }
};

QTEST_GUILESS_MAIN(TestCharacterCount)
#include "test_charactercount.moc"
