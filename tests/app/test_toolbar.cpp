#include "framefixture.h"

#include "app/toolbar.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyleOptionToolBar>

namespace {
int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

QImage background(const QStyle &style, const QStyleOptionToolBar &option, const QWidget &bar)
{
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_ToolBar, &option, &painter, &bar);
    return image;
}
}

class ToolbarTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fusion draws the bar's edge lines translucent, a pixel at a time; in one piece as
    // wide as a screen they made the raster engine start a thread per processor.
    void firstPaintStartsNoThread()
    {
        FrameFixture f;
        f.frame.resize(1920, 400);
        const int before = threadCount();
        f.frame.findChild<Toolbar *>()->grab();
        QCOMPARE(threadCount(), before);
    }

    void backgroundIsTheApplicationStyles()
    {
        FrameFixture f;
        auto *bar = f.frame.findChild<Toolbar *>();
        QStyleOptionToolBar option;
        option.initFrom(bar);
        option.rect = QRect(0, 0, 1920, bar->height());
        option.state |= QStyle::State_Horizontal;
        option.toolBarArea = Qt::TopToolBarArea;
        option.positionOfLine = QStyleOptionToolBar::OnlyOne;
        const QImage ours = background(*bar->style(), option, *bar);
        QVERIFY(ours.pixel(0, 0) != ours.pixel(0, option.rect.height() - 1)); // its edge line drawn
        QCOMPARE(ours, background(*QApplication::style(), option, *bar));
    }
};

QTEST_MAIN(ToolbarTest)
#include "test_toolbar.moc"
