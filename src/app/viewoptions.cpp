/*
 * Turns the view options into strings for the settings store and back; both directions share the
 * same keys, and a missing or unusable value gives an option turned off or a width of 0.
 */
#include "app/viewoptions.h"

#include "platform/settingsstore.h"

namespace {
const QString kApplication = QStringLiteral("Mizuhane");
const QString kSection = QStringLiteral("View");
const QString kWrap = QStringLiteral("Wrap");
const QString kWrapColumns = QStringLiteral("WrapColumns");
const QString kLineNumbers = QStringLiteral("LineNumbers");
const QString kPageCount = QStringLiteral("PageCount");

// Only the exact text "1" counts as on, the form that flag writes; a missing key reads as "0".
bool readFlag(const SettingsStore &store, const QString &key)
{
    return store.read(kApplication, kSection, key, QStringLiteral("0")) == QLatin1String("1");
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

ViewOptions ViewOptions::read(const SettingsStore &store)
{
    ViewOptions options;
    options.wrap = readFlag(store, kWrap);
    bool ok = false;
    const int columns = store.read(kApplication, kSection, kWrapColumns, QStringLiteral("0")).toInt(&ok);
    // Text that is no number, zero and negative numbers all fall back to the window's width: "80"
    // gives 80, "-5" and "wide" give 0.
    options.wrapColumns = ok && columns > 0 ? columns : 0;
    options.lineNumbers = readFlag(store, kLineNumbers);
    options.pageCount = readFlag(store, kPageCount);
    return options;
}

void ViewOptions::write(SettingsStore &store) const
{
    store.write(kApplication, kSection,
                {{kWrap, flag(wrap)},
                 {kWrapColumns, QString::number(wrapColumns)},
                 {kLineNumbers, flag(lineNumbers)},
                 {kPageCount, flag(pageCount)}});
}
