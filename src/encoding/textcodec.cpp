#include "encoding/textcodec.h"

#include "encoding/bytescan.h"
#include "encoding/jisescapes.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Room past the estimate for what a converter flushes at the end.
constexpr qsizetype kSlack = 64;
// The longest byte sequence a converter reports at once (its error buffer).
constexpr int32_t kMaxSequence = 32;
// ICU takes at most 2 GiB of input and gives at most 1 GiB of UTF-16 per call, so larger
// texts are converted in pieces of this many bytes or units.
constexpr qsizetype kPiece = qsizetype(1) << 22;
// How far back from a piece's end a byte is looked for that ends a character for sure.
constexpr qsizetype kSafeEndSearch = qsizetype(1) << 16;

struct ConverterCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

[[noreturn]] void fail(UErrorCode status, const char *what)
{
    if (status == U_MEMORY_ALLOCATION_ERROR)
        throw std::bad_alloc();
    throw TextCodec::Failure(std::string(what) + ": " + u_errorName(status));
}

// ISO-2022-JP-1: ISO-2022-JP with JIS X 0212.
constexpr const char *kJisWithJisX0212 = "ISO_2022,locale=ja,version=1";

Converter openConverter(const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status) || !converter)
        fail(U_FAILURE(status) ? status : U_MISSING_RESOURCE_ERROR, name);
    return converter;
}

// JIS is read as ISO-2022-JP-1, with every set a file may hold. Unlike ICU's ISO-2022-JP it
// takes an escape sequence right after another, as other readers do; one reader for every
// JIS text, so that a line left alone reads the same after an edit elsewhere.
Converter openReader(TextEncoding encoding)
{
    return openConverter(encoding == TextEncoding::Iso2022Jp ? kJisWithJisX0212 : TextCodec::icuName(encoding));
}

Converter openWriter(TextEncoding encoding, JisExtensions writes)
{
    const bool jisX0212 = encoding == TextEncoding::Iso2022Jp && writes.testFlag(JisExtension::JisX0212);
    return openConverter(jisX0212 ? kJisWithJisX0212 : TextCodec::icuName(encoding));
}

bool isHalfWidthKatakana(char16_t unit)
{
    return unit >= 0xFF61 && unit <= 0xFF9F;
}

// Half-width katakana in JIS X 0201's kana set, 0x21 (｡) to 0x5F (ﾟ).
void appendHalfWidthKatakana(QStringView kana, QByteArray &out)
{
    out.append("\x1b(I");
    for (const QChar unit : kana)
        out.append(char(unit.unicode() - 0xFF61 + 0x21));
}

// Where the encoder's pieces go: straight into the bytes, or for JIS through a joiner that
// fits their escape sequences together (each piece ICU writes starts and ends in ASCII).
class Pieces
{
public:
    Pieces(QByteArray &bytes, bool jis) : m_bytes(bytes), m_joiner(bytes), m_jis(jis) {}

    // Where the next piece is written; done() says that it is whole.
    QByteArray &next() { return m_jis ? m_piece : m_bytes; }
    void done(Jis::Set start = Jis::Set::Ascii, Jis::Set end = Jis::Set::Ascii)
    {
        if (!m_jis)
            return;
        m_joiner.appendWritten(m_piece, start, end);
        m_piece.clear();
    }
    void finish()
    {
        if (m_jis)
            m_joiner.finish();
    }

private:
    QByteArray &m_bytes;
    QByteArray m_piece;
    Jis::Joiner m_joiner;
    bool m_jis;
};

bool isError(UConverterCallbackReason reason)
{
    return reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR;
}

struct DecodeContext
{
    const char *base;
    QList<InvalidBytes> *invalid;
    bool keepBytes;
};

void onUndecodable(const void *context, UConverterToUnicodeArgs *args, const char *codeUnits,
                   int32_t length, UConverterCallbackReason reason, UErrorCode *error)
{
    if (!isError(reason))
        return;
    const auto *ctx = static_cast<const DecodeContext *>(context);
    ctx->invalid->append({(args->source - ctx->base) - length, length});
    *error = U_ZERO_ERROR;
    UChar units[kMaxSequence];
    int32_t count = 0;
    if (ctx->keepBytes) {
        for (int32_t i = 0; i < length && count < int32_t(std::size(units)); ++i)
            units[count++] = ByteEscape::First + static_cast<uchar>(codeUnits[i]);
    } else {
        units[count++] = 0xFFFD;
    }
    ucnv_cbToUWriteUChars(args, units, count, 0, error);
}

