#include "document/sourcelines.h"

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
    EqualLines(const QList<size_t> &hashes, qsizetype first, qsizetype last) : m_later(last - first, -1), m_first(first)
    {
        m_next.reserve(last - first);
        for (qsizetype k = last - 1; k >= first; --k) {
            const auto it = m_next.find(hashes[k]);
            if (it == m_next.end()) {
                m_next.insert(hashes[k], qint32(k));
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

std::shared_ptr<const SourceLines> SourceLines::read(QByteArray bytes, QStringView text,
                                                     QList<qsizetype> breakOffsets, TextEncoding encoding)
{
    auto lines = std::make_shared<SourceLines>();
    // The offsets become the lines' starts in place: a large file's map costs its starts
    // and hashes only.
    QList<qsizetype> &starts = breakOffsets;
    QList<size_t> &hashes = lines->m_hashes;
    hashes.reserve(starts.size() + 1);
    const char16_t *units = text.utf16();
    qsizetype lineStart = 0;
    qsizetype line = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (units[i] != u'\n' && units[i] != u'\r')
            continue;
        // A line break is one byte in every encoding served, so the next line starts after it.
        const qsizetype breakByte = line < starts.size() ? starts[line] : -1;
        if (breakByte < 0 || breakByte >= bytes.size() || bytes.at(breakByte) != char(units[i]))
            return nullptr;
        starts[line++] = breakByte + 1;
        hashes.append(hashOf(text.sliced(lineStart, i + 1 - lineStart)));
        lineStart = i + 1;
    }
    if (line != starts.size())
        return nullptr;
    hashes.append(hashOf(text.sliced(lineStart)));
    // Grown at the end, which the allocator can do in place, then moved up by one.
    starts.resize(starts.size() + 2);
    std::move_backward(starts.begin(), starts.end() - 2, starts.end() - 1);
    starts.first() = 0;
    starts.last() = bytes.size();
    lines->m_starts = std::move(starts);
    lines->m_bytes = std::move(bytes);
    lines->m_stateful = encoding == TextEncoding::Iso2022Jp;
    if (lines->m_stateful)
        lines->readShifts();
    return lines;
}

void SourceLines::readShifts()
{
    Jis::Set shift = Jis::Set::Ascii;
    const QByteArrayView bytes(m_bytes);
    m_shifts.reserve(m_starts.size());
    qsizetype line = 0;
    for (qsizetype i = 0; line < m_starts.size(); ++i) {
        while (line < m_starts.size() && m_starts[line] == i) {
            m_shifts.append(shift);
            ++line;
        }
        if (i >= bytes.size())
            continue;
        if (bytes[i] == '\x1b')
            noteExtension(bytes, i);
        shift = Jis::afterByte(bytes, i, shift);
    }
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
    const qsizetype original = m_hashes.size();
    QList<qint32> source(count, -1);
    // The common beginning and end keep their places; the lines between take the bytes of
    // an equal line read anywhere between.
    qsizetype head = 0;
    for (; head < count && head < original && hashes[head] == m_hashes[head]; ++head)
        source[head] = qint32(head);
    qsizetype tail = 0;
    for (; tail < count - head && tail < original - head
           && hashes[count - 1 - tail] == m_hashes[original - 1 - tail];
         ++tail)
        source[count - 1 - tail] = qint32(original - 1 - tail);
    if (head + tail == count || head + tail == original)
        return source;
    EqualLines middle(m_hashes, head, original - tail);
    for (qsizetype j = head; j < count - tail; ++j)
        source[j] = middle.take(hashes[j]);
    return source;
}

// Puts together the bytes of one save: reused lines and encoded runs, for JIS each read
// from the set it starts in.
class SourceLines::Writer
{
public:
    Writer(const SourceLines &lines, const TextCodec &codec, const QHash<char32_t, QByteArray> &preferred)
        : m_lines(lines), m_encoder(TextCodec(codec.encoding(), lines.m_jisExtensions)), m_preferred(preferred),
          m_joiner(m_result.bytes)
    {
        m_result.bytes.reserve(lines.m_bytes.size() + lines.m_bytes.size() / 8 + 16);
    }

    void reuse(qint32 line)
    {
        const qsizetype start = m_lines.m_starts[line];
        const QByteArrayView bytes(m_lines.m_bytes.constData() + start, m_lines.m_starts[line + 1] - start);
        if (m_lines.m_stateful)
            m_joiner.appendKept(bytes, m_lines.m_shifts[line], m_lines.m_shifts[line + 1]);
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
        writer.reuse(source[j]);
        runStart = ends[j];
    }
    writer.encode(text.sliced(runStart), runStart);
    return writer.take();
}
