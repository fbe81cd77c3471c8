#include "textmodel/textdocument.h"

#include <algorithm>

TextDocument::TextDocument(QObject *parent) : QObject(parent) {}

QString TextDocument::mid(qsizetype position, qsizetype length) const
{
    const qsizetype from = std::clamp<qsizetype>(position, 0, m_buffer.size());
    const qsizetype rest = m_buffer.size() - from;
    return m_buffer.mid(from, length < 0 ? rest : std::min(length, rest));
}

void TextDocument::replace(qsizetype from, qsizetype to, QStringView text, EditHistory::Kind kind,
                           Selection selectedBefore)
{
    Q_EMIT textAboutToChange();
    TextEdit edit = replaceInBuffer(from, to - from, text);
    const TextBuffer::LinesChanged lines = m_buffer.lastChange();
    const qsizetype caret = m_buffer.validPosition(from + text.size());
    changed({edit, text, lines, false, {caret, caret}});
    m_history.record(std::move(edit), kind, selectedBefore.anchor, selectedBefore.caret);
    m_history.bound(m_buffer.size());
}

void TextDocument::assign(const QString &text, Selection selectedBefore)
{
    Q_EMIT textAboutToChange();
    const bool undoable = m_buffer.size() > 0;
    TextEdit edit = m_buffer.assign(text);
    countBreaks();
    changed({edit, {}, m_buffer.lastChange(), true, {}});
    if (!undoable)
        m_history.clear();
    else if (!edit.isEmpty())
        m_history.record(std::move(edit), EditHistory::Kind::Other, selectedBefore.anchor, selectedBefore.caret);
    m_history.closeEntry();
    m_history.bound(m_buffer.size());
}

void TextDocument::undo(Selection current)
{
    if (m_history.canUndo())
        applyHistoryEntry(m_history.takeUndo(), current, true);
}

void TextDocument::redo(Selection current)
{
    if (m_history.canRedo())
        applyHistoryEntry(m_history.takeRedo(), current, false);
}

void TextDocument::applyHistoryEntry(EditHistory::Entry entry, Selection current, bool undoing)
{
    Q_EMIT textAboutToChange();
    // A redone whole-text write leaves the caret at the top, as the write did.
    const std::vector<TextEdit::Span> &spans = entry.edit.spans;
    const bool oneSpan = spans.size() == 1;
    const qsizetype redoneEnd = oneSpan ? spans.front().position + spans.front().removed : 0;
    TextEdit inverse = revertInBuffer(entry.edit);
    const Selection selection = undoing ? Selection{m_buffer.validPosition(entry.anchor), m_buffer.validPosition(entry.caret)}
                                        : Selection{m_buffer.validPosition(redoneEnd), m_buffer.validPosition(redoneEnd)};
    changed({inverse, entry.edit.removed, m_buffer.lastChange(), !oneSpan, selection});
    EditHistory::Entry opposite{std::move(inverse), current.anchor, current.caret, EditHistory::Kind::Other};
    if (undoing)
        m_history.pushRedo(std::move(opposite));
    else
        m_history.pushUndo(std::move(opposite));
    m_history.bound(m_buffer.size());
}

void TextDocument::changed(const Change &change)
{
    Q_EMIT textChanged(change);
    setChanged(true);
}

// The break counts follow each edit from the text around it: one character either side
// takes in a CR LF that the edit splits or makes.
TextEdit TextDocument::replaceInBuffer(qsizetype position, qsizetype removed, QStringView inserted)
{
    m_breaks.add(aroundEdit(position, removed), -1);
    TextEdit edit = m_buffer.replace(position, removed, inserted);
    m_breaks.add(aroundEdit(position, inserted.size()));
    return edit;
}

// An edit of many spans (a whole-text write) is taken back whole, and the breaks are
// counted again as after a write.
TextEdit TextDocument::revertInBuffer(const TextEdit &edit)
{
    if (edit.spans.size() == 1)
        return replaceInBuffer(edit.spans.front().position, edit.spans.front().inserted, edit.removed);
    TextEdit inverse = m_buffer.revert(edit);
    countBreaks();
    return inverse;
}

void TextDocument::countBreaks()
{
    m_breaks = {};
    m_breaks.add(m_buffer.text());
}

// A copy of the part, not a view of text(): that would close the gap at every keystroke.
QString TextDocument::aroundEdit(qsizetype position, qsizetype length) const
{
    const qsizetype from = std::max<qsizetype>(position - 1, 0);
    const qsizetype to = std::min(position + length + 1, m_buffer.size());
    return m_buffer.mid(from, to - from);
}

void TextDocument::setFileFormat(FileFormat format)
{
    m_format = std::move(format);
    Q_EMIT fileFormatChanged();
}

void TextDocument::setChanged(bool changed)
{
    if (changed == m_changed)
        return;
    m_changed = changed;
    Q_EMIT changedChanged(changed);
}
