// Recovery files of the running editor: when they are written and when they go.
#include "recoveryfixture.h"
#include "support/smalldisk.h"
#include "testfiles.h"

#include <QDir>
#include <QStatusBar>

#include <cerrno>
#include <cstring>

// Every test that types builds a RecoveryFixture of its own, so no session is shared between
// tests. Writing happens on a worker, so the checks either retry or call waitUntilWritten() before
// they look at the disk.
class TestAutosave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writtenWhenTypingPauses();
    void writtenWhileTypingGoesOn();
    void keptOrRemovedByTheUsersAnswer_data();
    void keptOrRemovedByTheUsersAnswer();
    void normalExitRemovesTheSession();
    void writeFailureIsShownOnceAndTypingGoesOn();
    void readOnlyStateFolderIsShownWithItsReason();
    void fullDiskIsShownOnceAndTypingGoesOn();
};

void TestAutosave::writtenWhenTypingPauses()
{
    RecoveryFixture editor;
    QTest::keyClicks(editor.active()->Text1(), "draft");
    QCOMPARE(editor.recoveryFile(), QString()); // nothing while the keys come
    // The path is asked for again on each try, since it is empty until the first write.
    QTRY_COMPARE(RecoveryFixture::textIn(editor.recoveryFile()), QStringLiteral("draft"));
    const auto record = RecoveryFixture::read(editor.recoveryFile());
    QCOMPARE(record->caption, QStringLiteral("無題0"));
    QCOMPARE(record->path, QString());
    // A minute either way leaves room for a slow machine; both times are in UTC.
    QVERIFY(qAbs(record->written.secsTo(QDateTime::currentDateTimeUtc())) < 60);
}

void TestAutosave::writtenWhileTypingGoesOn()
{
    // Keys ten times as often as the delay: a rule that waits for a pause never writes.
    constexpr std::chrono::milliseconds delay(500);
    constexpr int keyGapMs = 50;
    constexpr int keyCount = 200; // forty times the delay
    RecoveryFixture editor(QString(), delay);
    TextControl *text = editor.active()->Text1();
    int typed = 0;
    // Stops at the first recovery text, or when the keys run out. Each round waits after its key,
    // so the pauses stay far shorter than the delay.
    while (RecoveryFixture::textIn(editor.recoveryFile()).isEmpty() && typed < keyCount) {
        QTest::keyClick(text, Qt::Key_A);
        ++typed;
        QTest::qWait(keyGapMs);
    }
    const QString written = RecoveryFixture::textIn(editor.recoveryFile());
    QVERIFY2(!written.isEmpty(), "no recovery file while the keys went on");
    // The file may lag behind the keys, so it needs to hold only the beginning of what was typed.
    QVERIFY(text->Text().startsWith(written));
    // Fewer keys than the limit proves that the write came while typing was still going on, not
    // after it.
    QVERIFY(typed < keyCount);
}

void TestAutosave::keptOrRemovedByTheUsersAnswer_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept");
    // -1 stands for a command that asks nothing, so no answer is queued for it.
    QTest::newRow("saved") << "mnuFileSave" << -1 << false;
    QTest::newRow("closed_answering_no") << "FileUnload" << MessageAnswer::No << false;
    QTest::newRow("closed_answering_yes") << "FileUnload" << MessageAnswer::Yes << false;
    // A cancelled close or exit leaves the document open with its unsaved text, so its recovery
    // file has to stay.
    QTest::newRow("close_cancelled") << "FileUnload" << MessageAnswer::Cancel << true;
    QTest::newRow("exit_cancelled") << "mnuEnd" << MessageAnswer::Cancel << true;
}

void TestAutosave::keptOrRemovedByTheUsersAnswer()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, kept);
    RecoveryFixture editor;
    const QString path = editor.state.filePath(QStringLiteral("日記.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old\r\n") == 5);
    file.close();
    // Queued before the command, because the file dialog takes its answer while the command runs.
    editor.platform.fileDialogs.answers.enqueue(path);
    editor.trigger(QStringLiteral("mnuFileOpen"));
    QTest::keyClicks(editor.active()->Text1(), "new ");
    QTRY_VERIFY(!RecoveryFixture::textIn(editor.recoveryFile()).isEmpty());
    // Kept now, because after a close the active document is no longer this one.
    const QString recoveryFile = editor.recoveryFile();
    QCOMPARE(RecoveryFixture::read(recoveryFile)->path, path);

    if (answer >= 0)
        editor.platform.messages.answers.enqueue(answer);
    editor.trigger(command);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // a closed window goes
    // Without this wait the check below could look before the worker is done with the file.
    editor.recovery.autosaver().waitUntilWritten();
    QCOMPARE(QFile::exists(recoveryFile), kept);
    // Catches a question the test did not foresee, such as one asked by a plain save.
    QCOMPARE(editor.platform.messages.unexpected, 0);
}