struct EncodeContext
{
    const UChar *base = nullptr;
    qsizetype position = 0;
    QList<UnmappableCharacter> *unmappable;
};

void onUnmappable(const void *context, UConverterFromUnicodeArgs *args, const UChar *,
                  int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
                  UErrorCode *error)
{
    if (!isError(reason))
        return;
    *error = U_ZERO_ERROR;
    // Every Japanese table here holds the look-alike, so writing it never comes back here.
    const UChar lookAlike[] = {UChar(TextCodec::lookAlikeOf(char32_t(codePoint)))};
    const UChar *source = lookAlike;
    if (lookAlike[0] != UChar(codePoint)) {
        ucnv_cbFromUWriteUChars(args, &source, source + 1, 0, error);
        return;
    }
    const auto *ctx = static_cast<const EncodeContext *>(context);
    ctx->unmappable->append({ctx->position + (args->source - ctx->base) - length, char32_t(codePoint)});
    static const UChar substitute[] = {u'?'};
    source = substitute;
    ucnv_cbFromUWriteUChars(args, &source, source + 1, 0, error);
}

// Encodes one run of text (no escapes, no preferred codes) and appends it to out.
void encodeRun(UConverter *converter, QStringView run, EncodeContext &context, QByteArray &out)
{
    const auto *source = reinterpret_cast<const UChar *>(run.utf16());
    const UChar *const end = source + run.size();
    context.base = source;
    const qsizetype chunk = qBound<qsizetype>(64, run.size() * 2, qsizetype(1) << 16) + kSlack;
    do {
        const UChar *pieceEnd = source + qMin(kPiece, qsizetype(end - source));
        UErrorCode status = U_ZERO_ERROR;
        do {
            status = U_ZERO_ERROR;
            const qsizetype used = out.size();
            out.resize(used + chunk);
            char *target = out.data() + used;
            ucnv_fromUnicode(converter, &target, out.data() + out.size(), &source, pieceEnd, nullptr,
                             pieceEnd == end, &status);
            out.truncate(target - out.data());
        } while (status == U_BUFFER_OVERFLOW_ERROR);
        if (U_FAILURE(status))
            fail(status, "encoding");
    } while (source != end);
    context.position += run.size();
}

char32_t codePointAt(QStringView text, qsizetype index, qsizetype *width)
{
    const QChar unit = text[index];
    if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(unit, text[index + 1]);
    }
    *width = 1;
    return unit.unicode();
}

// Qt's converters for UTF-16 (and Qt's UTF-8 encoder) are many times faster than ICU's.
// For text without lone surrogates (escapes among them) they give the same bytes and have
// nothing to report, so they serve there.
std::optional<QStringConverter::Encoding> fastUnicodeEncoding(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringConverter::Utf8;
    case TextEncoding::Utf16LE: return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE: return QStringConverter::Utf16BE;
    default: return std::nullopt;
    }
}

bool hasLoneSurrogate(QStringView text)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (!QChar::isSurrogate(units[i]))
            continue;
        if (!QChar::isHighSurrogate(units[i]) || i + 1 == size || !QChar::isLowSurrogate(units[i + 1]))
            return true;
        ++i;
    }
    return false;
}

