#include "platform/testing/fakes.h"

int FakeMessageBox::show(const QString &text, const QString &title, int style)
{
    const Shown message{text, title.isEmpty() ? applicationTitle() : title, style};
    shown.append(message);
    if (onShow)
        onShow(message);
    if (!answers.isEmpty())
        return answers.dequeue();
    const bool okOnly = !MessageStyle::asksQuestion(style);
    if (!okOnly)
        ++unexpected;
    return okOnly ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

std::optional<QString> FakeFileDialogs::next()
{
    if (answers.isEmpty()) {
        ++unexpected;
        return std::nullopt;
    }
    return answers.dequeue();
}

std::optional<QString> FakeFileDialogs::showOpen(const FileDialogRequest &request)
{
    openRequests.append(request);
    return next();
}

std::optional<QString> FakeFileDialogs::showSave(const FileDialogRequest &request)
{
    saveRequests.append(request);
    return next();
}

namespace {
QString settingsKey(const QString &application, const QString &section, const QString &key)
{
    return application + QLatin1Char('/') + section + QLatin1Char('/') + key;
}
}

QString FakeSettingsStore::read(const QString &application, const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    return values.value(settingsKey(application, section, key), defaultValue);
}

void FakeSettingsStore::write(const QString &application, const QString &section, const QString &key,
                              const QString &value)
{
    const QString k = settingsKey(application, section, key);
    values.insert(k, value);
    writes.append(k);
}
