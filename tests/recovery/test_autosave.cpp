// Recovery files of the running editor: when they are written and when they go.
#include "recoveryfixture.h"
#include "support/smalldisk.h"
#include "testfiles.h"

#include <QDir>
#include <QStatusBar>

// Unless a test sets its own delays, a write is due 300 ms after the last key and at the latest
// after 900 ms. The QTRY macros run the event loop while they wait, which lets the autosave timers
// fire.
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
    void fullDiskIsShownOnceAndTypingGoesOn();
};

void TestAutosave::writtenWhenTypingPauses()
{
    RecoveryFixture editor;
    QTest::keyClicks(editor.active()->Text1(), "draft");
    // The path is empty until the document has a recovery file, and textIn() takes that as no
    // text.
    QCOMPARE(editor.recoveryFile(), QString()); // nothing while the keys come
    QTRY_COMPARE(RecoveryFixture::textIn(editor.recoveryFile()), QStringLiteral("draft"));
    const auto record = RecoveryFixture::read(editor.recoveryFile());
    QCOMPARE(record->caption, QStringLiteral("無題0"));
    // The document was never saved, so its record has a caption but no path.
    QCOMPARE(record->path, QString());
    QVERIFY(qAbs(record->written.secsTo(QDateTime::currentDateTimeUtc())) < 60);
}

void TestAutosave::writtenWhileTypingGoesOn()
{
    // A pause that never comes while the keys do: only the longest delay can write.
    constexpr AutosaveDelays delays{std::chrono::milliseconds(60000), std::chrono::milliseconds(500)};
    RecoveryFixture editor(QString(), delays);
    TextControl *text = editor.active()->Text1();
    QElapsedTimer typing;
    typing.start();
    // qWait() runs the event loop between keys so that the timers can fire. The 30 seconds keep
    // the loop finite, and stay below the 60 second pause delay, so that delay cannot be the one
    // that writes.
    while (RecoveryFixture::textIn(editor.recoveryFile()).isEmpty() && typing.elapsed() < 30000) {
        QTest::keyClick(text, Qt::Key_A);
        QTest::qWait(50);
    }
    const QString written = RecoveryFixture::textIn(editor.recoveryFile());
    QVERIFY(!written.isEmpty());
    // Keys may still arrive after the text was taken for writing, so the file holds a beginning of
    // the text, not necessarily all of it.
    QVERIFY(text->Text().startsWith(written));
    QVERIFY(typing.elapsed() >= delays.longest.count());
    QVERIFY(typing.elapsed() < 30000);
}

void TestAutosave::keptOrRemovedByTheUsersAnswer_data()
{
    QTest::addColumn<QString>("command");
    // -1 stands for a command that should ask nothing, so no answer is queued for it.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept");
    QTest::newRow("saved") << "mnuFileSave" << -1 << false;
    QTest::newRow("closed_answering_no") << "FileUnload" << MessageAnswer::No << false;
    QTest::newRow("closed_answering_yes") << "FileUnload" << MessageAnswer::Yes << false;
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
    editor.platform.fileDialogs.answers.enqueue(path);
    editor.trigger(QStringLiteral("mnuFileOpen"));
    QTest::keyClicks(editor.active()->Text1(), "new ");
    QTRY_VERIFY(!RecoveryFixture::textIn(editor.recoveryFile()).isEmpty());
    // Kept before the command runs, because afterwards the document that gives the path may be
    // closed.
    const QString recoveryFile = editor.recoveryFile();
    QCOMPARE(RecoveryFixture::read(recoveryFile)->path, path);

    if (answer >= 0)
        editor.platform.messages.answers.enqueue(answer);
    editor.trigger(command);
    // Windows closed with deleteLater() go only when this event is delivered, and the test has not
    // returned to an event loop that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // a closed window goes
    // Files are written in the background, so their presence is settled only after this wait.
    editor.recovery.autosaver().waitUntilWritten();
    QCOMPARE(QFile::exists(recoveryFile), kept);
    QCOMPARE(editor.platform.messages.unexpected, 0);
}

void TestAutosave::normalExitRemovesTheSession()
{
    RecoveryFixture editor;
    QTest::keyClicks(editor.active()->Text1(), "lost on purpose");
    QTRY_VERIFY(!editor.recoveryFile().isEmpty() && QFile::exists(editor.recoveryFile()));
    // The folder's name is taken while the session is still open, for the check after end().
    const QString session = editor.recovery.session().folder();
    editor.platform.messages.answers.enqueue(MessageAnswer::No);
    QVERIFY(editor.frame.close());
    editor.recovery.end();
    QVERIFY(!QFile::exists(session));
    // The recovery folder itself may stay, but no session folder may be left in it.
    QCOMPARE(QDir(editor.state.filePath(QStringLiteral("recovery"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList());
}

namespace {

// Types into the editor whose recovery files cannot be written: the status bar tells it
// once, and typing goes on as if nothing happened.
void checkFailureShownOnce(RecoveryFixture &editor, const QString &first)
{
    TextControl *text = editor.active()->Text1();
    // Inserted in one step, since the full disk test passes 65536 characters, far too many to type
    // key by key.
    text->setSelText(first);
    QTRY_VERIFY(!editor.frame.statusBar()->currentMessage().isEmpty());
    QVERIFY(editor.frame.statusBar()->currentMessage().contains(QStringLiteral("復元用の控え")));

    // Cleared so that a second message would be noticed. saveNow() then forces another attempt
    // without waiting for a delay.
    editor.frame.statusBar()->clearMessage();
    QTest::keyClicks(text, " second");
    editor.recovery.autosaver().saveNow(*editor.active());
    editor.recovery.autosaver().waitUntilWritten();
    QCoreApplication::processEvents(); // the worker's report of the second failure
    QCOMPARE(editor.frame.statusBar()->currentMessage(), QString());
    QCOMPARE(text->Text(), first + QStringLiteral(" second"));
    // The failure may appear in the status bar only, never as a message box that would interrupt
    // typing.
    QCOMPARE(editor.platform.messages.shown.size(), 0);
}

} // namespace

void TestAutosave::writeFailureIsShownOnceAndTypingGoesOn()
{
    QTemporaryDir state;
    // Blocked before the fixture is built, so the editor meets the obstacle from its start.
    QVERIFY(blockFolder(state.filePath(QStringLiteral("Mizuhane"))));
    RecoveryFixture editor(state.filePath(QStringLiteral("Mizuhane/recovery")));
    checkFailureShownOnce(editor, QStringLiteral("first"));
}

void TestAutosave::fullDiskIsShownOnceAndTypingGoesOn()
{
    const QString disk = smallDiskMountPoint();
    // The checks below need a small disk. Without one, the result is that of runOnSmallDisk(),
    // which is asked for 64 KB.
    if (disk.isEmpty()) {
        QVERIFY(runOnSmallDisk(64 * 1024));
        return;
    }
    RecoveryFixture editor(disk + QStringLiteral("/recovery"));
    // The session has to open on the small disk, so that the failure tested is that of the write
    // and not of creating the folder.
    QVERIFY(editor.recovery.session().isOpen());
    checkFailureShownOnce(editor, QStringLiteral("満").repeated(64 * 1024)); // 128 KB as UTF-16
    // The failed write left nothing behind to fill the disk.
    QCOMPARE(QDir(editor.recovery.session().folder()).entryList(QDir::Files), QStringList{QStringLiteral("lock")});
}

QTEST_MAIN(TestAutosave)
#include "test_autosave.moc"
