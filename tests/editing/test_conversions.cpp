/*
 * Tests the text conversions in two ways: against hand-written examples, and against ICU as an
 * independent reference. The example and per-character tests find a mapping by its command's
 * object name, as listed by conversionCommands, while the later tests call the mapping functions
 * directly. The broad tests walk whole ranges of UTF-16 units and mostly gather mismatches as hex,
 * so that one run shows many failures. Where a mapping is meant to differ from ICU, the difference
 * is listed in the test data. The last test uses ICU's Shift_JIS converter to check that converted
 * text can still be saved.
 */
#include "editing/conversions.h"

#include <QMap>
#include <QStringList>
#include <QTest>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>

namespace {
// Returns null for a name that no command has, so callers check the result before calling it.
TextMapping mappingOf(const QString &objectName)
{
    for (const ConversionCommand &command : conversionCommands()) {
        if (objectName == QLatin1String(command.objectName))
            return command.mapping;
    }
    return nullptr;
}

icu::UnicodeString toIcu(const QString &s)
{
    // QString and ICU both hold UTF-16, so the units are only reinterpreted. The size counts
    // units, not characters, and the ICU string takes its own copy.
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString &s)
{
    // ICU's buffer need not end in a null, so the length has to be passed along.
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

class IcuTransliterator
{
public:
    explicit IcuTransliterator(const char *id)
    {
        UErrorCode status = U_ZERO_ERROR;
        // An unknown id makes ICU report a failure. The pointer is then emptied, so isValid tells
        // the test before the call operator would use it.
        m_transliterator.reset(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            m_transliterator.reset();
    }
    bool isValid() const { return m_transliterator != nullptr; }
    QString operator()(const QString &s) const
    {
        icu::UnicodeString text = toIcu(s);
        m_transliterator->transliterate(text);
        return fromIcu(text);
    }

private:
    std::unique_ptr<icu::Transliterator> m_transliterator;
};

QString nfc(const QString &s)
{
    UErrorCode status = U_ZERO_ERROR;
    // The normalizer is a shared instance that ICU owns, so it must not be deleted here.
    const icu::Normalizer2 *normalizer = icu::Normalizer2::getNFCInstance(status);
    return fromIcu(normalizer->normalize(toIcu(s), status));
}

// Whether s goes through the Windows Shift_JIS code page and back unchanged.
class ShiftJis
{
public:
    ShiftJis()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_converter = ucnv_open("windows-31j", &status);
        // By default ICU replaces what it can't convert with a substitute character and reports
        // success. The stop callbacks turn such a character into an error, which roundTrips relies
        // on in both directions.
        ucnv_setFromUCallBack(m_converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setToUCallBack(m_converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    ~ShiftJis() { ucnv_close(m_converter); }
    bool isValid() const { return m_converter != nullptr; }

    bool roundTrips(const QString &s) const
    {
        UErrorCode status = U_ZERO_ERROR;
        char bytes[64];
        // The buffers are sized for the one or two characters these tests pass. Text that doesn't
        // fit sets an overflow error and gives false. ICU calls do nothing once status holds an
        // error, so a failed first step carries through to the return below.
        const int32_t length = ucnv_fromUChars(m_converter, bytes, sizeof bytes,
                                               reinterpret_cast<const UChar *>(s.utf16()),
                                               int32_t(s.size()), &status);
        UChar back[32];
        const int32_t backLength = ucnv_toUChars(m_converter, back, 32, bytes, length, &status);
        return U_SUCCESS(status) && QString(reinterpret_cast<const QChar *>(back), backLength) == s;
    }

private:
    UConverter *m_converter = nullptr;
};

// Writes each UTF-16 unit as four hex digits, since many of these characters look alike in a test
// log: ｶﾞ becomes "FF76 FF9E".
QString hex(const QString &s)
{
    QStringList units;
    for (const QChar c : s)
        units << QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return units.join(QLatin1Char(' '));
}

QString unit(char16_t c)
{
    return QString(QChar(c));
}

using Deliberate = QMap<int, QString>; // character → its deliberate result

struct UnitRange
{
    // Both ends belong to the range, so a single character is written with the same value twice,
    // as {0xA5, 0xA5}.
    char16_t first;
    char16_t last;
};

bool isSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}
} // namespace

// Test data columns need a metatype for their values, and the declaration has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<UnitRange>)

class TestConversions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void expectedMapping_data();
    void expectedMapping();
    void kanjiLineBreaksAndEmptyTextUntouched();
    void agreesWithIcuPerCharacter_data();
    void agreesWithIcuPerCharacter();
    void soundMarksJoinAsIcuComposes();
    void halfWidthTextSurvivesFullWidthAndBack();
    void shiftJisTextStaysShiftJis();
};

void TestConversions::expectedMapping_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const QString full = QStringLiteral("EditorZenkaku");
    QTest::newRow("full_ascii_and_space") << full << QStringLiteral("Ab 1+2=3?") << QStringLiteral("Ａｂ　１＋２＝３？");
    // A Japanese system shows 0x5C as ¥; its quotes are the JIS X 0208 ones.
    QTest::newRow("full_yen_tilde_quotes") << full << QStringLiteral("\\¥~'\"") << QStringLiteral("￥￥～’”");
    QTest::newRow("full_sound_marks_join") << full << QStringLiteral("ｶﾞｷﾞﾊﾟｳﾞﾎﾟﾊ") << QStringLiteral("ガギパヴポハ");
    // ア has no voiced form, and a second mark has no kana left to join. ワ with a mark would be ヷ,
    // which Shift_JIS lacks, so these marks all stay separate.
    QTest::newRow("full_mark_that_cannot_join") << full << QStringLiteral("ｱﾞﾞﾟﾜﾞ") << QStringLiteral("ア゛゛゜ワ゛");
    QTest::newRow("full_small_kana_and_punctuation")
        << full << QStringLiteral("｢ｧｯｬｰ｣｡､･") << QStringLiteral("「ァッャー」。、・");
    // The last ｶ has nothing after it, so looking ahead for a sound mark must stop at the end of
    // the text.
    QTest::newRow("full_kana_at_end_alone") << full << QStringLiteral("ﾀﾞｶ") << QStringLiteral("ダカ");
    QTest::newRow("full_leaves_full_width_and_hiragana")
        << full << QStringLiteral("カﾞＡあ") << QStringLiteral("カ゛Ａあ");

    const QString half = QStringLiteral("EditorHankaku");
    QTest::newRow("half_latin_digits_space") << half << QStringLiteral("Ａｂ　１＋２") << QStringLiteral("Ab 1+2");
    // Each voiced kana becomes two characters, so these five turn into ten: the result can be
    // longer than the input.
    QTest::newRow("half_voiced_kana_split")
        << half << QStringLiteral("ガパヴヷヺ") << QStringLiteral("ｶﾞﾊﾟｳﾞﾜﾞｦﾞ");
    QTest::newRow("half_punctuation_and_marks")
        << half << QStringLiteral("「ァー」。、・゛゜") << QStringLiteral("｢ｧｰ｣｡､･ﾞﾟ");
    // Narrowing merges characters: ’ and ＇ both give ', and ” and ＂ both give ". Widening
    // therefore can't always bring back the character that was there before.
    QTest::newRow("half_yen_tilde_quotes")
        << half << QStringLiteral("￥～’”＇＂") << QStringLiteral("\\~'\"'\"");
    // Both quotes of a pair narrow, or the pair would no longer match.
    QTest::newRow("half_quote_pairs") << half << QStringLiteral("“引用”と‘a’") << QStringLiteral("\"引用\"と'a'");
    QTest::newRow("half_backslash") << half << QStringLiteral("Ｃ：＼ｔｅｍｐ") << QStringLiteral("C:\\temp");
    // These have no half-width form and must pass through unchanged.
    QTest::newRow("half_keeps_hiragana_rare_kana")
        << half << QStringLiteral("あがヵヶヰヮ") << QStringLiteral("あがヵヶヰヮ");

    const QString hiragana = QStringLiteral("Edithiragana");
    QTest::newRow("hiragana_kana_small_iteration")
        << hiragana << QStringLiteral("アガパァッョヽヾン") << QStringLiteral("あがぱぁっょゝゞん");
    QTest::newRow("hiragana_keeps_half_width_and_non_sjis")
        << hiragana << QStringLiteral("ｱｶﾞヴヵヶーヷ") << QStringLiteral("ｱｶﾞヴヵヶーヷ");

    const QString katakana = QStringLiteral("Editkatakana");
    // ゔ, ゕ and ゖ do become ヴ, ヵ and ヶ here, although the hiragana conversion above leaves those
    // katakana alone. The two conversions are not inverses of each other.
    QTest::newRow("katakana_kana_small_iteration")
        << katakana << QStringLiteral("あがぱぁっゕゖゔゝゞ") << QStringLiteral("アガパァッヵヶヴヽヾ");
    QTest::newRow("katakana_keeps_half_width") << katakana << QStringLiteral("ｱー") << QStringLiteral("ｱー");

    QTest::newRow("upper_latin_greek_cyrillic")
        << QStringLiteral("EditBigfont") << QStringLiteral("abzａｚαωджÀ") << QStringLiteral("ABZＡＺΑΩДЖÀ");
    QTest::newRow("lower_latin_greek_cyrillic")
        << QStringLiteral("EditSmallfont") << QStringLiteral("ABZＡＺΑΩДЖà") << QStringLiteral("abzａｚαωджà");
}

void TestConversions::expectedMapping()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const TextMapping mapping = mappingOf(command);
    // A misspelt command name fails its row here instead of calling a null function pointer.
    QVERIFY(mapping);
    QCOMPARE(mapping(input), expected);
}

