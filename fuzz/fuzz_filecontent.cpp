// Outside bytes read as a file: detection, decoding in every encoding, the promise that
// writing an unedited text back gives the very bytes that were read, and that an edit of one
// line changes no byte outside that line's bytes. The same bytes are also read as a JIS file
// of every set (JIS Roman, half-width katakana, JIS X 0208 old and new, JIS X 0212), which
// random bytes would seldom reach.
#include "fuzzinput.h"

#include "encoding/codevariants.h"
#include "encoding/encodingdetector.h"
#include "encoding/filecontent.h"
#include "encoding/jisescapes.h"
#include "encoding/sourcelines.h"
#include "encoding/textcodec.h"

namespace {

constexpr TextEncoding kEncodings[] = {TextEncoding::Cp932,   TextEncoding::Utf8,  TextEncoding::Utf16LE,
                                       TextEncoding::Utf16BE, TextEncoding::EucJp, TextEncoding::Iso2022Jp};

qsizetype escapeCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        count += ByteEscape::isAt(text, i) ? 1 : 0;
    return count;
}

void checkReport(const DecodedText &decoded, const QList<qint32> &offsets, QByteArrayView bytes)
{
    FUZZ_CHECK(offsets.size() == decoded.text.size());
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        FUZZ_CHECK(offsets[i] >= 0 && offsets[i] < bytes.size());
        FUZZ_CHECK(i == 0 || offsets[i - 1] <= offsets[i]);
    }
    qsizetype end = 0;
    for (const InvalidBytes &invalid : decoded.invalid) {
        FUZZ_CHECK(invalid.length > 0 && invalid.offset >= end);
        end = invalid.offset + invalid.length;
        FUZZ_CHECK(end <= bytes.size());
    }
}

// Whether every character of the bytes is stored under one code. A document keeps one
// code per character, so bytes that mix two (code page 932's NEC and IBM copies of the
// same kanji) can only come back as the same text.
bool oneCodePerCharacter(const TextCodec &codec, QByteArrayView bytes)
{
    QList<qint32> offsets;
    const QString text = codec.decode(bytes, TextCodec::Input::Complete, &offsets).text;
    QHash<char32_t, QByteArrayView> codes;
    for (qsizetype i = 0, width = 1; i < text.size(); i += width) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        width = pair ? 2 : 1;
        if (ByteEscape::isAt(text, i))
            continue; // a byte of its own, not a code
        const char32_t character = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const qsizetype end = i + width < text.size() ? offsets[i + width] : bytes.size();
        const QByteArrayView code = bytes.sliced(offsets[i], end - offsets[i]);
        if (codes.value(character, code) != code)
            return false;
        codes.insert(character, code);
    }
    return true;
}

// Every undecodable byte is kept as its escape, and the escapes with the codes the bytes
// used write the same bytes again.
void checkLosslessRoundTrip(const TextCodec &codec, QByteArrayView bytes, const DecodedText &decoded)
{
    qsizetype invalidBytes = 0;
    for (const InvalidBytes &invalid : decoded.invalid)
        invalidBytes += invalid.length;
    FUZZ_CHECK(escapeCount(decoded.text) == invalidBytes);
    const auto preferred = findPreferredCodes(bytes, codec);
    const EncodedText encoded = codec.encode(decoded.text, preferred);
    FUZZ_CHECK(encoded.unmappable.isEmpty());
    if (oneCodePerCharacter(codec, bytes))
        FUZZ_CHECK(encoded.bytes == bytes);
    else
        FUZZ_CHECK(codec.decode(encoded.bytes).text == decoded.text);
}

void checkEncoding(TextEncoding encoding, QByteArrayView bytes)
{
    const TextCodec codec(encoding);
    QList<qint32> offsets;
    const DecodedText whole = codec.decode(bytes, TextCodec::Input::Complete, &offsets);
    checkReport(whole, offsets, bytes);
    if (codec.keepsInvalidBytes())
        checkLosslessRoundTrip(codec, bytes, whole);

    const qsizetype wholeCharacters = codec.wholeCharacterLength(bytes);
    FUZZ_CHECK(wholeCharacters >= 0 && wholeCharacters <= bytes.size());
    offsets.clear();
    const DecodedText part = codec.decode(bytes, TextCodec::Input::Truncated, &offsets);
    checkReport(part, offsets, bytes);
}

