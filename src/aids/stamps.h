#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

class Clock;
class DocumentWorkspace;

// The twelve stamp commands, named after the menu item whose Click runs them.
enum class StampKind {
    EditorSun,
    EditorCloud,
    EditorRain,
    EditorSunorCloud,
    EditorSunorRain,
    EditorCloudorRain,
    Usertenki,
    UserTeigi,
    EditorDay,
    EditorTime,
    EditorDayTime,
    EditSTA,
};

// One stamp command and the items that route to it. command is the objectName of the
// menu-bar item (of the popup item for UserTeigi, which has no menu-bar item); an empty
// popupItem or toolbarKey means there is none.
struct StampCommand
{
    StampKind kind;
    QStringView command;
    QStringView popupItem;
    QStringView toolbarKey;
};

std::span<const StampCommand> stampCommands();

// The stamp whose command, popup item or toolbar key is name.
std::optional<StampKind> stampNamed(QStringView name);

// The text a stamp inserts, built from one reading of the clock.
QString stampText(StampKind kind, const QDateTime &reading);

// Reads the clock once and inserts the stamp at the caret of the active document;
// does nothing when none is open.
void insertStamp(const DocumentWorkspace &workspace, const Clock &clock, StampKind kind);
