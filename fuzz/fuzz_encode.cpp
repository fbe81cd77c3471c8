// Any text written in each encoding (and in JIS with half-width katakana and JIS X 0212, as
// into a file that has them): every character it cannot hold is reported at its place, and
// the bytes read back give the text with exactly those characters as "?".
#include "fuzzinput.h"
#include "japanesealphabet.h"

#include "encoding/textcodec.h"

namespace {

constexpr TextEncoding kEncodings[] = {TextEncoding::Cp932,   TextEncoding::Utf8,  TextEncoding::Utf16LE,
                                       TextEncoding::Utf16BE, TextEncoding::EucJp, TextEncoding::Iso2022Jp};

char32_t codePointAt(const QString &text, qsizetype at, qsizetype *width)
{
    *width = 1;
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    }
    return text[at].unicode();
}

bool hasEscapes(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (ByteEscape::isAt(text, i))
            return true;
    }
    return false;
}

bool isUnicode(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

// The text as a reader sees it after the save: each unmappable character a "?", and in the
// Japanese encodings each character with a look-alike that look-alike.
QString readerText(const QString &text, const QList<UnmappableCharacter> &unmappable, TextEncoding encoding)
{
    QString expected;
    qsizetype copied = 0;
    for (const UnmappableCharacter &character : unmappable) {
        qsizetype width = 0;
        FUZZ_CHECK(character.position >= copied && character.position < text.size());
        FUZZ_CHECK(codePointAt(text, character.position, &width) == character.character);
        expected.append(QStringView(text).sliced(copied, character.position - copied));
        expected.append(u'?');
        copied = character.position + width;
    }
    expected.append(QStringView(text).sliced(copied));
    if (!isUnicode(encoding)) {
        for (QChar &unit : expected)
            unit = QChar(char16_t(TextCodec::lookAlikeOf(unit.unicode())));
    }
    return expected;
}

void checkEncoding(const TextCodec &codec, const QString &text)
{
    const TextEncoding encoding = codec.encoding();
    const EncodedText encoded = codec.encode(text);
    const QString expected = readerText(text, encoded.unmappable, encoding);
    if (hasEscapes(text))
        return; // escapes are raw bytes, which may join their neighbours into characters
    const DecodedText decoded = codec.decode(encoded.bytes);
    FUZZ_CHECK(decoded.invalid.isEmpty());
    // ICU writes the private-use U+F86F with the code of № in code page 932 and JIS and
    // does not report it; the one such character in the BMP.
    const QString readBack = QString(decoded.text).replace(QChar(0x2116), QChar(0xF86F));
    FUZZ_CHECK(decoded.text == expected || readBack == QString(expected).replace(QChar(0x2116), QChar(0xF86F)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString text = input.text(4096, japaneseAlphabet());
    for (const TextEncoding encoding : kEncodings)
        checkEncoding(TextCodec(encoding), text);
    checkEncoding(TextCodec(TextEncoding::Iso2022Jp, JisExtension::HalfWidthKatakana | JisExtension::JisX0212), text);
    return 0;
}
