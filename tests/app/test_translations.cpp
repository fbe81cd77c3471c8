#include "app/translations.h"

#include <QCoreApplication>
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
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
