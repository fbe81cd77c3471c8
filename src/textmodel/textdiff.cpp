#include "textmodel/textdiff.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// Units that must agree for two places to count as the same text again.
constexpr qsizetype kAnchor = 8;
// Offsets tried one by one after a difference, then a window searched by hashing.
constexpr qsizetype kNearReach = 8;
constexpr qsizetype kWindow = 1024;

// Equal leading units of a and b; memcmp in blocks, since a whole-text write compares
// megabytes.
qsizetype commonPrefix(QStringView a, QStringView b)
{
    constexpr qsizetype block = 4096;
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype at = 0;
    while (at + block <= limit && std::memcmp(a.data() + at, b.data() + at, block * sizeof(QChar)) == 0)
        at += block;
    while (at < limit && a[at] == b[at])
        ++at;
    return at;
}

qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    constexpr qsizetype block = 4096;
    qsizetype at = 0;
    while (at + block <= limit
           && std::memcmp(a.data() + a.size() - at - block, b.data() + b.size() - at - block, block * sizeof(QChar)) == 0)
        at += block;
    while (at < limit && a[a.size() - 1 - at] == b[b.size() - 1 - at])
        ++at;
    return at;
}

bool anchorsAt(QStringView a, QStringView b, qsizetype x, qsizetype y)
{
    if (x + kAnchor > a.size() || y + kAnchor > b.size())
        return false;
    return std::memcmp(a.data() + x, b.data() + y, kAnchor * sizeof(QChar)) == 0;
}

std::optional<std::pair<qsizetype, qsizetype>> nearAnchor(QStringView a, QStringView b)
{
    for (qsizetype distance = 1; distance <= kNearReach; ++distance) {
        for (qsizetype x = 0; x <= distance; ++x) {
            if (anchorsAt(a, b, x, distance - x))
                return std::pair(x, distance - x);
        }
    }
    return std::nullopt;
}

quint64 anchorHash(const QChar *units)
{
    quint64 hash = 1469598103934665603ull;
    for (qsizetype i = 0; i < kAnchor; ++i)
        hash = (hash ^ units[i].unicode()) * 1099511628211ull;
    return hash;
}

// The first place in b's window whose anchor is also in a's window.
std::optional<std::pair<qsizetype, qsizetype>> windowAnchor(QStringView a, QStringView b)
{
    const qsizetype aLast = std::min(a.size() - kAnchor, kWindow), bLast = std::min(b.size() - kAnchor, kWindow);
    std::unordered_multimap<quint64, qsizetype> seen;
    seen.reserve(size_t(std::max<qsizetype>(aLast + 1, 0)));
    for (qsizetype x = aLast; x >= 0; --x)
        seen.emplace(anchorHash(a.data() + x), x);
    for (qsizetype y = 0; y <= bLast; ++y) {
        const auto [from, to] = seen.equal_range(anchorHash(b.data() + y));
        for (auto it = from; it != to; ++it) {
            if (anchorsAt(a, b, it->second, y))
                return std::pair(it->second, y);
        }
    }
    return std::nullopt;
}

class Differ
{
public:
    Differ(QStringView before, QStringView after) : m_before(before), m_after(after) {}

    TextEdit run()
    {
        const qsizetype prefix = commonPrefix(m_before, m_after);
        const qsizetype suffix = commonSuffix(m_before, m_after, std::min(m_before.size(), m_after.size()) - prefix);
        m_before.chop(suffix);
        m_after.chop(suffix);
        qsizetype x = prefix, y = prefix;
        while (x < m_before.size() || y < m_after.size()) {
            const auto [removed, inserted] = skipDifference(m_before.sliced(x), m_after.sliced(y));
            m_edit.spans.push_back({x, removed, inserted});
            m_edit.removed += m_before.sliced(x, removed);
            x += removed;
            y += inserted;
            const qsizetype same = commonPrefix(m_before.sliced(x), m_after.sliced(y));
            x += same;
            y += same;
        }
        m_edit.spans.shrink_to_fit();
        m_edit.removed.squeeze();
        return std::move(m_edit);
    }

private:
    // How much of a and b, which differ at their first units, to take as one span.
    std::pair<qsizetype, qsizetype> skipDifference(QStringView a, QStringView b)
    {
        if (a.isEmpty() || b.isEmpty())
            return {a.size(), b.size()};
        auto found = nearAnchor(a, b);
        if (!found)
            found = windowAnchor(a, b);
        if (found) {
            m_blindSpan = kWindow;
            return *found;
        }
        // Nothing alike nearby: a span that doubles while the texts stay unlike, so
        // that a text changed throughout costs few searches.
        const std::pair taken(std::min(a.size(), m_blindSpan), std::min(b.size(), m_blindSpan));
        m_blindSpan *= 2;
        return taken;
    }

    QStringView m_before;
    QStringView m_after;
    TextEdit m_edit;
    qsizetype m_blindSpan = kWindow;
};

} // namespace

TextEdit diffTexts(QStringView before, QStringView after)
{
    return Differ(before, after).run();
}
