// The editor killed with SIGKILL and started again: what was typed comes back.
#include "editorprocess.h"
#include "testfiles.h"
#include "recovery/recoveryrecord.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/messagebox.h"

namespace {

// A root that does not exist gives an empty list as well, so a state folder that was never made
// counts as no sessions.
QStringList sessionFolders(const QString &home)
{
    return QDir(EditorProcess::stateRoot(home)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// caption, encoding, changed flag, text; decoded from the driver's dump.
QList<QStringList> documents(EditorProcess &editor)
{
    QList<QStringList> result;
    // Documents are split at spaces and fields at commas. Both are absent from Base64, so text
    // with either comes through whole. A failed dump gives no documents, which the callers' size
    // checks catch.
    for (const QByteArray &document : editor.query("dump")) {
        QStringList fields;
        for (const QByteArray &field : document.split(','))
            fields.append(QString::fromUtf8(QByteArray::fromBase64(field)));
        result.append(fields);
    }
    return result;
}

// With QIODevice::Append it adds to the file, which lets a test play another program. The file is
// closed on return, so an editor started or asked afterwards finds all the bytes.
bool writeFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

// Each message the editor showed: its title, a line feed, its text.
QStringList messages(EditorProcess &editor)
{
    QStringList shown;
    // The list grows over the editor's life: a later call returns the earlier messages again, so
    // tests look at the last one or count them all.
    for (const QByteArray &message : editor.query("messages"))
        shown.append(QString::fromUtf8(QByteArray::fromBase64(message)));
    return shown;
}

// An editor opens the file (the answers queued for its questions), and types at its start.
struct Typing
{
    QString path;
    QString typed;
    // Given in the order the questions come; empty when opening the file asks nothing.
    QList<int> openAnswers;
};

void openAndType(EditorProcess &editor, const Typing &typing)
{
    QVERIFY(editor.isReady());
    // Queued before the open, since the questions come up while that command runs.
    for (int answer : typing.openAnswers)
        QCOMPARE(editor.send("answer", QString::number(answer)), "ok");
    QCOMPARE(editor.send("open", typing.path), "ok");
    QCOMPARE(editor.send("type", typing.typed), "ok");
}

// The same, then killed once a recovery file holds the typing.
void typeAndKill(const QString &home, const Typing &typing)
{
    EditorProcess editor(home);
    openAndType(editor, typing);
    // The dump supplies the text to wait for, because it is the typing followed by the file's own
    // text. Document 0 is the untitled one the editor starts with, document 1 the opened file, and
    // field 3 the text.
    const QList<QStringList> typed = documents(editor);
    QCOMPARE(typed.size(), 2);
    // Killing any earlier could lose the typing. A list of exactly one text also shows that the
    // untouched 無題0 has no recovery file.
    QTRY_COMPARE_WITH_TIMEOUT(EditorProcess::recoveredTexts(home), QStringList{typed.at(1).at(3)}, 10000);
    editor.kill();
}

// Typed into 無題0, then killed once a recovery file holds it.
void typeUntitledAndKill(const QString &home, const QString &typed)
{
    EditorProcess editor(home);
    QVERIFY(editor.isReady());
    QCOMPARE(editor.send("type", typed), "ok");
    // Nothing was opened here, so the recovered text is the typing alone.
    QTRY_COMPARE_WITH_TIMEOUT(EditorProcess::recoveredTexts(home), QStringList{typed}, 10000);
    editor.kill();
}

// The next editor restores the one document offered and makes it the active one.
void restoreTheOne(EditorProcess &editor)
{
    QVERIFY(editor.isReady());
    // The answer is the number of documents the recovery dialog offers.
    QCOMPARE(editor.query("dialog"), QList<QByteArray>{"1"});
    QCOMPARE(editor.send("restore"), "ok");
    // The new editor's own empty 無題0 stays at index 0, so the restored document is at 1.
    QCOMPARE(editor.send("activate", QStringLiteral("1")), "ok");
}

} // namespace

// Each test starts editors one after another on the same temporary home: what a killed one left in
// the state folder is what the next one finds. The checks look at both sides, the editor's answers
// and the files on disk.
class TestCrashRecovery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedEditorGivesBackFileAndUntitledDocuments();
    void runningEditorKeepsItsSession();
    void restoredFileSavesWhatTheLiveOneWould_data();
    void restoredFileSavesWhatTheLiveOneWould();
    void restoredFirstPartWarnsOfTheUnreadBytes();
    void fileChangedWhileTheEditorWasDeadIsAskedAbout();
    void steadyTypingLosesAtMostTwoSeconds();
    void restoredUntitledDocumentGetsANumberOfItsOwn();
    void changedHeaderIsOfferedAsDamaged();
};

void TestCrashRecovery::killedEditorGivesBackFileAndUntitledDocuments()
{
    QTemporaryDir home;
    const QString diary = home.filePath(QStringLiteral("日記.txt"));
    // The byte order mark gives the file an encoding other than the Shift_JIS of a new document,
    // so a restore that fell back to the default would be noticed.
    const QByteArray original = QByteArrayLiteral("\xEF\xBB\xBF") + QStringLiteral("朝は晴れ。\r\n").toUtf8();
    QFile file(diary);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
    file.close();

    // Outlives the block, whose end makes sure that the first editor is gone before the second one
    // starts.
    QList<QStringList> before;
    {
        EditorProcess editor(home.path());
        QVERIFY(editor.isReady());
        QCOMPARE(editor.send("open", diary), "ok");
        QCOMPARE(editor.send("type", QStringLiteral("昼から雨\n夜は書き物")), "ok");
        QCOMPARE(editor.send("new"), "ok");
        QCOMPARE(editor.send("type", QStringLiteral("無題の下書き\n二行目 ☆")), "ok");
        before = documents(editor);
        QCOMPARE(before.size(), 3);
        // recoveredTexts() sorts its result, so the expected texts are sorted as well rather than
        // left in window order.
        QStringList typed{before.at(1).at(3), before.at(2).at(3)};
        typed.sort();
        QTRY_COMPARE_WITH_TIMEOUT(EditorProcess::recoveredTexts(home.path()), typed, 10000);
        editor.kill();
    }

    EditorProcess editor(home.path());
    QVERIFY(editor.isReady());
    // Two and not three: the first editor's 無題0 was never typed into, so there is nothing of it to
    // offer.
    QCOMPARE(editor.query("dialog"), QList<QByteArray>{"2"});
    QCOMPARE(editor.send("restore"), "ok");
    const QList<QStringList> after = documents(editor);
    QCOMPARE(after.size(), 3);
    // The untitled document of a fresh start: default encoding, unchanged, empty. Restoring must
    // neither fill nor replace it.
    const QStringList first{QStringLiteral("無題0"), QStringLiteral("Shift_JIS"), QStringLiteral("0"), QString()};
    QCOMPARE(after.at(0), first);
    // The positions match because both editors have their own 無題0 in front and the restore keeps
    // the order of the documents.
    QCOMPARE(after.mid(1), before.mid(1)); // caption, encoding, changed and every character
    QCOMPARE(after.at(1).at(0), diary);
    QCOMPARE(after.at(1).at(1), QStringLiteral("UTF-8 (BOM)"));
    QCOMPARE(after.at(2).at(0), QStringLiteral("無題1"));
    QCOMPARE(after.at(1).at(2), QStringLiteral("1")); // changed, so that a close asks
    QCOMPARE(after.at(2).at(2), QStringLiteral("1"));
    QCOMPARE(fileBytes(diary), original); // untouched until saved

    QCOMPARE(editor.send("activate", QStringLiteral("1")).left(2), "ok");
    // Answers for the active document, so the activate has to come first. The path is read before
    // the save, after which the file should be gone.
    const QString fileRecovery = QString::fromUtf8(QByteArray::fromBase64(editor.query("recovery-file").value(0)));
    QVERIFY(QFile::exists(fileRecovery));
    QCOMPARE(editor.send("save"), "ok");
    QVERIFY(fileBytes(diary) != original);
    // Retried, because the file may go a little after the save has been answered.
    QTRY_VERIFY(!QFile::exists(fileRecovery));
    // Saving one document must leave the recovery file of the other alone.
    QCOMPARE(EditorProcess::recoveredTexts(home.path()), QStringList{before.at(2).at(3)});

    QCOMPARE(editor.send("activate", QStringLiteral("2")).left(2), "ok");
    QCOMPARE(editor.send("close-no"), "ok");
    QTRY_COMPARE(EditorProcess::recoveredTexts(home.path()), QStringList());
    QVERIFY(editor.quit());
    // Neither the second editor's folder nor the killed one's may remain, as both documents have
    // been settled by now.
    QCOMPARE(sessionFolders(home.path()), QStringList());
}

void TestCrashRecovery::runningEditorKeepsItsSession()
{
    QTemporaryDir home;
    EditorProcess first(home.path());
    QVERIFY(first.isReady());
    QCOMPARE(first.send("type", QStringLiteral("一つ目の editor")), "ok");
    // The first editor's file must be on disk before the second starts; otherwise finding nothing
    // to offer would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(EditorProcess::recoveredTexts(home.path()), QStringList{QStringLiteral("一つ目の editor")}, 10000);

    EditorProcess second(home.path());
    QVERIFY(second.isReady());
    // "none" means that no dialog came up: the record on disk belongs to an editor that is still
    // running.
    QCOMPARE(second.query("dialog"), QList<QByteArray>{"none"});
    QCOMPARE(second.send("type", QStringLiteral("二つ目")), "ok");
    // In sorted order 一 (U+4E00) comes before 二 (U+4E8C).
    QTRY_COMPARE_WITH_TIMEOUT(EditorProcess::recoveredTexts(home.path()),
                              (QStringList{QStringLiteral("一つ目の editor"), QStringLiteral("二つ目")}), 10000);
    // From here one dead session and one live session lie side by side under the same root.
    first.kill();

    // Only the killed editor's document is offered; the running one keeps its own.
    {
        EditorProcess third(home.path());
        QVERIFY(third.isReady());
        QCOMPARE(third.query("dialog"), QList<QByteArray>{"1"});
        // Putting the choice off must keep the record, which the fourth editor shows by being
        // offered it again.
        QCOMPARE(third.send("later"), "ok");
        QVERIFY(third.quit());
    }
    EditorProcess fourth(home.path());
    QVERIFY(fourth.isReady());
    QCOMPARE(fourth.query("dialog"), QList<QByteArray>{"1"});
    const QStringList both{QStringLiteral("一つ目の editor"), QStringLiteral("二つ目")};
    // Two more starts have looked through the folder, and neither text was removed, the dead
    // editor's or the running one's.
    QCOMPARE(EditorProcess::recoveredTexts(home.path()), both);
    QCOMPARE(second.query("dialog"), QList<QByteArray>{"none"});
    QVERIFY(second.quit());
    QVERIFY(fourth.quit());
}

void TestCrashRecovery::restoredFileSavesWhatTheLiveOneWould_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("typed");
    // Each character twice, under its NEC code and its IBM code (and NEC's copy of the IBM
    // codes): every line the user left alone keeps the codes it had.
    const QByteArray necAndIbm("\x8d\xa1\x93\xfa\x82\xcc\x83\x81\x83\x82\r\n" // 今日のメモ
                               "\xfa\x4a\xfa\x5b\xfa\x54\r\n"                 // Ⅰ∵￢, IBM
                               "\x87\x54\x81\xe6\x81\xca\r\n"                 // the same, NEC and JIS
                               "\xee\xef\xfa\x40\r\n");                         // ⅰⅰ, NEC-selected and IBM
    QTest::newRow("shift_jis_nec_and_ibm_codes") << necAndIbm << QStringLiteral("追記");
    // JIS C 6226 kanji and JIS Roman, as older mail software wrote them.
    const QByteArray oldEscapes("memo\r\n"
                                "\x1b$@F|K\\\x1b(Jabc\r\n"
                                "xyz\x1b(B\r\n");
    // The JIS Roman escape of the second line is closed only on the third, so the state runs
    // across a line break.
    QTest::newRow("jis_with_old_escapes") << oldEscapes << QStringLiteral("追記");
}

