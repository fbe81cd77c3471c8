/*
 * Each thread opens a kind of iterator at its first call and closes it when the thread ends, so
 * callers must not close the pointer.
 */
#include "textview/breakiterators.h"

#include <memory>

namespace {

struct CloseBreakIterator
{
    void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, CloseBreakIterator>;

BreakIterator open(UBreakIteratorType type)
{
    UErrorCode status = U_ZERO_ERROR;
    BreakIterator opened(ubrk_open(type, "ja", nullptr, 0, &status));
    // ICU's warnings, such as a fall back to default rules, pass as success.
    return U_SUCCESS(status) ? std::move(opened) : nullptr;
}

} // namespace

namespace BreakIterators {

UBreakIterator *words()
{
    // A failed open stays null for the thread and is not tried again.
    thread_local BreakIterator iterator = open(UBRK_WORD);
    return iterator.get();
}

UBreakIterator *lines()
{
    thread_local BreakIterator iterator = open(UBRK_LINE);
    return iterator.get();
}

UBreakIterator *graphemes()
{
    thread_local BreakIterator iterator = open(UBRK_CHARACTER);
    return iterator.get();
}

} // namespace BreakIterators
