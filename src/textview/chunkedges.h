#pragma once

#include <QString>
#include <QStringView>

// Where a long line may be cut into chunks that are shaped apart: the edges no grapheme
// cluster can span, whatever the text around them, and among those the edges between
// characters of scripts of their own, which leave each chunk's shaping as the whole line
// has it. Positions are UTF-16 units of the line as stored.

// Separators that would end a layout line are shown as spaces: each line is one row.
inline bool isShownAsSpace(char32_t c)
{
    return c == u'\u2028' || c == u'\u2029';
}

// The text as it is laid out: those separators as spaces.
QString displayText(QStringView line);

// The code point that starts at `at` (a lone surrogate as itself).
char32_t codePointAt(QStringView text, qsizetype at);

// Whether a grapheme cluster of the shown text may end at `at` whatever comes before
// and after: a control character on either side, or two characters no cluster rule
// joins. Marks, joiners, regional indicators, Hangul jamo and prepended characters never
// stand at an edge, so an edge never needs more context than its two neighbours.
bool isSafeEdge(QStringView text, qsizetype at);

// A safe edge between two characters each of a script of its own, neither a letter that
// joins the next: Qt gives characters of no script (punctuation, digits, spaces) the
// script of their neighbours, so only such an edge leaves both sides' scripts unchanged.
bool isEdgeBetweenScripts(QStringView text, qsizetype at);

// An edge between characters of their own scripts in [from, from + reach); where the
// text has none (a run of digits, of joined letters), a safe edge that joins nothing,
// or any safe edge before to; to where there is none.
qsizetype nextSafeEdge(QStringView text, qsizetype from, qsizetype to, qsizetype reach);
