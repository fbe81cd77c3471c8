/*
 * Loads the pictures from the Qt resources and examines their pixels. The toolbar tests build file
 * names from toolbarKeys, the program icon test from four sizes, and both use coverage() to tell a
 * drawing from an empty or filled square.
 */
#include <QImage>
#include <QSet>
#include <QtTest>

namespace {

// A key added here gets its own row in toolbarPicture() and joins the comparison in
// toolbarPicturesDiffer().
const QStringList toolbarKeys{
    QStringLiteral("btnNew"),  QStringLiteral("btnOpen"), QStringLiteral("btnSave"),  QStringLiteral("btnPrint"),
    QStringLiteral("btnCut"),  QStringLiteral("btnCopy"), QStringLiteral("btnPaste"), QStringLiteral("btnUndo"),
    QStringLiteral("btnRedo"), QStringLiteral("btnFind"), QStringLiteral("btnTime"),  QStringLiteral("btnDay"),
    QStringLiteral("btnSun"),  QStringLiteral("btnCloud"), QStringLiteral("btnRain"), QStringLiteral("btnVer")};

// Share of the picture that is drawn (not fully transparent).
qreal coverage(const QImage &image)
{
    // For a 16 by 16 picture with 64 drawn pixels the result is 64 / 256 = 0.25. An image without
    // pixels would divide by zero, so callers check the size first.
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0;
    return qreal(drawn) / (image.width() * image.height());
}

} // namespace

// The pictures compiled into the program: each must load at its size, be a real drawing
// on a transparent ground, and no two toolbar buttons may share one.
class IconsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolbarPicture_data();
    void toolbarPicture();
    void toolbarPicturesDiffer();
    void programIcon_data();
    void programIcon();
};

void IconsTest::toolbarPicture_data()
{
    QTest::addColumn<QString>("key");
    for (const QString &key : toolbarKeys)
        QTest::newRow(qPrintable(key)) << key;
}

void IconsTest::toolbarPicture()
{
    QFETCH(QString, key);
    const QImage image(QStringLiteral(":/icons/toolbar/%1.png").arg(key));
    QVERIFY2(!image.isNull(), qPrintable(key));
    QCOMPARE(image.size(), QSize(16, 16));
    QVERIFY(image.hasAlphaChannel());
    const qreal drawn = coverage(image);
    // Of 256 pixels, at least 39 and at most 243 must be drawn.
    QVERIFY2(drawn > 0.15 && drawn < 0.95, qPrintable(QString::number(drawn)));
}

void IconsTest::toolbarPicturesDiffer()
{
    QSet<QByteArray> seen;
    for (const QString &key : toolbarKeys) {
        // One common pixel format makes equal drawings equal byte for byte, however their files
        // store them.
        const QImage image = QImage(QStringLiteral(":/icons/toolbar/%1.png").arg(key)).convertToFormat(QImage::Format_ARGB32);
        // The constructor copies the bytes, so the set stays valid once the image is gone.
        const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
        QVERIFY2(!seen.contains(pixels), qPrintable(key));
        seen.insert(pixels);
    }
}

void IconsTest::programIcon_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64})
        QTest::newRow(qPrintable(QStringLiteral("%1px").arg(size))) << size;
}

void IconsTest::programIcon()
{
    QFETCH(int, size);
    // arg() replaces both places, so 32 gives the folder 32x32.
    const QImage image(QStringLiteral(":/icons/hicolor/%1x%1/apps/mizuhane.png").arg(size));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QVERIFY(coverage(image) > 0.3);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0); // a shape, not a filled square
}

QTEST_MAIN(IconsTest)
#include "test_icons.moc"