void TestCrashRecovery::restoredFileSavesWhatTheLiveOneWould()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, typed);
    QTemporaryDir live;
    // The first half saves without a crash and gives the bytes to expect; the second does the same
    // typing with a kill and a restore in between.
    const Typing liveTyping{live.filePath(QStringLiteral("memo.txt")), typed, {}};
    QVERIFY(writeFile(liveTyping.path, original));
    {
        EditorProcess editor(live.path());
        openAndType(editor, liveTyping);
        QCOMPARE(editor.send("save"), "ok");
        QVERIFY(editor.quit());
    }
    const QByteArray liveSave = fileBytes(liveTyping.path);
    // Typing goes into the first line, so everything after the first line feed has to keep its
    // bytes.
    const QByteArray untouched = original.mid(original.indexOf('\n') + 1);
    QVERIFY(liveSave.contains(untouched)); // the fixture's lines are kept by a live save

    // A home of its own, so that nothing from the live run can reach the killed editor.
    QTemporaryDir crashed;
    const Typing typing{crashed.filePath(QStringLiteral("memo.txt")), typed, {}};
    QVERIFY(writeFile(typing.path, original));
    typeAndKill(crashed.path(), typing);
    EditorProcess editor(crashed.path());
    restoreTheOne(editor);
    QCOMPARE(editor.send("save"), "ok");
    // Compared byte for byte: the same characters under other codes would read alike on screen but
    // fail here.
    QCOMPARE(fileBytes(typing.path), liveSave);
    // A restored document that had lost its original codes might ask before saving; the save must
    // be silent.
    QCOMPARE(messages(editor), QStringList());
    QVERIFY(editor.quit());
}

