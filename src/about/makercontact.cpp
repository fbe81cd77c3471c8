/*
 * Reads the maker's homepage and mail address from one section of the settings store, passing a
 * default for each.
 */
#include "about/makercontact.h"

#include "platform/settingsstore.h"

namespace {
const QString application = QStringLiteral("Mizuhane");
const QString section = QStringLiteral("Maker");
}

MakerContact MakerContact::read(const SettingsStore &settings)
{
    // Filled by position: homepage must stay first, as in the struct.
    return {settings.read(application, section, QStringLiteral("Homepage"),
                          QStringLiteral("https://mizuhane.example.org/")),
            settings.read(application, section, QStringLiteral("EMail"),
                          QStringLiteral("author@mizuhane.example.org"))};
}
