/*
 * Records edits on an undo and a redo stack, merging neighbouring ones into a single entry.
 * record() empties the redo stack, then extends the newest undo entry or pushes another.
 * takeUndo() and takeRedo() hand an entry to the caller, who applies it and pushes its counterpart
 * on the opposite stack. Whatever adds, drops or grows an entry also adjusts m_footprint, which
 * bound() holds against its limit; record() does not trim by itself.
 */
#include "textmodel/edithistory.h"

#include <algorithm>
#include <chrono>

namespace {
// What any text may keep for undo, however small it is.
constexpr qsizetype kMinimumBound = 4 * 1024 * 1024;

qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}

EditHistory::EditHistory() : m_clock(steadyMilliseconds) {}

bool EditHistory::joins(const Entry &top, const TextEdit &next, Kind kind) const
{
    if (!m_open || top.kind != kind || top.edit.spans.size() != 1 || next.spans.size() != 1)
        return false;
    const TextEdit::Span &last = top.edit.spans.front(), &span = next.spans.front();
    switch (kind) {
    case Kind::Typing:
        // After 3 units put in at 10, the next must go in at 13. The entry's first edit may have
        // replaced a selection; later ones may not.
        return span.removed == 0 && span.position == last.position + last.inserted;
    case Kind::DeletingBack:
        // After a unit removed at 9, the next backspace removes 8 to 9, ending where the last
        // began.
        return span.inserted == 0 && last.inserted == 0 && span.position + span.removed == last.position;
    case Kind::DeletingForward:
        return span.inserted == 0 && last.inserted == 0 && span.position == last.position;
    case Kind::Other:
        return false;
    }
    return false;
}

bool EditHistory::joinsGroup(const TextEdit &next) const
{
    // Until the group has an entry of its own, nothing joins, so a group never grows an entry from
    // before it.
    if (m_groupDepth == 0 || m_undo.size() <= m_groupStart || next.spans.size() != 1)
        return false;
    const TextEdit &top = m_undo.back().edit;
    return top.spans.size() == 1 && next.spans.front().position == top.spans.front().position + top.spans.front().inserted;
}

void EditHistory::beginGroup()
{
    // Only the outermost group sets the start; nested ones become part of it.
    if (m_groupDepth++ == 0)
        m_groupStart = m_undo.size();
    m_open = false;
}

void EditHistory::endGroup()
{
    m_groupDepth = std::max(0, m_groupDepth - 1);
    m_open = false;
}

void EditHistory::join(TextEdit &last, TextEdit next, Kind kind)
{
    TextEdit::Span &span = last.spans.front();
    const TextEdit::Span &added = next.spans.front();
    switch (kind) {
    case Kind::Typing:
        span.inserted += added.inserted;
        break;
    case Kind::DeletingBack:
        // Backspacing over "c" and then "b" must give back "bc", so the later text goes in front.
        last.removed.prepend(next.removed);
        span.position = added.position;
        span.removed += added.removed;
        break;
    default:
        last.removed.append(next.removed);
        span.removed += added.removed;
        break;
    }
}

void EditHistory::record(TextEdit edit, Kind kind, qsizetype anchor, qsizetype caret)
{
    // Dropped one by one rather than cleared, so that m_footprint follows.
    while (!m_redo.empty())
        dropOldest(m_redo);
    const qint64 now = m_clock();
    // Counted from the last edit, not from the entry's first, so steady typing can go on in one
    // entry.
    if (now - m_lastRecorded >= kPauseMs)
        m_open = false;
    m_lastRecorded = now;
    if (joinsGroup(edit)) {
        // What the next write took out followed what the group's entry put in.
        m_footprint -= m_undo.back().edit.footprint();
        TextEdit &last = m_undo.back().edit;
        last.removed.append(edit.removed);
        last.spans.front().removed += edit.spans.front().removed;
        last.spans.front().inserted += edit.spans.front().inserted;
        m_footprint += last.footprint();
        return;
    }
    // A joined entry keeps its own anchor and caret: undo restores the selection from before its
    // first keystroke.
    if (!m_undo.empty() && joins(m_undo.back(), edit, kind)) {
        m_footprint -= m_undo.back().edit.footprint();
        join(m_undo.back().edit, std::move(edit), kind);
        m_footprint += m_undo.back().edit.footprint();
    } else {
        pushUndo({std::move(edit), anchor, caret, kind});
    }
    m_open = kind != Kind::Other;
}

void EditHistory::bound(qsizetype textUnits)
{
    // A text of 3,000,000 units allows 6,000,000 bytes; one of 1,000,000 gets the 4 MiB floor.
    const qsizetype limit = std::max(kMinimumBound, textUnits * qsizetype(sizeof(QChar)));
    while (m_footprint > limit && m_undo.size() > 1)
        dropOldest(m_undo);
    while (m_footprint > limit && m_redo.size() > 1)
        dropOldest(m_redo);
}

void EditHistory::dropOldest(std::deque<Entry> &stack)
{
    m_footprint -= stack.front().edit.footprint();
    stack.pop_front();
    // m_groupStart is an index into m_undo, so it moves down with the entries.
    if (&stack == &m_undo && m_groupStart > 0)
        --m_groupStart;
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_footprint = 0;
    m_open = false;
}

EditHistory::Entry EditHistory::take(std::deque<Entry> &stack)
{
    // The stack must not be empty: check canUndo() or canRedo() first.
    Entry entry = std::move(stack.back());
    stack.pop_back();
    m_footprint -= entry.edit.footprint();
    m_open = false;
    return entry;
}

EditHistory::Entry EditHistory::takeUndo()
{
    return take(m_undo);
}

EditHistory::Entry EditHistory::takeRedo()
{
    return take(m_redo);
}

void EditHistory::pushUndo(Entry entry)
{
    // Measured before the move empties entry.
    m_footprint += entry.edit.footprint();
    m_undo.push_back(std::move(entry));
}

void EditHistory::pushRedo(Entry entry)
{
    m_footprint += entry.edit.footprint();
    m_redo.push_back(std::move(entry));
}
