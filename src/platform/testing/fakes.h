#pragma once

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <optional>

// A message box that records what it was asked and answers from a queue.
// With the queue empty it answers Cancel (or OK for an OK-only box) and counts it
// as unexpected, so a test sees a question it did not plan for.
class FakeMessageBox final : public MessageBoxService
{
public:
    struct Shown
    {
        QString text;
        QString title;
        int style;
    };
    int show(const QString &text, const QString &title, int style) override;

    QQueue<int> answers;
    QList<Shown> shown;
    int unexpected = 0;
    // Runs while the message is "open", before it answers; for tests that act meanwhile.
    std::function<void(const Shown &)> onShow;
};

// File dialogs answering from a queue of names; std::nullopt is a cancel. The encoding
// list is answered from its own queue, or left at the entry offered.
class FakeFileDialogs final : public FileDialogService
{
public:
    std::optional<FileDialogAnswer> showOpen(const FileDialogRequest &request) override;
    std::optional<FileDialogAnswer> showSave(const FileDialogRequest &request) override;

    QQueue<std::optional<QString>> answers;
    QQueue<int> encodingAnswers;
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;
    int unexpected = 0;

private:
    std::optional<FileDialogAnswer> next(const FileDialogRequest &request);
};

// A clipboard keeping any number of formats by MIME type.
class FakeClipboard final : public ClipboardService
{
public:
    void clear() override { formats.clear(); }
    void setText(const QString &text) override
    {
        formats.removeIf([](const auto &held) { return !held.key().startsWith(QLatin1String("image/")); });
        formats.insert(QStringLiteral("text/plain"), text.toUtf8());
    }
    QString text() const override { return QString::fromUtf8(formats.value(QStringLiteral("text/plain"))); }
    bool hasText() const override { return formats.contains(QStringLiteral("text/plain")); }
    void setSelectionText(const QString &text) override { selection = text; }
    QString selectionText() const override { return selection; }
    void releaseSelectionText(const QString &text) override
    {
        if (selection == text)
            selection.clear();
    }

    QMap<QString, QByteArray> formats;
    QString selection; // the primary selection
};

class FakeSettingsStore final : public SettingsStore
{
public:
    QString read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue) const override;
    void write(const QString &application, const QString &section, const SettingsValues &values) override;

    QMap<QString, QString> values; // "application/section/key" → value
    QStringList writes;            // keys in the order written
    int changeSets = 0;            // calls of write
};

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime reading = QDateTime(QDate(1999, 3, 5), QTime(14, 7, 9)))
        : reading(reading) {}
    QDateTime now() const override
    {
        ++readings;
        return reading;
    }
    QDateTime reading;
    mutable int readings = 0;
};
