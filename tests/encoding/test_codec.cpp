#include "encoding/codevariants.h"
#include "encoding/encodingdetector.h"
#include "encoding/filecontent.h"
#include "encoding/strictreaders.h"
#include "encoding/textcodec.h"
#include "textmodel/linebreaks.h"
#include "fixtures.h"

#include <QtTest>

Q_DECLARE_METATYPE(TextEncoding)

namespace {

QString escaped(QByteArrayView bytes)
{
    QString text;
    for (char byte : bytes)
        text += ByteEscape::of(static_cast<uchar>(byte));
    return text;
}

QList<qsizetype> positionsOf(const QList<UnmappableCharacter> &unmappable)
{
    QList<qsizetype> positions;
    for (const UnmappableCharacter &c : unmappable)
        positions << c.position;
    return positions;
}

// The UTF-16 units of text, high byte first or last, written out by hand.
QByteArray utf16Bytes(QStringView text, bool bigEndian)
{
    QByteArray bytes;
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + low : QByteArray{&low, 1} + high;
    }
    return bytes;
}

} // namespace

// The converter and the pure file-content core: bytes ↔ text in each encoding,
// detection, the reports of what cannot be converted, and lossless round trips.
class CodecTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mapsBothWays_data();
    void mapsBothWays();
    void readsAndWritesEveryJisSet_data();
    void readsAndWritesEveryJisSet();
    void findsWhatStrictReadersRefuse_data();
    void findsWhatStrictReadersRefuse();
    void reportsUnmappableCharacters_data();
    void reportsUnmappableCharacters();
    void keepsUndecodableBytes_data();
    void keepsUndecodableBytes();
    void cutsAtWholeCharacter_data();
    void cutsAtWholeCharacter();
    void everyCp932DoubleByteCode();
    void keepsTheCodesAFileUses_data();
    void keepsTheCodesAFileUses();
    void writesLookAlikes_data();
    void writesLookAlikes();
    void fixtureFiles_data();
    void fixtureFiles();
    void detectsWithoutFixtures_data();
    void detectsWithoutFixtures();
    void firstPartOfUnmarkedUtf16CutInAPair();
    void saysWhenItWasACloseCall_data();
    void saysWhenItWasACloseCall();
    void arbitraryBytesSurviveOpenAndSave_data();
    void arbitraryBytesSurviveOpenAndSave();
    void convertsTextsOfManyMegabytes_data();
    void convertsTextsOfManyMegabytes();
    void decodesAGibibyte();
};

void CodecTest::mapsBothWays_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    using E = TextEncoding;
    // Code page 932 as Microsoft defines it, not JIS Shift_JIS.
    QTest::newRow("cp932_wave_dash_is_fullwidth_tilde") << E::Cp932 << QByteArray("\x81\x60") << u"\uFF5E"_qs;
    QTest::newRow("cp932_5c_is_backslash") << E::Cp932 << QByteArray("C:\\") << u"C:\\"_qs;
    QTest::newRow("cp932_yen_sign_fullwidth") << E::Cp932 << QByteArray("\x81\x8F") << u"\uFFE5"_qs;
    QTest::newRow("cp932_nec_row13_circled_one") << E::Cp932 << QByteArray("\x87\x40") << u"①"_qs;
    QTest::newRow("cp932_ibm_small_roman_one") << E::Cp932 << QByteArray("\xFA\x40") << u"ⅰ"_qs;
    QTest::newRow("cp932_user_defined_area") << E::Cp932 << QByteArray("\xF0\x40") << u"\uE000"_qs;
    QTest::newRow("cp932_halfwidth_kana") << E::Cp932 << QByteArray("\xB1\xDE") << u"ｱﾞ"_qs;
    QTest::newRow("cp932_breaks_unchanged") << E::Cp932 << QByteArray("a\r\nb\nc\rd") << u"a\r\nb\nc\rd"_qs;
    QTest::newRow("cp932_nul_and_controls") << E::Cp932 << QByteArray("a\0\x01\x1b", 4) << QString::fromLatin1("a\0\x01\x1b", 4);
    QTest::newRow("eucjp_kana_and_jisx0212") << E::EucJp << QByteArray("\xA4\xA2\x8E\xB1\x8F\xEC\xBF") << u"あｱ鷗"_qs;
    QTest::newRow("jis_kanji_then_ascii") << E::Iso2022Jp << QByteArray("\x1b$B0!\x1b(Ba") << u"亜a"_qs;
    QTest::newRow("utf16le_surrogate_pair") << E::Utf16LE << QByteArray("\x3D\xD8\x00\xDE", 4) << u"😀"_qs;
    // After the file's own mark is taken off, a second U+FEFF is text.
    QTest::newRow("utf16le_leading_feff_is_text") << E::Utf16LE << QByteArray("\xFF\xFE" "a\0", 4) << u"\uFEFFa"_qs;
    QTest::newRow("utf8_leading_feff_is_text") << E::Utf8 << QByteArray("\xEF\xBB\xBF" "a") << u"\uFEFFa"_qs;
    QTest::newRow("utf16be_kana") << E::Utf16BE << QByteArray("\x30\x42") << u"あ"_qs;
    QTest::newRow("utf8_kana") << E::Utf8 << QByteArray("\xE3\x81\x82") << u"あ"_qs;
}

