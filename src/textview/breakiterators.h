#pragma once

#include <unicode/ubrk.h>

// ICU's break iterators for Japanese text, one of each kind a thread: opening one loads
// its rules (and the word iterator its dictionary). Null where ICU cannot open one. A
// caller sets its text and walks it before anything else on the thread uses the kind.
namespace BreakIterators {

UBreakIterator *words();
UBreakIterator *lines();
UBreakIterator *graphemes();

} // namespace BreakIterators