void TestCrashRecovery::restoredFirstPartWarnsOfTheUnreadBytes()
{
    // Longer than the first part the editor reads when the user answers No.
    const QByteArray original = QStringLiteral("あいうえお、かきくけこ\r\n").repeated(3000).toUtf8();
    // Each line is 11 characters of 3 bytes and a line end of 2, 35 bytes as UTF-8, so the file
    // has 105000 bytes.
    const QList<int> firstPartOnly{MessageAnswer::No};
    // Save, over the file itself, and No to the warning of what it would lose.
    auto warningOfSave = [](EditorProcess &editor, const QString &path) {
        editor.send("name", path);
        // Queued ahead of the save, which waits for this answer while its warning is up.
        editor.send("answer", QString::number(MessageAnswer::No));
        editor.send("save");
        const QStringList shown = messages(editor);
        // The last message is the save's; the question asked when the file was opened comes
        // earlier in the list.
        return shown.isEmpty() ? QString() : shown.last();
    };
    QTemporaryDir live;
    const Typing liveTyping{live.filePath(QStringLiteral("long.txt")), QStringLiteral("追記"), firstPartOnly};
    QVERIFY(writeFile(liveTyping.path, original));
    QString liveWarning;
    {
        EditorProcess editor(live.path());
        openAndType(editor, liveTyping);
        liveWarning = warningOfSave(editor, liveTyping.path);
        QVERIFY(editor.quit());
    }
    // Without this check two missing warnings would compare as equal below.
    QVERIFY2(liveWarning.contains(QStringLiteral("失われます")), qPrintable(liveWarning));

    QTemporaryDir crashed;
    const Typing typing{crashed.filePath(QStringLiteral("long.txt")), QStringLiteral("追記"), firstPartOnly};
    QVERIFY(writeFile(typing.path, original));
    typeAndKill(crashed.path(), typing);
    EditorProcess editor(crashed.path());
    restoreTheOne(editor);
    // The warning names the file, so the live folder is exchanged for the crashed one before
    // comparing. The replacement changes liveWarning itself, which is not used again.
    QCOMPARE(warningOfSave(editor, typing.path), liveWarning.replace(live.path(), crashed.path()));
    // The answer No must leave the whole file in place, including the part the editor never read.
    QCOMPARE(fileBytes(typing.path), original);
    QVERIFY(editor.quit());
}