void CodecTest::mapsBothWays()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const TextCodec codec(encoding);
    const DecodedText decoded = codec.decode(bytes);
    QCOMPARE(decoded.text, text);
    QVERIFY(decoded.invalid.isEmpty());
    const EncodedText encoded = codec.encode(text);
    QCOMPARE(encoded.bytes, bytes);
    QVERIFY(encoded.unmappable.isEmpty());
}

Q_DECLARE_METATYPE(JisExtensions)

void CodecTest::readsAndWritesEveryJisSet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<JisExtensions>("writes");
    using X = JisExtension;
    QTest::newRow("roman_yen_and_overline") << QByteArray("a\x1b(J\\~\x1b(B") << u"a¥‾"_qs << JisExtensions();
    QTest::newRow("halfwidth_katakana") << QByteArray("\x1b(I12\x1b(Ba") << u"ｱｲa"_qs << JisExtensions(X::HalfWidthKatakana);
    // Each piece chooses its own set: no escape sequence follows another.
    QTest::newRow("katakana_between_kanji") << QByteArray("\x1b$B0!\x1b(I1\x1b$B0!\x1b(B") << u"亜ｱ亜"_qs
                                            << JisExtensions(X::HalfWidthKatakana);
    QTest::newRow("katakana_before_a_break") << QByteArray("\x1b(I1\x1b(B\r\n") << u"ｱ\r\n"_qs
                                             << JisExtensions(X::HalfWidthKatakana);
    QTest::newRow("jis_x_0212") << QByteArray("\x1b$B?9\x1b$(Dl?\x1b$B30\x1b(B") << u"森鷗外"_qs << JisExtensions(X::JisX0212);
    QTest::newRow("both") << QByteArray("\x1b$(Dl?\x1b(I1\x1b(B") << u"鷗ｱ"_qs << (X::JisX0212 | X::HalfWidthKatakana);
}

// A JIS file may hold half-width katakana and JIS X 0212: both are read, and written where
// the file uses them.
void CodecTest::readsAndWritesEveryJisSet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(JisExtensions, writes);
    const DecodedText decoded = TextCodec(TextEncoding::Iso2022Jp).decode(bytes);
    QCOMPARE(decoded.text, text);
    QVERIFY(decoded.invalid.isEmpty());
    const EncodedText encoded = TextCodec(TextEncoding::Iso2022Jp, writes).encode(text);
    QCOMPARE(encoded.bytes, bytes);
    QVERIFY(encoded.unmappable.isEmpty());
}

void CodecTest::findsWhatStrictReadersRefuse_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refused");
    using E = TextEncoding;
    QTest::newRow("euc_jp_kana_and_jis_x_0212_are_strict") << E::EucJp << QByteArray("\x8E\xB1\x8F\xB0\xA1\xA4\xA2") << QString();
    QTest::newRow("euc_jp_nec_and_ibm_each_once") << E::EucJp << QByteArray("\xAD\xA1" "a\xFC\xF1\xAD\xA1") << u"①ⅰ"_qs;
    QTest::newRow("euc_jp_code_of_no_character_is_not_listed") << E::EucJp << QByteArray("\x8F\xF3\xF3\xAD\xA1") << u"①"_qs;
    // The bytes of the kana set, and ASCII after a line break, are no double-byte codes.
    QTest::newRow("jis_kana_set_is_no_pair") << E::Iso2022Jp << QByteArray("\x1b(I-!\x1b$B-!\x1b(B") << u"ｭ｡①"_qs;
    // Strict ISO-2022-JP has neither.
    QTest::newRow("jis_kana_and_jis_x_0212") << E::Iso2022Jp << QByteArray("\x1b(I1\x1b$(D0!\x1b$B0!\x1b(B") << u"ｱ丂"_qs;
    QTest::newRow("jis_break_ends_pairs") << E::Iso2022Jp << QByteArray("\x1b$B0!\n-!") << QString();
    QTest::newRow("jis_old_kanji_escape") << E::Iso2022Jp << QByteArray("\x1b$@-j\x1b(B") << u"㈱"_qs;
    QTest::newRow("shift_jis_readers_take_them") << E::Cp932 << QByteArray("\x87\x40") << QString();
}

void CodecTest::findsWhatStrictReadersRefuse()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refused);
    QString found;
    for (char32_t character : refusedByStrictReaders(bytes, encoding))
        found += QString::fromUcs4(&character, 1);
    QCOMPARE(found, refused);
}

