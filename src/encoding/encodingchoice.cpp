/*
 * Holds the fixed lists of encodings offered for reading and writing, and turns a pick from them
 * into a FileFormat. An entry is identified by its encoding together with its byte-order mark. The
 * dialog names are drawn from the same lists in the same order, so a row number leads back to its
 * entry.
 */
#include "encoding/encodingchoice.h"

namespace {

using E = TextEncoding;

EncodingChoice choice(const char *id, E encoding, bool mark, const char *accessKey)
{
    // The caption is added in a second step because name() needs the encoding and mark already
    // set. For "S" it ends in (&S).
    EncodingChoice c{QLatin1String(id), encoding, mark, QString()};
    c.caption = c.name() + QStringLiteral("(&") + QLatin1String(accessKey) + QLatin1Char(')');
    return c;
}

} // namespace

QString EncodingChoice::name() const
{
    FileFormat format;
    format.encoding = encoding;
    format.byteOrderMark = byteOrderMark;
    return encodingDisplayName(format);
}

namespace EncodingChoices {

const QList<EncodingChoice> &reading()
{
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static const QList<EncodingChoice> choices{
        choice("ShiftJis", E::Cp932, false, "S"), choice("EucJp", E::EucJp, false, "E"),
        choice("Jis", E::Iso2022Jp, false, "J"),  choice("Utf8", E::Utf8, false, "U"),
        choice("Utf16LE", E::Utf16LE, true, "L"), choice("Utf16BE", E::Utf16BE, true, "B"),
    };
    return choices;
}

const QList<EncodingChoice> &writing()
{
    static const QList<EncodingChoice> choices{
        choice("ShiftJis", E::Cp932, false, "S"),
        choice("EucJp", E::EucJp, false, "E"),
        choice("Jis", E::Iso2022Jp, false, "J"),
        choice("Utf8", E::Utf8, false, "U"),
        choice("Utf8Bom", E::Utf8, true, "M"),
        choice("Utf16LE", E::Utf16LE, true, "L"),
        choice("Utf16LENoBom", E::Utf16LE, false, "1"),
        choice("Utf16BE", E::Utf16BE, true, "B"),
        choice("Utf16BENoBom", E::Utf16BE, false, "2"),
    };
    return choices;
}

QStringList openDialogNames()
{
    // The extra first row shifts the rest by one: row 1 is reading()[0].
    QStringList names{QStringLiteral("自動判別")};
    for (const EncodingChoice &c : reading())
        names << c.name();
    return names;
}

QStringList saveDialogNames()
{
    QStringList names;
    for (const EncodingChoice &c : writing())
        names << c.name();
    return names;
}

int writingIndexOf(const FileFormat &format)
{
    const QList<EncodingChoice> &choices = writing();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // Both fields must agree: UTF-8 without a mark is index 3, with one index 4. EUC-JP with a
        // mark matches nothing and gives 0.
        if (choices[i].encoding == format.encoding && choices[i].byteOrderMark == format.byteOrderMark)
            return int(i);
    }
    return 0;
}

FileFormat convertedFormat(const FileFormat &from, const EncodingChoice &to)
{
    // Members not assigned below keep their defaults, so a new FileFormat member is lost in a
    // conversion unless it is carried over here.
    FileFormat format;
    // The codes and the bytes of the lines read serve only the encoding they came in.
    if (from.encoding == to.encoding) {
        // The mark plays no part in the test, so going from UTF-8 to UTF-8 with a mark keeps both.
        format.preferredCodes = from.preferredCodes;
        format.source = from.source;
    }
    format.encoding = to.encoding;
    format.byteOrderMark = to.byteOrderMark;
    format.truncated = from.truncated;
    format.unreadBytes = from.unreadBytes;
    format.lossy = from.lossy;
    format.replacedBytes = from.replacedBytes;
    format.keptBytes = from.keptBytes; // the text still holds them
    return format;
}

} // namespace EncodingChoices
