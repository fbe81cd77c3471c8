// A screen reader on a real accessibility bus asks a running editor for the whole text of
// a large document (AT-SPI's GetText(0, -1)): it gets a part it can carry, and the editor
// stays on the bus. Runs under a private session bus (dbus-run-session), which starts the
// accessibility bus, and a private X server (xvfb-run).
#include "editorprocess.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

struct Node
{
    QString service;
    QString path;
};

QList<Node> childrenOf(QDBusConnection &bus, const Node &node)
{
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(node.service, node.path, kAccessible,
                                                                       QStringLiteral("GetChildren")));
    QList<Node> children;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return children;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Node child;
        QDBusObjectPath path;
        list.beginStructure();
        list >> child.service >> path;
        list.endStructure();
        child.path = path.path();
        children.append(child);
    }
    list.endArray();
    return children;
}

QString nameOf(QDBusConnection &bus, const Node &node)
{
    QDBusMessage get = QDBusMessage::createMethodCall(node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kAccessible << QStringLiteral("Name");
    const QDBusMessage reply = bus.call(get);
    return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

bool hasText(QDBusConnection &bus, const Node &node)
{
    const QDBusReply<QStringList> interfaces = bus.call(QDBusMessage::createMethodCall(
        node.service, node.path, kAccessible, QStringLiteral("GetInterfaces")));
    return interfaces.isValid() && interfaces.value().contains(QStringLiteral("org.a11y.atspi.Text"));
}

// The text named name (a document's text is named by its document), looked for from the
// registry's root down.
std::optional<Node> findText(QDBusConnection &bus, const QString &name)
{
    QList<Node> pending = childrenOf(bus, {QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")});
    for (int seen = 0; !pending.isEmpty() && seen < 2000; ++seen) {
        const Node node = pending.takeFirst();
        if (nameOf(bus, node) == name && hasText(bus, node))
            return node;
        pending += childrenOf(bus, node);
    }
    return std::nullopt;
}

} // namespace

class TestAccessibilityBus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wholeTextOfALargeDocumentKeepsTheEditorOnTheBus();
};

void TestAccessibilityBus::wholeTextOfALargeDocumentKeepsTheEditorOnTheBus()
{
    QTemporaryDir home;
    QProcessEnvironment environment;
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
    environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_qs, u"1"_qs);
    // The session bus starts the accessibility bus when it is first asked for it.
    const QDBusMessage ask = QDBusMessage::createMethodCall(u"org.a11y.Bus"_qs, u"/org/a11y/bus"_qs, u"org.a11y.Bus"_qs,
                                                            u"GetAddress"_qs);
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(ask, QDBus::Block, 20000);
    QVERIFY2(address.isValid(), "no accessibility bus: is at-spi2-core installed?");
    QDBusConnection bus = QDBusConnection::connectToBus(address.value(), u"a11y"_qs);
    QVERIFY(bus.isConnected());

    // 150 MB of text: more than the bus takes in one message.
    const QString path = home.filePath(u"large.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray("A line of a very long document.\r\n").repeated(150 << 20 >> 5)) > 0);
    file.close();
    EditorProcess editor(home.path(), {}, environment);
    QVERIFY(editor.isReady());
    QCOMPARE(editor.send("answer", u"6"_qs), QByteArray("ok")); // the whole file
    QCOMPARE(editor.send("open", path), QByteArray("ok"));

    std::optional<Node> text;
    QTRY_VERIFY_WITH_TIMEOUT((text = findText(bus, path)).has_value(), 20000);
    QDBusMessage getText = QDBusMessage::createMethodCall(text->service, text->path, u"org.a11y.atspi.Text"_qs, u"GetText"_qs);
    getText << 0 << -1;
    const QDBusMessage reply = bus.call(getText, QDBus::Block, 60000);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    const QString heard = reply.arguments().value(0).toString();
    QVERIFY(heard.size() >= 1 << 16 && heard.size() < 1 << 22);
    QVERIFY(heard.startsWith(u"A line of a very long document.\r\n"_qs));
    // Still on the bus, and still itself.
    QVERIFY(findText(bus, path).has_value());
    QCOMPARE(editor.query("dump").size(), 2);
    QVERIFY(editor.quit());
}

QTEST_GUILESS_MAIN(TestAccessibilityBus)
#include "test_a11ybus.moc"