void CodecTest::reportsUnmappableCharacters_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<qsizetype>>("positions");
    QTest::addColumn<uint>("firstCharacter");
    using E = TextEncoding;
    using P = QList<qsizetype>;
    // Never the converter's own substitute (0xFC 0xFC in ICU's table) but a visible "?".
    QTest::newRow("cp932_ogai_kanji") << E::Cp932 << u"森鷗外"_qs << QByteArray("\x90\x58?\x8A\x4F") << P{1} << 0x9DD7u;
    QTest::newRow("cp932_emoji_counts_two_units") << E::Cp932 << u"😀a鷗"_qs << QByteArray("?a?") << P{0, 3} << 0x1F600u;
    QTest::newRow("cp932_positions_after_escape")
        << E::Cp932 << u"\xDC80鷗"_qs << QByteArray("\x80?") << P{1} << 0x9DD7u;
    // Not in a file that has none: strict readers refuse them.
    QTest::newRow("jis_halfwidth_kana") << E::Iso2022Jp << u"aｱ"_qs << QByteArray("a?") << P{1} << 0xFF71u;
    QTest::newRow("jis_x_0212") << E::Iso2022Jp << u"a鷗"_qs << QByteArray("a?") << P{1} << 0x9DD7u;
    QTest::newRow("utf8_lone_high_surrogate") << E::Utf8 << u"a"_qs + QChar(0xD800) + u"b"_qs << QByteArray("a?b") << P{1} << 0xD800u;
}

void CodecTest::reportsUnmappableCharacters()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<qsizetype>, positions);
    QFETCH(uint, firstCharacter);
    const EncodedText encoded = TextCodec(encoding).encode(text);
    QCOMPARE(encoded.bytes, bytes);
    QCOMPARE(positionsOf(encoded.unmappable), positions);
    QCOMPARE(uint(encoded.unmappable.first().character), firstCharacter);
}

void CodecTest::keepsUndecodableBytes_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("firstInvalidOffset");
    using E = TextEncoding;
    QTest::newRow("cp932_lone_lead_byte_at_end") << E::Cp932 << QByteArray("ab\x82") << u"ab"_qs + escaped("\x82") << qsizetype(2);
    QTest::newRow("cp932_single_bytes_80_a0_fd") << E::Cp932 << QByteArray("\x80\xA0\xFD") << escaped("\x80\xA0\xFD") << qsizetype(0);
    QTest::newRow("cp932_unassigned_double_byte") << E::Cp932 << QByteArray("\x82\xA0\x85\x40") << u"あ"_qs + escaped("\x85\x40") << qsizetype(2);
    QTest::newRow("utf8_truncated_sequence") << E::Utf8 << QByteArray("\xE3\x81" "a") << escaped("\xE3\x81") + u"a"_qs << qsizetype(0);
    QTest::newRow("utf8_overlong_slash") << E::Utf8 << QByteArray("x\xC0\xAF") << u"x"_qs + escaped("\xC0\xAF") << qsizetype(1);
    QTest::newRow("eucjp_lead_before_ascii") << E::EucJp << QByteArray("\xA4" "a") << escaped("\xA4") + u"a"_qs << qsizetype(0);
    QTest::newRow("utf16le_odd_last_byte") << E::Utf16LE << QByteArray("a\0b", 3) << u"a"_qs + escaped("b") << qsizetype(2);
    QTest::newRow("utf16le_lone_surrogate") << E::Utf16LE << QByteArray("\x00\xDC" "a\0", 4) << escaped(QByteArray("\x00\xDC", 2)) + u"a"_qs << qsizetype(0);
}

// An unchanged round trip writes back exactly the bytes that were read.
void CodecTest::keepsUndecodableBytes()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(qsizetype, firstInvalidOffset);
    const TextCodec codec(encoding);
    const DecodedText decoded = codec.decode(bytes);
    QCOMPARE(decoded.text, text);
    QVERIFY(!decoded.invalid.isEmpty());
    QCOMPARE(decoded.invalid.first().offset, firstInvalidOffset);
    const EncodedText encoded = codec.encode(decoded.text);
    QCOMPARE(encoded.bytes, bytes);
    QVERIFY(encoded.unmappable.isEmpty());
}

