#include "recovery/recoveryrecord.h"

#include "recovery/formatfields.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

namespace {

const QByteArray kTag = QByteArrayLiteral("MIZUHANE-RECOVERY 1\n");

QByteArray textBytes(const QString &text)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

QString textFromBytes(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
    return text;
}

QByteArray checksum(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

} // namespace

QByteArray encodeRecoveryRecord(const RecoveryRecord &record)
{
    const QByteArray text = textBytes(record.text);
    const QJsonObject fields{
        {QStringLiteral("caption"), record.caption},
        {QStringLiteral("path"), record.path},
        {QStringLiteral("written"), record.written.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("format"), fileFormatToJson(record.format)},
        {QStringLiteral("textBytes"), qint64(text.size())},
        {QStringLiteral("sha1"), QString::fromLatin1(checksum(text))},
    };
    return kTag + QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n' + text;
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
    const QByteArrayView text = QByteArrayView(bytes).sliced(end + 1);
    if (text.size() != fields.value(QStringLiteral("textBytes")).toInteger(-1) || text.size() % 2 != 0
        || checksum(text) != fields.value(QStringLiteral("sha1")).toString().toLatin1())
        return std::nullopt;
    RecoveryRecord record;
    record.caption = fields.value(QStringLiteral("caption")).toString();
    record.path = fields.value(QStringLiteral("path")).toString();
    record.written = QDateTime::fromString(fields.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
    record.format = fileFormatFromJson(fields.value(QStringLiteral("format")).toObject());
    record.text = textFromBytes(text);
    return record;
}
