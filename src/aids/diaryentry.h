#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The rows of the diary wizard's lists, in their order.
const QStringList &diaryDayNames();     // Combo2, the day name
const QStringList &diaryTodayPhrases(); // Combo1, what today was

// The entry the diary wizard inserts: a line break, a heading with the month and day of
// reading and the day name, the line saying what today was, and the body as given, each
// followed by an empty line.
QString diaryEntry(const QDateTime &reading, const QString &dayName, const QString &today,
                   const QString &body);
