#pragma once

#include "textmodel/fileformat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <stdexcept>

// A byte that its encoding cannot decode, kept in the text as the lone low surrogate
// U+DC00 + byte. No decoder ever produces a lone surrogate, so the escape cannot be
// confused with a character, and writing the text back turns it into its byte again.
namespace ByteEscape {
constexpr char16_t First = 0xDC00;
constexpr char16_t Last = 0xDCFF;
inline QChar of(uchar byte) { return QChar(char16_t(First + byte)); }
// Whether text[index] is an escape (a lone low surrogate in the escape range).
bool isAt(QStringView text, qsizetype index);
// How many escapes text holds.
qsizetype countIn(QStringView text);
}

// Bytes that are no character of the encoding, at their offset in the input.
struct InvalidBytes
{
    qsizetype offset;
    qsizetype length;
};

// A character the encoding cannot hold, at its position (UTF-16 units) in the text.
struct UnmappableCharacter
{
    qsizetype position;
    char32_t character;
};

struct DecodedText
{
    QString text;
    QList<InvalidBytes> invalid;
};

// How a text's line breaks sit in the bytes it was read from: each CR and each LF of the text
// from a byte of its own, in order (matched), and the CR and LF bytes that are none of them
// (taken into an invalid sequence), in order.
struct BreakBytes
{
    bool matched = true;
    QList<qsizetype> strays;
    // The byte of every stride-th break of the text (the stride-th, twice that, ...).
    qsizetype stride = 64;
    QList<qsizetype> sampled;
};

struct EncodedText
{
    QByteArray bytes;
    QList<UnmappableCharacter> unmappable;
};

struct UConverter;

// The sets a JIS file may hold beyond ISO-2022-JP's own (ASCII, JIS Roman, JIS X 0208):
// half-width katakana (ESC ( I) and JIS X 0212 (ESC $ ( D, ISO-2022-JP-1). Reading takes
// them always; writing uses them only for a file that already does, since strict readers
// refuse them.
enum class JisExtension : quint8 { HalfWidthKatakana = 1, JisX0212 = 2 };
Q_DECLARE_FLAGS(JisExtensions, JisExtension)
Q_DECLARE_OPERATORS_FOR_FLAGS(JisExtensions)

// Conversion between bytes and text in one encoding, through ICU's converters (code page
// 932 is ICU's "windows-31j"). Unlike Qt's codecs, each undecodable byte and each character
// that cannot be encoded is reported with its place.
class TextCodec
{
public:
    // ICU could not open a converter or gave up on a conversion for a reason other than
    // memory (that one is std::bad_alloc). Never a short or empty result in its place.
    class Failure : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit TextCodec(TextEncoding encoding, JisExtensions writes = {}) : m_encoding(encoding), m_writes(writes) {}

    TextEncoding encoding() const { return m_encoding; }
    // The converter that writes the encoding (and, but for JIS, reads it).
    static const char *icuName(TextEncoding encoding);

    // Whether undecodable bytes are kept as ByteEscape characters. A stateful encoding
    // (ISO-2022-JP) cannot write a raw byte back where it was, so there they become U+FFFD.
    bool keepsInvalidBytes() const { return m_encoding != TextEncoding::Iso2022Jp; }

    // Complete input: an incomplete character at the end is invalid. Truncated input (the
    // first part of a file): an incomplete character at the end is left out silently.
    // offsets, when given, receive for each UTF-16 unit of the text its first byte's offset
    // (for inputs under 2 GiB). Any size of input is decoded in pieces, the text growing
    // with what they give; progress, when given, hears how many bytes are done after each.
    enum class Input { Complete, Truncated };
    using Progress = std::function<void(qsizetype bytesDone)>;
    DecodedText decode(QByteArrayView bytes, Input input = Input::Complete,
                       QList<qint32> *offsets = nullptr, const Progress &progress = {}) const;
    // The whole input, with where the text's line breaks were read from: what a line map
    // needs, at a fraction of the cost of offsets.
    DecodedText decodeWithBreaks(QByteArrayView bytes, BreakBytes &breaks, const Progress &progress = {}) const;

    // ByteEscape characters become their bytes again; a character found in preferred is
    // written with those bytes; a character the encoding cannot hold is written as its
    // look-alike when it has one, otherwise as "?", and reported.
    EncodedText encode(QStringView text, const QHash<char32_t, QByteArray> &preferred = {}) const;

    // Encodes piece after piece, each as encode() would, with one converter for them all
    // (opening one costs as much as encoding a line).
    class Encoder
    {
    public:
        explicit Encoder(const TextCodec &codec);
        ~Encoder();
        Encoder(const Encoder &) = delete;
        Encoder &operator=(const Encoder &) = delete;
        EncodedText encode(QStringView text, const QHash<char32_t, QByteArray> &preferred = {});

    private:
        TextEncoding m_encoding;
        JisExtensions m_writes;
        UConverter *m_converter = nullptr; // opened when first needed
    };

    // Whether the bytes encode() gives for text are sure to decode to text again (Unicode,
    // and no lone surrogate, escapes among them, that could join its neighbours).
    bool writesBackExactly(QStringView text) const;

    // The character the Japanese encodings write for one they cannot hold that other
    // mappings of the same code produce (U+301C for ～); the character itself when none.
    static char32_t lookAlikeOf(char32_t character);

    // The length of the longest prefix of bytes that ends after a whole character.
    qsizetype wholeCharacterLength(QByteArrayView bytes) const;

private:
    TextEncoding m_encoding;
    JisExtensions m_writes;
};
