#include "encoding/filecontent.h"

#include "encoding/codevariants.h"
#include "encoding/encodingdetector.h"
#include "encoding/sourcelines.h"
#include "textmodel/linebreaks.h"

#include <algorithm>

namespace {

// Enough to tell the encoding; a whole large file would only slow the opening down.
constexpr qsizetype kDetectionSample = 1 << 20;

DetectedEncoding detect(QByteArrayView bytes, TextCodec::Input input)
{
    if (bytes.size() > kDetectionSample)
        return detectEncoding(bytes.first(kDetectionSample), TextCodec::Input::Truncated);
    return detectEncoding(bytes, input);
}

// Only these have characters with more than one code.
bool hasCodeVariants(TextEncoding encoding)
{
    return encoding == TextEncoding::Cp932 || encoding == TextEncoding::EucJp;
}

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QByteArrayLiteral("\xEF\xBB\xBF");
    case TextEncoding::Utf16LE: return QByteArrayLiteral("\xFF\xFE");
    case TextEncoding::Utf16BE: return QByteArrayLiteral("\xFE\xFF");
    default: return QByteArray();
    }
}

// The user's choice; a mark of that encoding at the start is still no part of the text.
DetectedEncoding chosenEncoding(QByteArrayView bytes, TextEncoding encoding)
{
    const QByteArray mark = byteOrderMark(encoding);
    return {encoding, !mark.isEmpty() && bytes.startsWith(mark) ? mark.size() : 0, {}};
}

bool isUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}


// Bytes that every encoding served by a line map writes back from their text alike: no
// byte of a second set, no escape sequence.
bool isPlainAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80 && byte != '\x1b'; });
}

// The text with its line map where the encoding needs one. The map keeps the bytes: the
// owner's own array when the body is all of it, so that a large file is not held twice.
DecodedText decodeWithLines(const TextCodec &codec, QByteArrayView body, const QByteArray *owner,
                            std::shared_ptr<const SourceLines> *lines, const TextCodec::Progress &progress)
{
    if (!SourceLines::serves(codec.encoding()) || isPlainAscii(body))
        return codec.decode(body, TextCodec::Input::Complete, nullptr, progress);
    BreakBytes breaks;
    DecodedText decoded = codec.decodeWithBreaks(body, breaks, progress);
    const bool whole = owner && owner->constData() == body.data() && owner->size() == body.size();
    *lines = SourceLines::read(whole ? *owner : body.toByteArray(), decoded.text, std::move(breaks), codec.encoding());
    return decoded;
}

// Walks the text beside what its bytes decoded to; the first position where they part.
qsizetype firstDifference(QStringView text, QStringView decoded, const QList<UnmappableCharacter> &unmappable)
{
    qsizetype i = 0;
    qsizetype d = 0;
    qsizetype next = 0;
    while (i < text.size() && d < decoded.size()) {
        if (next < unmappable.size() && unmappable[next].position == i) {
            if (decoded[d] != u'?')
                return i;
            i += unmappable[next++].character > 0xFFFF ? 2 : 1;
            ++d;
        } else if (text[i] == decoded[d] || TextCodec::lookAlikeOf(text[i].unicode()) == decoded[d].unicode()) {
            ++i;
            ++d;
        } else {
            return i;
        }
    }
    return i < text.size() || d < decoded.size() ? qMin(i, text.size() - 1) : -1;
}

} // namespace

QStringView finalBreak(QStringView text)
{
    // Reading keeps a file's last break: adding one after it would grow the file at every save.
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        return {};
    return LineBreaks::dominant(text);
}