std::optional<QString> decodeUtf16Fast(TextEncoding encoding, QByteArrayView bytes)
{
    if ((encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE) || bytes.size() % 2)
        return std::nullopt;
    // ConvertInitialBom: a U+FEFF that starts the bytes is text (the file's own mark is
    // taken off before), so it must not vanish on the way in.
    QStringDecoder decoder(*fastUnicodeEncoding(encoding),
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (hasLoneSurrogate(text))
        return std::nullopt;
    return text;
}


// Decodes input of any size piece by piece. The text is given room for what the pieces so
// far suggest the whole will take, so that a large text is allocated about once, not
// twice its size or again for every piece.
class PieceDecoder
{
public:
    PieceDecoder(TextEncoding encoding, bool keepBytes, QByteArrayView bytes)
        : m_encoding(encoding), m_converter(openReader(encoding)), m_bytes(bytes),
          m_context{bytes.data(), &m_result.invalid, keepBytes}
    {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(m_converter.get(), onUndecodable, &m_context, nullptr, nullptr, &status);
        if (U_FAILURE(status))
            fail(status, "decoding");
    }

    QList<qint32> *unitOffsets = nullptr;
    BreakBytes *breakBytes = nullptr;

    DecodedText run(bool flush, const TextCodec::Progress &progress)
    {
        const char *const end = m_bytes.data() + m_bytes.size();
        m_source = m_bytes.data();
        do {
            const char *pieceEnd = wholeCharacterEnd(m_source + qMin(kPiece, qsizetype(end - m_source)), end);
            convert(pieceEnd, flush && pieceEnd == end);
            if (progress)
                progress(m_source - m_bytes.data());
        } while (m_source != end);
        if (breakBytes)
            findStrays(m_bytes.size());
        m_result.text.truncate(m_written);
        if (m_result.text.capacity() - m_written > m_written / 16)
            m_result.text.squeeze();
        return std::move(m_result);
    }

private:
    bool wantsOffsets() const { return unitOffsets || breakBytes; }

    // The CR and LF bytes before end that no break of the text was read from.
    void findStrays(qsizetype end)
    {
        const char *const begin = m_bytes.data();
        for (const char *at = findBreakByte(begin + m_scanned, begin + end); at != begin + end;
             at = findBreakByte(at + 1, begin + end))
            breakBytes->strays.append(at - begin);
        m_scanned = qMax(m_scanned, end);
    }

    void noteBreak(qsizetype offset, char16_t unit)
    {
        findStrays(offset);
        if (offset < m_scanned || offset >= m_bytes.size() || m_bytes[offset] != char(unit))
            breakBytes->matched = false;
        else
            m_scanned = offset + 1;
        if (++m_breaks % breakBytes->stride == 0)
            breakBytes->sampled.append(offset);
    }

    // Where a piece that would end at limit ends instead: after a byte that is a whole
    // character in every state of the encoding, so that no character is carried from one
    // call into the next (ICU's UTF-8 converter counts the offsets of a carried one from
    // another place than its other converters do, which is looked after all the same).
    const char *wholeCharacterEnd(const char *limit, const char *end) const
    {
        if (limit == end || m_encoding == TextEncoding::Utf16LE || m_encoding == TextEncoding::Utf16BE)
            return limit;
        // Code page 932's second bytes start at 0x40; JIS's sets all keep the control codes.
        const uchar single = m_encoding == TextEncoding::Cp932 ? 0x40 : m_encoding == TextEncoding::Iso2022Jp ? 0x0E : 0x80;
        const char *stop = qMax(m_source, limit - kSafeEndSearch);
        for (const char *at = limit; at > stop; --at) {
            const uchar byte = uchar(at[-1]);
            if (byte < single && byte != 0x1B)
                return at;
        }
        return limit;
    }

    void convert(const char *pieceEnd, bool last)
    {
        UErrorCode status = U_ZERO_ERROR;
        do {
            // Every encoding here yields at most one UTF-16 unit per byte, escapes and the
            // bytes of a character carried over from the last piece included.
            const qsizetype room = (pieceEnd - m_source) + kMaxSequence + kSlack;
            makeRoom(room);
            const qsizetype callStart = m_source - m_bytes.data();
            UErrorCode pendingStatus = U_ZERO_ERROR;
            const qsizetype carriedFrom = callStart - qMax(0, ucnv_toUCountPending(m_converter.get(), &pendingStatus));
            auto *begin = reinterpret_cast<UChar *>(m_result.text.data()) + m_written;
            UChar *target = begin;
            status = U_ZERO_ERROR;
            ucnv_toUnicode(m_converter.get(), &target, begin + room, &m_source, pieceEnd,
                           wantsOffsets() ? m_scratch.data() : nullptr, last, &status);
            // ICU's UTF-8 converter counts a call's offsets from the carried bytes' start.
            const qsizetype offsetBase = m_encoding == TextEncoding::Utf8 ? carriedFrom : callStart;
            if (wantsOffsets())
                recordOffsets(begin, target - begin, offsetBase, carriedFrom);
            m_written += target - begin;
        } while (status == U_BUFFER_OVERFLOW_ERROR);
        if (U_FAILURE(status))
            fail(status, "decoding");
    }

    void makeRoom(qsizetype room)
    {
        if (wantsOffsets())
            m_scratch.resize(size_t(room));
        const qsizetype needed = m_written + room;
        if (needed > m_result.text.capacity()) {
            // The units per byte so far, for the bytes still to come, with a margin.
            const qsizetype done = qMax<qsizetype>(m_source - m_bytes.data(), 1);
            const qsizetype rest = m_bytes.size() - done;
            const qsizetype expected = m_written + qsizetype(double(m_written) / double(done) * double(rest) * 1.1);
            const qsizetype bound = m_bytes.size() + kMaxSequence + kSlack;
            m_result.text.reserve(qMax(needed, qMin(qMax(expected, m_result.text.capacity() + m_result.text.capacity() / 4), bound)));
        }
        m_result.text.resize(needed);
    }

    // ICU gives each unit its first byte's offset from base, or -1 for units of bytes
    // carried over from an earlier call.
    void recordOffsets(const UChar *units, qsizetype count, qsizetype base, qsizetype carriedFrom)
    {
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype offset = m_scratch[size_t(i)] < 0 ? carriedFrom : base + m_scratch[size_t(i)];
            if (unitOffsets)
                unitOffsets->append(qint32(offset));
            if (breakBytes && (units[i] == u'\n' || units[i] == u'\r'))
                noteBreak(offset, units[i]);
        }
    }

    TextEncoding m_encoding;
    Converter m_converter;
    QByteArrayView m_bytes;
    DecodedText m_result;
    DecodeContext m_context;
    const char *m_source = nullptr;
    qsizetype m_written = 0;
    std::vector<int32_t> m_scratch;
    qsizetype m_scanned = 0; // the bytes looked at for strays
    qsizetype m_breaks = 0;
};
} // namespace

