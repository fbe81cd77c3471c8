#include "platform/initext.h"

#include <QStringDecoder>

namespace {

const QString kGeneral = QStringLiteral("General");

bool isHexDigit(QChar ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

// Section names and keys: "%XX" and "%UXXXX" for characters outside letters, digits and
// "_-.", and "\" for "/".
QString unescapedKey(QStringView text)
{
    QString key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const qsizetype digits = i + 1 < text.size() && text[i + 1] == u'U' ? 4 : 2;
        const qsizetype start = i + 1 + (digits == 4 ? 1 : 0);
        bool ok = false;
        const ushort code = ch == u'%' && start + digits <= text.size() ? text.sliced(start, digits).toUShort(&ok, 16) : 0;
        if (ok) {
            key += QChar(code);
            i = start + digits - 1;
        } else {
            key += ch == u'\\' ? QChar(u'/') : ch;
        }
    }
    return key;
}

QString escapedKey(const QString &key)
{
    QString text;
    for (const QChar ch : key) {
        const ushort code = ch.unicode();
        if (ch == u'/')
            text += u'\\';
        else if ((code < 0x80 && ch.isLetterOrNumber()) || ch == u'_' || ch == u'-' || ch == u'.')
            text += ch;
        else if (code < 0x100)
            text += u'%' + QString::number(code, 16).toUpper().rightJustified(2, u'0');
        else
            text += QStringLiteral("%U") + QString::number(code, 16).toUpper().rightJustified(4, u'0');
    }
    return text;
}

// The character of a backslash escape at text[at] (after the backslash); at moves past it.
QChar unescapedCharacter(QStringView text, qsizetype &at)
{
    const QChar ch = text[at++];
    switch (ch.unicode()) {
    case u'a': return QChar(u'\a');
    case u'b': return QChar(u'\b');
    case u'f': return QChar(u'\f');
    case u'n': return QChar(u'\n');
    case u'r': return QChar(u'\r');
    case u't': return QChar(u'\t');
    case u'v': return QChar(u'\v');
    case u'x': {
        ushort code = 0;
        for (; at < text.size() && isHexDigit(text[at]); ++at)
            code = ushort(code * 16 + QStringView(text).sliced(at, 1).toUShort(nullptr, 16));
        return QChar(code);
    }
    default:
        if (ch >= u'0' && ch <= u'7') {
            ushort code = ch.unicode() - u'0';
            for (; at < text.size() && text[at] >= u'0' && text[at] <= u'7'; ++at)
                code = ushort(code * 8 + (text[at].unicode() - u'0'));
            return QChar(code);
        }
        return ch; // \\, \", \' and \? stand for themselves, as does any other
    }
}

// A value as QSettings writes it: quoted parts, escapes, a "," between the items of a
// list (given back joined by ", "), a ";" outside quotes beginning a comment. false when a
// quote is left open.
bool readValue(QStringView text, QString &value)
{
    QStringList items;
    QString item;
    qsizetype kept = 0; // the item's length without the spaces after its last character
    bool quoted = false;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar ch = text[at++];
        if (ch == u'"') {
            quoted = !quoted;
            kept = item.size();
        } else if (ch == u'\\' && at < text.size()) {
            item += unescapedCharacter(text, at);
            kept = item.size();
        } else if (!quoted && ch == u',') {
            items.append(item.left(kept));
            item.clear();
            kept = 0;
        } else if (!quoted && ch == u';') {
            break;
        } else if (quoted || !ch.isSpace()) {
            item += ch;
            kept = item.size();
        } else if (!item.isEmpty()) {
            item += ch;
        }
    }
    items.append(item.left(kept));
    value = items.join(QStringLiteral(", "));
    return !quoted;
}