// What Open and Save do with a whole file: unless reading replaced bytes, the save of the
// unedited text is the file's bytes (and a final break where it had none), in every
// encoding: JIS with its own escape sequences, mixed codes each as they were.
void checkFileRoundTrip(QByteArrayView bytes)
{
    const FileContent content = decodeFileContent(bytes);
    FUZZ_CHECK(!content.format.truncated);
    if (content.format.lossy)
        return;
    const EncodedText saved = encodeFileContent(content.text, content.format);
    const TextCodec codec(content.format.encoding);
    FUZZ_CHECK(saved.unmappable.isEmpty());
    FUZZ_CHECK(saved.bytes == bytes.toByteArray() + codec.encode(finalBreak(content.text)).bytes);
    FUZZ_CHECK(readBack(content.text, saved, content.format).misread < 0);
    const FileContent firstPart = decodeFileContent(bytes, TextCodec::Input::Truncated);
    FUZZ_CHECK(firstPart.format.truncated);
    // The first part of a file is the start of the whole file's text.
    if (firstPart.format.encoding == content.format.encoding)
        FUZZ_CHECK(content.text.startsWith(firstPart.text));
}

// Texts a line is replaced with: none, ASCII, kanji, a character JIS cannot hold, one with a
// look-alike, a kept lead byte (pasted from elsewhere), JIS Roman's ¥ and ‾ at the end, a
// character of JIS X 0212, and another line of the file.
QString replacementFor(qsizetype line, QStringView text, const QList<qsizetype> &ends)
{
    static const QString kinds[] = {QString(),           QStringLiteral("x"),  QStringLiteral("亜"),
                                    QStringLiteral("ｱ"), QStringLiteral("〜"), QString(ByteEscape::of(0x82)),
                                    QStringLiteral("1¥"), QStringLiteral("亜‾"), QStringLiteral("丂ｶﾞ")};
    const qsizetype choice = (line + text.size()) % (std::size(kinds) + 1);
    if (choice < qsizetype(std::size(kinds)))
        return kinds[choice];
    const qsizetype other = (line + 1) % ends.size();
    const qsizetype start = other == 0 ? 0 : ends[other - 1];
    QString copy = text.sliced(start, ends[other] - start).toString();
    copy.remove(u'\r').remove(u'\n');
    return copy;
}

// Whether an escape sequence that starts in bytes[from, to) is followed right away by another.
bool escapeAfterEscape(QByteArrayView bytes, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        const qsizetype length = Jis::escapeLength(bytes, i);
        if (length > 0 && i + length < bytes.size() && Jis::escapeLength(bytes, i + length) > 0)
            return true;
    }
    return false;
}

// Whether line, its break included, is one of the lines of text.
bool isLineOf(QStringView text, const QList<qsizetype> &ends, QStringView line)
{
    for (qsizetype i = 0, start = 0; i < ends.size(); start = ends[i++]) {
        if (text.sliced(start, ends[i] - start) == line)
            return true;
    }
    return false;
}

// The first byte of each line of the body (after its byte-order mark), and its end.
QList<qsizetype> lineStarts(const TextCodec &codec, QByteArrayView body, const QList<qsizetype> &ends)
{
    QList<qint32> offsets;
    codec.decode(body, TextCodec::Input::Complete, &offsets);
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i + 1 < ends.size(); ++i)
        starts.append(offsets[ends[i] - 1] + codec.encode(u"\n").bytes.size());
    starts.append(body.size());
    return starts;
}

