/*
 * Checks searching and whole-string equality on plain strings, first from tables of cases and then
 * on generated texts. Loose comparison works on folded text, in which case, width and kana forms
 * become alike and a character with its joining mark becomes one. Matches are still reported in
 * units of the unfolded text. The later tests therefore check the fold against its per-unit table,
 * the finder's kept fold against changed texts, and reported runs against the fold's boundaries.
 */
#include "editing/find.h"
#include "editing/textcompare.h"
#include "editing/textcomparetable.h"

#include <QRandomGenerator>
#include <QTest>

// find() and the whole-string comparison under both modes, on bare strings.
class TextCompareTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsUnderMode_data();
    void findsUnderMode();
    void comparesWholeStrings_data();
    void comparesWholeStrings();
    void keptFoldFollowsTheText();
    void blockFoldAgreesWithTable();
    void matchedRunsFoldLikeTheSearch();
};

void TextCompareTest::findsUnderMode_data()
{
    // Start and position count from 1 in UTF-16 units, and position 0 with length 0 means that
    // nothing was found.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");

    QTest::newRow("ascii_case_ignored") << u"xxABCx"_qs << u"abc"_qs << 1 << false << 3 << 3;
    QTest::newRow("ascii_case_kept_when_exact") << u"xxABCx"_qs << u"abc"_qs << 1 << true << 0 << 0;
    QTest::newRow("exact_skips_other_forms") << u"ＡＢＣ ａｂｃ ABC abc"_qs << u"abc"_qs << 1 << true << 13 << 3;
    QTest::newRow("fullwidth_lower") << u"1ａｂｃ"_qs << u"abc"_qs << 1 << false << 2 << 3;
    QTest::newRow("fullwidth_upper") << u"ＡＢＣ"_qs << u"abc"_qs << 1 << false << 1 << 3;
    QTest::newRow("greek_case") << u"ΑΒΓ"_qs << u"αβγ"_qs << 1 << false << 1 << 3;
    // Starting at 2 skips the first word, although it would match from 1, so the result is the
    // second word at 5.
    QTest::newRow("cyrillic_case") << u"дом ДОМ"_qs << u"ДОМ"_qs << 2 << false << 5 << 3;
    QTest::newRow("ideographic_space_is_space") << u"a\u3000b"_qs << u"a b"_qs << 1 << false << 1 << 3;
    QTest::newRow("katakana_finds_hiragana") << u"ひらがな"_qs << u"ヒラガナ"_qs << 1 << false << 1 << 4;
    QTest::newRow("hiragana_finds_katakana") << u"カタカナ"_qs << u"かたかな"_qs << 1 << false << 1 << 4;
    QTest::newRow("hiragana_finds_halfwidth") << u"ｶﾀｶﾅ"_qs << u"かたかな"_qs << 1 << false << 1 << 4;
    // Five units in the text match four in the search, because the first two units join into one
    // character. The length reported is that of the text, 5.
    QTest::newRow("voiced_halfwidth_joins") << u"ｶﾞｯｺｳ"_qs << u"がっこう"_qs << 1 << false << 1 << 5;
    QTest::newRow("semi_voiced_halfwidth_joins") << u"ﾊﾟﾝ"_qs << u"パン"_qs << 1 << false << 1 << 3;
    QTest::newRow("halfwidth_vu") << u"ｳﾞｧ"_qs << u"ヴァ"_qs << 1 << false << 1 << 3;
    QTest::newRow("halfwidth_search_in_fullwidth") << u"ガッコウ"_qs << u"ｶﾞｯｺｳ"_qs << 1 << false << 1 << 4;
    QTest::newRow("combining_mark_joins") << u"か\u3099き"_qs << u"がき"_qs << 1 << false << 1 << 3;
    QTest::newRow("voiced_differs") << u"かき"_qs << u"がき"_qs << 1 << false << 0 << 0;
    // The mark belongs to the character before it, so the plain kana must not be found inside the
    // voiced one.
    QTest::newRow("unvoiced_not_inside_voiced") << u"ｶﾞ"_qs << u"か"_qs << 1 << false << 0 << 0;
    QTest::newRow("small_kana_differs") << u"ぁい"_qs << u"あい"_qs << 1 << false << 0 << 0;
    QTest::newRow("small_halfwidth_is_small") << u"ｧｲ"_qs << u"ぁい"_qs << 1 << false << 1 << 2;
    // The first four units fold into two characters, which puts the match third in the folded
    // text; it must be carried back to 5 in the original.
    QTest::newRow("positions_after_joins") << u"ｶﾞｷﾞabc"_qs << u"ABC"_qs << 1 << false << 5 << 3;
    // Unit 2 is the mark of the first pair. A match cannot begin there, so the next whole pair at
    // 3 is the result.
    QTest::newRow("start_inside_joined_pair") << u"ｶﾞｶﾞ"_qs << u"ガ"_qs << 2 << false << 3 << 2;
    QTest::newRow("start_at_match") << u"abab"_qs << u"ab"_qs << 3 << true << 3 << 2;
    QTest::newRow("start_after_last_match") << u"abab"_qs << u"ab"_qs << 4 << false << 0 << 0;
    QTest::newRow("start_beyond_end") << u"abc"_qs << u"c"_qs << 5 << true << 0 << 0;
    QTest::newRow("start_below_one_is_one") << u"abc"_qs << u"a"_qs << 0 << true << 1 << 1;
    QTest::newRow("empty_search_has_no_occurrence") << u"abc"_qs << QString() << 1 << false << 0 << 0;
    // The first character takes two units, a surrogate pair, so the match begins at 3.
    QTest::newRow("surrogate_pair_kept") << u"𠀋ｶﾞ"_qs << u"が"_qs << 1 << false << 3 << 2;
}

