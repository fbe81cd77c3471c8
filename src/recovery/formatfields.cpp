#include "document/fileformat.h"
#include "recovery/formatfields.h"

#include <QJsonArray>

namespace {

// Names, not numbers, so that a reordered enum never reads an old file wrongly.
constexpr std::pair<TextEncoding, const char *> kEncodingNames[] = {
    {TextEncoding::Cp932, "cp932"},     {TextEncoding::Utf8, "utf-8"},   {TextEncoding::Utf16LE, "utf-16le"},
    {TextEncoding::Utf16BE, "utf-16be"}, {TextEncoding::EucJp, "euc-jp"}, {TextEncoding::Iso2022Jp, "iso-2022-jp"},
};

QString encodingName(TextEncoding encoding)
{
    for (const auto &[value, name] : kEncodingNames) {
        if (value == encoding)
            return QLatin1String(name);
    }
    return QString();
}

TextEncoding encodingNamed(const QString &text)
{
    for (const auto &[value, name] : kEncodingNames) {
        if (text == QLatin1String(name))
            return value;
    }
    return FileFormat().encoding;
}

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
    for (const QJsonValue &entry : array) {
        const QJsonArray pair = entry.toArray();
        codes.insert(char32_t(pair.at(0).toInteger()), QByteArray::fromHex(pair.at(1).toString().toLatin1()));
    }
    return codes;
}

} // namespace

QJsonObject fileFormatToJson(const FileFormat &format)
{
    QJsonObject object{
        {QStringLiteral("encoding"), encodingName(format.encoding)},
        {QStringLiteral("byteOrderMark"), format.byteOrderMark},
        {QStringLiteral("truncated"), format.truncated},
        {QStringLiteral("lossy"), format.lossy},
        {QStringLiteral("keptBytes"), format.keptBytes},
        {QStringLiteral("preferredCodes"), preferredCodesToJson(format.preferredCodes)},
    };
    if (format.closeCall)
        object.insert(QStringLiteral("closeCall"), encodingName(*format.closeCall));
    return object;
}

FileFormat fileFormatFromJson(const QJsonObject &object)
{
    FileFormat format;
    format.encoding = encodingNamed(object.value(QStringLiteral("encoding")).toString());
    format.byteOrderMark = object.value(QStringLiteral("byteOrderMark")).toBool();
    format.truncated = object.value(QStringLiteral("truncated")).toBool();
    format.lossy = object.value(QStringLiteral("lossy")).toBool();
    format.keptBytes = object.value(QStringLiteral("keptBytes")).toInteger();
    format.preferredCodes = preferredCodesFromJson(object.value(QStringLiteral("preferredCodes")).toArray());
    if (object.contains(QStringLiteral("closeCall")))
        format.closeCall = encodingNamed(object.value(QStringLiteral("closeCall")).toString());
    return format;
}
