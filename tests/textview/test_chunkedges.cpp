/*
 * Pins down where text may be cut: isSafeEdge and isEdgeBetweenScripts judge one offset, and
 * nextSafeEdge searches onward from one. Qt Test runs each test once per row of its _data slot,
 * and QFETCH reads the row by column name. Most tables hold answers worked out by hand, while the
 * last test takes ICU's cluster ends from clusterEdges as its reference. Offsets count UTF-16
 * units, so an emoji such as 😀 takes two.
 */
#include "textview/chunkedges.h"

#include <QTest>

#include <unicode/ubrk.h>

namespace {
// Where ICU ends a grapheme cluster in text, separators shown as spaces as the layouts
// show them.
QList<qsizetype> clusterEdges(QString text)
{
    // The parameter is a copy, so the caller's text stays as it was. One unit replaces one unit,
    // which keeps ICU's offsets valid for the original. The swap changes the answer: a mark joins
    // a space before it, but not a raw separator.
    for (QChar &c : text) {
        if (isShownAsSpace(c.unicode()))
            c = u' ';
    }
    UErrorCode status = U_ZERO_ERROR;
    // The iterator reads the string's own buffer, so text must stay alive and unchanged until
    // ubrk_close.
    UBreakIterator *clusters = ubrk_open(UBRK_CHARACTER, "ja", reinterpret_cast<const UChar *>(text.utf16()),
                                         int32_t(text.size()), &status);
    QList<qsizetype> edges;
    // Both ends are included: "ab" gives 0, 1 and 2.
    for (int32_t at = ubrk_first(clusters); U_SUCCESS(status) && at != UBRK_DONE; at = ubrk_next(clusters))
        edges << at;
    ubrk_close(clusters);
    return edges;
}
}