void TextCompareTest::findsUnderMode()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(int, start);
    QFETCH(bool, exact);
    QFETCH(int, position);
    QFETCH(int, length);

    const FindMatch match = find(start, text, search, exact ? CompareMode::Exact : CompareMode::Text);
    QCOMPARE(match.position, position);
    QCOMPARE(match.length, length);
}

void TextCompareTest::comparesWholeStrings_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("equal");

    QTest::newRow("exact_same") << u"かな"_qs << u"かな"_qs << true << true;
    QTest::newRow("exact_case_differs") << u"abc"_qs << u"ABC"_qs << true << false;
    QTest::newRow("exact_kana_differs") << u"かな"_qs << u"カナ"_qs << true << false;
    QTest::newRow("text_width_and_case") << u"ＡＢＣ"_qs << u"abc"_qs << false << true;
    QTest::newRow("text_joined_voiced") << u"ｶﾞｯｺｳ"_qs << u"がっこう"_qs << false << true;
    QTest::newRow("text_voiced_differs") << u"か"_qs << u"が"_qs << false << false;
    QTest::newRow("text_small_differs") << u"あ"_qs << u"ぁ"_qs << false << false;
    QTest::newRow("text_prefix_is_not_equal") << u"abc"_qs << u"abcd"_qs << false << false;
    // A null string and an empty one are equal.
    QTest::newRow("text_empty_strings") << QString() << u""_qs << false << true;
}

void TextCompareTest::comparesWholeStrings()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, exact);
    QFETCH(bool, equal);

    const CompareMode mode = exact ? CompareMode::Exact : CompareMode::Text;
    QCOMPARE(textEquals(a, b, mode), equal);
    // Equality must not depend on which side is folded or shorter, so each row is also tried the
    // other way round.
    QCOMPARE(textEquals(b, a, mode), equal);
}

