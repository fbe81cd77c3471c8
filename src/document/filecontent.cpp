#include "document/filecontent.h"

#include "document/codevariants.h"
#include "document/encodingdetector.h"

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

} // namespace

FileContent decodeFileContent(QByteArrayView bytes, TextCodec::Input input, std::optional<TextEncoding> chosen)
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
    DecodedText decoded = codec.decode(body);
    for (const InvalidBytes &invalid : decoded.invalid)
        content.undecodableBytes += invalid.length;
    content.format.lossy = content.undecodableBytes > 0 && !codec.keepsInvalidBytes();
    if (strayByte) {
        decoded.text.append(QChar::ReplacementCharacter);
        ++content.undecodableBytes;
        content.format.lossy = true;
    }
    if (hasCodeVariants(detected.encoding))
        content.format.preferredCodes = findPreferredCodes(body, decoded.text, codec);
    content.text = std::move(decoded.text);
    return content;
}

EncodedText encodeFileContent(QStringView text, const FileFormat &format)
{
    const TextCodec codec(format.encoding);
    EncodedText encoded = codec.encode(text, format.preferredCodes);
    encoded.bytes.append(codec.encode(u"\r\n").bytes);
    if (format.byteOrderMark)
        encoded.bytes.prepend(byteOrderMark(format.encoding));
    return encoded;
}