void CodecTest::cutsAtWholeCharacter_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("length");
    using E = TextEncoding;
    QTest::newRow("cp932_whole") << E::Cp932 << QByteArray("a\x82\xA0") << qsizetype(3);
    QTest::newRow("cp932_half_kanji") << E::Cp932 << QByteArray("a\x82\xA0\x82") << qsizetype(3);
    // 0x82 0x82 0x82: the middle byte is a trail byte, the last one a lead.
    QTest::newRow("cp932_trail_looks_like_lead") << E::Cp932 << QByteArray("\x82\x82\x82") << qsizetype(2);
    QTest::newRow("cp932_halfwidth_kana_is_whole") << E::Cp932 << QByteArray("\x82\xA0\xB1") << qsizetype(3);
    QTest::newRow("utf8_two_of_three") << E::Utf8 << QByteArray("a\xE3\x81") << qsizetype(1);
    QTest::newRow("eucjp_two_of_three") << E::EucJp << QByteArray("a\x8F\xEC") << qsizetype(1);
    QTest::newRow("utf16le_odd") << E::Utf16LE << QByteArray("a\0b", 3) << qsizetype(2);
    QTest::newRow("utf16le_half_pair") << E::Utf16LE << QByteArray("a\0\x3D\xD8", 4) << qsizetype(2);
    QTest::newRow("jis_half_escape") << E::Iso2022Jp << QByteArray("a\x1b$") << qsizetype(1);
}

void CodecTest::cutsAtWholeCharacter()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, length);
    QCOMPARE(TextCodec(encoding).wholeCharacterLength(bytes), length);
}

// Every double-byte code decodes as Microsoft's table says; encoded, each character takes
// Microsoft's preferred code where it has several, but a file keeps the codes it had.
void CodecTest::everyCp932DoubleByteCode()
{
    const QByteArray bytes = fixtureBytes(u"encoding"_qs, u"cp932_every_double_byte.sjis"_qs);
    const QString text = QString::fromUtf8(fixtureBytes(u"encoding"_qs, u"cp932_every_double_byte.utf8"_qs));
    const QByteArray canonical = fixtureBytes(u"encoding"_qs, u"cp932_every_double_byte.canonical.sjis"_qs);
    QVERIFY(text.size() > 9000);

    const TextCodec codec(TextEncoding::Cp932);
    const DecodedText decoded = codec.decode(bytes);
    QVERIFY(decoded.invalid.isEmpty());
    QCOMPARE(decoded.text, text);
    QCOMPARE(codec.encode(decoded.text).bytes, canonical);

    // Each code occurs once, so no duplicate is used more often than Microsoft's own.
    const FileContent content = decodeFileContent(bytes);
    QCOMPARE(content.format.encoding, TextEncoding::Cp932);
    QVERIFY(content.format.preferredCodes.isEmpty());
    QVERIFY(canonical != bytes);
    QCOMPARE(encodeFileContent(content.text, content.format).bytes, bytes + "\r\n"); // it ends without a break
}

void CodecTest::keepsTheCodesAFileUses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("kanjiCode");
    // 纊 as NEC-selected 0xED40 (Microsoft writes 0xFA5C), ≒ as NEC row 13 0x8790 (0x81E0).
    QTest::newRow("nec_codes_throughout") << QByteArray("\x82\xA0\xED\x40\x87\x90\xED\x40") << QByteArray("\xED\x40");
    QTest::newRow("most_used_code_wins") << QByteArray("\xED\x40\xFA\x5C\xED\x40") << QByteArray("\xED\x40");
    QTest::newRow("tie_takes_microsofts_code") << QByteArray("\xED\x40\xFA\x5C") << QByteArray("\xFA\x5C");
}

void CodecTest::keepsTheCodesAFileUses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, kanjiCode);
    const FileContent content = decodeFileContent(bytes);
    QCOMPARE(content.format.encoding, TextEncoding::Cp932);
    // Written back unedited, every code stays as it was, mixed or not.
    QCOMPARE(encodeFileContent(content.text, content.format).bytes, bytes + "\r\n");
    // A character typed later is written with the code the file uses most.
    QCOMPARE(encodeFileContent(u"纊"_qs, content.format).bytes, kanjiCode + "\r\n");
}

void CodecTest::writesLookAlikes_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("codes");
    using E = TextEncoding;
    // The codes of ～ − ‖ ¢ £ ¬ ― in each encoding, as JIS X 0208 rows 1 and 2 place them.
    QTest::newRow("shift_jis") << E::Cp932 << QByteArray("\x81\x60\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA\x81\x5C");
    QTest::newRow("euc_jp") << E::EucJp << QByteArray("\xA1\xC1\xA1\xDD\xA1\xC2\xA1\xF1\xA1\xF2\xA2\xCC\xA1\xBD");
    QTest::newRow("jis") << E::Iso2022Jp << QByteArray("\x1b$B!A!]!B!q!r\"L!=\x1b(B");
}

