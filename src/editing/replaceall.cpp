/*
 * Replaces occurrences of a string in two passes: the first collects their positions in the
 * unchanged text, the second builds the result from the pieces between them. Inserted text is
 * therefore never searched. An optional limit of loose type is first turned into a positive 32-bit
 * count or into no limit.
 */
#include "editing/replaceall.h"

#include "editing/find.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Text counts if it parses as a number, so "12" gives 12; other types, an invalid variant among
// them, give no value.
std::optional<double> numericValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString: {
        bool numeric = false;
        const double parsed = value.toString().toDouble(&numeric);
        return numeric ? std::optional<double>(parsed) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::vector<qsizetype> occurrences(const QString &text, const QString &search, std::optional<qint32> limit)
{
    std::vector<qsizetype> found;
    // Stepping by the search length keeps matches from overlapping: "aa" in "aaaa" is found at 0
    // and 2. An empty search would never advance, so the caller rules it out.
    for (qsizetype at = indexOfExact(text, search, 0); at >= 0; at = indexOfExact(text, search, at + search.size())) {
        if (limit && qsizetype(found.size()) == *limit)
            break;
        found.push_back(at);
    }
    return found;
}

// Needs positions in ascending order without overlap. For "abcabc" with "b" replaced by "XX",
// positions 1 and 4 give "aXXcaXXc", and 6 + 2 * (2 - 1) reserves its 8 units.
QString joined(const QString &text, qsizetype searchLength, const QString &replacement,
               const std::vector<qsizetype> &at)
{
    QString result;
    result.reserve(text.size() + qsizetype(at.size()) * (replacement.size() - searchLength));
    qsizetype copied = 0;
    for (const qsizetype occurrence : at) {
        result.append(QStringView(text).sliced(copied, occurrence - copied));
        result.append(replacement);
        copied = occurrence + searchLength;
    }
    result.append(QStringView(text).sliced(copied));
    return result;
}

} // namespace

std::optional<qint32> replaceLimit(const QVariant &limit)
{
    const std::optional<double> value = numericValue(limit);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    const double rounded = std::nearbyint(*value); // halves to even, as a 32-bit conversion rounds
    // Tested after rounding, so 0.5 becomes 0 and means no limit, and before the cast, which is
    // undefined out of range.
    if (rounded <= 0 || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(rounded);
}

qint32 ReplaceAll(QString &text, const QString &search, const QString &replacement, const QVariant &limit)
{
    if (search.isEmpty())
        return 0;
    const std::vector<qsizetype> at = occurrences(text, search, replaceLimit(limit));
    if (!at.empty())
        text = joined(text, search.size(), replacement, at);
    return qint32(at.size());
}
