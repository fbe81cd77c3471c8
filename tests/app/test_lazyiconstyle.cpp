#include "app/lazyiconstyle.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}
}

class LazyIconStyleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Made, as Qt's widgets make them, and drawn only when shown: the first drawing reads
    // the picture, the same as the style's own. (Once loaded, the plug-ins stay: one case.)
    void iconsAreTheStylesOnceDrawn()
    {
        const QList<QStyle::StandardPixmap> asked{QStyle::SP_ToolBarHorizontalExtensionButton,
                                                  QStyle::SP_TitleBarMaxButton, QStyle::SP_MessageBoxInformation};
        LazyIconStyle style;
        QList<QIcon> icons;
        for (QStyle::StandardPixmap which : asked)
            icons.append(style.standardIcon(which));
        QVERIFY(!imagePluginLoaded());
        for (qsizetype i = 0; i < asked.size(); ++i) {
            const QIcon own = style.baseStyle()->standardIcon(asked[i]);
            QVERIFY(!own.isNull());
            QCOMPARE(icons[i].availableSizes(), own.availableSizes());
            QCOMPARE(icons[i].pixmap(16).toImage(), own.pixmap(16).toImage());
        }
        QVERIFY(imagePluginLoaded()); // the check above can see them
    }
};

QTEST_MAIN(LazyIconStyleTest)
#include "test_lazyiconstyle.moc"
