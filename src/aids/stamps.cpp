/*
 * Maps a menu, popup or toolbar name to a stamp kind and builds the text which that kind inserts.
 * One table holds the names: stampCommands hands it out and stampNamed searches it. insertStamp
 * takes a clock reading, lets stampText turn it into text and passes the result to insertAtCaret.
 */
#include "aids/stamps.h"

#include "document/documenthost.h"
#include "platform/clock.h"

#include <algorithm>
#include <array>

namespace {

// Lookup goes by name, not by position. The views point at string literals, so they stay valid for
// the whole run.
const std::array<StampCommand, 12> commands{{
    {StampKind::EditorSun, u"EditorSun", u"Hare", u"btnSun"},
    {StampKind::EditorCloud, u"EditorCloud", u"Kumori", u"btnCloud"},
    {StampKind::EditorRain, u"EditorRain", u"Ame", u"btnRain"},
    {StampKind::EditorSunorCloud, u"EditorSunorCloud", u"SunorCloud", {}},
    {StampKind::EditorSunorRain, u"EditorSunorRain", u"SunorRain", {}},
    {StampKind::EditorCloudorRain, u"EditorCloudorRain", u"CloudorRain", {}},
    {StampKind::Usertenki, u"Usertenki", {}, {}},
    {StampKind::UserTeigi, u"UserTeigi", u"UserTeigi", {}},
    {StampKind::EditorDay, u"EditorDay", u"Day", u"btnDay"},
    {StampKind::EditorTime, u"EditorTime", u"time", u"btnTime"},
    {StampKind::EditorDayTime, u"EditorDayTime", u"TimeandDate", {}},
    {StampKind::EditSTA, u"EditSTA", u"STA", {}},
}};

// "yyyy/mm/dd" and "hh:mm:ss" (24-hour); QDateTime's own format letters differ.
QString datePicture(const QDateTime &reading)
{
    // Upper-case MM is the month, since mm means minutes here: 5 March 2001 gives 2001/03/05.
    return reading.toString(QStringLiteral("yyyy/MM/dd"));
}

QString timePicture(const QDateTime &reading)
{
    return reading.toString(QStringLiteral("HH:mm:ss"));
}

// Every generated line ends with CR LF.
QString line(const QString &text)
{
    return text + QLatin1String("\r\n");
}

QString dateAndTime(const QDateTime &reading)
{
    return datePicture(reading) + u' ' + timePicture(reading);
}

// With empty words only the prefix and the line end remain, which is what UserTeigi inserts.
QString weather(const QString &words)
{
    return line(QStringLiteral("お天気：") + words);
}

} // namespace

std::span<const StampCommand> stampCommands()
{
    return commands;
}

std::optional<StampKind> stampNamed(QStringView name)
{
    // Without this check an empty name would equal the empty toolbarKey of EditorSunorCloud and
    // return that stamp.
    if (name.isEmpty())
        return std::nullopt;
    const auto row = std::find_if(commands.begin(), commands.end(), [name](const StampCommand &c) {
        return c.command == name || c.popupItem == name || c.toolbarKey == name;
    });
    if (row == commands.end())
        return std::nullopt;
    return row->kind;
}

QString stampText(StampKind kind, const QDateTime &reading)
{
    switch (kind) {
    case StampKind::EditorSun: return weather(QStringLiteral("晴れ"));
    case StampKind::EditorCloud: return weather(QStringLiteral("曇り"));
    case StampKind::EditorRain: return weather(QStringLiteral("雨"));
    case StampKind::EditorSunorCloud: return weather(QStringLiteral("晴れのち曇り"));
    case StampKind::EditorSunorRain: return weather(QStringLiteral("晴れのち雨"));
    case StampKind::EditorCloudorRain: return weather(QStringLiteral("曇りのち雨"));
    case StampKind::Usertenki: return line(QStringLiteral("お天気"));
    case StampKind::UserTeigi: return weather(QString());
    case StampKind::EditorDay: return line(datePicture(reading));
    case StampKind::EditorTime: return line(timePicture(reading));
    case StampKind::EditorDayTime: return line(dateAndTime(reading));
    // The one kind that adds no line end, so the caret's line is not broken after the time.
    case StampKind::EditSTA: return dateAndTime(reading);
    }
    // Reached only by a value outside the enumerators, as each named kind returns above.
    return QString();
}

void insertStamp(const DocumentWorkspace &workspace, const Clock &clock, StampKind kind)
{
    // A single reading serves both halves of a date and time stamp; two readings around midnight
    // could pair the old date with the new time.
    insertAtCaret(workspace, stampText(kind, clock.now()));
}
