#include "textmodel/textbuffer.h"

#include "textmodel/textdiff.h"

#include <algorithm>

namespace {

// Where lines start in text, the first at 0.
std::vector<qsizetype> scanLineStarts(QStringView text)
{
    std::vector<qsizetype> starts{0};
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = units[at];
        if (unit > u'\r') // most units: one comparison
            continue;
        if (unit == u'\n' || (unit == u'\r' && (at + 1 == size || units[at + 1] != u'\n')))
            starts.push_back(at + 1);
    }
    return starts;
}

}

qsizetype TextBuffer::lineEnd(qsizetype line) const
{
    if (line + 1 >= lineCount())
        return size();
    const qsizetype next = lineStart(line + 1);
    const bool crlf = next >= 2 && at(next - 2) == u'\r' && at(next - 1) == u'\n';
    return next - (crlf ? 2 : 1);
}

QStringView TextBuffer::lineText(qsizetype line) const
{
    const qsizetype start = lineStart(line);
    return m_text.contiguous(start, lineEnd(line) - start);
}

qsizetype TextBuffer::validPosition(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    if (position == 0 || position == size())
        return position;
    const QChar before = at(position - 1), after = at(position);
    const bool insideCrLf = before == u'\r' && after == u'\n';
    return insideCrLf || (before.isHighSurrogate() && after.isLowSurrogate()) ? position - 1 : position;
}

bool TextBuffer::startsLine(qsizetype position) const
{
    if (position <= 0 || position > size())
        return false;
    const QChar before = at(position - 1);
    return before == u'\n' || (before == u'\r' && (position == size() || at(position) != u'\n'));
}

TextEdit TextBuffer::assign(const QString &text)
{
    TextEdit edit = diffTexts(m_text.whole(), text);
    rewriteWhole(text, edit);
    return edit;
}

// The lines from the one before the first span to the one holding the last span's end
// are rewritten; the lines after it keep their number from the end.
void TextBuffer::rewriteWhole(const QString &text, const TextEdit &edit)
{
    if (edit.isEmpty()) {
        m_text.assign(text);
        m_lastChange = {};
        return;
    }
    const TextEdit::Span &first = edit.spans.front(), &last = edit.spans.back();
    const qsizetype firstLine = lineOf(std::max<qsizetype>(first.position - 1, 0));
    const qsizetype oldCount = lineCount();
    const qsizetype linesAfter = oldCount - 1 - lineOf(last.position + last.removed);
    m_text.assign(text);
    m_lines.reset(scanLineStarts(text));
    m_lastChange = {firstLine, oldCount - firstLine - linesAfter, lineCount() - firstLine - linesAfter};
}

// A line start before position and one in the untouched text after the insert stay
// what they were (moved by the size difference); only those in between are scanned.
TextEdit TextBuffer::replace(qsizetype position, qsizetype removed, QStringView inserted)
{
    TextEdit edit = TextEdit::single(position, mid(position, removed), inserted.size());
    const qsizetype firstLine = lineOf(std::max<qsizetype>(position - 1, 0));
    const qsizetype oldLines = lineOf(position + removed) - firstLine + 1;
    m_text.replace(position, removed, inserted);
    std::vector<qsizetype> starts;
    for (qsizetype at = std::max<qsizetype>(position, 1); at <= position + inserted.size(); ++at) {
        if (startsLine(at))
            starts.push_back(at);
    }
    m_lines.replace(firstLine + 1, oldLines - 1, starts, inserted.size() - removed);
    m_lastChange = {firstLine, oldLines, qsizetype(starts.size()) + 1};
    return edit;
}

TextEdit TextBuffer::revert(const TextEdit &edit)
{
    if (edit.spans.size() == 1) {
        const TextEdit::Span &span = edit.spans.front();
        return replace(span.position, span.inserted, edit.removed);
    }
    // Many spans: the text is made again in one pass, the spans' positions counted in
    // the text being made, which is the one before edit.
    const QString &now = m_text.whole();
    QString restored;
    restored.reserve(now.size() + edit.removed.size());
    TextEdit redo;
    redo.spans.reserve(edit.spans.size());
    qsizetype read = 0, removedAt = 0;
    for (const TextEdit::Span &span : edit.spans) {
        const qsizetype nowPosition = span.position - restored.size() + read;
        restored += QStringView(now).sliced(read, nowPosition - read);
        redo.spans.push_back({nowPosition, span.inserted, span.removed});
        redo.removed += QStringView(now).sliced(nowPosition, span.inserted);
        restored += QStringView(edit.removed).sliced(removedAt, span.removed);
        removedAt += span.removed;
        read = nowPosition + span.inserted;
    }
    restored += QStringView(now).sliced(read);
    redo.removed.squeeze();
    rewriteWhole(restored, redo);
    return redo;
}
