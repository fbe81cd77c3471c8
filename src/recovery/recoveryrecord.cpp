/*
 * Packs a recovery record into one byte array and unpacks it again. Encoding views the text as
 * little-endian UTF-16, puts its length and checksum into a JSON header, and appends the text
 * after it. Decoding checks tag, header, length and checksum in that order, and builds a record
 * only when all of them pass.
 */
#include "recovery/recoveryrecord.h"

#include "recovery/formatfields.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <zlib.h>

namespace {

// The closing newline is part of the match, so a tag ending in "10" is not taken for this one.
const QByteArray kTag = QByteArrayLiteral("MIZUHANE-RECOVERY 1\n");

// The text's UTF-16LE bytes: on a little-endian machine the string's own, without a copy.
class TextBytes
{
public:
    explicit TextBytes(const QString &text)
    {
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            // The view points into the caller's string, which must outlive this object unchanged.
            // Each UTF-16 unit counts as two bytes.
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

// Needs an even byte count, which the decoder checks first. The bytes may start at any address, as
// qFromLittleEndian does not need aligned input.
QString textFromBytes(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
    return text;
}

// CRC-32 tells a damaged file from a whole one; zlib's runs at the speed of the disk.
QByteArray checksum(QByteArrayView bytes)
{
    uLong crc = crc32_z(0, nullptr, 0);
    crc = crc32_z(crc, reinterpret_cast<const Bytef *>(bytes.data()), z_size_t(bytes.size()));
    // Padded to eight digits so that the text comparison is exact: 0x1a2b gives "00001a2b", and an
    // empty text gives "00000000".
    return QByteArray::number(quint64(crc), 16).rightJustified(8, '0');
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
    // Compact JSON holds no raw newline, even if the caption does, so the first one after the tag
    // ends the header.
    const QByteArray header = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    QByteArray bytes;
    bytes.reserve(kTag.size() + header.size() + 1 + text.view().size());
    bytes.append(kTag).append(header).append('\n').append(text.view());
    return bytes;
}

std::optional<RecoveryRecord> decodeRecoveryRecord(const QByteArray &bytes)
{
    if (!bytes.startsWith(kTag))
        return std::nullopt;
    const qsizetype end = bytes.indexOf('\n', kTag.size());
    if (end < 0)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(kTag.size(), end - kTag.size()), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject fields = json.object();
    // A view without a copy; it may be empty, when the header's newline is the last byte.
    const QByteArrayView text = QByteArrayView(bytes).sliced(end + 1);
    // A missing length reads as -1, which no size equals. A file cut short, with 6 bytes left
    // where the header says 10, fails here too.
    if (text.size() != fields.value(QStringLiteral("textBytes")).toInteger(-1) || text.size() % 2 != 0
        || checksum(text) != fields.value(QStringLiteral("crc32")).toString().toLatin1())
        return std::nullopt;
    RecoveryRecord record;
    record.caption = fields.value(QStringLiteral("caption")).toString();
    record.path = fields.value(QStringLiteral("path")).toString();
    record.written = QDateTime::fromString(fields.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
    record.format = fileFormatFromJson(fields.value(QStringLiteral("format")).toObject());
    record.text = textFromBytes(text);
    return record;
}
