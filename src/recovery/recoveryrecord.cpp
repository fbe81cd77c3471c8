/*
 * Lays out a recovery record as one block of bytes and reads it back. Encoding computes the text's
 * checksum first, because the JSON header carries it, and then the header's own checksum, which
 * follows on the next line. Decoding goes the other way: headerOf checks the tag and header and
 * finds where the text starts, then the text's length and checksum are compared with the header's
 * fields before a record is built. A failure at any of these steps gives std::nullopt, never a
 * partly filled record.
 */
#include "recovery/recoveryrecord.h"

#include "recovery/formatfields.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <zlib.h>

namespace {

// Version 2 checks its header as it checks the text; version 1 files, without that
// check, are still read.
const QByteArray kTag = QByteArrayLiteral("MIZUHANE-RECOVERY 2\n");
// Must stay as long as kTag: headerOf skips kTag.size() bytes whichever of the two tags it found.
const QByteArray kUncheckedHeaderTag = QByteArrayLiteral("MIZUHANE-RECOVERY 1\n");

// The text's UTF-16LE bytes: on a little-endian machine the string's own, without a copy.
class TextBytes
{
public:
    // On a little-endian machine the view points into the string's own storage, so the string must
    // outlive this object and stay unchanged meanwhile.
    explicit TextBytes(const QString &text)
    {
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            m_view = QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        } else {
            m_copy = QByteArray(text.size() * 2, Qt::Uninitialized);
            qToLittleEndian<char16_t>(text.utf16(), text.size(), m_copy.data());
            m_view = m_copy;
        }
    }
    QByteArrayView view() const { return m_view; }

private:
    QByteArray m_copy;
    QByteArrayView m_view;
};

QString textFromBytes(QByteArrayView bytes)
{
    // Two bytes make one UTF-16 unit, so the caller must have refused an odd size. The conversion
    // copes with bytes at any alignment, as the text may start at any offset in the file.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
    return text;
}

// CRC-32 tells a damaged file from a whole one; zlib's runs at the speed of the disk.
QByteArray checksum(QByteArrayView bytes)
{
    uLong crc = crc32_z(0, nullptr, 0);
    crc = crc32_z(crc, reinterpret_cast<const Bytef *>(bytes.data()), z_size_t(bytes.size()));
    // Padded to eight digits, so that checksums compare as plain bytes: 0x1a2b becomes 00001a2b.
    return QByteArray::number(quint64(crc), 16).rightJustified(8, '0');
}

// The header's bytes and where the text starts, once the header is known whole.
struct Header
{
    // Points into the bytes given to headerOf and is valid only as long as they are.
    QByteArrayView fields;
    qsizetype textStart = -1;
};

std::optional<Header> headerOf(const QByteArray &bytes)
{
    const bool checked = bytes.startsWith(kTag);
    if (!checked && !bytes.startsWith(kUncheckedHeaderTag))
        return std::nullopt;
    // Compact JSON escapes line breaks inside strings, so the first newline after the tag ends the
    // header. With a 20-byte tag and 100 bytes of JSON it is at 120; the checksum line starts at
    // 121 and, after eight digits and a newline, the text at 130.
    const qsizetype end = bytes.indexOf('\n', kTag.size());
    if (end < 0)
        return std::nullopt;
    Header header{QByteArrayView(bytes).sliced(kTag.size(), end - kTag.size()), end + 1};
    if (!checked)
        return header;
    // The header's checksum, on a line of its own.
    const qsizetype checkEnd = bytes.indexOf('\n', header.textStart);
    if (checkEnd < 0
        || QByteArrayView(bytes).sliced(header.textStart, checkEnd - header.textStart) != checksum(header.fields))
        return std::nullopt;
    header.textStart = checkEnd + 1;
    return header;
}

} // namespace

QByteArray encodeRecoveryRecord(const RecoveryRecord &record)
{
    const TextBytes text(record.text);
    const QJsonObject fields{
        {QStringLiteral("caption"), record.caption},
        {QStringLiteral("path"), record.path},
        {QStringLiteral("written"), record.written.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("format"), fileFormatToJson(record.format)},
        {QStringLiteral("textBytes"), qint64(text.view().size())},
        {QStringLiteral("crc32"), QString::fromLatin1(checksum(text.view()))},
    };
    const QByteArray header = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    const QByteArray headerCheck = checksum(header);
    QByteArray bytes;
    // The 2 is for the newlines after the header and after its checksum; with the exact size
    // reserved, a long text is appended without growing the buffer again.
    bytes.reserve(kTag.size() + header.size() + headerCheck.size() + 2 + text.view().size());
    bytes.append(kTag).append(header).append('\n').append(headerCheck).append('\n').append(text.view());
    return bytes;
}

std::optional<RecoveryRecord> decodeRecoveryRecord(const QByteArray &bytes)
{
    const std::optional<Header> header = headerOf(bytes);
    if (!header)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(header->fields.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject fields = json.object();
    const QByteArrayView text = QByteArrayView(bytes).sliced(header->textStart);
    // A missing textBytes reads as -1, which no size equals. The length is compared first, so a
    // file cut short is refused without computing a checksum over it; an empty text passes with
    // length 0 and checksum 00000000.
    if (text.size() != fields.value(QStringLiteral("textBytes")).toInteger(-1) || text.size() % 2 != 0
        || checksum(text) != fields.value(QStringLiteral("crc32")).toString().toLatin1())
        return std::nullopt;
    std::optional<FileFormat> format = fileFormatFromJson(fields.value(QStringLiteral("format")).toObject());
    if (!format)
        return std::nullopt;
    RecoveryRecord record;
    record.caption = fields.value(QStringLiteral("caption")).toString();
    record.path = fields.value(QStringLiteral("path")).toString();
    // A time that cannot be parsed leaves an invalid QDateTime and does not cost the user the
    // text.
    record.written = QDateTime::fromString(fields.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
    record.format = std::move(*format);
    record.text = textFromBytes(text);
    return record;
}