void TestConversions::kanjiLineBreaksAndEmptyTextUntouched()
{
    // Holds an empty line and also LF before CR, so a conversion that tidied or reordered breaks
    // would show up.
    const QString kanji = QStringLiteral("漢字\r\n\r\n亜\n\r");
    // Goes through the list itself, so a command added to conversionCommands is covered without a
    // change here.
    for (const ConversionCommand &command : conversionCommands()) {
        QCOMPARE(command.mapping(kanji), kanji);
        QCOMPARE(command.mapping(QString()), QString());
    }
}

// Inside its domain each table maps a character as ICU does, except for the rows listed
// as deliberate; outside it, only those rows change anything.
void TestConversions::agreesWithIcuPerCharacter_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("icuId");
    QTest::addColumn<QList<UnitRange>>("domain");
    QTest::addColumn<Deliberate>("deliberate");

    QTest::newRow("full_width") << QStringLiteral("EditorZenkaku") << QByteArray("Halfwidth-Fullwidth")
                                << QList<UnitRange>{{0x20, 0x7E}, {0xA5, 0xA5}, {0xFF61, 0xFF9F}}
                                << Deliberate{{'"', QStringLiteral("”")},
                                                      {'\'', QStringLiteral("’")},
                                                      {'\\', QStringLiteral("￥")},
                                                      // the spacing marks: ICU gives the combining ones
                                                      {0xFF9E, QStringLiteral("゛")},
                                                      {0xFF9F, QStringLiteral("゜")}};
    // The quotes and ￥ lie outside both ranges, so their rows alone allow them to change. ゛ and ゜
    // lie inside, where their rows take the place of ICU's answer.
    QTest::newRow("half_width") << QStringLiteral("EditorHankaku") << QByteArray("Fullwidth-Halfwidth")
                                << QList<UnitRange>{{0x3000, 0x30FF}, {0xFF01, 0xFF5E}}
                                << Deliberate{{0x309B, QStringLiteral("ﾞ")},
                                                      {0x309C, QStringLiteral("ﾟ")},
                                                      {0x2018, QStringLiteral("'")},
                                                      {0x2019, QStringLiteral("'")},
                                                      {0x201C, QStringLiteral("\"")},
                                                      {0x201D, QStringLiteral("\"")},
                                                      {0xFFE5, QStringLiteral("\\")}};
    // ICU also folds half-width katakana into hiragana; ours keeps them, hence the domain.
    QTest::newRow("hiragana") << QStringLiteral("Edithiragana") << QByteArray("Katakana-Hiragana")
                              << QList<UnitRange>{{0x30A0, 0x30FF}}
                              << Deliberate{{0x30F4, QStringLiteral("ヴ")}, {0x30F5, QStringLiteral("ヵ")},
                                                    {0x30F6, QStringLiteral("ヶ")}, {0x30F7, QStringLiteral("ヷ")},
                                                    {0x30F8, QStringLiteral("ヸ")}, {0x30F9, QStringLiteral("ヹ")},
                                                    {0x30FA, QStringLiteral("ヺ")}, {0x30FF, QStringLiteral("ヿ")}};
    // A row may also demand that nothing changes: ゟ maps to itself.
    QTest::newRow("katakana") << QStringLiteral("Editkatakana") << QByteArray("Hiragana-Katakana")
                              << QList<UnitRange>{{0x3040, 0x309F}}
                              << Deliberate{{0x3095, QStringLiteral("ヵ")}, {0x3096, QStringLiteral("ヶ")},
                                                    {0x309F, QStringLiteral("ゟ")}};
    // Case mapping gets the whole range and no exceptions, so every unit that isn't a surrogate
    // must come out as ICU has it.
    const QList<UnitRange> cased{{0x0000, 0xFFFF}};
    QTest::newRow("upper_case") << QStringLiteral("EditBigfont") << QByteArray("Any-Upper") << cased
                                << Deliberate{};
    QTest::newRow("lower_case") << QStringLiteral("EditSmallfont") << QByteArray("Any-Lower") << cased
                                << Deliberate{};
}

