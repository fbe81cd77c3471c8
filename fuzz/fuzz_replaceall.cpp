// ReplaceAll against the plainest loop that does what it promises: left to right, each
// search resuming after the replacement, stopping at the limit.
#include "fuzzinput.h"
#include "japanesealphabet.h"

#include "editing/replaceall.h"

namespace {

struct Replaced
{
    QString text;
    qint32 count = 0;
};

Replaced naiveReplaceAll(const QString &text, const QString &search, const QString &replacement, int limit)
{
    Replaced out;
    // An empty search matches at every position and would move i by nothing, so without a limit
    // the loop below would never end.
    if (search.isEmpty())
        return {text, 0};
    qsizetype i = 0;
    while (i < text.size()) {
        // With "aa" replaced by "b" in "aaa", the match at 0 moves i to 2 and the last "a" is
        // copied: "ba", count 1.
        if ((limit <= 0 || out.count < limit) && QStringView(text).sliced(i).startsWith(search)) {
            out.text += replacement;
            i += search.size();
            ++out.count;
        } else {
            out.text += text[i++];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString alphabet = fewOrJapaneseAlphabet(input, QStringLiteral("aab\r\n"));
    // The range is -2 to 37, so small limits often stop the replacing partway through a text.
    const int limit = input.below(40) - 2; // 0 and below: no limit
    const QString search = input.text(6, alphabet);
    const QString replacement = input.text(8, alphabet);
    const QString original = input.text(2000, alphabet);

    const Replaced expected = naiveReplaceAll(original, search, replacement, limit);
    QString text = original;
    // A limit of -1 takes the call without the argument, which holds the default to no limit as
    // well.
    const qint32 count = limit == -1 ? ReplaceAll(text, search, replacement)
                                     : ReplaceAll(text, search, replacement, QVariant(limit));
    FUZZ_CHECK(count == expected.count);
    FUZZ_CHECK(text == expected.text);
    return 0;
}
