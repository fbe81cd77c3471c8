// Recovery sessions: each editor keeps its own, and the sessions of editors that are
// gone are taken over with their files.
#include "testfiles.h"
#include "recovery/atomicwrite.h"
#include "recovery/recoverysession.h"
#include "recovery/sessionlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A session folder as an editor leaves it when it is killed: its lock and one file.
QString leaveSession(const QString &root, const QString &name, const QByteArray &lock, const QString &text)
{
    const QString folder = root + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    // A null lock leaves the folder without a lock file, while an empty but non-null one would
    // still write an empty file.
    if (!lock.isNull())
        writeFileDurably(folder + QStringLiteral("/lock"), lock);
    RecoveryRecord record;
    record.caption = QStringLiteral("無題1");
    record.text = text;
    writeFileDurably(folder + QStringLiteral("/1.mzr"), encodeRecoveryRecord(record));
    return folder;
}

} // namespace

// The slots share two processes made once in initTestCase: one that runs through all the tests,
// and one that is dead but still listed in /proc. The rows of ownerGoneIsTakenOver take their pids
// from these.
class TestRecoverySession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void ownerGoneIsTakenOver_data();
    void ownerGoneIsTakenOver();
    void twoEditorsKeepTheirOwnSessions();
    void unwritableStateFolderLeavesSessionClosed();

private:
    QProcess m_runningEditor; // stands for another editor that is still running
    pid_t m_killedEditor = 0;  // an editor killed that its parent has not reaped
};

namespace {

char processState(pid_t pid)
{
    const QByteArray stat = fileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    // The program name sits in parentheses and may itself hold spaces or ')', so only the last ')'
    // ends it. In "42 (a) b) S 1" the state is two bytes after that one, here S. A missing or
    // short file gives '?'.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    return nameEnd >= 0 && nameEnd + 2 < stat.size() ? stat.at(nameEnd + 2) : '?';
}

} // namespace

void TestRecoverySession::initTestCase()
{
    m_runningEditor.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    QVERIFY(m_runningEditor.waitForStarted());
    m_killedEditor = ::fork();
    QVERIFY(m_killedEditor >= 0);
    // The child must not run on into the tests: it sleeps until the signal, and _exit would leave
    // without running the exit handlers copied from the parent.
    if (m_killedEditor == 0) {
        ::pause();
        ::_exit(0);
    }
    // Waits until the child sleeps, so that the start time below is read from a live process
    // before the kill.
    QTRY_COMPARE(processState(m_killedEditor), 'S');
    QVERIFY(!processStartTime(m_killedEditor).isEmpty());
    ::kill(m_killedEditor, SIGKILL);
    QTRY_COMPARE(processState(m_killedEditor), 'Z'); // not reaped until cleanupTestCase
}

void TestRecoverySession::cleanupTestCase()
{
    m_runningEditor.kill();
    m_runningEditor.waitForFinished();
    // The pid is 0 before the fork and -1 after a failed one, and waitpid would take either as a
    // wait for other children.
    if (m_killedEditor > 0)
        ::waitpid(m_killedEditor, nullptr, 0);
}

void TestRecoverySession::ownerGoneIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<bool>("takenOver");
    const SessionOwner self = SessionOwner::current();
    const qint64 running = m_runningEditor.processId();
    // All three fields match a running process. The other_boot and pid_reused rows each change one
    // of them, so that field alone has to decide.
    const SessionOwner live{running, self.bootId, processStartTime(running)};
    QTest::newRow("running_editor") << live.toLockText() << false;

    QProcess ended;
    ended.start(QStringLiteral("true"));
    // This also reaps the child, so its pid is free again, unlike that of the killed editor.
    QVERIFY(ended.waitForFinished());
    const qint64 endedPid = ended.processId();
    QTest::newRow("dead_pid") << SessionOwner{endedPid, self.bootId, QStringLiteral("1")}.toLockText() << true;
    SessionOwner otherBoot = live;
    otherBoot.bootId = QStringLiteral("00000000-0000-0000-0000-000000000000");
    QTest::newRow("other_boot") << otherBoot.toLockText() << true;
    // Ended, though its pid and start time still show in /proc until its parent reaps it.
    const SessionOwner killed{m_killedEditor, self.bootId, processStartTime(m_killedEditor)};
    QTest::newRow("killed_not_yet_reaped") << killed.toLockText() << true;
    // The pid lives on in a process that started later: not the session's editor.
    SessionOwner reused = live;
    // With a start time of 5000 the lock says 4999: same pid and boot, but another process.
    reused.startTime = QString::number(live.startTime.toLongLong() - 1);
    QTest::newRow("pid_reused") << reused.toLockText() << true;
    QTest::newRow("no_lock") << QByteArray() << true;
    QTest::newRow("unreadable_lock") << QByteArray("garbage") << true;
}

