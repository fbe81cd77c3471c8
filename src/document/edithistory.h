#pragma once

#include "document/textbuffer.h"

#include <vector>

// The undo and redo stacks of a text. Each entry is what an edit replaced, and applying
// it gives the entry for the other stack. Keystrokes that follow one another (typing on,
// deleting on in one direction) join one entry until the caret is moved otherwise.
class EditHistory
{
public:
    enum class Kind { Typing, DeletingBack, DeletingForward, Other };

    struct Entry
    {
        TextBuffer::Replaced replaced;
        // The selection before the edit, given back by its undo.
        qsizetype anchor = 0;
        qsizetype caret = 0;
        Kind kind = Kind::Other;
    };

    void record(TextBuffer::Replaced replaced, Kind kind, qsizetype anchor, qsizetype caret);
    // The next keystroke starts an entry of its own.
    void closeEntry() { m_open = false; }
    // Writes between beginGroup() and endGroup() that each start where the one before
    // ended undo as one entry, as a block a command writes piece by piece.
    void beginGroup();
    void endGroup();
    void clear();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    Entry takeUndo();
    Entry takeRedo();
    void pushUndo(Entry entry) { m_undo.push_back(std::move(entry)); }
    void pushRedo(Entry entry) { m_redo.push_back(std::move(entry)); }

private:
    bool joins(const Entry &top, const TextBuffer::Replaced &next, Kind kind) const;

    std::vector<Entry> m_undo;
    std::vector<Entry> m_redo;
    bool m_open = false;
    int m_groupDepth = 0;
    size_t m_groupStart = 0; // entries below it were there before the group began
};
