// The frame as it opens: every menu of the bar in sight (none behind the bar's "»"),
// also with a maximised document's buttons in the bar. Run at 100% and at 150%.
#include "framefixture.h"

#include "platform/twips.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>

namespace {
// The menus the bar shows in full, by objectName; the "»" button must stay hidden.
QStringList menusInSight(const frmMDI &frame)
{
    const QMenuBar *bar = frame.menuBar();
    QStringList shown;
    const auto menus = bar->actions();
    for (QAction *menu : menus) {
        const QRect place = bar->actionGeometry(menu);
        if (!place.isEmpty() && bar->rect().contains(place))
            shown << menu->objectName();
    }
    const auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    if (more && more->isVisible())
        shown << QStringLiteral("»");
    return shown;
}

const QStringList kMenus{QStringLiteral("mnuFile"), QStringLiteral("Edit"),   QStringLiteral("editor"),
                         QStringLiteral("Tanbun"),  QStringLiteral("Option"), QStringLiteral("Window"),
                         QStringLiteral("Help")};
}

class TestFrameSize : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The scaled run must really be scaled, or it tests nothing new.
        const QString expected = qEnvironmentVariable("MIZUHANE_EXPECTED_SCALE", QStringLiteral("1"));
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), expected.toDouble());
    }

    void opensWithEveryMenuInSight()
    {
        FrameFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        QCOMPARE(menusInSight(f.frame), kMenus);
        QCOMPARE(f.frame.height(), Twips::toPixels(6060, &f.frame)); // the design height
        QVERIFY(f.frame.width() >= Twips::toPixels(8040, &f.frame));
        QVERIFY(f.frame.screen()->availableGeometry().contains(f.frame.frameGeometry()));

        f.active()->showMaximized();
        QTRY_VERIFY(f.frame.menuBar()->cornerWidget(Qt::TopRightCorner));
        QTRY_COMPARE(menusInSight(f.frame), kMenus);
        // ヘルプ(H) stands clear of the document's buttons.
        const QMenuBar *bar = f.frame.menuBar();
        const int gap = bar->cornerWidget(Qt::TopRightCorner)->x() - bar->actionGeometry(f.action(QStringLiteral("Help"))).right();
        QVERIFY2(gap >= bar->fontMetrics().horizontalAdvance(u'あ') / 2, qPrintable(QString::number(gap)));
    }
};

QTEST_MAIN(TestFrameSize)
#include "test_framesize.moc"