namespace {

FileContent decode(QByteArrayView bytes, const QByteArray *owner, TextCodec::Input input,
                   std::optional<TextEncoding> chosen, const TextCodec::Progress &progress)
{
    const DetectedEncoding detected = chosen ? chosenEncoding(bytes, *chosen) : detect(bytes, input);
    FileContent content;
    content.format.encoding = detected.encoding;
    content.format.byteOrderMark = detected.byteOrderMarkLength > 0;
    content.format.closeCall = detected.closeCall;
    const TextCodec codec(detected.encoding);
    QByteArrayView body = bytes.sliced(detected.byteOrderMarkLength);
    if (input == TextCodec::Input::Truncated) {
        body = body.first(codec.wholeCharacterLength(body));
        content.format.truncated = true;
    }
    // A stray last byte of UTF-16 cannot be kept as it came: text typed after it would be
    // written one byte out of step. It reads as U+FFFD, and the file is saved under a new name.
    const bool strayByte = isUtf16(detected.encoding) && body.size() % 2 != 0;
    if (strayByte)
        body = body.first(body.size() - 1);
    content.usedBytes = detected.byteOrderMarkLength + body.size() + (strayByte ? 1 : 0);
    DecodedText decoded = decodeWithLines(codec, body, owner, &content.format.source, progress);
    for (const InvalidBytes &invalid : decoded.invalid)
        content.undecodableBytes += invalid.length;
    content.format.lossy = content.undecodableBytes > 0 && !codec.keepsInvalidBytes();
    if (strayByte) {
        decoded.text.append(QChar::ReplacementCharacter);
        ++content.undecodableBytes;
        content.format.lossy = true;
    }
    if (content.format.lossy)
        content.format.replacedBytes = content.undecodableBytes;
    else
        content.format.keptBytes = content.undecodableBytes;
    if (hasCodeVariants(detected.encoding))
        content.format.preferredCodes = findPreferredCodes(body, codec);
    content.text = std::move(decoded.text);
    return content;
}

} // namespace

FileContent decodeFileContent(QByteArrayView bytes, TextCodec::Input input, std::optional<TextEncoding> chosen,
                              const TextCodec::Progress &progress)
{
    return decode(bytes, nullptr, input, chosen, progress);
}

FileContent decodeFileContent(const QByteArray &bytes, TextCodec::Input input, std::optional<TextEncoding> chosen,
                              const TextCodec::Progress &progress)
{
    return decode(bytes, &bytes, input, chosen, progress);
}

EncodedText encodeFileContent(QStringView text, const FileFormat &format)
{
    const TextCodec codec(format.encoding);
    EncodedText encoded = format.source ? format.source->write(text, codec, format.preferredCodes)
                                        : codec.encode(text, format.preferredCodes);
    encoded.bytes.append(codec.encode(finalBreak(text)).bytes);
    if (format.byteOrderMark)
        encoded.bytes.prepend(byteOrderMark(format.encoding));
    return encoded;
}

ReadBack readBack(QStringView text, const EncodedText &encoded, const FileFormat &format)
{
    const TextCodec codec(format.encoding);
    if (codec.writesBackExactly(text) && encoded.unmappable.isEmpty())
        return {};
    const qsizetype mark = format.byteOrderMark ? byteOrderMark(format.encoding).size() : 0;
    const QByteArrayView body = QByteArrayView(encoded.bytes).sliced(mark);
    const bool mapLines = SourceLines::serves(format.encoding);
    BreakBytes breaks;
    const DecodedText decoded = mapLines ? codec.decodeWithBreaks(body, breaks) : codec.decode(body);
    const QStringView written(decoded.text);
    const QStringView added = finalBreak(text);
    ReadBack result;
    if (!written.endsWith(added)) {
        result.misread = qMax<qsizetype>(text.size() - 1, 0);
        return result;
    }
    const QStringView textWritten = written.chopped(added.size());
    result.misread = firstDifference(text, textWritten, encoded.unmappable);
    if (result.misread < 0 && mapLines) {
        // The next save takes its lines from these bytes, less the break this save added.
        const QByteArrayView lines = body.chopped(codec.encode(added).bytes.size());
        breaks.strays.removeIf([&lines](qsizetype stray) { return stray >= lines.size(); });
        result.source = SourceLines::read(lines.toByteArray(), textWritten, std::move(breaks), format.encoding);
    }
    return result;
}
