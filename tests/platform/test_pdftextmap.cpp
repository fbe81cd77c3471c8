// The text maps of a PDF rewritten in place: the ideograph, not the Kangxi radical that
// shares its glyph, and a space, not a tab; every other byte stays where it was.
#include "platform/pdftextmap.h"

#include <QtTest>

namespace {
// A small file as Qt's PDF writer lays it out: a font naming its ToUnicode map, the map
// itself, and a second stream that is no text map.
QByteArray pdfWithMap(const QByteArray &map)
{
    return "%PDF-1.4\n"
           "7 0 obj\n<< /Type /Font\n/Subtype /Type0\n/ToUnicode 15 0 R>>\nendobj\n"
           "9 0 obj\n<<\n/Length 20\n>>\nstream\nbeginbfrange\n<0001> <0001> [<2F8F>]\nendbfrange\nendstream\nendobj\n"
           "15 0 obj\n<<\n/Length 99\n>>\nstream\n/CIDInit /ProcSet findresource begin\n"
           + map + "\nendcmap\nendstream\nendobj\ntrailer\n";
}

QByteArray patched(QByteArray pdf)
{
    for (const BytePatch &patch : textMapPatches(pdf))
        pdf.replace(patch.offset, patch.bytes.size(), patch.bytes);
    return pdf;
}
} // namespace

class TestPdfTextMap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void targetsBecomeTheDocumentsCharacters_data();
    void targetsBecomeTheDocumentsCharacters();
};

void TestPdfTextMap::targetsBecomeTheDocumentsCharacters_data()
{
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<QByteArray>("expected");
    // 行 日 目: the glyphs a CJK face shares with ⾏ ⽇ ⽬; 本 語 are not radicals.
    QTest::newRow("range_of_radicals") << QByteArray("beginbfrange\n<0001> <0005> [<2F8F> <2F47> <672C> <8A9E> <2F6C>]\nendbfrange")
                                       << QByteArray("beginbfrange\n<0001> <0005> [<884C> <65E5> <672C> <8A9E> <76EE>]\nendbfrange");
    QTest::newRow("tab_is_the_space_glyph") << QByteArray("beginbfrange\n<0007> <0008> [<0009> <0041>]\nendbfrange")
                                            << QByteArray("beginbfrange\n<0007> <0008> [<0020> <0041>]\nendbfrange");
    QTest::newRow("radicals_supplement") << QByteArray("beginbfrange\n<0001> <0001> [<2EF3>]\nendbfrange")
                                         << QByteArray("beginbfrange\n<0001> <0001> [<9F9F>]\nendbfrange");
    QTest::newRow("single_characters") << QByteArray("beginbfchar\n<0003> <2F00>\n<0004> <3042>\nendbfchar")
                                       << QByteArray("beginbfchar\n<0003> <4E00>\n<0004> <3042>\nendbfchar");
    QTest::newRow("range_counting_from_one_target_of_one_glyph")
        << QByteArray("beginbfrange\n<0002> <0002> <2F00>\nendbfrange") << QByteArray("beginbfrange\n<0002> <0002> <4E00>\nendbfrange");
    // Counting up from a radical names the radicals after it: left as it is.
    QTest::newRow("range_counting_over_several_glyphs")
        << QByteArray("beginbfrange\n<0002> <0004> <2F00>\nendbfrange") << QByteArray("beginbfrange\n<0002> <0004> <2F00>\nendbfrange");
    // A glyph index that happens to be a radical's number is a source, not a target.
    QTest::newRow("glyph_index_in_the_radical_block")
        << QByteArray("beginbfrange\n<2F8F> <2F8F> [<3042>]\nendbfrange") << QByteArray("beginbfrange\n<2F8F> <2F8F> [<3042>]\nendbfrange");
    QTest::newRow("two_units_left_alone") << QByteArray("beginbfchar\n<0005> <D842DF9F>\nendbfchar")
                                          << QByteArray("beginbfchar\n<0005> <D842DF9F>\nendbfchar");
}

void TestPdfTextMap::targetsBecomeTheDocumentsCharacters()
{
    QFETCH(QByteArray, map);
    QFETCH(QByteArray, expected);
    const QByteArray pdf = pdfWithMap(map);
    const QByteArray result = patched(pdf);
    QCOMPARE(result.size(), pdf.size());
    QCOMPARE(result, pdfWithMap(expected)); // the stream that is no text map is untouched too
}

QTEST_MAIN(TestPdfTextMap)
#include "test_pdftextmap.moc"
