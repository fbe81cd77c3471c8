#include "encoding/sourcelines.h"

#include "encoding/bytescan.h"

#include <algorithm>

namespace {

// Qt's string hash does not see NUL units at the end ("a\0" hashes as "a"): the length goes
// in too, or a line edited down to its text without them would take the old line's bytes.
size_t hashOf(QStringView line)
{
    return qHashMulti(size_t(0x6d697a75), line, line.size());
}

QList<size_t> lineHashes(QStringView text, const QList<qsizetype> &ends)
{
    QList<size_t> hashes;
    hashes.reserve(ends.size());
    qsizetype start = 0;
    for (qsizetype end : ends) {
        hashes.append(hashOf(text.sliced(start, end - start)));
        start = end;
    }
    return hashes;
}

// The lines read between first and last, by text: equal lines give their bytes in the
// order they were read, and once all are taken the last serves again.
class EqualLines
{
public:
    template<typename HashAt>
    EqualLines(const HashAt &hashAt, qsizetype first, qsizetype last) : m_later(last - first, -1), m_first(first)
    {
        m_next.reserve(last - first);
        for (qsizetype k = last - 1; k >= first; --k) {
            const size_t hash = hashAt(k);
            const auto it = m_next.find(hash);
            if (it == m_next.end()) {
                m_next.insert(hash, qint32(k));
            } else {
                m_later[k - first] = *it;
                *it = qint32(k);
            }
        }
    }

    // The line read that a line of this text takes, or -1 when none was read.
    qint32 take(size_t hash)
    {
        const auto it = m_next.find(hash);
        if (it == m_next.end())
            return -1;
        const qint32 line = *it;
        if (m_later[line - m_first] >= 0)
            *it = m_later[line - m_first];
        return line;
    }

private:
    QHash<size_t, qint32> m_next;
    QList<qint32> m_later; // for each line, the next one read with the same text
    qsizetype m_first;
};

} // namespace

QList<qsizetype> lineEnds(QStringView text)
{
    QList<qsizetype> ends;
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (units[i] == u'\n' || units[i] == u'\r')
            ends.append(i + 1);
    }
    ends.append(size);
    return ends;
}

bool SourceLines::serves(TextEncoding encoding)
{
    return encoding == TextEncoding::Cp932 || encoding == TextEncoding::EucJp
           || encoding == TextEncoding::Iso2022Jp;
}

namespace {
// Also the lines of one word of the lone-LF bits.
constexpr qsizetype kMarkStride = 64;

bool isBreak(char byte)
{
    return byte == '\n' || byte == '\r';
}
} // namespace

SourceLines::Break SourceLines::nextBreak(Place from) const
{
    const char *bytes = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    Break found;
    found.next = from;
    qsizetype &i = found.next.byte;
    // Only an escape sequence and a line break change the set in force.
    for (;; ++i) {
        i = findBreakByte(bytes + i, bytes + size, m_stateful) - bytes;
        if (i == size || (isBreak(bytes[i]) && !isStray(i)))
            break;
        if (m_stateful)
            found.next.shift = Jis::afterByte(m_bytes, i, found.next.shift);
    }
    if (i == size)
        return found;
    found.byte = i;
    found.next.shift = Jis::afterByte(m_bytes, i, found.next.shift);
    ++i;
    return found;
}

bool SourceLines::isStray(qsizetype byte) const
{
    return !m_strays.isEmpty() && std::binary_search(m_strays.cbegin(), m_strays.cend(), byte);
}

std::shared_ptr<const SourceLines> SourceLines::read(QByteArray bytes, QStringView text, BreakBytes breaks,
                                                     TextEncoding encoding)
{
    if (!breaks.matched || breaks.stride != kMarkStride)
        return nullptr;
    auto lines = std::make_shared<SourceLines>();
    lines->m_bytes = std::move(bytes);
    lines->m_strays = std::move(breaks.strays);
    lines->m_stateful = encoding == TextEncoding::Iso2022Jp;
    lines->m_hashes.reserve((breaks.sampled.size() + 1) * kMarkStride); // room untouched costs nothing
    const char16_t *units = text.utf16();
    // A line break is one byte in every encoding served: the text's breaks are the bytes'
    // breaks but the strays, one for one, and each line starts after one.
    // Without sets to follow, the marks are where the decoder saw the lines start.
    Place place;
    if (!lines->m_stateful) {
        lines->m_marks.reserve(breaks.sampled.size() + 1);
        lines->m_marks.append(place);
        for (qsizetype byte : std::as_const(breaks.sampled))
            lines->m_marks.append({byte + 1, Jis::Set::Ascii});
    }
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool last = i == text.size();
        if (!last && units[i] != u'\n' && units[i] != u'\r')
            continue;
        if (lines->m_stateful) {
            if (lines->m_lineCount % kMarkStride == 0)
                lines->m_marks.append(place);
            const Break found = lines->nextBreak(place);
            if (last ? found.byte >= 0 : found.byte < 0 || lines->m_bytes.at(found.byte) != char(units[i]))
                return nullptr;
            place = found.next;
        }
        const qsizetype lineEnd = last ? i : i + 1;
        lines->appendLine(text.sliced(lineStart, lineEnd - lineStart));
        lineStart = lineEnd;
    }
    if (lines->m_stateful)
        lines->noteExtensions();
    return lines;
}

void SourceLines::appendLine(QStringView line)
{
    const qsizetype bit = m_lineCount % kMarkStride;
    if (bit == 0) {
        m_lineFeedOnly.append(0);
        m_firstHash.append(m_hashes.size());
    }
    if (line == u"\n")
        m_lineFeedOnly.last() |= quint64(1) << bit;
    else
        m_hashes.append(hashOf(line));
    ++m_lineCount;
}

