#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The most replacements a limit allows: a numeric limit other than 0 counts, rounded
// to a 32-bit integer; none, 0, a non-numeric value and any value the count can never
// reach (negative, or beyond 32 bits) mean no limit.
std::optional<qint32> replaceLimit(const QVariant &limit);

// Replaces the occurrences of search in text (exact comparison) from left to right,
// each search resuming after the replacement just inserted, so a replacement that
// contains the search text is never searched again (a → aa in aaa gives six a).
// Stops after the limit's count of replacements. Returns the count; text holds the
// result. An empty search text replaces nothing. Linear in the length of text.
qint32 ReplaceAll(QString &text, const QString &search, const QString &replacement,
                  const QVariant &limit = QVariant());
