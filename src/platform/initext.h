#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <utility>

// The text of a settings file in the INI form QSettings writes ("[section]", then
// "key=value" lines, values escaped as QSettings escapes them), read line by line: a line
// that cannot be read is skipped and the lines after it are read as if it were not there.
struct IniText
{
    // "section/key" → value; keys before any section are in "General", as QSettings has it.
    QMap<QString, QString> values;
    // Lines that could not be read, or were read only in part (an unclosed quote, bytes
    // that are no UTF-8).
    int damagedLines = 0;

    bool isDamaged() const { return damagedLines > 0; }
};

IniText readIniText(const QByteArray &bytes);
// The values in the form QSettings reads, sections in order, each key once.
QByteArray writeIniText(const QMap<QString, QString> &values);