size_t SourceLines::hashAt(qsizetype line) const
{
    static const size_t lineFeed = hashOf(u"\n");
    const quint64 word = m_lineFeedOnly[line / kMarkStride];
    const qsizetype bit = line % kMarkStride;
    if ((word >> bit) & 1)
        return lineFeed;
    const quint64 before = (quint64(1) << bit) - 1;
    return m_hashes[m_firstHash[line / kMarkStride] + qPopulationCount(~word & before)];
}

void SourceLines::noteExtensions()
{
    const QByteArrayView bytes(m_bytes);
    for (qsizetype i = bytes.indexOf('\x1b'); i >= 0; i = bytes.indexOf('\x1b', i + 1))
        noteExtension(bytes, i);
}

void SourceLines::noteExtension(QByteArrayView bytes, qsizetype escape)
{
    const QByteArrayView sequence = bytes.sliced(escape, Jis::escapeLength(bytes, escape));
    if (sequence == "\x1b(I")
        m_jisExtensions |= JisExtension::HalfWidthKatakana;
    else if (sequence == "\x1b$(D")
        m_jisExtensions |= JisExtension::JisX0212;
}

QList<qint32> SourceLines::matchLines(const QList<qsizetype> &ends, QStringView text) const
{
    const QList<size_t> hashes = lineHashes(text, ends);
    const qsizetype count = hashes.size();
    const qsizetype original = m_lineCount;
    QList<qint32> source(count, -1);
    // The common beginning and end keep their places; the lines between take the bytes of
    // an equal line read anywhere between.
    qsizetype head = 0;
    for (; head < count && head < original && hashes[head] == hashAt(head); ++head)
        source[head] = qint32(head);
    qsizetype tail = 0;
    for (; tail < count - head && tail < original - head
           && hashes[count - 1 - tail] == hashAt(original - 1 - tail);
         ++tail)
        source[count - 1 - tail] = qint32(original - 1 - tail);
    if (head + tail == count || head + tail == original)
        return source;
    EqualLines middle([this](qsizetype line) { return hashAt(line); }, head, original - tail);
    for (qsizetype j = head; j < count - tail; ++j)
        source[j] = middle.take(hashes[j]);
    return source;
}

// Finds the places of lines asked for in order, each from the last or from the mark before it.
class SourceLines::Cursor
{
public:
    explicit Cursor(const SourceLines &lines) : m_lines(lines) {}

    Place at(qsizetype line)
    {
        if (line < m_line || line - m_line > kMarkStride) {
            m_line = qMin(line, m_lines.lineCount() - 1) / kMarkStride * kMarkStride;
            m_place = m_lines.m_marks[m_line / kMarkStride];
        }
        for (; m_line < line; ++m_line)
            m_place = m_lines.nextBreak(m_place).next;
        return m_place;
    }

private:
    const SourceLines &m_lines;
    qsizetype m_line = 0;
    Place m_place;
};

// Puts together the bytes of one save: reused lines and encoded runs, for JIS each read
// from the set it starts in.
class SourceLines::Writer
{
public:
    Writer(const SourceLines &lines, const TextCodec &codec, const QHash<char32_t, QByteArray> &preferred)
        : m_lines(lines), m_cursor(lines), m_encoder(TextCodec(codec.encoding(), lines.m_jisExtensions)),
          m_preferred(preferred), m_joiner(m_result.bytes)
    {
        m_result.bytes.reserve(lines.m_bytes.size() + lines.m_bytes.size() / 8 + 16);
    }

    // The lines read from first up to (not including) end, as they were read.
    void reuse(qint32 first, qint32 end)
    {
        const Place from = m_cursor.at(first);
        const Place to = m_cursor.at(end);
        const QByteArrayView bytes(m_lines.m_bytes.constData() + from.byte, to.byte - from.byte);
        if (m_lines.m_stateful)
            m_joiner.appendKept(bytes, from.shift, to.shift);
        else
            m_result.bytes.append(bytes);
    }

    void encode(QStringView text, qsizetype position)
    {
        if (text.isEmpty())
            return;
        EncodedText run = m_encoder.encode(text, m_preferred);
        if (m_lines.m_stateful)
            m_joiner.appendWritten(run.bytes, Jis::Set::Ascii, Jis::Set::Ascii); // as the encoder writes
        else
            m_result.bytes.append(run.bytes);
        for (UnmappableCharacter &character : run.unmappable) {
            character.position += position;
            m_result.unmappable.append(character);
        }
    }

    EncodedText take() { return std::move(m_result); }

private:
    const SourceLines &m_lines;
    Cursor m_cursor;
    TextCodec::Encoder m_encoder;
    const QHash<char32_t, QByteArray> &m_preferred;
    EncodedText m_result;
    Jis::Joiner m_joiner;
};

EncodedText SourceLines::write(QStringView text, const TextCodec &codec,
                               const QHash<char32_t, QByteArray> &preferred) const
{
    const QList<qsizetype> ends = lineEnds(text);
    const QList<qint32> source = matchLines(ends, text);
    Writer writer(*this, codec, preferred);
    qsizetype runStart = 0;
    for (qsizetype j = 0; j < ends.size(); ++j) {
        const qsizetype lineStart = j == 0 ? 0 : ends[j - 1];
        if (source[j] < 0)
            continue;
        writer.encode(text.sliced(runStart, lineStart - runStart), runStart);
        // Lines that follow each other as they were read go in one piece.
        const qsizetype first = j;
        while (j + 1 < ends.size() && source[j + 1] == source[j] + 1)
            ++j;
        writer.reuse(source[first], source[j] + 1);
        runStart = ends[j];
    }
    writer.encode(text.sliced(runStart), runStart);
    return writer.take();
}
