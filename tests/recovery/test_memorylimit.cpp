// The whole editor under an address-space limit: a file too large for what is left is
// refused, or its reading stops when an allocation fails, and either way the editor says
// so and goes on with the unsaved text of its other documents.
#include "editorprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestMemoryLimit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void largeFileEndsInAMessage_data();
    void largeFileEndsInAMessage();
};

void TestMemoryLimit::largeFileEndsInAMessage_data()
{
    QTest::addColumn<QByteArray>("line"); // of the first megabyte; the rest of the file is a hole
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("said");
    QTest::newRow("refused_by_the_estimate") << QByteArray("plain ASCII text\r\n") << (qint64(600) << 20)
                                             << u"読み込むには約"_qs;
    // Its first megabyte (three bytes a character) promises far less text than the rest
    // (NUL bytes, one a character) gives: the estimate lets it in, and memory runs out.
    QTest::newRow("memory_runs_out_while_reading") << QByteArray("今日は晴れ。\r\n") << (qint64(300) << 20)
                                                   << u"読み込みの途中でメモリーが足りなくなりました"_qs;
}

void TestMemoryLimit::largeFileEndsInAMessage()
{
    QFETCH(QByteArray, line);
    QFETCH(qint64, size);
    QFETCH(QString, said);
    QTemporaryDir home;
    const QString path = home.filePath(u"large.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(line.repeated((1 << 20) / line.size())) > 0 && file.resize(size));
    file.close();
    EditorProcess editor(home.path());
    QVERIFY(editor.isReady());
    QCOMPARE(editor.send("type", u"unsaved draft"_qs), QByteArray("ok"));
    QVERIFY(editor.limitAddressSpace(qint64(768) << 20));

    QCOMPARE(editor.send("answer", u"6"_qs), QByteArray("ok")); // Yes: the whole file
    QCOMPARE(editor.send("open", path), QByteArray("ok"));
    const QList<QByteArray> messages = editor.query("messages");
    QCOMPARE(messages.size(), 2); // the long-file question, then why it could not be opened
    const QString message = QString::fromUtf8(QByteArray::fromBase64(messages[1]));
    QVERIFY2(message.contains(path) && message.contains(said), qPrintable(message));
    const QList<QByteArray> documents = editor.query("dump");
    QCOMPARE(documents.size(), 1);
    const QList<QByteArray> fields = documents[0].split(',');
    QCOMPARE(QByteArray::fromBase64(fields.value(2)), QByteArray("1"));
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(fields.value(3))), u"unsaved draft"_qs);
    QVERIFY(editor.quit());
}

QTEST_GUILESS_MAIN(TestMemoryLimit)
#include "test_memorylimit.moc"
