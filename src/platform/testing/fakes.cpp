/*
 * Doubles for message boxes, file dialogs and settings that record their calls and take answers
 * from queues filled beforehand. With an empty queue, a question or file dialog is answered as
 * cancelled and counted in unexpected, so a test can notice it.
 */
#include "platform/testing/fakes.h"

int FakeMessageBox::show(const QString &text, const QString &title, int style)
{
    const Shown message{text, title.isEmpty() ? applicationTitle() : title, style};
    shown.append(message);
    // Runs before the queue is looked at, so the callback can still add the answer to this
    // message.
    if (onShow)
        onShow(message);
    if (!answers.isEmpty())
        return answers.dequeue();
    const bool okOnly = !MessageStyle::asksQuestion(style);
    if (!okOnly)
        ++unexpected;
    return okOnly ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

std::optional<FileDialogAnswer> FakeFileDialogs::next(const FileDialogRequest &request)
{
    if (answers.isEmpty()) {
        ++unexpected;
        return std::nullopt;
    }
    const std::optional<QString> path = answers.dequeue();
    // A queued empty path is a planned cancel and is not counted as unexpected.
    if (!path)
        return std::nullopt;
    int encoding = request.encodingChoice;
    // An encoding is dequeued only when the request offers choices; a cancelled dialog leaves it
    // for a later one.
    if (!request.encodingChoices.isEmpty() && !encodingAnswers.isEmpty())
        encoding = encodingAnswers.dequeue();
    return FileDialogAnswer{*path, encoding};
}

std::optional<FileDialogAnswer> FakeFileDialogs::showOpen(const FileDialogRequest &request)
{
    openRequests.append(request);
    return next(request);
}

std::optional<FileDialogAnswer> FakeFileDialogs::showSave(const FileDialogRequest &request)
{
    saveRequests.append(request);
    return next(request);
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

void FakeSettingsStore::write(const QString &application, const QString &section, const SettingsValues &changes)
{
    for (const auto &[key, value] : changes) {
        const QString k = settingsKey(application, section, key);
        values.insert(k, value);
        writes.append(k);
    }
    // Counts calls, not keys: three values in one call add three entries to writes and one here.
    ++changeSets;
}
