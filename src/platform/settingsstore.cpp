/*
 * Keeps each application's INI values in memory and reads the file again only when its stamp
 * differs from the one stored with them. Reading and writing both go through values(), which also
 * records a refusal when the file cannot be read or a damaged one cannot be copied; write then
 * leaves the file alone. Otherwise a write merges its changes into the current values and saves
 * them all through QSaveFile. The two flags for messages already shown belong to the store, not to
 * one application.
 */
#include "platform/settingsstore.h"

#include "platform/filenames.h"
#include "platform/initext.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// The settings file's stamp; anything but a regular file is no settings file.
std::optional<FileStamp> settingsFileStamp(const QString &path)
{
    return FileNames::statusOf(path).regular ? FileStamp::of(path) : std::nullopt;
}

QString entry(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

// The save tells little more than that it failed; the reason is found by trying what it tried.
QString whyNotWritten(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("同じ名前のフォルダーがあります。");
    // A new file is tried because QSaveFile needs to create one in the folder, even when the
    // target itself can be written. The probe is removed when it goes out of scope.
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.write-probe-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("保存先のフォルダーに書き込めません（%1）。").arg(probe.errorString());
    QFile file(path);
    // ReadWrite does not truncate, so the test leaves the contents as they are.
    if (file.exists() && !file.open(QIODevice::ReadWrite))
        return QStringLiteral("ファイルに書き込めません（%1）。").arg(file.errorString());
    return QStringLiteral("書き込み中にエラーが起きました。");
}

QString writeFailedMessage(const QString &path, const QString &reason)
{
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("設定を「%1」に保存できませんでした。").arg(path) + crLf + reason + crLf
           + QStringLiteral("登録した定型文などの設定は、次に起動したときには元に戻ります。");
}

QString damagedMessage(const QString &path, const QString &copy)
{
    const QString crLf = QStringLiteral("\r\n");
    QString message = QStringLiteral("設定ファイル「%1」に読めない行がありました。読めた設定だけを使います。").arg(path) + crLf;
    if (copy.isEmpty())
        return message + QStringLiteral("元のファイルの写しを残せないため、このファイルには設定を保存しません。");
    return message + QStringLiteral("元のファイルは「%1」として残してあります。").arg(copy);
}

// A name beside the file that no file has yet.
QString copyName(const QString &path)
{
    QString name = path + QStringLiteral(".damaged");
    // The names run ".damaged", ".damaged-2", ".damaged-3" and so on, so earlier copies are kept.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = path + QStringLiteral(".damaged-%1").arg(n);
    return name;
}

} // namespace

QString QtSettingsStore::filePath(const QString &application)
{
    // Where QSettings keeps the INI file of an application in the user's scope.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + application
           + QLatin1Char('/') + application + QStringLiteral(".ini");
}

const QMap<QString, QString> &QtSettingsStore::values(const QString &application) const
{
    const QString path = filePath(application);
    const std::optional<FileStamp> state = settingsFileStamp(path);
    // An application asked for the first time gets an empty entry without a stamp. That already
    // equals the state of a missing file, so its empty values are returned at once.
    Loaded &loaded = m_loaded[application];
    if (loaded.state == state)
        return loaded.values;
    // Stored before the file is opened, so a file that cannot be read is not tried again until its
    // stamp changes. An old refusal goes with the old contents.
    loaded = Loaded{state, {}, QString()};
    if (!state)
        return loaded.values;
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Values that could not be read are not written over with defaults.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        loaded.refusal = QStringLiteral("ファイルを読めないため、上書きしません（%1）。").arg(file.errorString());
        return loaded.values;
    }
    IniText text = readIniText(bytes);
    // Taken over before the damage is handled, so the readable values are served whether or not
    // the copy succeeds.
    loaded.values = std::move(text.values);
    if (text.isDamaged())
        keepDamagedFile(path, loaded);
    return loaded.values;
}

// Before anything is written over it; a file that cannot be kept is not written over.
void QtSettingsStore::keepDamagedFile(const QString &path, Loaded &loaded) const
{
    const QString copy = copyName(path);
    const bool kept = QFile::copy(path, copy);
    if (!kept)
        loaded.refusal = QStringLiteral("壊れたファイルの写しを残せないため、上書きしません。");
    // The copy and the refusal above are made for each damaged file; only the message is limited
    // to one.
    if (m_damageTold)
        return;
    m_damageTold = true;
    m_messages.show(damagedMessage(path, kept ? copy : QString()), QString(), MessageStyle::Warning);
}

QString QtSettingsStore::read(const QString &application, const QString &section, const QString &key,
                              const QString &defaultValue) const
{
    // The default serves only for a key that is absent; a stored empty string is returned as it
    // is.
    return values(application).value(entry(section, key), defaultValue);
}

void QtSettingsStore::write(const QString &application, const QString &section, const SettingsValues &changes)
{
    // A copy, so that m_loaded still matches the file if the save fails. The call also brings up
    // to date the refusal tested below.
    QMap<QString, QString> merged = values(application);
    const QString path = filePath(application);
    if (const QString refusal = m_loaded[application].refusal; !refusal.isEmpty()) {
        showWriteFailure(path, refusal);
        return;
    }
    for (const auto &[key, value] : changes)
        merged.insert(entry(section, key), value);
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray bytes = writeIniText(merged);
    QSaveFile file(path);
    // Until commit succeeds the bytes are in a temporary file, so a failure at one of these steps
    // leaves the old settings whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        showWriteFailure(path, whyNotWritten(path));
        return;
    }
    // With the new stamp stored, the next read need not load what was just written.
    m_loaded[application] = Loaded{settingsFileStamp(path), std::move(merged), QString()};
}

// Once is enough: each later write would fail alike.
void QtSettingsStore::showWriteFailure(const QString &path, const QString &reason)
{
    if (m_failureTold)
        return;
    m_failureTold = true;
    m_messages.show(writeFailedMessage(path, reason), QString(), MessageStyle::Warning);
}