void TestConversions::agreesWithIcuPerCharacter()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, icuId);
    QFETCH(QList<UnitRange>, domain);
    QFETCH(Deliberate, deliberate);
    const TextMapping mapping = mappingOf(command);
    const IcuTransliterator icu(icuId.constData());
    QVERIFY(mapping);
    QVERIFY(icu.isValid());

    auto inDomain = [&domain](char16_t c) {
        return std::any_of(domain.begin(), domain.end(),
                           [c](const UnitRange &r) { return c >= r.first && c <= r.last; });
    };
    QStringList mismatches;
    // The counter is wider than the character: a char16_t would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (char32_t code = 0; code <= 0xFFFF; ++code) {
        const char16_t c = char16_t(code);
        if (isSurrogate(c))
            continue;
        // A deliberate row wins over ICU, and what is in neither must stay as it is. For
        // half_width, “ has a row and gives ", Ａ is in the domain and gives ICU's A, and a kanji
        // is expected back unchanged.
        const QString expected = deliberate.contains(c) ? deliberate.value(c)
                                 : inDomain(c)          ? icu(unit(c))
                                                        : unit(c);
        const QString actual = mapping(unit(c));
        if (actual != expected)
            mismatches << QStringLiteral("%1 → %2, expected %3").arg(hex(unit(c)), hex(actual), hex(expected));
    }
    // Shows the first 20 mismatches at most, since one wrong rule can affect thousands of
    // characters.
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 20).join(QLatin1String("; "))));
}

