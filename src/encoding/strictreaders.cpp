#include "encoding/strictreaders.h"

#include "encoding/jisescapes.h"
#include "encoding/textcodec.h"

#include <QSet>

namespace {

// The rows of JIS X 0208 (lead byte 0xA1 + row - 1 in EUC-JP) that strict readers know.
bool isJisX0208Row(uchar lead)
{
    return (lead >= 0xA1 && lead <= 0xA8) || (lead >= 0xB0 && lead <= 0xF4);
}

// The rows JIS X 0212 fills (after EUC-JP's 0x8F).
bool isJisX0212Row(uchar lead)
{
    return lead == 0xA2 || lead == 0xA6 || lead == 0xA7 || (lead >= 0xA9 && lead <= 0xAB)
           || (lead >= 0xB0 && lead <= 0xED);
}

// Collects the refused codes, in EUC-JP form, and what they read as.
class RefusedCodes
{
public:
    void add(QByteArrayView eucCode)
    {
        const QByteArray code = eucCode.toByteArray();
        if (m_seen.contains(code))
            return;
        m_seen.insert(code);
        const QString text = m_euc.decode(eucCode).text;
        if (!text.isEmpty() && !ByteEscape::isAt(text, 0))
            m_characters.append(text.toUcs4().first());
    }

    QList<char32_t> take() { return std::move(m_characters); }

private:
    const TextCodec m_euc{TextEncoding::EucJp};
    QSet<QByteArray> m_seen;
    QList<char32_t> m_characters;
};

void scanEucJp(QByteArrayView bytes, RefusedCodes &refused)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = uchar(bytes[i]);
        const qsizetype length = lead == 0x8F ? 3 : lead == 0x8E || lead >= 0xA1 ? 2 : 1;
        if (i + length > bytes.size())
            break;
        if (lead == 0x8F && !isJisX0212Row(uchar(bytes[i + 1])))
            refused.add(bytes.sliced(i, 3));
        else if (lead >= 0xA1 && !isJisX0208Row(lead))
            refused.add(bytes.sliced(i, 2));
        i += length;
    }
}

// The set a JIS escape sequence chooses, as far as strict readers are concerned.
enum class JisSet { Single, Kana, JisX0208, JisX0212 };

JisSet jisSetOf(QByteArrayView sequence)
{
    if (sequence == "\x1b$B" || sequence == "\x1b$@")
        return JisSet::JisX0208;
    if (sequence == "\x1b$(D")
        return JisSet::JisX0212;
    return sequence == "\x1b(I" ? JisSet::Kana : JisSet::Single;
}

// Strict ISO-2022-JP has neither half-width katakana nor JIS X 0212, and refuses them all.
// In a double-byte set, each pair of bytes is one code, the EUC-JP code less 0x8080.
void scanJis(QByteArrayView bytes, RefusedCodes &refused)
{
    JisSet set = JisSet::Single;
    for (qsizetype i = 0; i < bytes.size();) {
        const bool pair = set == JisSet::JisX0208 || set == JisSet::JisX0212;
        if (const qsizetype escape = Jis::escapeLength(bytes, i)) {
            set = jisSetOf(bytes.sliced(i, escape));
            i += escape;
        } else if (bytes[i] == '\r' || bytes[i] == '\n') {
            set = JisSet::Single;
            ++i;
        } else if (set == JisSet::Kana) {
            const char code[] = {'\x8E', char(bytes[i] | 0x80)};
            refused.add(QByteArrayView(code, 2));
            ++i;
        } else if (pair && i + 1 < bytes.size()) {
            const char code[] = {'\x8F', char(bytes[i] | 0x80), char(bytes[i + 1] | 0x80)};
            if (set == JisSet::JisX0212)
                refused.add(QByteArrayView(code, 3));
            else if (!isJisX0208Row(uchar(code[1])))
                refused.add(QByteArrayView(code + 1, 2));
            i += 2;
        } else {
            ++i;
        }
    }
}

} // namespace

QList<char32_t> refusedByStrictReaders(QByteArrayView bytes, TextEncoding encoding)
{
    RefusedCodes refused;
    if (encoding == TextEncoding::EucJp)
        scanEucJp(bytes, refused);
    else if (encoding == TextEncoding::Iso2022Jp)
        scanJis(bytes, refused);
    return refused.take();
}

QString strictReadersNote(TextEncoding encoding, const QList<char32_t> &characters)
{
    constexpr qsizetype kListed = 10;
    QStringList listed;
    for (qsizetype i = 0; i < qMin(characters.size(), kListed); ++i)
        listed << QString::fromUcs4(&characters[i], 1);
    QString list = listed.join(u' ');
    if (characters.size() > kListed)
        list += QStringLiteral(" ほか%1文字").arg(characters.size() - kListed);
    return QStringLiteral("%1 は、%2 を厳密に読むプログラム（iconv、メールソフトなど）では読めない文字です。")
        .arg(list, encodingDisplayName(encoding));
}