void TestCrashRecovery::fileChangedWhileTheEditorWasDeadIsAskedAbout()
{
    QTemporaryDir home;
    const Typing typing{home.filePath(QStringLiteral("memo.txt")), QStringLiteral("追記"), {}};
    const QByteArray original("\x8d\xa1\x93\xfa\x82\xcc\x83\x81\x83\x82\r\n"); // 今日のメモ
    QVERIFY(writeFile(typing.path, original));
    typeAndKill(home.path(), typing);
    const QByteArray appended("\x92\xc7\x8b\x4c\r\n"); // 追記, by another program
    // Done after the kill, so the file no longer matches what the dead editor had opened.
    QVERIFY(writeFile(typing.path, appended, QIODevice::Append));

    EditorProcess editor(home.path());
    QVERIFY(editor.isReady());
    QCOMPARE(editor.query("dialog"), QList<QByteArray>{"1"});
    // Queued first, because the notice about the changed file comes up during the restore.
    QCOMPARE(editor.send("answer", QString::number(MessageAnswer::Ok)), "ok");
    QCOMPARE(editor.send("restore"), "ok");
    const QStringList atRestore = messages(editor);
    QCOMPARE(atRestore.size(), 1);
    QVERIFY2(atRestore.first().contains(typing.path) && atRestore.first().contains(QStringLiteral("ほかのプログラム")),
             qPrintable(atRestore.first()));

    QCOMPARE(editor.send("activate", QStringLiteral("1")), "ok");
    // Having been told at the restore does not settle it: the save asks again, and Cancel must
    // stop it.
    QCOMPARE(editor.send("answer", QString::number(MessageAnswer::Cancel)), "ok");
    QCOMPARE(editor.send("save"), "ok");
    const QStringList shown = messages(editor);
    // One message from the restore and one from the save, since the list keeps the earlier ones.
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.last().startsWith(QStringLiteral("ファイルの変更\n")), qPrintable(shown.last()));
    // The other program's line is still there and the typing has not been written.
    QCOMPARE(fileBytes(typing.path), original + appended);
    QCOMPARE(documents(editor).at(1).at(2), QStringLiteral("1")); // still unsaved
}