void TestAutosave::normalExitRemovesTheSession()
{
    RecoveryFixture editor;
    QTest::keyClicks(editor.active()->Text1(), "lost on purpose");
    QTRY_VERIFY(!editor.recoveryFile().isEmpty() && QFile::exists(editor.recoveryFile()));
    // The folder's name is taken while the session still exists, to be looked for after its end.
    const QString session = editor.recovery.session().folder();
    editor.platform.messages.answers.enqueue(MessageAnswer::No);
    QVERIFY(editor.frame.close());
    // The end comes after the window has agreed to close. The root is checked too, so that no
    // other session folder stays behind.
    editor.recovery.end();
    QVERIFY(!QFile::exists(session));
    QCOMPARE(QDir(editor.state.filePath(QStringLiteral("recovery"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList());
}

namespace {

QString systemWords(int error)
{
    // The expected reason is asked of the system, so the test holds whatever language its messages
    // are in.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Types into the editor whose recovery files cannot be written: the status bar tells it
// once, with the reason, and typing goes on as if nothing happened.
void checkFailureShownOnce(RecoveryFixture &editor, const QString &first, const QString &reason)
{
    TextControl *text = editor.active()->Text1();
    // Set in one step rather than key by key, since the full disk test passes 65536 characters.
    text->setSelText(first);
    QTRY_VERIFY(!editor.frame.statusBar()->currentMessage().isEmpty());
    QVERIFY(editor.frame.statusBar()->currentMessage().contains(QStringLiteral("復元用の控え")));
    QVERIFY2(editor.frame.statusBar()->currentMessage().contains(reason),
             qPrintable(editor.frame.statusBar()->currentMessage()));

    // Cleared so that a second report would show up as a message that is not empty.
    editor.frame.statusBar()->clearMessage();
    QTest::keyClicks(text, " second");
    // Forces a second attempt at once instead of waiting for the delay, so that there is a second
    // failure to keep quiet about.
    editor.recovery.autosaver().saveNow(*editor.active());
    editor.recovery.autosaver().waitUntilWritten();
    QCoreApplication::processEvents(); // the worker's report of the second failure
    QCOMPARE(editor.frame.statusBar()->currentMessage(), QString());
    QCOMPARE(text->Text(), first + QStringLiteral(" second"));
    // The failure may be told in the status bar only, never in a message box that would interrupt
    // typing.
    QCOMPARE(editor.platform.messages.shown.size(), 0);
}

} // namespace

void TestAutosave::writeFailureIsShownOnceAndTypingGoesOn()
{
    QTemporaryDir state;
    const QString blocked = state.filePath(QStringLiteral("Mizuhane"));
    // With the parent blocked, the recovery folder below it cannot be made, and ENOTDIR is the
    // reason the user should read.
    QVERIFY(blockFolder(blocked));
    RecoveryFixture editor(state.filePath(QStringLiteral("Mizuhane/recovery")));
    checkFailureShownOnce(editor, QStringLiteral("first"), systemWords(ENOTDIR));
}

void TestAutosave::readOnlyStateFolderIsShownWithItsReason()
{
    const QString disk = smallDiskMountPoint();
    // An empty mount point means that the test is not on a small disk: it hands over to
    // runOnSmallDisk() and checks only its result. The rest runs when there is a mount point.
    if (disk.isEmpty()) {
        QVERIFY(runOnSmallDisk(64 * 1024, DiskAccess::ReadOnly));
        return;
    }
    // Three folders are missing here: state, Mizuhane and recovery. The message has to name the
    // first of them, where the making stopped.
    RecoveryFixture editor(disk + QStringLiteral("/state/Mizuhane/recovery"));
    QVERIFY(!editor.recovery.session().isOpen());
    // The folder that could not be made, and why: not a file that is missing.
    checkFailureShownOnce(editor, QStringLiteral("first"), disk + QStringLiteral("/state: ") + systemWords(EROFS));
}

void TestAutosave::fullDiskIsShownOnceAndTypingGoesOn()
{
    const QString disk = smallDiskMountPoint();
    if (disk.isEmpty()) {
        QVERIFY(runOnSmallDisk(64 * 1024));
        return;
    }
    RecoveryFixture editor(disk + QStringLiteral("/recovery"));
    // The session opens on this disk, so the failure below comes from writing the file and not
    // from making the folder.
    QVERIFY(editor.recovery.session().isOpen());
    checkFailureShownOnce(editor, QStringLiteral("満").repeated(64 * 1024), systemWords(ENOSPC)); // 128 KB as UTF-16
    // The failed write left nothing behind to fill the disk.
    QCOMPARE(QDir(editor.recovery.session().folder()).entryList(QDir::Files), QStringList{QStringLiteral("lock")});
}

// The frame lives in this process and takes real key events, so the test needs a full widget
// application.
QTEST_MAIN(TestAutosave)
#include "test_autosave.moc"
