// Outside bytes read as a recovery file: refused or read, never a crash, and what is read
// comes back the same through another write and read. The second mode gives the header
// the right length and checksum, so that the fuzzer reaches the reading of the fields.
#include "fuzzinput.h"

#include "recovery/formatfields.h"
#include "recovery/recoveryrecord.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <zlib.h>

namespace {

// A file of the first version, whose header has no checksum of its own.
QByteArray withRightChecksum(const QJsonObject &given, const QByteArray &text)
{
    QJsonObject fields = given;
    fields.insert(QStringLiteral("textBytes"), qint64(text.size()));
    const auto *data = reinterpret_cast<const Bytef *>(text.data());
    const uLong crc = crc32_z(crc32_z(0, nullptr, 0), data, z_size_t(text.size()));
    fields.insert(QStringLiteral("crc32"), QString::number(quint64(crc), 16).rightJustified(8, u'0'));
    return "MIZUHANE-RECOVERY 1\n" + QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n' + text;
}

void checkRoundTrip(const RecoveryRecord &record)
{
    const auto again = decodeRecoveryRecord(encodeRecoveryRecord(record));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->text == record.text);
    FUZZ_CHECK(again->caption == record.caption);
    FUZZ_CHECK(again->path == record.path);
    FUZZ_CHECK(again->format.encoding == record.format.encoding);
    FUZZ_CHECK(again->format.byteOrderMark == record.format.byteOrderMark);
    FUZZ_CHECK(again->format.truncated == record.format.truncated);
    FUZZ_CHECK(again->format.unreadBytes == record.format.unreadBytes);
    FUZZ_CHECK(again->format.lossy == record.format.lossy);
    FUZZ_CHECK(again->format.replacedBytes == record.format.replacedBytes);
    FUZZ_CHECK(again->format.stamp == record.format.stamp);
    FUZZ_CHECK(again->format.preferredCodes == record.format.preferredCodes);
    FUZZ_CHECK(again->format.closeCall == record.format.closeCall);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    if (input.byte() % 2 == 0) {
        if (const auto record = decodeRecoveryRecord(input.bytes(8000)))
            checkRoundTrip(*record);
        return 0;
    }
    const QByteArray text = input.bytes(4000);
    const QJsonObject fields = QJsonDocument::fromJson(input.bytes(2000)).object();
    const auto record = decodeRecoveryRecord(withRightChecksum(fields, text));
    // A file with its right length and checksum is read, unless its text cannot be UTF-16
    // or its format names what no file holds.
    const bool readable = fileFormatFromJson(fields.value(QStringLiteral("format")).toObject()).has_value();
    FUZZ_CHECK(record.has_value() == (text.size() % 2 == 0 && readable));
    if (record)
        checkRoundTrip(*record);
    return 0;
}
