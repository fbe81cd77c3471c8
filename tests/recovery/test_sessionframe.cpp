#include "editorprocess.h"
#include "testfiles.h"
#include "support/privatebus.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRunTimeoutMs = 30000;

// Each document of a driver's dump: "caption|text".
QStringList documentsOf(EditorProcess &editor)
{
    QStringList documents;
    for (const QByteArray &document : editor.query("dump")) {
        const QList<QByteArray> fields = document.split(',');
        documents << QString::fromUtf8(QByteArray::fromBase64(fields.value(0))) + u'|'
                         + QString::fromUtf8(QByteArray::fromBase64(fields.value(3)));
    }
    return documents;
}

// Every file and folder under the recovery root, with its size and modification time.
QStringList recoveryState(const QString &home)
{
    QStringList state;
    QDirIterator entries(EditorProcess::stateRoot(home), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        state << entry.filePath() + u' ' + QString::number(entry.size()) + u' '
                     + QString::number(entry.lastModified().toMSecsSinceEpoch());
    }
    state.sort();
    return state;
}

QStringList sessionFolders(const QString &home)
{
    return QDir(EditorProcess::stateRoot(home)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// One frame per desktop session, on a session bus of the test's own: `mizuhane FILE…` (the
// program itself) hands the files to the frame that runs and ends; --new-window starts a
// frame of its own; without a bus every start is its own frame.
class TestSessionFrame : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_home;

    // The program as the desktop entry starts it, in the given folder; its exit code, or -1
    // when it did not end by itself.
    int runProgram(const QStringList &arguments, const QString &folder)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_qs, m_home);
        environment.insert(u"XDG_CONFIG_HOME"_qs, m_home + u"/config"_qs);
        environment.insert(u"XDG_STATE_HOME"_qs, m_home + u"/state"_qs);
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(MIZUHANE_PROGRAM), arguments);
        if (!program.waitForFinished(kRunTimeoutMs)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

private Q_SLOTS:
    void init()
    {
        static int run = 0;
        m_home = m_dir.filePath(QStringLiteral("home%1").arg(++run));
    }

    void secondStartHandsFilesToRunningFrame()
    {
        PrivateSessionBus bus;
        QVERIFY2(!bus.address().isEmpty(), "dbus-daemon did not start");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        const QString first = m_dir.filePath(u"first.txt"_qs);
        writeBytes(first, "first\r\n");
        QDir().mkpath(m_dir.filePath(u"sub"_qs));
        writeBytes(m_dir.filePath(u"sub/second.txt"_qs), "second\r\n");

        EditorProcess frame(m_home);
        QVERIFY(frame.isReady());
        QCOMPARE(frame.send("minimize"), QByteArray("ok"));
        const QStringList recovery = recoveryState(m_home);
        QCOMPARE(sessionFolders(m_home).size(), 1);

        // A relative name is the program's own folder's, not the frame's.
        QCOMPARE(runProgram({first, u"second.txt"_qs}, m_dir.filePath(u"sub"_qs)), 0);
        const QStringList expected{u"無題0|"_qs, first + u"|first\r\n"_qs,
                                   m_dir.filePath(u"sub/second.txt"_qs) + u"|second\r\n"_qs};
        QTRY_COMPARE(documentsOf(frame), expected);
        QCOMPARE(frame.query("minimized"), QList<QByteArray>{"0"}); // raised
        QCOMPARE(recoveryState(m_home), recovery); // the program that handed off made nothing there

        // Started without files, it gives the frame a new document.
        QCOMPARE(runProgram({}, m_dir.path()), 0);
        QTRY_COMPARE(documentsOf(frame).size(), 4);
        QCOMPARE(documentsOf(frame).last(), u"無題1|"_qs);
        QVERIFY(frame.quit());
    }

    void newWindowStartsItsOwnFrame()
    {
        PrivateSessionBus bus;
        QVERIFY2(!bus.address().isEmpty(), "dbus-daemon did not start");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        const QString own = m_dir.filePath(u"own.txt"_qs), later = m_dir.filePath(u"later.txt"_qs);
        writeBytes(own, "own\r\n");
        writeBytes(later, "later\r\n");

        EditorProcess first(m_home);
        QVERIFY(first.isReady());
        EditorProcess second(m_home, {u"--new-window"_qs, own});
        QVERIFY2(second.isReady(), "the second frame came up");
        QCOMPARE(documentsOf(second), (QStringList{u"無題0|"_qs, own + u"|own\r\n"_qs}));
        QCOMPARE(documentsOf(first), QStringList{u"無題0|"_qs});
        QCOMPARE(sessionFolders(m_home).size(), 2); // each frame its own recovery session

        // The first frame still serves the session.
        QCOMPARE(runProgram({later}, m_dir.path()), 0);
        QTRY_COMPARE(documentsOf(first), (QStringList{u"無題0|"_qs, later + u"|later\r\n"_qs}));
        QCOMPARE(documentsOf(second), (QStringList{u"無題0|"_qs, own + u"|own\r\n"_qs}));
        QVERIFY(second.quit());
        QVERIFY(first.quit());
    }

    // Where no session bus answers (a bare X session, a CI machine), each start is a frame.
    void withoutBusEachStartIsItsOwnFrame()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_dir.filePath(u"no-bus.sock"_qs).prepend(u"unix:path="_qs).toUtf8());
        const QString file = m_dir.filePath(u"alone.txt"_qs);
        writeBytes(file, "alone\r\n");
        EditorProcess first(m_home);
        QVERIFY(first.isReady());
        EditorProcess second(m_home, {file});
        QVERIFY(second.isReady());
        QCOMPARE(documentsOf(second), (QStringList{u"無題0|"_qs, file + u"|alone\r\n"_qs}));
        QCOMPARE(documentsOf(first), QStringList{u"無題0|"_qs});
        QVERIFY(second.quit());
        QVERIFY(first.quit());
    }
};

QTEST_MAIN(TestSessionFrame)
#include "test_sessionframe.moc"