class TestChunkEdges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void safeEdges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("safe");
        QTest::newRow("two_letters") << "ab" << 1 << true;
        QTest::newRow("kana_and_kanji") << "か漢" << 1 << true;
        QTest::newRow("before_a_mark") << "e\u0301" << 1 << false;
        // ICU does end a cluster here. A safe edge asks for more than that, so false is right for
        // some cluster ends too.
        QTest::newRow("after_a_mark") << "e\u0301x" << 2 << false;
        QTest::newRow("beside_a_tab") << "a\tb" << 1 << true;
        // The explicit length is needed because the text starts with a null unit, which would
        // otherwise end it. The mark cannot join a control, so the edge between them is safe.
        QTest::newRow("control_before_a_mark") << QString::fromUtf16(u"\0\u0301", 2) << 1 << true;
        QTest::newRow("inside_a_surrogate_pair") << "😀" << 1 << false;
        // A joiner typed later would join the two: an edit rechecks the edge.
        QTest::newRow("between_two_emoji") << "😀😀" << 2 << true;
        QTest::newRow("before_a_joiner") << "😀\u200d😀" << 2 << false;
        QTest::newRow("after_a_joiner") << "😀\u200d😀" << 3 << false;
        QTest::newRow("regional_indicators") << "🇯🇵" << 2 << false;
        // Two whole syllables are two clusters, yet the edge between them is still refused.
        QTest::newRow("hangul_syllables") << "가각" << 1 << false;
        QTest::newRow("after_a_prepended_character") << "a\u0600b" << 2 << false;
        QTest::newRow("before_a_lone_surrogate") << QString::fromUtf16(u"a\xd800" "b", 3) << 1 << false;
        QTest::newRow("before_an_unassigned_character") << "a\u0378" << 1 << false;
        QTest::newRow("line_separator_shown_as_a_space") << "a\u2028b" << 1 << true;
        QTest::newRow("at_the_start") << "ab" << 0 << false;
        QTest::newRow("at_the_end") << "ab" << 2 << false;
    }
    void safeEdges()
    {
        QFETCH(QString, text);
        QFETCH(int, at);
        QTEST(isSafeEdge(text, at), "safe");
    }

    void edgesBetweenScripts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("between");
        QTest::newRow("kana") << "かな" << 1 << true;
        QTest::newRow("latin_letters") << "ab" << 1 << true;
        QTest::newRow("latin_and_kana") << "aあ" << 1 << true;
        QTest::newRow("before_a_digit") << "a1" << 1 << false;
        QTest::newRow("before_a_space") << "a b" << 1 << false;
        QTest::newRow("after_a_space") << "a b" << 2 << false;
        QTest::newRow("after_a_joining_letter") << "بب" << 1 << false;
        QTest::newRow("before_a_mark") << "e\u0301" << 1 << false;
    }
    void edgesBetweenScripts()
    {
        QFETCH(QString, text);
        QFETCH(int, at);
        QTEST(isEdgeBetweenScripts(text, at), "between");
    }

    // An edge between scripts within reach first, then a safe edge that joins nothing,
    // then any safe edge, then the end.
    void nextSafeEdgeChoosesInOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("reach");
        QTest::addColumn<int>("edge");
        QTest::newRow("letters") << "abcdef" << 2 << 10 << 2;
        QTest::newRow("past_digits_to_letters") << "x1ab" << 1 << 3 << 3;
        // The first edge between two letters is at 6, past 1 + 2 = 3, so the search falls back to
        // the safe edge at 1.
        QTest::newRow("letters_out_of_reach") << "x1234ab" << 1 << 2 << 1;
        QTest::newRow("digits_only") << "12345" << 1 << 3 << 1;
        QTest::newRow("joined_letters") << "ببببب" << 1 << 2 << 1;
        // Offsets 1 and 2 lie inside the joined word and 3 is before the space, so 4, just after
        // the space, is the first that joins nothing.
        QTest::newRow("arabic_word_then_space") << "ببب بب" << 1 << 4 << 4;
        // Each offset before the end touches a mark, so no edge is safe and the end, 6, is given.
        QTest::newRow("marks_everywhere") << "e\u0301e\u0301e\u0301" << 1 << 6 << 6;
    }
    void nextSafeEdgeChoosesInOrder()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, reach);
        QTEST(int(nextSafeEdge(text, from, text.size(), reach)), "edge");
    }

    // Whatever the text, a safe edge is where ICU ends a cluster, and so is the edge
    // nextSafeEdge gives.
    void safeEdgesEndClusters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("japanese") << "今日は、雨。カタカナ１２３abc";
        QTest::newRow("marks") << "cafe\u0301 nai\u0308ve a\u0300\u0301\u0302b\u0903x";
        QTest::newRow("emoji") << "ab🇯🇵🇯🇵cd👨‍👩‍👧‍👦ef👍🏽👍🏽gh😀\u200d😀";
        QTest::newRow("hangul_jamo") << "\u1100\u1161\u11a8가각\u1100x yz";
        QTest::newRow("arabic_and_hebrew") << "مرحبا بالعالم שלום \u0600\u0661x";
        QTest::newRow("controls_and_separators") << QString::fromUtf16(u"a\0\u0301\t\u2028\u0301\u2029b\x7f", 10);
    }
    void safeEdgesEndClusters()
    {
        QFETCH(QString, text);
        const QList<qsizetype> edges = clusterEdges(text);
        int safe = 0;
        for (qsizetype at = 0; at <= text.size(); ++at) {
            // The check goes one way only: a cluster end that isSafeEdge refuses is no failure.
            if (!isSafeEdge(text, at))
                continue;
            ++safe;
            QVERIFY2(edges.contains(at), qPrintable(QStringLiteral("edge %1").arg(at)));
            // Starting one unit before a safe edge makes the search choose for itself. Its
            // fallback to the end of the text passes as well, since ICU lists that as an edge.
            QVERIFY(edges.contains(nextSafeEdge(text, at > 0 ? at - 1 : 0, text.size(), 4)));
        }
        // Without this, an isSafeEdge that refused everything would skip each check above and
        // pass.
        QVERIFY(safe > 0);
    }
};

QTEST_GUILESS_MAIN(TestChunkEdges)
#include "test_chunkedges.moc"
