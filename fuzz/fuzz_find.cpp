// Find under both comparisons against naive references. Exact: the first equal run at or
// after the start. Text: the first run, between two places where the folded text has a
// unit boundary, that textEquals (which folds the two runs on their own) calls equal to
// the search text. A finder that keeps its fold must answer as a fresh search does,
// whatever the caller did to its texts in between.
#include "fuzzinput.h"
#include "japanesealphabet.h"

#include "editing/find.h"
#include "editing/textcompare.h"

#include <vector>

namespace {

FindMatch naiveExactFind(qsizetype start, const QString &text, const QString &search)
{
    for (qsizetype i = std::max<qsizetype>(start, 1) - 1; i + search.size() <= text.size(); ++i) {
        if (!search.isEmpty() && QStringView(text).sliced(i, search.size()) == search)
            return {i + 1, search.size()};
    }
    return {};
}

std::vector<qsizetype> unitBoundaries(const QString &text)
{
    const FoldedText folded(text);
    std::vector<qsizetype> boundaries;
    for (qsizetype k = 0; k <= folded.text().size(); ++k)
        boundaries.push_back(folded.originalIndex(k));
    return boundaries;
}

FindMatch naiveTextFind(qsizetype start, const QString &text, const QString &search)
{
    const qsizetype from = std::max<qsizetype>(start, 1) - 1;
    if (search.isEmpty() || from >= text.size())
        return {};
    const std::vector<qsizetype> boundaries = unitBoundaries(text);
    for (size_t b = 0; b < boundaries.size(); ++b) {
        if (boundaries[b] < from)
            continue;
        for (size_t e = b + 1; e < boundaries.size(); ++e) {
            const qsizetype length = boundaries[e] - boundaries[b];
            if (textEquals(QStringView(text).sliced(boundaries[b], length), search, CompareMode::Text))
                return {boundaries[b] + 1, length};
        }
    }
    return {};
}

void checkSame(const FindMatch &found, const FindMatch &expected)
{
    FUZZ_CHECK(found.position == expected.position);
    FUZZ_CHECK(!found.found() || found.length == expected.length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString alphabet = fewOrJapaneseAlphabet(input, QStringLiteral("aAａかカｶﾞガ\u3099゛ßsS〜～"));
    TextFinder finder;
    QString texts[2];
    while (!input.atEnd()) {
        QString &text = texts[input.byte() % 2];
        if (input.byte() % 3 == 0) {
            text = input.text(40, alphabet); // a new text, maybe where the last one lived
        } else if (!text.isEmpty()) {
            text[input.below(int(text.size()))] = alphabet[input.below(int(alphabet.size()))]; // edited in place
        }
        const QString search = input.text(5, alphabet);
        const qsizetype start = input.below(int(text.size()) + 3) - 1;
        const CompareMode mode = input.byte() % 4 == 0 ? CompareMode::Exact : CompareMode::Text;
        const FindMatch kept = finder.find(start, text, search, mode);
        checkSame(kept, find(start, text, search, mode));
        checkSame(kept, mode == CompareMode::Exact ? naiveExactFind(start, text, search)
                                                   : naiveTextFind(start, text, search));
    }
    return 0;
}