// Each of the first lines replaced in turn (its line break kept): the bytes before the
// line and after it are the file's own, and the save reads back as the edited text, or its
// check says where it would not.
void checkOneLineEdits(QByteArrayView bytes)
{
    const FileContent content = decodeFileContent(bytes);
    const FileFormat &format = content.format;
    const bool strayByte = format.lossy && (format.encoding == TextEncoding::Utf16LE || format.encoding == TextEncoding::Utf16BE);
    if (strayByte)
        return; // the last byte is not kept, by design
    const TextCodec codec(format.encoding);
    const qsizetype mark = detectEncoding(bytes).byteOrderMarkLength;
    const QByteArrayView body = bytes.sliced(mark);
    const QList<qsizetype> ends = lineEnds(content.text);
    const QList<qsizetype> starts = lineStarts(codec, body, ends);
    for (qsizetype line = 0; line < qMin<qsizetype>(ends.size(), 4); ++line) {
        const qsizetype start = line == 0 ? 0 : ends[line - 1];
        qsizetype end = ends[line];
        while (end > start && (content.text[end - 1] == u'\n' || content.text[end - 1] == u'\r'))
            --end;
        QString edited = content.text;
        edited.replace(start, end - start, replacementFor(line, content.text, ends));
        const EncodedText saved = encodeFileContent(edited, format);
        const QByteArrayView written = QByteArrayView(saved.bytes).sliced(mark);
        const QByteArray ending = codec.encode(finalBreak(edited)).bytes;
        FUZZ_CHECK(saved.bytes.startsWith(bytes.first(mark + starts[line])));
        FUZZ_CHECK(written.endsWith(body.sliced(starts[line + 1]).toByteArray() + ending));
        FUZZ_CHECK(written.size() >= starts[line] + body.size() - starts[line + 1] + ending.size());
        // ICU's ISO-2022-JP, as strict readers, takes an escape sequence right after another as
        // an error (JIS is read here as ISO-2022-JP-1, which does not): an encoded line puts
        // none. A line of a text the file had takes that line's bytes, whatever they hold.
        const qsizetype editedEnd = written.size() - (body.size() - starts[line + 1]) - ending.size();
        const QStringView editedLine = QStringView(edited).sliced(start, edited.size() - (content.text.size() - ends[line]) - start);
        if (format.encoding == TextEncoding::Iso2022Jp && !isLineOf(content.text, ends, editedLine))
            FUZZ_CHECK(!escapeAfterEscape(written, starts[line], editedEnd));
        bool plain = saved.unmappable.isEmpty();
        for (const QChar c : edited)
            plain = plain && TextCodec::lookAlikeOf(c.unicode()) == c.unicode();
        const ReadBack back = readBack(edited, saved, format);
        if (plain)
            FUZZ_CHECK((back.misread < 0) == (codec.decode(written).text == edited + finalBreak(edited).toString()));
        // Without kept or replaced bytes nothing can join: the lines read and the line encoded
        // fit together.
        if (plain && escapeCount(edited) == 0 && !format.lossy)
            FUZZ_CHECK(back.misread < 0);
    }
}

// The bytes as JIS content: a printable byte stays, every other picks an escape sequence of
// one of the sets or a line break.
QByteArray asJisContent(QByteArrayView bytes)
{
    static const char *const kTokens[] = {"\x1b(B", "\x1b(J", "\x1b(I", "\x1b$B", "\x1b$@",
                                          "\x1b$(D", "\r\n", "\n", "\r"};
    QByteArray content;
    content.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        if (byte >= 0x21 && byte <= 0x7E)
            content.append(byte);
        else
            content.append(kTokens[uchar(byte) % std::size(kTokens)]);
    }
    return content;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const TextEncoding encoding : kEncodings)
        checkEncoding(encoding, bytes);
    checkFileRoundTrip(bytes);
    checkOneLineEdits(bytes);
    const QByteArray jis = asJisContent(bytes);
    checkEncoding(TextEncoding::Iso2022Jp, jis);
    checkFileRoundTrip(jis);
    checkOneLineEdits(jis);
    return 0;
}