QString escapedValue(const QString &value)
{
    QString text;
    bool needsQuotes = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        const ushort code = ch.unicode();
        needsQuotes = needsQuotes || ch == u';' || ch == u',' || ch == u'=';
        if (escapeNextIfDigit && isHexDigit(ch)) {
            text += QStringLiteral("\\x") + QString::number(code, 16);
            continue;
        }
        escapeNextIfDigit = false;
        // Half of a surrogate pair is no UTF-8: it is written by its number.
        const bool paired = ch.isHighSurrogate() ? i + 1 < value.size() && value[i + 1].isLowSurrogate()
                                                 : !ch.isLowSurrogate() || (i > 0 && value[i - 1].isHighSurrogate());
        switch (code) {
        case u'\0': text += QStringLiteral("\\0"); escapeNextIfDigit = true; break;
        case u'\a': text += QStringLiteral("\\a"); break;
        case u'\b': text += QStringLiteral("\\b"); break;
        case u'\f': text += QStringLiteral("\\f"); break;
        case u'\n': text += QStringLiteral("\\n"); break;
        case u'\r': text += QStringLiteral("\\r"); break;
        case u'\t': text += QStringLiteral("\\t"); break;
        case u'\v': text += QStringLiteral("\\v"); break;
        case u'"':
        case u'\\': text += u'\\' + ch; break;
        default:
            if (code <= 0x1F || !paired) {
                text += QStringLiteral("\\x") + QString::number(code, 16);
                escapeNextIfDigit = true;
            } else {
                text += ch;
            }
        }
    }
    // A leading "@" marks a typed value to QSettings; doubled, it is the character.
    if (text.startsWith(u'@'))
        text.prepend(u'@');
    return needsQuotes ? u'"' + text + u'"' : text;
}

class Reader
{
public:
    IniText result;

    void readLine(QByteArrayView bytes)
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        const bool whole = readText(QStringView(text).trimmed());
        result.damagedLines += whole && !utf8.hasError() ? 0 : 1;
    }

private:
    // false for a line that could not be read, or only in part.
    bool readText(QStringView line)
    {
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            return true;
        if (line.startsWith(u'['))
            return readSection(line.sliced(1));
        const qsizetype equals = line.indexOf(u'=');
        const QStringView key = equals < 0 ? QStringView() : line.first(equals).trimmed();
        if (key.isEmpty())
            return false;
        QString value;
        const bool whole = readValue(line.sliced(equals + 1).trimmed(), value);
        const QString name = entryName(unescapedKey(key));
        if (name.isEmpty())
            return false;
        if (typedValue(value))
            result.values.insert(name, value);
        return whole;
    }

    // "section/key", with the empty names between slashes left out as QSettings leaves
    // them; "" for a key that is no name.
    QString entryName(const QString &key) const
    {
        QStringList parts = m_section.split(u'/', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            parts.append(kGeneral);
        const QStringList keyParts = key.split(u'/', Qt::SkipEmptyParts);
        return keyParts.isEmpty() ? QString() : (parts + keyParts).join(u'/');
    }

    // QSettings marks a value of another type with "@": "@Invalid()" is none, a text that
    // holds a NUL is "@String(…)", bytes "@ByteArray(…)", and "@@" a leading "@". false for
    // a value that is none.
    static bool typedValue(QString &value)
    {
        if (value.startsWith(QStringLiteral("@@"))) {
            value.remove(0, 1);
            return true;
        }
        for (const QString &type : {QStringLiteral("@String("), QStringLiteral("@ByteArray(")}) {
            if (value.startsWith(type) && value.endsWith(u')')) {
                value = value.sliced(type.size(), value.size() - type.size() - 1);
                return true;
            }
        }
        return value != QStringLiteral("@Invalid()");
    }

    // A header without its "]" is skipped and the keys after it stay where they were;
    // before any section it is the only name there is.
    bool readSection(QStringView rest)
    {
        const qsizetype end = rest.indexOf(u']');
        if (end >= 0 || !m_sectionSeen)
            m_section = sectionNamed(end >= 0 ? rest.first(end) : rest);
        m_sectionSeen = true;
        return end >= 0;
    }

    static QString sectionNamed(QStringView text)
    {
        const QString name = unescapedKey(text.trimmed());
        return name.isEmpty() ? kGeneral : name;
    }

    QString m_section = kGeneral;
    bool m_sectionSeen = false;
};

} // namespace

IniText readIniText(const QByteArray &bytes)
{
    Reader reader;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        reader.readLine(QByteArrayView(bytes).sliced(start, end - start));
        start = end + 1;
    }
    return reader.result;
}

QByteArray writeIniText(const QMap<QString, QString> &values)
{
    QMap<QString, QStringList> sections; // section → its "key=value" lines
    for (auto it = values.begin(); it != values.end(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        const QString section = slash < 0 ? kGeneral : it.key().left(slash);
        sections[section].append(escapedKey(it.key().mid(slash + 1)) + u'=' + escapedValue(it.value()));
    }
    QString text;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + escapedKey(it.key()) + QStringLiteral("]\n") + it.value().join(u'\n') + u'\n';
    }
    return text.toUtf8();
}