bool ByteEscape::isAt(QStringView text, qsizetype index)
{
    const char16_t unit = text[index].unicode();
    if (unit < First || unit > Last)
        return false;
    return index == 0 || !text[index - 1].isHighSurrogate();
}

qsizetype ByteEscape::countIn(QStringView text)
{
    qsizetype count = 0;
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (units[i] >= First && units[i] <= Last && isAt(text, i))
            ++count;
    }
    return count;
}

char32_t TextCodec::lookAlikeOf(char32_t character)
{
    // Where the mappings of JIS rows 1 and 2 differ (Microsoft's against the standard's),
    // the Japanese tables hold only Microsoft's choice.
    switch (character) {
    case 0x301C: return 0xFF5E; // 〜 → ～
    case 0x2212: return 0xFF0D; // − → －
    case 0x2016: return 0x2225; // ‖ → ∥
    case 0x00A2: return 0xFFE0; // ¢ → ￠
    case 0x00A3: return 0xFFE1; // £ → ￡
    case 0x00AC: return 0xFFE2; // ¬ → ￢
    case 0x2014: return 0x2015; // — → ―
    default: return character;
    }
}

const char *TextCodec::icuName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp932: return "windows-31j";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf16LE: return "UTF-16LE";
    case TextEncoding::Utf16BE: return "UTF-16BE";
    case TextEncoding::EucJp: return "EUC-JP";
    case TextEncoding::Iso2022Jp: return "ISO-2022-JP";
    }
    return "windows-31j";
}

DecodedText TextCodec::decode(QByteArrayView bytes, Input input, QList<qint32> *offsets,
                              const Progress &progress) const
{
    if (!offsets) {
        if (std::optional<QString> text = decodeUtf16Fast(m_encoding, bytes)) {
            if (progress)
                progress(bytes.size());
            return {std::move(*text), {}};
        }
    }
    PieceDecoder decoder(m_encoding, keepsInvalidBytes(), bytes);
    decoder.unitOffsets = offsets;
    return decoder.run(input == Input::Complete, progress);
}

