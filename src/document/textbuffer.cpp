#include "document/textbuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Equal leading units of a and b; memcmp in blocks, since a whole-text write compares
// megabytes.
qsizetype commonPrefix(QStringView a, QStringView b)
{
    constexpr qsizetype block = 4096;
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype at = 0;
    while (at + block <= limit && std::memcmp(a.data() + at, b.data() + at, block * sizeof(QChar)) == 0)
        at += block;
    while (at < limit && a[at] == b[at])
        ++at;
    return at;
}

qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    constexpr qsizetype block = 4096;
    qsizetype at = 0;
    while (at + block <= limit
           && std::memcmp(a.data() + a.size() - at - block, b.data() + b.size() - at - block, block * sizeof(QChar)) == 0)
        at += block;
    while (at < limit && a[a.size() - 1 - at] == b[b.size() - 1 - at])
        ++at;
    return at;
}

// Where the line break that starts at `at` ends, or -1 when there is none at `at`.
qsizetype breakEnd(const QChar *data, qsizetype size, qsizetype at)
{
    if (data[at] == u'\n')
        return at + 1;
    if (data[at] == u'\r')
        return at + 1 < size && data[at + 1] == u'\n' ? at + 2 : at + 1;
    return -1;
}

}

TextBuffer::TextBuffer() : m_starts{0} {}

qsizetype TextBuffer::lineEnd(qsizetype line) const
{
    if (line + 1 >= lineCount())
        return size();
    const qsizetype next = lineStart(line + 1);
    const bool crlf = next >= 2 && m_text[next - 2] == u'\r' && m_text[next - 1] == u'\n';
    return next - (crlf ? 2 : 1);
}

qsizetype TextBuffer::lineOf(qsizetype position) const
{
    return qsizetype(std::upper_bound(m_starts.begin() + 1, m_starts.end(), position) - m_starts.begin()) - 1;
}

QStringView TextBuffer::lineText(qsizetype line) const
{
    const qsizetype start = lineStart(line);
    return QStringView(m_text).mid(start, lineEnd(line) - start);
}

qsizetype TextBuffer::validPosition(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    if (position == 0 || position == size())
        return position;
    const QChar before = m_text[position - 1], after = m_text[position];
    const bool insideCrLf = before == u'\r' && after == u'\n';
    return insideCrLf || (before.isHighSurrogate() && after.isLowSurrogate()) ? position - 1 : position;
}

TextBuffer::Replaced TextBuffer::assign(const QString &text)
{
    const qsizetype prefix = commonPrefix(m_text, text);
    const qsizetype suffix = commonSuffix(m_text, text, std::min(m_text.size(), text.size()) - prefix);
    Replaced replaced{prefix, m_text.mid(prefix, m_text.size() - prefix - suffix), text.size() - prefix - suffix};
    const qsizetype firstLine = lineOf(std::max<qsizetype>(prefix - 1, 0));
    m_text = text; // shared, not copied
    reindex(firstLine, prefix, replaced.removed.size(), replaced.insertedLength);
    return replaced;
}

TextBuffer::Replaced TextBuffer::replace(qsizetype position, qsizetype removed, QStringView inserted)
{
    Replaced replaced{position, m_text.mid(position, removed), inserted.size()};
    const qsizetype firstLine = lineOf(std::max<qsizetype>(position - 1, 0));
    m_text.replace(position, removed, inserted.data(), inserted.size());
    reindex(firstLine, position, removed, inserted.size());
    return replaced;
}

// The lines up to firstLine kept their starts. From there the new text is scanned for
// breaks until one ends past the inserted part: from that line start on, the text is the
// old one moved by the size difference, and so are the old line starts.
void TextBuffer::reindex(qsizetype firstLine, qsizetype position, qsizetype removed, qsizetype inserted)
{
    const qsizetype delta = inserted - removed;
    const qsizetype insertedEnd = position + inserted;
    const QChar *data = m_text.constData();
    const qsizetype size = m_text.size();
    // A CR LF ending just before position may have been cut; nothing earlier changed.
    qsizetype at = std::max(lineStart(firstLine), position - 2);
    std::vector<qsizetype> scanned;
    qsizetype lastEnd = size;
    while (at < size) {
        const qsizetype end = breakEnd(data, size, at);
        if (end < 0) {
            ++at;
            continue;
        }
        scanned.push_back(end);
        at = end;
        if (end > insertedEnd) {
            lastEnd = end;
            break;
        }
    }
    const auto keptFrom = std::upper_bound(m_starts.begin() + firstLine + 1, m_starts.end(), lastEnd - delta);
    const qsizetype oldLines = qsizetype(keptFrom - m_starts.begin()) - firstLine;
    for (auto start = keptFrom; start != m_starts.end(); ++start)
        *start += delta;
    const auto replaceFrom = m_starts.begin() + firstLine + 1;
    const auto insertAt = m_starts.erase(replaceFrom, keptFrom);
    m_starts.insert(insertAt, scanned.begin(), scanned.end());
    m_lastChange = {firstLine, oldLines, qsizetype(scanned.size()) + 1};
}