// Characters that other mappings of the same codes produce are written with those codes,
// without a report; reading gives the encoding's own characters as before.
void CodecTest::writesLookAlikes()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, codes);
    const TextCodec codec(encoding);
    const EncodedText encoded = codec.encode(u"\u301C\u2212\u2016\u00A2\u00A3\u00AC\u2014"_qs);
    QCOMPARE(encoded.bytes, codes);
    QVERIFY(encoded.unmappable.isEmpty());
    QCOMPARE(codec.decode(codes).text, u"\uFF5E\uFF0D\u2225\uFFE0\uFFE1\uFFE2\u2015"_qs);
    QCOMPARE(codec.encode(codec.decode(codes).text).bytes, codes);
}

void CodecTest::fixtureFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<QByteArray>("lineEnd");
    using E = TextEncoding;
    struct Kind
    {
        const char *suffix;
        E encoding;
        bool bom;
        QByteArray crlf;
    };
    const Kind kinds[] = {
        {"sjis", E::Cp932, false, "\r\n"},
        {"eucjp", E::EucJp, false, "\r\n"},
        {"jis", E::Iso2022Jp, false, "\r\n"},
        {"utf8", E::Utf8, false, "\r\n"},
        {"utf8bom", E::Utf8, true, "\r\n"},
        {"utf16le", E::Utf16LE, true, QByteArray("\r\0\n\0", 4)},
        {"utf16be", E::Utf16BE, true, QByteArray("\0\r\0\n", 4)},
        {"utf16lenobom", E::Utf16LE, false, QByteArray("\r\0\n\0", 4)},
        {"utf16benobom", E::Utf16BE, false, QByteArray("\0\r\0\n", 4)},
    };
    const QDir dir = fixtureDir(u"encoding"_qs);
    for (const QString &text : dir.entryList({u"*.utf8"_qs})) {
        const QString stem = text.chopped(5);
        if (stem.startsWith(u"cp932_every"))
            continue;
        for (const Kind &kind : kinds) {
            const QString file = stem + QLatin1Char('.') + QLatin1String(kind.suffix);
            if (dir.exists(file))
                QTest::newRow(qPrintable(file)) << file << kind.encoding << kind.bom << kind.crlf;
        }
    }
}

// Every fixture is detected right, holds its text, and is written back byte for byte; one
// without a final break (and so without any) gains a CR LF.
void CodecTest::fixtureFiles()
{
    QFETCH(QString, file);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, byteOrderMark);
    QFETCH(QByteArray, lineEnd);
    const QByteArray bytes = fixtureBytes(u"encoding"_qs, file);
    const QString expected = QString::fromUtf8(fixtureBytes(u"encoding"_qs, file.section(QLatin1Char('.'), 0, 0) + u".utf8"_qs));

    const FileContent content = decodeFileContent(bytes);
    QCOMPARE(encodingDisplayName(content.format.encoding), encodingDisplayName(encoding));
    QCOMPARE(content.format.byteOrderMark, byteOrderMark);
    QCOMPARE(content.text, expected);
    QCOMPARE(content.undecodableBytes, 0);
    QVERIFY(!content.format.mustSaveAs());
    const EncodedText written = encodeFileContent(content.text, content.format);
    QVERIFY(written.unmappable.isEmpty());
    const bool endsWithBreak = expected.endsWith(u'\n') || expected.endsWith(u'\r');
    QCOMPARE(written.bytes, endsWithBreak ? bytes : bytes + lineEnd);
}

