#pragma once

#include "editing/textcompare.h"

#include <QString>

#include <optional>

// An occurrence found in a text: a 1-based position (0 when there is none) and the
// number of original units it spans, which under the Text comparison may differ from
// the search text's length (ｶﾞ matches ガ).
struct FindMatch
{
    qsizetype position = 0;
    qsizetype length = 0;

    bool found() const { return position > 0; }
};

// Finds occurrences and keeps the fold of the last text searched under the Text
// comparison, so that repeated searches of an unchanged document fold it once.
class TextFinder
{
public:
    // The first occurrence of search at or after the 1-based position start. An empty
    // search text has no occurrence, nor has a start beyond the end of text.
    FindMatch find(qsizetype start, const QString &text, const QString &search, CompareMode mode);

private:
    const FoldedText &folded(const QString &text);

    // Held, not just remembered: while this copy shares the text's data that data can
    // neither change nor be freed, so an equal data pointer means the same text.
    QString m_source;
    std::optional<FoldedText> m_fold;
};

// The 0-based index of the first occurrence of a non-empty search at or after from, or -1.
// Scans for the first unit with SIMD and checks the rest there, several times faster
// than QStringView::indexOf for the short words people search for.
qsizetype indexOfExact(QStringView text, QStringView search, qsizetype from);

// A one-off search without a kept fold.
FindMatch find(qsizetype start, const QString &text, const QString &search, CompareMode mode);