void TestRecoverySession::ownerGoneIsTakenOver()
{
    QFETCH(QByteArray, lock);
    QFETCH(bool, takenOver);
    QTemporaryDir state;
    // An empty column becomes a null array, so that the no_lock row writes no lock file at all.
    const QString folder = leaveSession(state.path(), QStringLiteral("left"), lock.isEmpty() ? QByteArray() : lock,
                                        QStringLiteral("残された下書き"));

    RecoverySession session(state.path());
    QVERIFY(session.isOpen());
    const QList<RecoveredFile> files = session.claimOrphans();
    if (!takenOver) {
        QCOMPARE(files.size(), 0);
        QCOMPARE(fileBytes(folder + QStringLiteral("/lock")), lock);
        QVERIFY(QFile::exists(folder + QStringLiteral("/1.mzr")));
        return;
    }
    QCOMPARE(files.size(), 1);
    QVERIFY(!files.first().isDamaged());
    QCOMPARE(files.first().record->text, QStringLiteral("残された下書き"));
    // Taken over: an editor starting now finds the session owned by a running editor.
    const auto owner = SessionOwner::fromLockText(fileBytes(folder + QStringLiteral("/lock")));
    QVERIFY(owner && owner->isAlive());
    QCOMPARE(owner->pid, QCoreApplication::applicationPid());
    // The first session is still in scope and its process is this one, so the claimed folder must
    // not be handed out twice.
    RecoverySession later(state.path());
    QCOMPARE(later.claimOrphans().size(), 0);
}

void TestRecoverySession::twoEditorsKeepTheirOwnSessions()
{
    QTemporaryDir state;
    const QString root = state.filePath(QStringLiteral("Mizuhane/recovery"));
    // Both sessions live in this one process, so their folders cannot be told apart by the pid
    // alone.
    RecoverySession first(root);
    RecoverySession second(root);
    QVERIFY(first.isOpen() && second.isOpen());
    QVERIFY(first.folder() != second.folder());
    const QString firstFile = first.newFilePath();
    QCOMPARE(writeFileDurably(firstFile, encodeRecoveryRecord(RecoveryRecord())), QString());
    QCOMPARE(second.claimOrphans().size(), 0);
    QVERIFY(QFile::exists(firstFile));
    QCOMPARE(unixMode(root), 0700);
    QCOMPARE(unixMode(first.folder()), 0700);
    QCOMPARE(unixMode(firstFile), 0600);
    QCOMPARE(unixMode(first.folder() + QStringLiteral("/lock")), 0600);

    // Ending a session removes its folder together with the record still in it, and must leave the
    // other session as it is.
    first.end();
    QVERIFY(!QFile::exists(first.folder()));
    QVERIFY(QFile::exists(second.folder() + QStringLiteral("/lock")));
}

void TestRecoverySession::unwritableStateFolderLeavesSessionClosed()
{
    QTemporaryDir state;
    QVERIFY(blockFolder(state.filePath(QStringLiteral("Mizuhane"))));
    RecoverySession session(state.filePath(QStringLiteral("Mizuhane/recovery")));
    QVERIFY(!session.isOpen());
    QCOMPARE(session.claimOrphans().size(), 0);
    // writeFileDurably returns an error text, empty on success, so a path from a closed session
    // has to give a non-empty one.
    QVERIFY(!writeFileDurably(session.newFilePath(), "text").isEmpty());
}

QTEST_GUILESS_MAIN(TestRecoverySession)
#include "test_recoverysession.moc"