void CodecTest::detectsWithoutFixtures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    using E = TextEncoding;
    QTest::newRow("empty") << QByteArray() << E::Cp932;
    QTest::newRow("ascii") << QByteArray("plain text\r\n") << E::Cp932;
    QTest::newRow("ascii_with_other_escape") << QByteArray("\x1b[1mbold\x1b[0m") << E::Cp932;
    QTest::newRow("jis_without_kanji_escape_is_ascii") << QByteArray("abc") << E::Cp932;
    QTest::newRow("utf8_european") << QByteArray("caf\xC3\xA9") << E::Utf8;
    // Mostly Shift_JIS with a stray byte: still the encoding with the fewest bad bytes.
    QTest::newRow("sjis_with_stray_byte") << QByteArray("\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\x80") << E::Cp932;
    QTest::newRow("utf8_with_stray_byte") << QByteArray("\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xFF") << E::Utf8;
    QTest::newRow("binary_undecided") << QByteArray("\x00\xFF\xFE\x01\x80\x9F", 6) << E::Cp932;
    QTest::newRow("utf16le_ascii_without_mark") << QByteArray("a\0b\0", 4) << E::Utf16LE;
    QTest::newRow("utf16be_latin1_without_mark") << QByteArray("\0c\0a\0f\0\xE9", 8) << E::Utf16BE;
    // NULs in every other place, but with a control character: binary, not UTF-16.
    QTest::newRow("nul_pattern_with_control") << QByteArray("a\0\x01\0b\0", 6) << E::Cp932;
    QTest::newRow("elf_header_is_not_utf16") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16) << E::Cp932;
    // Ten common kanji 実 and a code page 932 cannot read (its trail byte 0xFE), against ten
    // half-width ﾀ and a kanji that EUC-JP reads cleanly: the clean reading wins.
    QTest::newRow("clean_reading_beats_a_better_one_with_errors")
        << QByteArray("\x8E\xC0").repeated(10) + "\xE0\xFE" << E::EucJp;
    // Latin-1 signs in UTF-8 read as pairs of half-width kana in code page 932.
    QTest::newRow("utf8_guillemets") << QByteArray("Le menu \xC2\xAB Fichier \xC2\xBB puis \xC2\xAB Ouvrir \xC2\xBB.\n") << E::Utf8;
    QTest::newRow("utf8_degree_plus_minus_pound_section")
        << QByteArray("25 \xC2\xB0""C \xC2\xB1 0,5 ; 10 \xC2\xA3 ; \xC2\xA7 3") << E::Utf8;
    // 一 最 紀 end in a NUL byte, which in the other byte order is the high byte of an ASCII letter.
    QTest::newRow("utf16be_with_ichi") << QByteArray("\x30\x7e\x30\x5b\x30\x93\x30\x02\x30\x82\x30\x46\x4e\x00\x5e\xa6", 16)
                                       << E::Utf16BE;
    QTest::newRow("utf16be_with_sai") << utf16Bytes(u"最新のお知らせ", true) << E::Utf16BE;
    QTest::newRow("utf16be_with_ki") << utf16Bytes(u"二十一世紀の話", true) << E::Utf16BE;
    // Kana and kanji only: no NUL bytes, the high bytes 0x30 or 0x4E to 0x9F.
    const QString kanaKanji[] = {u"ひらがな"_qs, u"カタカナ"_qs, u"ありがとうござい"_qs, u"コーヒーとケーキ"_qs,
                                 u"ありがとうございましたまたきてね"_qs, u"今日は天気が良いので散歩に出かけ"_qs};
    for (const QString &text : kanaKanji) {
        QTest::addRow("utf16le_kana_kanji_%d_bytes_%s", int(text.size() * 2), qPrintable(text)) << utf16Bytes(text, false) << E::Utf16LE;
        QTest::addRow("utf16be_kana_kanji_%d_bytes_%s", int(text.size() * 2), qPrintable(text)) << utf16Bytes(text, true) << E::Utf16BE;
    }
    // The same pattern where it is not UTF-16: Shift_JIS kana and kanji (lead bytes 0x82 to
    // 0x9F), an ASCII word (each pair of letters a kanji), digits, a hex number with kana in it.
    QTest::newRow("sjis_hiragana_is_not_utf16") << QByteArray("\x82\xA0\x82\xE8\x82\xAA\x82\xC6\x82\xA4") << E::Cp932;
    QTest::newRow("sjis_kanji_is_not_utf16") << QByteArray("\x93\xFA\x96\x7B\x8C\xEA\x8A\xBF\x8E\x9A") << E::Cp932;
    QTest::newRow("ascii_word_is_not_utf16") << QByteArray("password") << E::Cp932;
    QTest::newRow("zeros_are_not_utf16") << QByteArray("00000000") << E::Cp932;
    QTest::newRow("hex_is_not_utf16") << QByteArray("bc0dbc0e") << E::Cp932;
}

void CodecTest::detectsWithoutFixtures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QCOMPARE(encodingDisplayName(detectEncoding(bytes).encoding), encodingDisplayName(encoding));
}

// The first 57,000 bytes of a long file may end between the halves of 😀: still UTF-16,
// the half left out of the text.
void CodecTest::firstPartOfUnmarkedUtf16CutInAPair()
{
    const QByteArray bytes = QByteArray("a\0b\0\x3D\xD8", 6);
    QCOMPARE(encodingDisplayName(detectEncoding(bytes, TextCodec::Input::Truncated).encoding), u"UTF-16LE"_qs);
    const FileContent content = decodeFileContent(bytes, TextCodec::Input::Truncated);
    QCOMPARE(content.text, u"ab"_qs);
    QVERIFY(content.format.truncated);
}

void CodecTest::saysWhenItWasACloseCall_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    // A few letters of one script read as two or three kanji just as well: said.
    QTest::newRow("halfwidth_kana_or_kanji") << u"halfwidth_aiueo.eucjp"_qs << u"EUC-JP?"_qs;
    QTest::newRow("one_kanji_or_one_letter") << u"single_kanji.eucjp"_qs << u"EUC-JP?"_qs;
    QTest::newRow("two_cyrillic_in_eucjp") << u"cyrillic_word.eucjp"_qs << u"EUC-JP?"_qs;
    // Enough text, or a reading that no other comes near: certain.
    QTest::newRow("accented_word") << u"latin_word.utf8"_qs << u"UTF-8"_qs;
    QTest::newRow("greek_word") << u"greek_word.utf8"_qs << u"UTF-8"_qs;
    QTest::newRow("cyrillic_word") << u"cyrillic_word.utf8"_qs << u"UTF-8"_qs;
    QTest::newRow("cyrillic_long_sjis") << u"cyrillic_long.sjis"_qs << u"Shift_JIS"_qs;
    QTest::newRow("diary_long_eucjp") << u"diary_long.eucjp"_qs << u"EUC-JP"_qs;
    QTest::newRow("halfwidth_short_eucjp") << u"halfwidth_short.eucjp"_qs << u"EUC-JP"_qs;
    QTest::newRow("unmarked_utf16") << u"letter_short.utf16lenobom"_qs << u"UTF-16LE (BOMなし)"_qs;
}

