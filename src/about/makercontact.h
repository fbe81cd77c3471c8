#pragma once

#include <QString>

class SettingsStore;

// How to reach the program's maker, shown by the version dialog and used by every
// homepage launch. Kept in the settings store so a packager can point it elsewhere;
// the defaults are on a reserved example domain until the project has a site.
struct MakerContact
{
    QString homepage;
    QString email;

    static MakerContact read(const SettingsStore &settings);
};
