#pragma once

#include <QStringView>

// Where a wrapped line may be cut into rows, by the Japanese rules of line breaking
// (kinsoku): no row begins with a closing bracket, a comma or full stop, a middle dot,
// a colon, a question or exclamation mark, an iteration mark, the prolonged sound mark
// or a small kana, and none ends with an opening bracket. ICU's line breaker gives the
// places a line may break at; the rules are checked against a table of their own, since
// the breaker lets a row begin with a small kana or ー in its normal strictness.
//
// Columns count UTF-16 units from the line's start.
namespace WrapRules {

bool mayBeginRow(char32_t c);
bool mayEndRow(char32_t c);

// The end of the row that starts at `start` and has room up to `limit`: the last place
// after start and at or before limit where the breaker allows a break and neither rule
// forbids one. Where there is none (a word longer than the row), the row ends at the
// last grapheme boundary at or before limit, and takes at least one grapheme. A limit
// at or past the line's end gives the line's end.
qsizetype rowEnd(QStringView line, qsizetype start, qsizetype limit);

} // namespace WrapRules