void CodecTest::saysWhenItWasACloseCall()
{
    QFETCH(QString, file);
    QFETCH(QString, shown);
    const FileContent content = decodeFileContent(fixtureBytes(u"encoding"_qs, file));
    QCOMPARE(encodingDisplayName(content.format), shown);
    QCOMPARE(content.format.closeCall.has_value(), shown.endsWith(u'?'));
}

void CodecTest::arbitraryBytesSurviveOpenAndSave_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("alphabet");
    QTest::addColumn<bool>("exact");
    // Bytes drawn from these, in runs of random length: text-like, invalid and cut-off
    // sequences of every encoding. Code page 932 writes each character with one code, so
    // bytes are kept exactly unless the rows with duplicate codes (0x87, 0xED, 0xEE, 0xFA to
    // 0xFC) may give one character two codes; then the text must still survive.
    QByteArray cp932;
    for (int b = 0x20; b < 0x100; ++b) {
        if (b != 0x87 && b != 0xED && b != 0xEE && b < 0xFA)
            cp932 += char(b);
    }
    cp932 += "\r\n\t";
    QByteArray everything;
    for (int b = 0; b < 0x100; ++b)
        everything += char(b);
    const QByteArray utf16("\0\x0A\x30\x42\x3D\xD8\xDC\xDE\xFF", 9); // with halves of pairs
    QTest::newRow("cp932_without_duplicate_rows") << QByteArray() << cp932 << true;
    QTest::newRow("every_byte") << QByteArray() << everything << false;
    QTest::newRow("utf8_lead_and_continuation")
        << QByteArray() << QByteArray("a\r\n\x80\x8F\xBF\xC2\xDF\xE0\xE3\xED\xEF\xF0\xF4\xF8\xFF") << true;
    QTest::newRow("eucjp_leads") << QByteArray() << QByteArray("a\n\x8E\x8F\xA1\xA4\xB0\xC8\xF4\xFE\x80\xFF") << false;
    QTest::newRow("utf16le") << QByteArray("\xFF\xFE") << utf16 << true;
    QTest::newRow("utf16be") << QByteArray("\xFE\xFF") << utf16 << true;
}

// Opening any bytes and saving them unchanged gives the same bytes back (plus the break a
// text without a final one gains), or at the least the same text when opened again.
void CodecTest::arbitraryBytesSurviveOpenAndSave()
{
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, alphabet);
    QFETCH(bool, exact);
    QRandomGenerator random(932);
    for (int sample = 0; sample < 3000; ++sample) {
        QByteArray bytes = prefix;
        const int length = random.bounded(1, 48);
        for (int i = 0; i < length; ++i)
            bytes += alphabet.at(random.bounded(int(alphabet.size())));
        const FileContent content = decodeFileContent(bytes);
        if (content.format.lossy)
            continue; // told to the user, and saved only under a name they choose
        const QByteArray written = encodeFileContent(content.text, content.format).bytes;
        const bool endsWithBreak = content.text.endsWith(u'\n') || content.text.endsWith(u'\r');
        const QStringView added = endsWithBreak ? QStringView() : LineBreaks::dominant(content.text);
        const QByteArray lineEnd = TextCodec(content.format.encoding).encode(added).bytes;
        QVERIFY2(written.endsWith(lineEnd), bytes.toHex().constData());
        const QByteArray body = written.chopped(lineEnd.size());
        if (exact)
            QVERIFY2(body == bytes, bytes.toHex().constData());
        const qsizetype mark = !content.format.byteOrderMark ? 0 : content.format.encoding == TextEncoding::Utf8 ? 3 : 2;
        const QString reread = TextCodec(content.format.encoding).decode(body.sliced(mark)).text;
        QVERIFY2(reread == content.text, bytes.toHex().constData());
    }
}

