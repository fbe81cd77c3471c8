/*
 * Puts a FileFormat into short labels: the name of its encoding, and how the document falls short
 * of its file.
 */
#include "textmodel/fileformat.h"

QString encodingDisplayName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp932: return QStringLiteral("Shift_JIS");
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case TextEncoding::EucJp: return QStringLiteral("EUC-JP");
    case TextEncoding::Iso2022Jp: return QStringLiteral("JIS");
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new one is not handled.
    return QString();
}

QString encodingDisplayName(const FileFormat &format)
{
    QString name = encodingDisplayName(format.encoding);
    const bool utf16 = format.encoding == TextEncoding::Utf16LE || format.encoding == TextEncoding::Utf16BE;
    // UTF-8 goes without a mark as a rule, UTF-16 with one.
    if (format.byteOrderMark && format.encoding == TextEncoding::Utf8)
        name += QStringLiteral(" (BOM)");
    else if (!format.byteOrderMark && utf16)
        name += QStringLiteral(" (BOMなし)");
    // Comes last, so it follows a mark note, as in "UTF-8 (BOM)?".
    if (format.closeCall)
        name += QLatin1Char('?');
    return name;
}

QString incompletenessLabel(const FileFormat &format)
{
    // The first match wins: a document both truncated and lossy is labelled only as truncated.
    if (format.truncated)
        return QStringLiteral("先頭部分のみ");
    if (format.lossy)
        return QStringLiteral("読めないバイトを置換");
    if (format.keptBytes > 0)
        return QStringLiteral("読めないバイトを保持");
    return QString();
}