// A half-width kana and a sound mark become the one kana that NFC composes from ICU's
// full-width forms; where NFC composes none, or one without a Shift_JIS code (ヷ ヺ),
// the kana and the spacing mark stay two characters.
void TestConversions::soundMarksJoinAsIcuComposes()
{
    const IcuTransliterator icu("Halfwidth-Fullwidth");
    QVERIFY(icu.isValid());
    const QMap<char16_t, QString> spacingMark{{0xFF9E, QStringLiteral("゛")}, {0xFF9F, QStringLiteral("゜")}};
    QStringList mismatches;
    // From ｦ to ﾝ, leaving out the punctuation before them and the two marks after. That makes 56
    // characters, each tried with both marks.
    for (char16_t kana = 0xFF66; kana <= 0xFF9D; ++kana) {
        for (auto mark = spacingMark.begin(); mark != spacingMark.end(); ++mark) {
            const QString input = unit(kana) + unit(mark.key());
            QString expected = nfc(icu(input));
            // For ｶﾞ NFC yields the single ガ, which is kept. For ｱﾞ no composed kana exists, so
            // the size is not 1 and the expected text becomes ア゛. ヷ and ヺ do compose, so they have
            // to be excluded by name.
            if (expected.size() != 1 || expected == QStringLiteral("ヷ") || expected == QStringLiteral("ヺ"))
                expected = icu(unit(kana)) + mark.value();
            const QString actual = toFullWidth(input);
            if (actual != expected)
                mismatches << QStringLiteral("%1 → %2, expected %3").arg(hex(input), hex(actual), hex(expected));
        }
    }
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1String("; "))));
}

void TestConversions::halfWidthTextSurvivesFullWidthAndBack()
{
    QStringList samples;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        samples << unit(c);
    for (char16_t kana = 0xFF61; kana <= 0xFF9F; ++kana) {
        // Each sign is taken alone and with either mark, including pairs that can't join, such as
        // ｱﾟ, which must come back as the same two characters.
        samples << unit(kana) << unit(kana) + QStringLiteral("ﾞ") << unit(kana) + QStringLiteral("ﾟ");
    }
    // Holds only in this order, from half width to full and back: ｶﾞ goes to ガ and returns as ｶﾞ.
    // The other way loses detail, as “ narrows to " and widens to ”.
    for (const QString &s : std::as_const(samples))
        QVERIFY2(toHalfWidth(toFullWidth(s)) == s, qPrintable(hex(s)));
}

// Documents are saved in Shift_JIS: no conversion may turn a character that has a code
// there into one that has none.
void TestConversions::shiftJisTextStaysShiftJis()
{
    const ShiftJis shiftJis;
    QVERIFY(shiftJis.isValid());
    // Listed by hand, so a new mapping is tested here only once it is added to this array.
    const TextMapping mappings[] = {toFullWidth, toHalfWidth, toHiragana, toKatakana};
    QStringList failures;
    for (char32_t code = 0x20; code <= 0xFFFF; ++code) {
        const QString c = unit(char16_t(code));
        // Characters without a Shift_JIS code of their own are skipped, because the rule speaks
        // only of those that could be saved before the conversion.
        if (isSurrogate(char16_t(code)) || !shiftJis.roundTrips(c))
            continue;
        for (const TextMapping mapping : mappings) {
            // The whole result is checked, not just one unit, since a mapping may return two
            // characters, as ガ to ｶﾞ does.
            if (!shiftJis.roundTrips(mapping(c)))
                failures << hex(c) + QStringLiteral(" → ") + hex(mapping(c));
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 20).join(QLatin1String("; "))));
}

// The tests call plain functions and ICU, so no application object is created.
QTEST_APPLESS_MAIN(TestConversions)
#include "test_conversions.moc"
