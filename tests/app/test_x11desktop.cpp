// What needs a real X server (the offscreen platform has no drag and drop and no primary
// selection): the selection dragged to move or copy it, a file dropped, and the
// clipboard service's selection mode.
#include "framefixture.h"

#include "platform/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// Just right of the caret place before position, where a click puts the caret there.
QPoint edgeOf(TextControl *text, int position)
{
    const QRect character = text->characterRect(position).translated(-text->viewport()->pos());
    return QPoint(character.left() + 1, character.center().y());
}

// Once the drag runs its own loop: the pointer goes to target in window and lets go.
void releaseLater(QWindow *window, QPoint target, Qt::KeyboardModifiers modifiers, bool &released)
{
    QTimer::singleShot(50, [=, &released] {
        QTest::mouseMove(window, target + QPoint(1, 0));
        QTest::mouseMove(window, target);
        QTest::mouseRelease(window, Qt::LeftButton, modifiers, target);
        released = true;
    });
}
}

class TestX11Desktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    // The selection dragged to another place moves there (Ctrl: a copy goes there), and
    // one undo gives the text as it was.
    void draggingTheSelection_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("dropped");
        // "ab\r\ncd ef": the second line starts at 4.
        QTest::newRow("move_forward") << 0 << 4 << 7 << int(Qt::NoModifier) << "cd ab\r\nef";
        QTest::newRow("move_backward") << 4 << 3 << 1 << int(Qt::NoModifier) << "acd b\r\nef";
        QTest::newRow("copy_with_ctrl") << 0 << 4 << 7 << int(Qt::ControlModifier) << "ab\r\ncd ab\r\nef";
        QTest::newRow("inside_itself_stays") << 4 << 4 << 6 << int(Qt::NoModifier) << "ab\r\ncd ef";
    }
    void draggingTheSelection()
    {
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(int, to);
        QFETCH(int, modifiers);
        QFETCH(QString, dropped);
        const QString before = QStringLiteral("ab\r\ncd ef");
        FrameFixture f;
        QVERIFY(f.activateFrame());
        TextControl *text = f.text();
        text->setText(before);
        text->setSelStart(from);
        text->setSelLength(length);
        QWindow *window = f.frame.windowHandle();
        const auto inFrame = [&](int position) { return text->viewport()->mapTo(&f.frame, edgeOf(text, position)); };
        bool released = false;
        releaseLater(window, inFrame(to), Qt::KeyboardModifiers(modifiers), released);
        const QPoint press = edgeOf(text, from + 1);
        QTest::mousePress(text->viewport(), Qt::LeftButton, {}, press);
        QTest::mouseMove(text->viewport(), press + QPoint(QApplication::startDragDistance() + 5, 0));
        QTRY_VERIFY(released);
        QCOMPARE(text->Text(), dropped);
        text->undo();
        QCOMPARE(text->Text(), before);
    }

    void selectionModeIsThePrimarySelection()
    {
        QtClipboard clipboard;
        clipboard.setText(u"clipboard"_s);
        clipboard.setSelectionText(u"primary\nselection"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), u"primary\nselection"_s);
        QCOMPARE(clipboard.selectionText(), u"primary\nselection"_s);
        QCOMPARE(clipboard.text(), u"clipboard"_s); // the two stay apart
        QGuiApplication::clipboard()->setText(u"another program"_s, QClipboard::Selection);
        QCOMPARE(clipboard.selectionText(), u"another program"_s);
    }

    // What a cut takes out is no longer offered to a middle click; a selection that has
    // changed since stays.
    void releasingTheSelection_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("offeredAfter");
        QTest::newRow("the_cut_text_goes") << u"cut text"_s << QString();
        QTest::newRow("a_newer_selection_stays") << u"selected since"_s << u"selected since"_s;
    }
    void releasingTheSelection()
    {
        QFETCH(QString, offered);
        QFETCH(QString, offeredAfter);
        QtClipboard clipboard;
        clipboard.setSelectionText(offered);
        clipboard.releaseSelectionText(u"cut text"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), offeredAfter);
        QCOMPARE(QGuiApplication::clipboard()->ownsSelection(), !offeredAfter.isEmpty());
    }

    // A file dragged from a file manager onto a document's text opens as Open would.
    void droppedFileOpens()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dropped.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("dropped\r\n");
        file.close();
        FrameFixture f;
        QVERIFY(f.activateFrame());
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        data->setText(path); // file managers send the name as text too
        auto *drag = new QDrag(f.text()); // the drag's source: another program, for the text
        drag->setMimeData(data);
        bool released = false;
        releaseLater(f.frame.windowHandle(), f.text()->viewport()->mapTo(&f.frame, QPoint(20, 20)), {}, released);
        QTest::mousePress(f.frame.windowHandle(), Qt::LeftButton, {}, f.text()->viewport()->mapTo(&f.frame, QPoint(10, 10)));
        drag->exec(Qt::CopyAction);
        QTRY_VERIFY(released);
        QCOMPARE(f.frame.documents().size(), 2);
        QCOMPARE(f.active()->caption(), path);
        QCOMPARE(f.text()->Text(), QStringLiteral("dropped\r\n"));
        QVERIFY(!f.frame.documents().first()->IsChanged()); // its name was not typed into 無題0
    }
};

QTEST_MAIN(TestX11Desktop)
#include "test_x11desktop.moc"