void TestCrashRecovery::steadyTypingLosesAtMostTwoSeconds()
{
    QTemporaryDir home;
    const QString keys = QStringLiteral("0123456789");
    // Ten keys go out at 0, 500, up to 4500 ms, and the kill comes at 5000 ms. What was stamped by
    // about 3000 ms must survive: the six keys up to 2500 ms, and the one due at 3000 ms if its
    // stamp falls inside the limit.
    constexpr qint64 keyGapMs = 500;
    constexpr qint64 killAtMs = 5000;
    constexpr qint64 mayLoseMs = 2000;
    {
        EditorProcess editor(home.path());
        QVERIFY(editor.isReady());
        QElapsedTimer typing;
        typing.start();
        QList<qint64> sentAt;
        for (const QChar key : keys) {
            // Waits for the key's place in the schedule, counted from the start, so slow answers
            // do not add up. A key that is already late is sent at once, with a wait of 0.
            QTest::qWait(int(qMax<qint64>(0, sentAt.size() * keyGapMs - typing.elapsed())));
            QCOMPARE(editor.send("type", QString(key)), "ok");
            // Stamped after the answer, when the editor has surely taken the key.
            sentAt.append(typing.elapsed());
        }
        QTest::qWait(int(qMax<qint64>(0, killAtMs - typing.elapsed())));
        const qint64 killedAt = typing.elapsed();
        editor.kill();
        // Uses the measured times rather than the planned ones, so a slow machine moves the limit
        // along with the keys.
        const auto kept = std::count_if(sentAt.begin(), sentAt.end(),
                                        [&](qint64 at) { return at <= killedAt - mayLoseMs; });
        const QStringList left = EditorProcess::recoveredTexts(home.path());
        QCOMPARE(left.size(), 1);
        // Each key is one character, so the length of the text is the number of keys that were
        // kept.
        QVERIFY2(left.first().size() >= kept, qPrintable(left.first()));
        // What is left must be an unbroken beginning of the keys: only the latest ones may be
        // missing.
        QVERIFY(keys.startsWith(left.first()));
    }
    EditorProcess next(home.path());
    QVERIFY(next.isReady());
    QCOMPARE(next.query("dialog"), QList<QByteArray>{"1"});
}

