// The editor ended while a print job draws its pages into a private CUPS server's queue:
// killed, or told to end by SIGTERM or SIGHUP. No spool file may be left behind and
// nothing may reach the queue; a signal ends the editor through its own exit, which keeps
// unsaved work for the next start.
#include "editorprocess.h"
#include "support/folderentries.h"
#include "support/privatecups.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {
constexpr int kProgressPolls = 2000;

bool writeDocument(const QString &fileName, int lines)
{
    QStringList text;
    for (int line = 1; line <= lines; ++line)
        text.append(QStringLiteral("本文%1行目").arg(line));
    QFile file(fileName);
    const QByteArray bytes = text.join(QStringLiteral("\r\n")).toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Waits until the running job's progress window shows some "■"; false when it never did.
bool waitUntilPrinting(EditorProcess &editor)
{
    for (int poll = 0; poll < kProgressPolls; ++poll) {
        const QList<QByteArray> progress = editor.query("progress");
        if (progress.isEmpty())
            return false;
        if (progress.constFirst() != "none" && progress.constFirst().toInt() >= 3)
            return true;
    }
    return false;
}
} // namespace

class TestEndedWhilePrinting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nothingOutlivesTheEditor_data();
    void nothingOutlivesTheEditor();

private:
    PrivateCups m_cups;
    QTemporaryDir m_runtime;
};

void TestEndedWhilePrinting::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    QVERIFY2(m_cups.start(), qPrintable(m_cups.error()));
}

void TestEndedWhilePrinting::nothingOutlivesTheEditor_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("killed") << int(SIGKILL);
    QTest::newRow("terminated") << int(SIGTERM);
    QTest::newRow("hung_up") << int(SIGHUP);
}

void TestEndedWhilePrinting::nothingOutlivesTheEditor()
{
    QFETCH(int, signal);
    const QString queue = QStringLiteral("q%1").arg(signal);
    QVERIFY(m_cups.addQueue(queue));
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString document = home.filePath(QStringLiteral("long.txt"));
    QVERIFY(writeDocument(document, 3000));

    EditorProcess editor(home.path(), {QStringLiteral("--print-to"), queue});
    QVERIFY(editor.isReady());
    QCOMPARE(editor.send("type", QStringLiteral("未保存の文")), QByteArray("ok"));
    QCOMPARE(editor.send("open", document), QByteArray("ok"));
    QCOMPARE(editor.send("print"), QByteArray("ok"));
    QVERIFY(waitUntilPrinting(editor));
    if (signal == SIGKILL)
        editor.kill();
    else
        QVERIFY(editor.endBySignal(signal));

    QCOMPARE(entriesOf(m_runtime.path()), QStringList());
    QVERIFY(m_cups.waitUntilIdle(queue));
    QCOMPARE(m_cups.jobs(queue).size(), 0);
    QVERIFY(!QFile::exists(m_cups.deviceFile(queue)));
    if (signal != SIGKILL)
        QCOMPARE(EditorProcess::recoveredTexts(home.path()), QStringList{QStringLiteral("未保存の文")});
}

QTEST_MAIN(TestEndedWhilePrinting)
#include "test_endedwhileprinting.moc"
