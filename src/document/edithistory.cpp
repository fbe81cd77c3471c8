/*
 * Folds each recorded replacement into the newest undo entry where it continues that entry, and
 * pushes a new entry otherwise. m_open tells whether a keystroke may still join the top entry,
 * while inside a group position alone decides, whatever the kind. An undo or redo takes from one
 * stack and leaves the push onto the other to the caller.
 */
#include "document/edithistory.h"

#include <algorithm>

bool EditHistory::joins(const Entry &top, const TextBuffer::Replaced &next, Kind kind) const
{
    if (!m_open || top.kind != kind)
        return false;
    const TextBuffer::Replaced &last = top.replaced;
    switch (kind) {
    case Kind::Typing:
        // After 3 characters typed at 10, only an insertion at 13 joins. Typing over a selection
        // removes text, so it starts an entry that later typing can join.
        return next.removed.isEmpty() && next.position == last.position + last.insertedLength;
    case Kind::DeletingBack:
        return next.insertedLength == 0 && last.insertedLength == 0
            && next.position + next.removed.size() == last.position;
    case Kind::DeletingForward:
        return next.insertedLength == 0 && last.insertedLength == 0 && next.position == last.position;
    case Kind::Other:
        return false;
    }
    return false;
}

void EditHistory::beginGroup()
{
    // Only the outermost group sets the start; nested ones share it.
    if (m_groupDepth++ == 0)
        m_groupStart = m_undo.size();
    m_open = false;
}

void EditHistory::endGroup()
{
    m_groupDepth = std::max(0, m_groupDepth - 1);
    m_open = false;
}

void EditHistory::record(TextBuffer::Replaced replaced, Kind kind, qsizetype anchor, qsizetype caret)
{
    // The redo entries hold positions in the text as it was before this edit.
    m_redo.clear();
    if (m_groupDepth > 0 && m_undo.size() > m_groupStart) {
        TextBuffer::Replaced &last = m_undo.back().replaced;
        if (replaced.position == last.position + last.insertedLength) {
            // What the next write took out followed what the group's entry put in.
            last.removed.append(replaced.removed);
            last.insertedLength += replaced.insertedLength;
            return;
        }
    }
    if (!m_undo.empty() && joins(m_undo.back(), replaced, kind)) {
        TextBuffer::Replaced &last = m_undo.back().replaced;
        switch (kind) {
        case Kind::Typing:
            last.insertedLength += replaced.insertedLength;
            break;
        // With "c" taken out at 5, "b" taken out at 4 joins (4 + 1 == 5) and leaves "bc" at 4.
        case Kind::DeletingBack:
            last.removed.prepend(replaced.removed);
            last.position = replaced.position;
            break;
        default:
            last.removed.append(replaced.removed);
            break;
        }
    } else {
        m_undo.push_back({std::move(replaced), anchor, caret, kind});
    }
    m_open = kind != Kind::Other;
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_open = false;
}

EditHistory::Entry EditHistory::takeUndo()
{
    // Needs canUndo() to hold: back() of an empty vector is undefined.
    Entry entry = std::move(m_undo.back());
    m_undo.pop_back();
    // Otherwise the next keystroke could join the older entry that is now on top.
    m_open = false;
    return entry;
}

EditHistory::Entry EditHistory::takeRedo()
{
    Entry entry = std::move(m_redo.back());
    m_redo.pop_back();
    m_open = false;
    return entry;
}
