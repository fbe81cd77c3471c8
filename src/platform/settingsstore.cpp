#include "platform/settingsstore.h"

#include "platform/messagebox.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

namespace {

QString entry(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

// QSettings tells only that it failed; the reason is found by trying what it tried.
QString whyNotWritten(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("同じ名前のフォルダーがあります。");
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.write-probe-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("保存先のフォルダーに書き込めません（%1）。").arg(probe.errorString());
    QFile file(path);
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

} // namespace

QString QtSettingsStore::read(const QString &application, const QString &section, const QString &key,
                              const QString &defaultValue) const
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, application, application);
    const QVariant value = settings.value(entry(section, key));
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with an unquoted comma reads back as a list; keep its text.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void QtSettingsStore::write(const QString &application, const QString &section, const QString &key,
                            const QString &value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, application, application);
    settings.setValue(entry(section, key), value);
    settings.sync();
    // A FormatError tells of a garbled file read before the write, which replaced it.
    // Once is enough: the phrases alone are ten writes, and each would fail alike.
    if (settings.status() != QSettings::AccessError || m_failureTold)
        return;
    m_failureTold = true;
    const QString path = settings.fileName();
    m_messages.show(writeFailedMessage(path, whyNotWritten(path)), QString(),
                    MessageStyle::Warning);
}
