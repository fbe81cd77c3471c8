#pragma once

#include "textmodel/textedit.h"

#include <deque>
#include <functional>

// The undo and redo stacks of a text. Each entry is what an edit replaced, and applying
// it gives the entry for the other stack. Keystrokes that follow one another (typing on,
// deleting on in one direction) join one entry until the caret is moved otherwise, an
// edit of another kind comes between, or the writer pauses for kPauseMs.
//
// The stacks together keep no more memory than the text itself takes (or a floor, for
// a small text): past it the oldest entries go, but never the newest, so a whole-text
// write is undone in one step while it is there.
class EditHistory
{
public:
    enum class Kind { Typing, DeletingBack, DeletingForward, Other };
    // Milliseconds on a clock that never goes back; tests step their own.
    using Clock = std::function<qint64()>;
    // A pause in typing at least this long starts a new entry.
    static constexpr qint64 kPauseMs = 1500;

    EditHistory();
    void setClock(Clock clock) { m_clock = std::move(clock); }

    struct Entry
    {
        TextEdit edit;
        // The selection before the edit, given back by its undo.
        qsizetype anchor = 0;
        qsizetype caret = 0;
        Kind kind = Kind::Other;
    };

    void record(TextEdit edit, Kind kind, qsizetype anchor, qsizetype caret);
    // The next keystroke starts an entry of its own.
    void closeEntry() { m_open = false; }
    // Writes between beginGroup() and endGroup() that each start where the one before
    // ended undo as one entry, as a block a command writes piece by piece.
    void beginGroup();
    void endGroup();
    void clear();
    // Drops the oldest entries while the stacks hold more than a text of textUnits takes.
    void bound(qsizetype textUnits);
    qsizetype footprint() const { return m_footprint; }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    Entry takeUndo();
    Entry takeRedo();
    void pushUndo(Entry entry);
    void pushRedo(Entry entry);

private:
    bool joins(const Entry &top, const TextEdit &next, Kind kind) const;
    bool joinsGroup(const TextEdit &next) const;
    static void join(TextEdit &last, TextEdit next, Kind kind);
    Entry take(std::deque<Entry> &stack);
    void dropOldest(std::deque<Entry> &stack);

    std::deque<Entry> m_undo;
    std::deque<Entry> m_redo;
    qsizetype m_footprint = 0;
    bool m_open = false;
    Clock m_clock;
    qint64 m_lastRecorded = 0; // on m_clock
    int m_groupDepth = 0;
    size_t m_groupStart = 0; // entries below it were there before the group began
};