// A kept fold must never answer for a text that has changed since.
void TextCompareTest::keptFoldFollowsTheText()
{
    // One finder serves all the calls below, since only a finder that is used again can answer
    // from an old fold.
    TextFinder finder;
    QString text = u"abcかな"_qs;
    QCOMPARE(finder.find(1, text, u"カナ"_qs, CompareMode::Text).position, 4);

    // Length and possibly the buffer stay the same here, so neither is enough to recognise a kept
    // text. A stale fold would still give 4.
    text[3] = u'x'; // same length, changed in place
    QCOMPARE(finder.find(1, text, u"カナ"_qs, CompareMode::Text).position, 0);

    const QString other = u"かなabc"_qs; // another text of the same length
    QCOMPARE(finder.find(1, other, u"カナ"_qs, CompareMode::Text).position, 1);
    QCOMPARE(finder.find(2, QString(other), u"ABC"_qs, CompareMode::Text).position, 3);
}

// Runs of common characters are folded in blocks; every unit must come out as the
// per-unit table says, wherever it falls in a block.
void TextCompareTest::blockFoldAgreesWithTable()
{
    const TextFoldTable &table = TextFoldTable::instance();
    QString units;
    QString expected;
    for (char32_t c = 0; c < 0x10000; ++c) {
        // Surrogates and units whose fold depends on their neighbours are left out. What remains
        // folds one for one, so units and expected keep the same length and can be sliced at the
        // same offset.
        if (QChar::isSurrogate(c) || table.folded(char16_t(c)) == TextFoldTable::kNeedsContext)
            continue;
        units += QChar(c);
        expected += QChar(table.folded(char16_t(c)));
    }
    // Dropping 0 to 7 units from the front moves each later character through eight different
    // places relative to the start of the text.
    for (qsizetype offset = 0; offset < 8; ++offset) {
        const FoldedText folded(QStringView(units).sliced(offset));
        QCOMPARE(folded.text(), QStringView(expected).sliced(offset));
    }
}

// Random texts thick with joining marks: every run find() reports must fold like the
// search and lie on the fold's own boundaries (never cut a joined character).
void TextCompareTest::matchedRunsFoldLikeTheSearch()
{
    const QStringList pieces{u"a"_qs, u"A"_qs, u"ｶ"_qs, u"ﾞ"_qs, u"か"_qs, u"が"_qs, u"\u3099"_qs, u"e"_qs,
                             u"\u0301"_qs, u"\u0323"_qs, u"𠀋"_qs, u"ﾊ"_qs, u"ﾟ"_qs};
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    QRandomGenerator random(20240501);
    const auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        return text;
    };
    int matches = 0;
    for (int round = 0; round < 300; ++round) {
        const QString text = randomText(60);
        const QString search = randomText(1 + random.bounded(3));
        const QString folded = FoldedText(text).text();
        TextFinder finder;
        // Going on one unit behind the start of a match, not behind its end, also tries
        // overlapping matches and starts that fall inside a joined character.
        for (FindMatch match = finder.find(1, text, search, CompareMode::Text); match.found();
             match = finder.find(match.position + 1, text, search, CompareMode::Text)) {
            const QStringView view(text);
            const QStringView run = view.sliced(match.position - 1, match.length);
            QVERIFY2(textEquals(run, search, CompareMode::Text), qPrintable(text + u" / "_qs + search));
            // The text before the match, the match and the text after it are folded separately and
            // put together again. If the match cut a kana from its mark, the two would fold apart
            // and the result would differ from the fold of the whole.
            const QString split = FoldedText(view.first(match.position - 1)).text() + FoldedText(run).text()
                                  + FoldedText(view.sliced(match.position - 1 + match.length)).text();
            QCOMPARE(split, folded);
            ++matches;
        }
    }
    // Without this the test would also pass if no search ever matched and the loop body never ran.
    QVERIFY(matches > 100); // the alphabet is small enough for the searches to hit
}

QTEST_APPLESS_MAIN(TextCompareTest)
#include "test_textcompare.moc"
