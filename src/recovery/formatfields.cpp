/*
 * Turns a document's file format into the JSON object kept in a recovery file's header, and back.
 * fileFormatToJson writes encodings by name, byte counts and stamp numbers as decimal strings and
 * preferred codes as hex; fileFormatFromJson undoes each with the matching helper. Both directions
 * must keep the same keys and spellings, or a field written by one is lost to the other. An
 * unknown encoding name or a broken stamp refuses the whole object, while a missing flag or count
 * falls back to a plain value.
 */
#include "textmodel/fileformat.h"
#include "recovery/formatfields.h"

#include <QJsonArray>

namespace {

// Names, not numbers, so that a reordered enum never reads an old file wrongly.
constexpr std::pair<TextEncoding, const char *> kEncodingNames[] = {
    {TextEncoding::Cp932, "cp932"},     {TextEncoding::Utf8, "utf-8"},   {TextEncoding::Utf16LE, "utf-16le"},
    {TextEncoding::Utf16BE, "utf-16be"}, {TextEncoding::EucJp, "euc-jp"}, {TextEncoding::Iso2022Jp, "iso-2022-jp"},
};

// An encoding without a row in the table gives a null string, which encodingNamed matches with no
// row, so a new enum value needs its name there before it can be read back.
QString encodingName(TextEncoding encoding)
{
    for (const auto &[value, name] : kEncodingNames) {
        if (value == encoding)
            return QLatin1String(name);
    }
    return QString();
}

std::optional<TextEncoding> encodingNamed(const QString &text)
{
    for (const auto &[value, name] : kEncodingNames) {
        if (text == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}

// Each entry is a pair of code point and bytes in hex: U+2252 with the bytes 81 E0 becomes
// [8786,"81e0"]. The hash's order is arbitrary, which does no harm as each pair carries its own
// key.
QJsonArray preferredCodesToJson(const QHash<char32_t, QByteArray> &codes)
{
    QJsonArray array;
    for (auto it = codes.begin(); it != codes.end(); ++it)
        array.append(QJsonArray{qint64(it.key()), QString::fromLatin1(it.value().toHex())});
    return array;
}

QHash<char32_t, QByteArray> preferredCodesFromJson(const QJsonArray &array)
{
    QHash<char32_t, QByteArray> codes;
    // A missing list arrives as an empty array and gives an empty hash; of two pairs with one code
    // point, the later wins.
    for (const QJsonValue &entry : array) {
        const QJsonArray pair = entry.toArray();
        codes.insert(char32_t(pair.at(0).toInteger()), QByteArray::fromHex(pair.at(1).toString().toLatin1()));
    }
    return codes;
}

// In decimal strings: JSON numbers are doubles to most readers, and a time in nanoseconds
// needs more than their 53 bits.
QJsonObject stampToJson(const FileStamp &stamp)
{
    return {
        {QStringLiteral("device"), QString::number(stamp.device)},
        {QStringLiteral("inode"), QString::number(stamp.inode)},
        {QStringLiteral("size"), QString::number(stamp.size)},
        {QStringLiteral("modifiedNs"), QString::number(stamp.modifiedNs)},
    };
}

std::optional<FileStamp> stampFromJson(const QJsonObject &object)
{
    // One flag for each number, since every conversion sets its own. A missing key reads as an
    // empty string, which fails to convert, so a stamp is taken whole or not at all.
    bool ok[4] = {};
    const FileStamp stamp{
        object.value(QStringLiteral("device")).toString().toULongLong(&ok[0]),
        object.value(QStringLiteral("inode")).toString().toULongLong(&ok[1]),
        object.value(QStringLiteral("size")).toString().toLongLong(&ok[2]),
        object.value(QStringLiteral("modifiedNs")).toString().toLongLong(&ok[3]),
    };
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    return stamp;
}

} // namespace

QJsonObject fileFormatToJson(const FileFormat &format)
{
    QJsonObject object{
        {QStringLiteral("encoding"), encodingName(format.encoding)},
        {QStringLiteral("byteOrderMark"), format.byteOrderMark},
        {QStringLiteral("truncated"), format.truncated},
        {QStringLiteral("unreadBytes"), QString::number(format.unreadBytes)},
        {QStringLiteral("lossy"), format.lossy},
        {QStringLiteral("replacedBytes"), QString::number(format.replacedBytes)},
        {QStringLiteral("keptBytes"), QString::number(format.keptBytes)},
        {QStringLiteral("preferredCodes"), preferredCodesToJson(format.preferredCodes)},
    };
    // Written only when set: the reader takes the absence of the key to mean that there is no
    // value.
    if (format.closeCall)
        object.insert(QStringLiteral("closeCall"), encodingName(*format.closeCall));
    if (format.stamp)
        object.insert(QStringLiteral("stamp"), stampToJson(*format.stamp));
    return object;
}

std::optional<FileFormat> fileFormatFromJson(const QJsonObject &object)
{
    FileFormat format;
    if (object.contains(QStringLiteral("encoding"))) {
        const std::optional<TextEncoding> encoding = encodingNamed(object.value(QStringLiteral("encoding")).toString());
        // Refused, not replaced by the default, under which the document would go on with an
        // encoding that was not its own.
        if (!encoding)
            return std::nullopt;
        format.encoding = *encoding;
    }
    format.byteOrderMark = object.value(QStringLiteral("byteOrderMark")).toBool();
    format.truncated = object.value(QStringLiteral("truncated")).toBool();
    format.unreadBytes = object.value(QStringLiteral("unreadBytes")).toString().toLongLong();
    format.lossy = object.value(QStringLiteral("lossy")).toBool();
    format.replacedBytes = object.value(QStringLiteral("replacedBytes")).toString().toLongLong();
    format.keptBytes = object.value(QStringLiteral("keptBytes")).toString().toLongLong();
    format.preferredCodes = preferredCodesFromJson(object.value(QStringLiteral("preferredCodes")).toArray());
    if (object.contains(QStringLiteral("closeCall"))) {
        format.closeCall = encodingNamed(object.value(QStringLiteral("closeCall")).toString());
        // Without this check, a name that is present but unknown would pass for no close call at
        // all.
        if (!format.closeCall)
            return std::nullopt;
    }
    if (object.contains(QStringLiteral("stamp"))) {
        format.stamp = stampFromJson(object.value(QStringLiteral("stamp")).toObject());
        if (!format.stamp)
            return std::nullopt;
    }
    return format;
}
