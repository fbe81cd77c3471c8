#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QAbstractFileIconProvider>
#include <QTemporaryDir>
#include <QTest>

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The buttons of the save question read はい, いいえ, キャンセル on any locale.
    void qtDialogsSpeakJapanese()
    {
        QLocale::setDefault(QLocale(QLocale::English));
        QVERIFY(installJapaneseTranslations(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
        // What Qt's catalogue lacks: the file dialog's type column names a folder in Japanese.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(dir.filePath(QStringLiteral("sub")))), QStringLiteral("フォルダー"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("いいえ(&N)"));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
