#pragma once

#include "textmodel/textbuffer.h"

#include <QStringView>

// Characters as a writer counts them: a grapheme cluster counts once (a surrogate pair,
// a letter with its combining marks, an emoji sequence) and line breaks do not count.
//
// A count is kept from each edit's changed range. The range is widened to the nearest
// places either side where the text is cut the same way whatever the edit did: between
// two characters that no cluster rule joins or looks across (letters, kana and kanji,
// punctuation, breaks), or at the text's ends. In Japanese or Latin text that is the
// character next to the edit; only a run of joining marks, flags or emoji sequences
// widens it further.
namespace CharacterCount {

qsizetype of(QStringView text);
// Whether the clusters before position and after it are cut the same way whatever
// happens on the other side.
bool isSettled(const TextBuffer &buffer, qsizetype position);

} // namespace CharacterCount

// The characters of a whole buffer, counted when first asked for after a whole-text write
// (opening a file pays nothing for it) and kept from each edit from then on.
class CharacterTally
{
public:
    // After a whole-text write.
    void recount();
    // Around an edit of [position, position + removed): before the buffer changes, then
    // after it, with the units inserted.
    void beforeEdit(const TextBuffer &buffer, qsizetype position, qsizetype removed);
    void afterEdit(const TextBuffer &buffer, qsizetype inserted);
    bool known() const { return m_total >= 0; }
    qsizetype total(const TextBuffer &buffer);
    // Where the edit under way may change how the text is cut; before it, nothing did.
    qsizetype editFrom() const { return m_from; }
    // Bumped by every change of the text.
    quint64 revision() const { return m_revision; }

private:
    qsizetype m_total = 0; // -1 until counted
    quint64 m_revision = 0;
    qsizetype m_from = 0, m_to = 0; // the settled range around the edit under way
    qsizetype m_removed = 0;
    qsizetype m_before = 0; // its characters before the edit
};

// The characters of a range of a buffer, asked again and again as the range moves (the
// caret's column, the selection): the last answer is kept, and a range that shares one
// end with it and has its other end at a settled place costs only the part between.
class RangeCount
{
public:
    qsizetype of(const TextBuffer &buffer, const CharacterTally &tally, qsizetype from, qsizetype to);
    // Before an edit: an answer that reaches past the edit's start is cut back to it,
    // where the text stays as it is.
    void beforeEdit(const TextBuffer &buffer, const CharacterTally &tally);
    void afterEdit(const CharacterTally &tally);

private:
    qsizetype m_from = 0, m_to = 0, m_count = 0;
    quint64 m_revision = ~quint64(0);
    bool m_keptThroughEdit = false;
};
