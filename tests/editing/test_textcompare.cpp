/*
 * Checks exact and folded text search, whole-string equality and the fold beneath them. Two
 * table-driven tests feed bare strings to find() and textEquals() and pin down where a match may
 * begin and end. The others reuse one TextFinder over changing texts, hold FoldedText against
 * TextFoldTable, and fold the pieces around random matches again. Each test builds its own data,
 * so none depends on another having run.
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
    // Qt Test runs the slot ending in _data first, then calls its partner once for each row that
    // was added.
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
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    // Starts and positions count UTF-16 units from 1, and a length counts units of the searched
    // text, not of the search string. Position 0 with length 0 stands for no match.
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
    QTest::newRow("cyrillic_case") << u"дом ДОМ"_qs << u"ДОМ"_qs << 2 << false << 5 << 3;
    QTest::newRow("ideographic_space_is_space") << u"a\u3000b"_qs << u"a b"_qs << 1 << false << 1 << 3;
    QTest::newRow("katakana_finds_hiragana") << u"ひらがな"_qs << u"ヒラガナ"_qs << 1 << false << 1 << 4;
    QTest::newRow("hiragana_finds_katakana") << u"カタカナ"_qs << u"かたかな"_qs << 1 << false << 1 << 4;
    QTest::newRow("hiragana_finds_halfwidth") << u"ｶﾀｶﾅ"_qs << u"かたかな"_qs << 1 << false << 1 << 4;
    // The text spends five units on what the search writes in four, because ｶﾞ is a kana and a
    // mark; the length reported is the text's five.
    QTest::newRow("voiced_halfwidth_joins") << u"ｶﾞｯｺｳ"_qs << u"がっこう"_qs << 1 << false << 1 << 5;
    QTest::newRow("semi_voiced_halfwidth_joins") << u"ﾊﾟﾝ"_qs << u"パン"_qs << 1 << false << 1 << 3;
    QTest::newRow("halfwidth_vu") << u"ｳﾞｧ"_qs << u"ヴァ"_qs << 1 << false << 1 << 3;
    QTest::newRow("halfwidth_search_in_fullwidth") << u"ガッコウ"_qs << u"ｶﾞｯｺｳ"_qs << 1 << false << 1 << 4;
    QTest::newRow("combining_mark_joins") << u"か\u3099き"_qs << u"がき"_qs << 1 << false << 1 << 3;
    QTest::newRow("voiced_differs") << u"かき"_qs << u"がき"_qs << 1 << false << 0 << 0;
    // A voiced kana is one character: its base and its mark are not found inside it.
    QTest::newRow("unvoiced_not_inside_voiced") << u"ガが"_qs << u"か"_qs << 1 << false << 0 << 0;
    QTest::newRow("halfwidth_base_not_inside_voiced") << u"ガが"_qs << u"ｶ"_qs << 1 << false << 0 << 0;
    QTest::newRow("semi_voiced_base_not_inside") << u"ぱ"_qs << u"ハ"_qs << 1 << false << 0 << 0;
    QTest::newRow("mark_not_inside_voiced") << u"ガが"_qs << u"ﾞ"_qs << 1 << false << 0 << 0;
    // A kana and the combining mark it composes with are one character, as が is.
    QTest::newRow("unvoiced_not_inside_combining_pair") << u"か\u3099"_qs << u"か"_qs << 1 << false << 0 << 0;
    QTest::newRow("halfwidth_base_not_inside_combining_pair")
        << u"ｶ\u3099"_qs << u"ｶ"_qs << 1 << false << 0 << 0;
    // So does any pair whose composition folds to several units, as ǰ folds to j and U+030C.
    QTest::newRow("base_not_inside_canonical_pair") << u"j\u030C"_qs << u"j"_qs << 1 << false << 0 << 0;
    QTest::newRow("small_kana_differs") << u"ぁい"_qs << u"あい"_qs << 1 << false << 0 << 0;
    QTest::newRow("small_halfwidth_is_small") << u"ｧｲ"_qs << u"ぁい"_qs << 1 << false << 1 << 2;
    QTest::newRow("positions_after_joins") << u"ｶﾞｷﾞabc"_qs << u"ABC"_qs << 1 << false << 5 << 3;
    // Start 2 falls on the mark of the first pair. That pair begins before the start and is passed
    // over, so the match is the second pair, units 3 and 4.
    QTest::newRow("start_inside_joined_pair") << u"ｶﾞｶﾞ"_qs << u"ガ"_qs << 2 << false << 3 << 2;
    QTest::newRow("start_at_match") << u"abab"_qs << u"ab"_qs << 3 << true << 3 << 2;
    QTest::newRow("start_after_last_match") << u"abab"_qs << u"ab"_qs << 4 << false << 0 << 0;
    QTest::newRow("start_beyond_end") << u"abc"_qs << u"c"_qs << 5 << true << 0 << 0;
    QTest::newRow("start_below_one_is_one") << u"abc"_qs << u"a"_qs << 0 << true << 1 << 1;
    QTest::newRow("empty_search_has_no_occurrence") << u"abc"_qs << QString() << 1 << false << 0 << 0;
    // 𠀋 takes two UTF-16 units, so the kana after it begins at 3.
    QTest::newRow("surrogate_pair_kept") << u"𠀋ｶﾞ"_qs << u"が"_qs << 1 << false << 3 << 2;
    // The look-alikes a save writes as one code fold together.
    QTest::newRow("fullwidth_tilde_finds_wave_dash") << u"10〜20"_qs << u"～"_qs << 1 << false << 3 << 1;
    QTest::newRow("wave_dash_finds_fullwidth_tilde") << u"10～20"_qs << u"〜"_qs << 1 << false << 3 << 1;
    QTest::newRow("wave_dash_finds_tilde") << u"10~20"_qs << u"〜"_qs << 1 << false << 3 << 1;
    QTest::newRow("fullwidth_minus_finds_minus_sign") << u"5−3"_qs << u"－"_qs << 1 << false << 2 << 1;
    QTest::newRow("double_vertical_lines") << u"a∥b"_qs << u"‖"_qs << 1 << false << 2 << 1;
    QTest::newRow("em_dash_finds_horizontal_bar") << u"a―b"_qs << u"—"_qs << 1 << false << 2 << 1;
    QTest::newRow("cent_sign_finds_fullwidth") << u"5￠"_qs << u"¢"_qs << 1 << false << 2 << 1;
    // Full case folding: one character may fold to several, and a match spans whole ones.
    QTest::newRow("upper_case_finds_sharp_s") << u"Straße"_qs << u"STRASSE"_qs << 1 << false << 1 << 6;
    QTest::newRow("sharp_s_finds_ss") << u"STRASSE"_qs << u"straße"_qs << 1 << false << 1 << 7;
    QTest::newRow("sharp_s_alone") << u"Maße"_qs << u"SS"_qs << 1 << false << 3 << 1;
    QTest::newRow("capital_sharp_s") << u"STRAẞE"_qs << u"strasse"_qs << 1 << false << 1 << 6;
    QTest::newRow("half_of_sharp_s_is_no_match") << u"ß"_qs << u"s"_qs << 1 << false << 0 << 0;
    // The text folds to sss. Its first two units are the whole of ß, so the match is that one
    // character and the plain s stays outside it.
    QTest::newRow("ss_is_the_sharp_s_not_its_half_and_s") << u"ßs"_qs << u"ss"_qs << 1 << false << 1 << 1;
    QTest::newRow("match_may_not_begin_inside_sharp_s") << u"ßsx"_qs << u"sx"_qs << 1 << false << 2 << 2;
    QTest::newRow("positions_after_expansion") << u"ßabc"_qs << u"ABC"_qs << 1 << false << 2 << 3;
    // From position 2 the text folds to s, ss, s. The ss that starts on the plain s would end
    // halfway through the second ß, so it is refused, and the match is the ß at 3, one unit long.
    QTest::newRow("start_after_expansion") << u"ßsßs"_qs << u"ß"_qs << 2 << false << 3 << 1;
    QTest::newRow("ligature") << u"ﬁle"_qs << u"FILE"_qs << 1 << false << 1 << 3;
    QTest::newRow("exact_keeps_sharp_s") << u"STRASSE Straße"_qs << u"straße"_qs << 1 << true << 0 << 0;
    // A spacing sound mark joins the kana before it, as a half-width one does.
    QTest::newRow("spacing_voiced_mark_joins") << u"か゛き"_qs << u"がき"_qs << 1 << false << 1 << 3;
    QTest::newRow("spacing_semi_voiced_mark_joins") << u"は゜ん"_qs << u"パン"_qs << 1 << false << 1 << 3;
    QTest::newRow("voiced_finds_spacing_pair") << u"が"_qs << u"か゛"_qs << 1 << false << 1 << 1;
    QTest::newRow("halfwidth_mark_after_fullwidth_kana") << u"カﾞ"_qs << u"が"_qs << 1 << false << 1 << 2;
    // A kana and a spacing or half-width mark are two characters, each found on its own, and
    // a search may end on the first of them.
    QTest::newRow("unvoiced_finds_base_of_spacing_pair") << u"か゛"_qs << u"か"_qs << 1 << false << 1 << 1;
    QTest::newRow("halfwidth_base_of_halfwidth_pair") << u"ｶﾞｷﾞ"_qs << u"ｶ"_qs << 1 << false << 1 << 1;
    QTest::newRow("halfwidth_base_of_second_pair") << u"ｶﾞｷﾞ"_qs << u"ｷ"_qs << 1 << false << 3 << 1;
    QTest::newRow("unvoiced_finds_base_of_halfwidth_pair") << u"ガｶﾞ"_qs << u"か"_qs << 1 << false << 2 << 1;
    QTest::newRow("mark_of_halfwidth_pair") << u"ガｶﾞ"_qs << u"゛"_qs << 1 << false << 3 << 1;
    QTest::newRow("mark_then_kana_across_pairs") << u"ｶﾞｷﾞ"_qs << u"ﾞｷ"_qs << 1 << false << 2 << 2;
    // The match takes ガ whole and then only the ｶ of the pair after it, two units in all; the last
    // mark stays outside.
    QTest::newRow("search_ends_on_base_of_pair") << u"ガｶﾞ"_qs << u"ｶﾞｶ"_qs << 1 << false << 1 << 2;
    QTest::newRow("wa_with_mark") << u"ヷ"_qs << u"ﾜﾞ"_qs << 1 << false << 1 << 1;
    QTest::newRow("voiced_iteration_mark") << u"ゞ"_qs << u"ヽ゛"_qs << 1 << false << 1 << 1;
    QTest::newRow("exact_finds_halfwidth_base") << u"ｶﾞｷﾞ"_qs << u"ｶ"_qs << 1 << true << 1 << 1;
    QTest::newRow("lone_spacing_mark_stays") << u"゛a"_qs << u"゛A"_qs << 1 << false << 1 << 2;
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
    QTest::newRow("text_empty_strings") << QString() << u""_qs << false << true;
    QTest::newRow("text_sharp_s") << u"Straße"_qs << u"STRASSE"_qs << false << true;
    QTest::newRow("text_wave_dash") << u"〜"_qs << u"～"_qs << false << true;
    QTest::newRow("text_spacing_mark_pair") << u"か゛"_qs << u"ガ"_qs << false << true;
    QTest::newRow("text_combining_mark_pair") << u"か\u3099"_qs << u"ｶﾞ"_qs << false << true;
    QTest::newRow("text_semi_voiced_forms") << u"ﾊﾟ"_qs << u"ぱ"_qs << false << true;
    QTest::newRow("text_base_is_not_voiced") << u"ｶ"_qs << u"ガ"_qs << false << false;
    QTest::newRow("exact_sharp_s_differs") << u"ß"_qs << u"ss"_qs << true << false;
}

void TextCompareTest::comparesWholeStrings()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, exact);
    QFETCH(bool, equal);

    const CompareMode mode = exact ? CompareMode::Exact : CompareMode::Text;
    QCOMPARE(textEquals(a, b, mode), equal);
    // The two sides may differ in length before folding, as Straße and STRASSE do, so the answer
    // is checked in both orders.
    QCOMPARE(textEquals(b, a, mode), equal);
}

// A kept fold must never answer for a text that has changed since.
void TextCompareTest::keptFoldFollowsTheText()
{
    // One finder serves all four searches, so whatever it keeps from one call is still there in
    // the next.
    TextFinder finder;
    QString text = u"abcかな"_qs;
    QCOMPARE(finder.find(1, text, u"カナ"_qs, CompareMode::Text).position, 4);

    // Index 3 is か, so the text becomes abcxな and the match found at 4 is gone.
    text[3] = u'x'; // same length, changed in place
    QCOMPARE(finder.find(1, text, u"カナ"_qs, CompareMode::Text).position, 0);

    const QString other = u"かなabc"_qs; // another text of the same length
    QCOMPARE(finder.find(1, other, u"カナ"_qs, CompareMode::Text).position, 1);
    // The argument is a temporary copy of the same string, with a new start and search. The answer
    // must follow those too: abc begins at 3.
    QCOMPARE(finder.find(2, QString(other), u"ABC"_qs, CompareMode::Text).position, 3);
}

// Runs of common characters are folded in blocks, voiced kana decomposed there; every unit
// must come out as the per-unit table says, wherever it falls in a block.
void TextCompareTest::blockFoldAgreesWithTable()
{
    const TextFoldTable &table = TextFoldTable::instance();
    QString units;
    QString expected;
    // The counter is wider than a UTF-16 unit so that it can reach 0x10000 and end the loop; a
    // char16_t would wrap from 0xFFFF to 0 and run forever.
    for (char32_t c = 0; c < 0x10000; ++c) {
        const char16_t unit = char16_t(c);
        const bool expands = table.expands(unit);
        // Half a surrogate pair is no character by itself, and a unit marked kNeedsContext has no
        // single fold to compare with. Units that expand stay in even when so marked, since
        // expansion() gives their whole fold.
        if (QChar::isSurrogate(c) || (table.folded(unit) == TextFoldTable::kNeedsContext && !expands))
            continue;
        units += QChar(c);
        if (expands) {
            const std::u16string_view folded = table.expansion(unit);
            expected += QStringView(folded.data(), qsizetype(folded.size()));
        } else {
            expected += QChar(table.folded(unit));
        }
    }
    // Dropping 0 to 15 units from the front moves each later unit through all sixteen places of a
    // double block, so a fault in one place cannot hide.
    for (qsizetype offset = 0; offset < 16; ++offset) { // folded two blocks of eight at a time
        const FoldedText folded(QStringView(units).sliced(offset));
        // Cutting the same number of units from both strings is right only because the units
        // dropped, at most the first fifteen from U+0000 on, fold one to one. If one of them
        // expanded, the two strings would no longer line up.
        QCOMPARE(folded.text(), QStringView(expected).sliced(offset));
    }
}

// Random texts thick with joining marks: every run find() reports must fold like the
// search and lie on the fold's own boundaries (never cut a joined character).
void TextCompareTest::matchedRunsFoldLikeTheSearch()
{
    // Kana with half-width, spacing and combining marks, letters with accents, a surrogate pair
    // and ß beside s: neighbours drawn from these often join or expand, which is where a match
    // could be cut wrongly.
    const QStringList pieces{u"a"_qs, u"A"_qs, u"ｶ"_qs, u"ﾞ"_qs, u"か"_qs, u"が"_qs, u"\u3099"_qs, u"e"_qs,
                             u"\u0301"_qs, u"\u0323"_qs, u"𠀋"_qs, u"ﾊ"_qs, u"ﾟ"_qs, u"゛"_qs, u"ß"_qs, u"s"_qs, u"S"_qs};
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
        // One to three pieces, since bounded(3) gives 0 to 2. The search is never empty, which
        // would have no occurrence.
        const QString search = randomText(1 + random.bounded(3));
        const QString folded = FoldedText(text).text();
        TextFinder finder;
        // Going on from one unit past the last match, not from its end, also brings up overlapping
        // matches, and the start grows each time, so the loop ends.
        for (FindMatch match = finder.find(1, text, search, CompareMode::Text); match.found();
             match = finder.find(match.position + 1, text, search, CompareMode::Text)) {
            const QStringView view(text);
            const QStringView run = view.sliced(match.position - 1, match.length);
            QVERIFY2(textEquals(run, search, CompareMode::Text), qPrintable(text + u" / "_qs + search));
            // Folds the text before the match, the match and the text after it separately. The
            // three together equal the fold of the whole text only if neither cut parts units that
            // fold differently when joined; a match ending inside such a group would show here.
            const QString split = FoldedText(view.first(match.position - 1)).text() + FoldedText(run).text()
                                  + FoldedText(view.sliced(match.position - 1 + match.length)).text();
            QCOMPARE(split, folded);
            ++matches;
        }
    }
    // Without this count the test would also pass if the finder reported no match at all.
    QVERIFY(matches > 100); // the alphabet is small enough for the searches to hit
}

QTEST_APPLESS_MAIN(TextCompareTest)
#include "test_textcompare.moc"