void CodecTest::convertsTextsOfManyMegabytes_data()
{
    // One line repeated to about 9 MB, so that its characters (and JIS's sets) fall across
    // every place where a converter must carry what it has begun into the next call.
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("lineBytes");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("unitOffsets"); // of each unit of the line in its bytes
    using E = TextEncoding;
    QTest::newRow("shift_jis") << E::Cp932 << QByteArray("\x82\xa0\x82\xa2\x82\xa4\x82\xa6\n") << u"あいうえ\n"_qs
                               << QList<int>{0, 2, 4, 6, 8};
    QTest::newRow("euc_jp") << E::EucJp << QByteArray("\xa4\xa2\xa4\xa4\xa4\xa6\xa4\xa8\r") << u"あいうえ\r"_qs
                            << QList<int>{0, 2, 4, 6, 8};
    QTest::newRow("utf8_with_a_pair") << E::Utf8 << QByteArray("\xe3\x81\x82\xf0\x9f\x98\x80\xe3\x81\x86\n")
                                      << u"あ😀う\n"_qs << QList<int>{0, 3, 3, 7, 10};
    QTest::newRow("jis") << E::Iso2022Jp << QByteArray("\x1b$B$\"$$$&$(\x1b(B\n") << u"あいうえ\n"_qs
                         << QList<int>{3, 5, 7, 9, 14};
    // No line break for megabytes: the pieces end inside a character.
    QTest::newRow("shift_jis_one_line") << E::Cp932 << QByteArray("\xb1\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8")
                                        << u"ｱあいうえお"_qs << QList<int>{0, 1, 3, 5, 7, 9};
    QTest::newRow("utf8_one_line") << E::Utf8 << QByteArray("\xe3\x81\x82\xf0\x9f\x98\x80\xe3\x81\x86")
                                   << u"あ😀う"_qs << QList<int>{0, 3, 3, 7};
}

void CodecTest::convertsTextsOfManyMegabytes()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, lineBytes);
    QFETCH(QString, line);
    QFETCH(QList<int>, unitOffsets);
    const qsizetype count = (9 << 20) / lineBytes.size();
    const QByteArray bytes = lineBytes.repeated(count);
    const TextCodec codec(encoding);

    QList<qint32> offsets;
    const DecodedText decoded = codec.decode(bytes, TextCodec::Input::Complete, &offsets);
    QVERIFY(decoded.invalid.isEmpty());
    QVERIFY(decoded.text == line.repeated(count));
    QCOMPARE(offsets.size(), decoded.text.size());
    BreakBytes breaks;
    QVERIFY(codec.decodeWithBreaks(bytes, breaks).text == decoded.text);
    QVERIFY(breaks.matched);
    QCOMPARE(breaks.strays, QList<qsizetype>());
    for (qsizetype n = 0; n < count; ++n) {
        for (qsizetype u = 0; u < line.size(); ++u) {
            const qsizetype expected = n * lineBytes.size() + unitOffsets[u];
            if (offsets[n * line.size() + u] != expected)
                QFAIL(qPrintable(QStringLiteral("unit %1 read from byte %2, not %3").arg(n * line.size() + u).arg(offsets[n * line.size() + u]).arg(expected)));
        }
    }
    QVERIFY(codec.encode(decoded.text).bytes == bytes);
    // Opened and saved unchanged, every line written with its own bytes.
    const FileContent content = decodeFileContent(bytes, TextCodec::Input::Complete, encoding);
    QVERIFY(encodeFileContent(content.text, content.format).bytes == bytes + codec.encode(finalBreak(content.text)).bytes);
}

// A file of a gibibyte and more once opened as an empty document. One such text only:
// the bytes and their text take 3 GiB.
void CodecTest::decodesAGibibyte()
{
    const qsizetype size = 1073741900;
    QByteArray bytes(size, Qt::Uninitialized);
    const QByteArray line = "line of a very large diary, 0123456789\r\n";
    for (qsizetype at = 0; at < size; at += line.size())
        std::memcpy(bytes.data() + at, line.constData(), size_t(qMin(line.size(), size - at)));
    bytes[size / 2] = 'M'; // not one line over and over: a piece out of place shows
    qint64 lastDone = 0;
    int reports = 0;
    const FileContent content = decodeFileContent(bytes, TextCodec::Input::Complete, std::nullopt, [&](qsizetype done) {
        QVERIFY(done >= lastDone);
        lastDone = done;
        ++reports;
    });
    QCOMPARE(content.text.size(), size);
    QCOMPARE(content.undecodableBytes, 0);
    QVERIFY(!content.format.lossy);
    QCOMPARE(content.usedBytes, size);
    QVERIFY(reports > 1);
    QCOMPARE(lastDone, size);
    const auto *units = reinterpret_cast<const char16_t *>(content.text.utf16());
    const char *source = bytes.constData();
    qsizetype differs = -1;
    for (qsizetype i = 0; i < size && differs < 0; ++i) {
        if (units[i] != char16_t(uchar(source[i])))
            differs = i;
    }
    QCOMPARE(differs, -1);
}

QTEST_GUILESS_MAIN(CodecTest)
#include "test_codec.moc"