DecodedText TextCodec::decodeWithBreaks(QByteArrayView bytes, BreakBytes &breaks, const Progress &progress) const
{
    PieceDecoder decoder(m_encoding, keepsInvalidBytes(), bytes);
    decoder.breakBytes = &breaks;
    return decoder.run(true, progress);
}

EncodedText TextCodec::encode(QStringView text, const QHash<char32_t, QByteArray> &preferred) const
{
    return Encoder(*this).encode(text, preferred);
}

TextCodec::Encoder::Encoder(const TextCodec &codec) : m_encoding(codec.encoding()), m_writes(codec.m_writes) {}

TextCodec::Encoder::~Encoder()
{
    if (m_converter)
        ucnv_close(m_converter);
}

EncodedText TextCodec::Encoder::encode(QStringView text, const QHash<char32_t, QByteArray> &preferred)
{
    if (const auto fast = fastUnicodeEncoding(m_encoding); fast && !hasLoneSurrogate(text)) {
        QStringEncoder encoder(*fast, QStringConverter::Flag::Stateless);
        return {encoder.encode(text), {}};
    }
    if (!m_converter)
        m_converter = openWriter(m_encoding, m_writes).release();
    UConverter *converter = m_converter;
    EncodedText result;
    EncodeContext context{nullptr, 0, &result.unmappable};
    UErrorCode status = U_ZERO_ERROR;
    // Each run is flushed, which leaves the converter as new for the next piece.
    ucnv_setFromUCallBack(converter, onUnmappable, &context, nullptr, nullptr, &status);
    result.bytes.reserve(text.size() + text.size() / 2);
    Pieces pieces(result.bytes, m_encoding == TextEncoding::Iso2022Jp);
    const bool kanaSet = m_encoding == TextEncoding::Iso2022Jp && m_writes.testFlag(JisExtension::HalfWidthKatakana);

    qsizetype runStart = 0;
    auto endRun = [&](qsizetype end, qsizetype next) {
        if (end > runStart) {
            encodeRun(converter, text.sliced(runStart, end - runStart), context, pieces.next());
            pieces.done();
        }
        context.position = next;
        runStart = next;
    };
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool maybeEscape = units[i] >= ByteEscape::First && units[i] <= ByteEscape::Last;
        if (maybeEscape && ByteEscape::isAt(text, i)) {
            endRun(i, i + 1);
            pieces.next().append(char(text[i].unicode() - ByteEscape::First));
            pieces.done();
        } else if (kanaSet && isHalfWidthKatakana(units[i])) {
            qsizetype end = i + 1;
            while (end < text.size() && isHalfWidthKatakana(units[end]))
                ++end;
            endRun(i, end);
            appendHalfWidthKatakana(text.sliced(i, end - i), pieces.next());
            pieces.done(Jis::Set::Other, Jis::Set::Other);
            i = end - 1;
        } else if (!preferred.isEmpty() && units[i] >= 0x80) {
            qsizetype width = 1;
            const auto code = preferred.constFind(codePointAt(text, i, &width));
            if (code != preferred.constEnd()) {
                endRun(i, i + width);
                pieces.next().append(*code);
                pieces.done();
            }
            i += width - 1;
        }
    }
    endRun(text.size(), text.size());
    pieces.finish();
    return result;
}

bool TextCodec::writesBackExactly(QStringView text) const
{
    return fastUnicodeEncoding(m_encoding) && !hasLoneSurrogate(text);
}

qsizetype TextCodec::wholeCharacterLength(QByteArrayView bytes) const
{
    Converter converter = openReader(m_encoding);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
    UChar scratch[4096];
    const char *source = bytes.data();
    const char *end = source + bytes.size();
    do {
        status = U_ZERO_ERROR;
        UChar *target = scratch;
        ucnv_toUnicode(converter.get(), &target, scratch + std::size(scratch), &source, end, nullptr,
                       false, &status);
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    status = U_ZERO_ERROR;
    const int32_t pending = ucnv_toUCountPending(converter.get(), &status);
    return bytes.size() - (U_SUCCESS(status) ? qMax(pending, 0) : 0);
}
