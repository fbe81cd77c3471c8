/*
 * Runs ReplaceAll() on plain strings from a table of rows. The function changes the text it is
 * given in place and returns the number of replacements, so each row is checked on both. The later
 * rows pass a limit as a QVariant and pin down how numbers, numeric text and unusable values are
 * read.
 */
#include "editing/replaceall.h"

#include <QTest>

class ReplaceAllTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void replaces_data();
    void replaces();
};

void ReplaceAllTest::replaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QVariant>("limit");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");

    // An invalid QVariant means that no limit was given.
    const QVariant none;
    // The search resumes after each inserted replacement, so it is never searched again.
    QTest::newRow("replacement_contains_search") << u"aaa"_qs << u"a"_qs << u"aa"_qs << none << u"aaaaaa"_qs << 3;
    QTest::newRow("replacement_wraps_search") << u"abab"_qs << u"ab"_qs << u"xaby"_qs << none << u"xabyxaby"_qs << 2;
    QTest::newRow("empty_replacement_deletes") << u"abcabc"_qs << u"bc"_qs << QString() << none << u"aa"_qs << 2;
    // The search goes on behind each match: "aa" is taken at 0 and at 2, and the single "a" left
    // over stays, which gives "bba".
    QTest::newRow("occurrences_do_not_overlap") << u"aaaaa"_qs << u"aa"_qs << u"b"_qs << none << u"bba"_qs << 2;
    QTest::newRow("no_occurrence") << u"abc"_qs << u"x"_qs << u"y"_qs << none << u"abc"_qs << 0;
    QTest::newRow("exact_comparison_only") << u"ABC ａｂｃ abc"_qs << u"abc"_qs << u"x"_qs << none
                                          << u"ABC ａｂｃ x"_qs << 1;
    QTest::newRow("japanese_longer") << u"東京と京都"_qs << u"京"_qs << u"きょう"_qs << none
                                     << u"東きょうときょう都"_qs << 2;
    QTest::newRow("line_breaks") << u"a\r\nb\r\n"_qs << u"\r\n"_qs << u"/"_qs << none << u"a/b/"_qs << 2;
    QTest::newRow("empty_search_ends_at_once") << u"abc"_qs << QString() << u"x"_qs << none << u"abc"_qs << 0;
    QTest::newRow("empty_text") << QString() << u"a"_qs << u"b"_qs << none << QString() << 0;

    QTest::newRow("limit_stops_count") << u"aaaa"_qs << u"a"_qs << u"b"_qs << QVariant(2) << u"bbaa"_qs << 2;
    QTest::newRow("limit_above_count") << u"aa"_qs << u"a"_qs << u"b"_qs << QVariant(5) << u"bb"_qs << 2;
    // Zero does not mean "replace nothing"; it lifts the limit.
    QTest::newRow("limit_zero_is_none") << u"aaa"_qs << u"a"_qs << u"b"_qs << QVariant(0) << u"bbb"_qs << 3;
    // The count goes up from 0 and so never meets a negative limit; all three are replaced.
    QTest::newRow("limit_negative_never_reached") << u"aaa"_qs << u"a"_qs << u"b"_qs << QVariant(-1) << u"bbb"_qs << 3;
    // Text that reads as a number counts as that number, blanks around it included.
    QTest::newRow("limit_numeric_text") << u"aaa"_qs << u"a"_qs << u"b"_qs << QVariant(u" 1 "_qs) << u"baa"_qs << 1;
    QTest::newRow("limit_non_numeric_is_none") << u"aaa"_qs << u"a"_qs << u"b"_qs << QVariant(u"two"_qs)
                                              << u"bbb"_qs << 3;
    // A half goes to the even neighbour, so 2.5 gives 2, where rounding halves up would give 3.
    // The next row shows 2.6 going to 3.
    QTest::newRow("limit_half_rounds_to_even") << u"aaaa"_qs << u"a"_qs << u"b"_qs << QVariant(2.5) << u"bbaa"_qs << 2;
    QTest::newRow("limit_rounds_up") << u"aaaa"_qs << u"a"_qs << u"b"_qs << QVariant(2.6) << u"bbba"_qs << 3;
    // A number too large for 32 bits is taken as no limit, not cut down to some smaller one.
    QTest::newRow("limit_beyond_32_bits_is_none") << u"aa"_qs << u"a"_qs << u"b"_qs << QVariant(1e12) << u"bb"_qs << 2;
}

void ReplaceAllTest::replaces()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QVariant, limit);
    QFETCH(QString, result);
    QFETCH(int, count);

    // The call must come before the check of text, because it rewrites that same variable.
    QCOMPARE(ReplaceAll(text, search, replacement, limit), count);
    QCOMPARE(text, result);
}

QTEST_APPLESS_MAIN(ReplaceAllTest)
#include "test_replaceall.moc"