void TestCrashRecovery::restoredUntitledDocumentGetsANumberOfItsOwn()
{
    QTemporaryDir home;
    // The text was typed into a document called 無題0, the name the next editor gives its own first
    // document.
    typeUntitledAndKill(home.path(), QStringLiteral("無題0の下書き"));
    EditorProcess editor(home.path());
    QVERIFY(editor.isReady());
    QCOMPARE(editor.send("restore"), "ok");
    QCOMPARE(editor.send("new"), "ok");
    QStringList captions;
    for (const QStringList &document : documents(editor))
        captions.append(document.at(0));
    // The restored document takes the next free number, 1, and the one made after it continues
    // with 2, so no two captions are alike.
    QCOMPARE(captions, (QStringList{QStringLiteral("無題0"), QStringLiteral("無題1"), QStringLiteral("無題2")}));
    QCOMPARE(documents(editor).at(1).at(3), QStringLiteral("無題0の下書き"));
}

void TestCrashRecovery::changedHeaderIsOfferedAsDamaged()
{
    QTemporaryDir home;
    typeUntitledAndKill(home.path(), QStringLiteral("下書き"));
    QDirIterator files(EditorProcess::stateRoot(home.path()), {QStringLiteral("*.mzr")}, QDir::Files,
                       QDirIterator::Subdirectories);
    QVERIFY(files.hasNext());
    const QString left = files.next();
    QByteArray bytes = fileBytes(left);
    // With its quotes the caption matches the header's field and not the document's text, which is
    // 下書き.
    const QByteArray caption = QStringLiteral("\"無題0\"").toUtf8();
    QVERIFY(bytes.contains(caption));
    // 0 becomes 9, so the file keeps its length and the header stays readable; only its content
    // differs from what was written.
    bytes.replace(caption, QStringLiteral("\"無題9\"").toUtf8()); // one byte of the header
    QVERIFY(writeFile(left, bytes));

    EditorProcess editor(home.path());
    QVERIFY(editor.isReady());
    const QList<QByteArray> names = editor.query("dialog-names");
    QCOMPARE(names.size(), 1);
    const QString name = QString::fromUtf8(QByteArray::fromBase64(names.first()));
    // The record is still listed, with the mark for damage in front of its name, instead of being
    // dropped without a word.
    QVERIFY2(name.startsWith(QStringLiteral("（破損）")), qPrintable(name));
}

// The windows are in the child processes, so the test itself needs no GUI.
QTEST_GUILESS_MAIN(TestCrashRecovery)
#include "test_crashrecovery.moc"
