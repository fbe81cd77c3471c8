#pragma once

#include <QStringView>

#include <utility>

// Where word moves, word selection and Backspace stop in one line of text. Columns count
// UTF-16 units from the line's start.
//
// Words are ICU's, with its dictionary for kanji and kana (今日|は|良い|天気|です|。).
// A long line is not broken whole: the iterator sees a window around the column, and
// only a boundary well inside it counts (the dictionary settles a run from both sides);
// where none does, the window grows, so no run stops at an arbitrary unit.
namespace TextBoundaries {

// The start of the word after column, past any spaces; the line's end after the last.
qsizetype nextWord(QStringView line, qsizetype column);
// The start of the word before column, past any spaces before it; 0 before the first.
qsizetype previousWord(QStringView line, qsizetype column);
// The word (or run of spaces, or punctuation) holding the character at column; at the
// line's end the one before it; empty on an empty line.
std::pair<qsizetype, qsizetype> wordAt(QStringView line, qsizetype column);

// Backspace after a grapheme cluster: how many of its units from the start stay. A flag,
// an emoji sequence or a variation sequence goes whole; a letter with combining marks
// loses only its last mark, so that a mistyped accent can be typed again.
qsizetype keptByBackspace(QStringView cluster);

} // namespace TextBoundaries
