// What needs a real X server (the offscreen platform has no drag and drop and no primary
// selection): the selection dragged to move or copy it, a file dropped, and the
// clipboard service's selection mode.
#include "framefixture.h"

#include "app/startupnotice.h"
#include "platform/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

// Listens to the root window on a connection of its own, as a launcher does, and gathers
// the startup-notification messages sent there (defined at the end of the file).
class StartupListener
{
public:
    StartupListener();
    ~StartupListener();
    // The next whole message, or "" when none came within two seconds.
    QByteArray nextMessage();

private:
    struct Connection;
    Connection *m_connection;
};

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

    // A start that hands its files to the running frame maps no window: it ends the
    // launcher's busy pointer itself, with the id the launcher gave it.
    void handOffEndsTheStartupNotice()
    {
        StartupListener launcher;
        qputenv("DESKTOP_STARTUP_ID", "files-from-manager \"2\"_TIME1234567");
        endStartupNotice();
        QCOMPARE(launcher.nextMessage(), QByteArray("remove: ID=files-from-manager\\ \\\"2\\\"_TIME1234567"));
        QVERIFY(qEnvironmentVariableIsEmpty("DESKTOP_STARTUP_ID"));
        endStartupNotice(); // without an id it sends nothing: the next message is the next id's
        qputenv("DESKTOP_STARTUP_ID", "next");
        endStartupNotice();
        QCOMPARE(launcher.nextMessage(), QByteArray("remove: ID=next"));
    }
};

QTEST_MAIN(TestX11Desktop)
#include "test_x11desktop.moc"

// Last in the file: X11's headers define macros that clash with Qt's names.
#include <QDeadlineTimer>
#include <X11/Xlib.h>

struct StartupListener::Connection
{
    Display *display = XOpenDisplay(nullptr);
};

StartupListener::StartupListener() : m_connection(new Connection)
{
    if (!m_connection->display)
        qFatal("no X display to listen on");
    XSelectInput(m_connection->display, DefaultRootWindow(m_connection->display), PropertyChangeMask);
    XSync(m_connection->display, False);
}

StartupListener::~StartupListener()
{
    XCloseDisplay(m_connection->display);
    delete m_connection;
}

QByteArray StartupListener::nextMessage()
{
    Display *display = m_connection->display;
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    QByteArray message;
    // A condition waited for, not a delay: the server passes the messages on at once.
    for (QDeadlineTimer deadline(2000); !deadline.hasExpired();) {
        if (XPending(display) == 0) {
            QTest::qWait(10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage || (event.xclient.message_type != begin && event.xclient.message_type != more))
            continue;
        if (event.xclient.message_type == begin)
            message.clear();
        const QByteArray part(event.xclient.data.b, 20);
        const qsizetype end = part.indexOf('\0');
        message += part.left(end < 0 ? 20 : end);
        if (end >= 0)
            return message;
    }
    return QByteArray();
}
