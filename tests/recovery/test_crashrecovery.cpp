// The editor killed with SIGKILL and started again: what was typed comes back.
#include "editorprocess.h"
#include "testfiles.h"
#include "recovery/recoveryrecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList sessionFolders(const QString &home)
{
    return QDir(EditorProcess::stateRoot(home)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// caption, encoding, changed flag, text; decoded from the driver's dump.
QList<QStringList> documents(EditorProcess &editor)
{
    QList<QStringList> result;
    for (const QByteArray &document : editor.query("dump")) {
        QStringList fields;
        for (const QByteArray &field : document.split(','))
            fields.append(QString::fromUtf8(QByteArray::fromBase64(field)));
        result.append(fields);
    }
    return result;
}

} // namespace

class TestCrashRecovery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedEditorGivesBackFileAndUntitledDocuments();
    void runningEditorKeepsItsSession();
};

void TestCrashRecovery::killedEditorGivesBackFileAndUntitledDocuments()
{
    QTemporaryDir home;
    const QString diary = home.filePath(QStringLiteral("日記.txt"));
    const QByteArray original = QByteArrayLiteral("\xEF\xBB\xBF") + QStringLiteral("朝は晴れ。\r\n").toUtf8();
    QFile file(diary);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
    file.close();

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
        QStringList typed{before.at(1).at(3), before.at(2).at(3)};
        typed.sort();
        QTRY_COMPARE_WITH_TIMEOUT(EditorProcess::recoveredTexts(home.path()), typed, 10000);
        editor.kill();
    }

    EditorProcess editor(home.path());
    QVERIFY(editor.isReady());
    QCOMPARE(editor.query("dialog"), QList<QByteArray>{"2"});
    QCOMPARE(editor.send("restore"), "ok");
    const QList<QStringList> after = documents(editor);
    QCOMPARE(after.size(), 3);
    const QStringList first{QStringLiteral("無題0"), QStringLiteral("Shift_JIS"), QStringLiteral("0"), QString()};
    QCOMPARE(after.at(0), first);
    QCOMPARE(after.mid(1), before.mid(1)); // caption, encoding, changed and every character
    QCOMPARE(after.at(1).at(0), diary);
    QCOMPARE(after.at(1).at(1), QStringLiteral("UTF-8 (BOM)"));
    QCOMPARE(after.at(2).at(0), QStringLiteral("無題1"));
    QCOMPARE(after.at(1).at(2), QStringLiteral("1")); // changed, so that a close asks
    QCOMPARE(after.at(2).at(2), QStringLiteral("1"));
    QCOMPARE(fileBytes(diary), original); // untouched until saved

    QCOMPARE(editor.send("activate", QStringLiteral("1")).left(2), "ok");
    const QString fileRecovery = QString::fromUtf8(QByteArray::fromBase64(editor.query("recovery-file").value(0)));
    QVERIFY(QFile::exists(fileRecovery));
    QCOMPARE(editor.send("save"), "ok");
    QVERIFY(fileBytes(diary) != original);
    QTRY_VERIFY(!QFile::exists(fileRecovery));
    QCOMPARE(EditorProcess::recoveredTexts(home.path()), QStringList{before.at(2).at(3)});

    QCOMPARE(editor.send("activate", QStringLiteral("2")).left(2), "ok");
    QCOMPARE(editor.send("close-no"), "ok");
    QTRY_COMPARE(EditorProcess::recoveredTexts(home.path()), QStringList());
    QVERIFY(editor.quit());
    QCOMPARE(sessionFolders(home.path()), QStringList());
}

void TestCrashRecovery::runningEditorKeepsItsSession()
{
    QTemporaryDir home;
    EditorProcess first(home.path());
    QVERIFY(first.isReady());
    QCOMPARE(first.send("type", QStringLiteral("一つ目の editor")), "ok");
    QTRY_COMPARE_WITH_TIMEOUT(EditorProcess::recoveredTexts(home.path()), QStringList{QStringLiteral("一つ目の editor")}, 10000);

    EditorProcess second(home.path());
    QVERIFY(second.isReady());
    QCOMPARE(second.query("dialog"), QList<QByteArray>{"none"});
    QCOMPARE(second.send("type", QStringLiteral("二つ目")), "ok");
    QTRY_COMPARE_WITH_TIMEOUT(EditorProcess::recoveredTexts(home.path()),
                              (QStringList{QStringLiteral("一つ目の editor"), QStringLiteral("二つ目")}), 10000);
    first.kill();

    // Only the killed editor's document is offered; the running one keeps its own.
    {
        EditorProcess third(home.path());
        QVERIFY(third.isReady());
        QCOMPARE(third.query("dialog"), QList<QByteArray>{"1"});
        QCOMPARE(third.send("later"), "ok");
        QVERIFY(third.quit());
    }
    EditorProcess fourth(home.path());
    QVERIFY(fourth.isReady());
    QCOMPARE(fourth.query("dialog"), QList<QByteArray>{"1"});
    const QStringList both{QStringLiteral("一つ目の editor"), QStringLiteral("二つ目")};
    QCOMPARE(EditorProcess::recoveredTexts(home.path()), both);
    QCOMPARE(second.query("dialog"), QList<QByteArray>{"none"});
    QVERIFY(second.quit());
    QVERIFY(fourth.quit());
}

QTEST_GUILESS_MAIN(TestCrashRecovery)
#include "test_crashrecovery.moc"
