// The recovery dialog at start: what it lists, and 復元, 破棄 and 後で.
#include "recoveryfixture.h"
#include "platform/filestamp.h"
#include "testfiles.h"
#include "recovery/atomicwrite.h"
#include "recovery/sessionlock.h"

#include <QAccessible>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// What an editor killed on another boot left: a file's document, an untitled one and
// a file that cannot be read.
struct LeftSession
{
    // Lays out one session folder as an ended editor would leave it: a lock, two whole records and
    // a cut one. The folder must exist before the lock and the records are written into it.
    explicit LeftSession(const QString &root, const QString &diaryPath)
        : folder(root + QStringLiteral("/left"))
    {
        QDir().mkpath(folder);
        SessionOwner gone = SessionOwner::current();
        // The rest of the lock describes this very process, which is still running, so the boot id
        // alone has to mark the session as left behind.
        gone.bootId = QStringLiteral("another-boot");
        writeFileDurably(folder + QStringLiteral("/lock"), gone.toLockText());
        diary.caption = diaryPath;
        diary.path = diaryPath;
        diary.format.encoding = TextEncoding::Utf8;
        diary.format.byteOrderMark = true;
        // Built in local time because listsEveryLeftDocument() expects these same clock digits in
        // the list, whatever time zone the test runs in.
        diary.written = QDateTime(QDate(2026, 12, 19), QTime(22, 30, 5), Qt::LocalTime);
        diary.text = QStringLiteral("夜の日記\r\n二行目");
        untitled.caption = QStringLiteral("無題4");
        // One minute after the diary, 22:31:05. No path is set, which is what makes this record an
        // untitled document.
        untitled.written = diary.written.addSecs(60);
        untitled.text = QStringLiteral("下書き");
        writeFileDurably(folder + QStringLiteral("/1.mzr"), encodeRecoveryRecord(diary));
        writeFileDurably(folder + QStringLiteral("/2.mzr"), encodeRecoveryRecord(untitled));
        // Same record as 2.mzr without its last four bytes. Were the cut overlooked, the list
        // would show 無題4 twice instead of one damaged row.
        writeFileDurably(folder + QStringLiteral("/3.mzr"), encodeRecoveryRecord(untitled).chopped(4));
    }
    // Reads the folder anew at each call, so it shows what a button press has deleted. The lock
    // does not match the pattern and is not counted.
    QStringList files() const { return QDir(folder).entryList({QStringLiteral("*.mzr")}, QDir::Files); }
    // The diary's copy as written while its file had another state than it has now.
    void stampDiaryOtherThan(const QString &path)
    {
        // One byte more than the real size is enough to make the stamps differ: the fixture's file
        // has 9 bytes, so the copy records 10. If no stamp can be taken, an empty one with size 1
        // is used.
        FileStamp stamp = FileStamp::of(path).value_or(FileStamp());
        ++stamp.size;
        diary.format.stamp = stamp;
        // Replaces the record the constructor wrote, so this has to happen before the recovery
        // reads the folder.
        writeFileDurably(folder + QStringLiteral("/1.mzr"), encodeRecoveryRecord(diary));
    }

    QString folder;
    RecoveryRecord diary;
    RecoveryRecord untitled;
};

struct DialogFixture : RecoveryFixture
{
    enum class Diary { AsCopied, ChangedSince };

    // The order matters: the left session is written first, then the diary on disk, then, if asked
    // for, the differing stamp, which needs that file. Only then is the recovery offered, as it
    // reads all of these.
    explicit DialogFixture(Diary diary = Diary::AsCopied)
        : RecoveryFixture(), diaryPath(state.filePath(QStringLiteral("日記.txt"))),
          left(state.filePath(QStringLiteral("recovery")), diaryPath)
    {
        QFile file(diaryPath);
        if (file.open(QIODevice::WriteOnly))
            file.write("on disk\r\n");
        // QFile buffers what is written. Closing flushes it, so that a stamp taken next sees the
        // whole file.
        file.close();
        if (diary == Diary::ChangedSince)
            left.stampDiaryOtherThan(diaryPath);
        recovery.offerRecovered();
    }
    // Looked up at each call and null once the dialog is gone, which the tests use to see it
    // close. list() and press() dereference the result, so they may be called only while it is
    // open.
    QDialog *dialog() const { return frame.findChild<QDialog *>(QStringLiteral("frmRecovery")); }
    QTreeWidget *list() const { return dialog()->findChild<QTreeWidget *>(QStringLiteral("lstDocuments")); }
    // click() runs the connected slots before it returns, so any answer a message box will need
    // must be queued beforehand.
    void press(const char *button) { dialog()->findChild<QPushButton *>(QLatin1String(button))->click(); }
    // Rows by the document column: checks only the named ones.
    void check(const QStringList &documents)
    {
        // Rows that are not named are unchecked explicitly, because readable documents start out
        // checked.
        for (int row = 0; row < list()->topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = list()->topLevelItem(row);
            item->setCheckState(0, documents.contains(item->text(0)) ? Qt::Checked : Qt::Unchecked);
        }
    }

    // Must stay declared before left: members are initialised in the order of their declaration,
    // and left's constructor takes this path.
    QString diaryPath;
    LeftSession left;
};

} // namespace

class TestRecoveryDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsEveryLeftDocument();
    void screenReaderNamesTheListWithItsExplanation();
    void restoreOpensCheckedDocumentsAsChanged();
    void warningOfAChangedFileKeepsOneRecoveryFile();
    void discardDeletesOnlyOnceConfirmed();
    void laterKeepsEveryFile();
    void nothingLeftShowsNoDialog();
    void changedHeaderIsListedAsDamaged_data();
    void changedHeaderIsListedAsDamaged();
};

void TestRecoveryDialog::listsEveryLeftDocument()
{
    DialogFixture editor;
    QDialog *dialog = editor.dialog();
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->parentWidget(), &editor.frame);
    QCOMPARE(editor.frame.documents().size(), 1); // 無題0 was there first
    QTreeWidget *list = editor.list();
    QCOMPARE(list->topLevelItemCount(), 3);
    QTreeWidgetItem *diary = list->findItems(editor.diaryPath, Qt::MatchExactly).value(0);
    QVERIFY(diary);
    QCOMPARE(diary->text(1), QStringLiteral("2026/12/19 22:30:05"));
    // The count is in UTF-16 units and includes the line break: 4 + 2 + 3 gives "9 文字". The next
    // column shows the first line only.
    QCOMPARE(diary->text(2), QStringLiteral("%1 文字").arg(editor.left.diary.text.size()));
    QCOMPARE(diary->text(3), QStringLiteral("夜の日記"));
    QCOMPARE(diary->checkState(0), Qt::Checked);
    QVERIFY(!list->findItems(QStringLiteral("無題4"), Qt::MatchExactly).isEmpty());
    const QList<QTreeWidgetItem *> damaged = list->findItems(QStringLiteral("（破損）"), Qt::MatchStartsWith);
    QCOMPARE(damaged.size(), 1);
    QCOMPARE(damaged.first()->checkState(0), Qt::Unchecked);
}

void TestRecoveryDialog::screenReaderNamesTheListWithItsExplanation()
{
    DialogFixture editor;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(editor.list());
    QVERIFY(list);
    QVERIFY(!list->text(QAccessible::Name).isEmpty());
    QLabel *explanation = editor.dialog()->findChild<QLabel *>(QStringLiteral("lblMessage"));
    QCOMPARE(list->text(QAccessible::Description), explanation->text());
    // and tied to it: the explanation says it labels the list.
    const auto labelled = QAccessible::queryAccessibleInterface(explanation)->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    // A relation pairs an interface with its kind. object() leads back to the widget, so this
    // compares the list itself and not its name.
    QCOMPARE(labelled.first().first->object(), editor.list());
}

void TestRecoveryDialog::restoreOpensCheckedDocumentsAsChanged()
{
    DialogFixture editor;
    editor.check({editor.diaryPath});
    editor.press("cmdRestore");
    const QList<Form1 *> documents = editor.frame.documents();
    QCOMPARE(documents.size(), 2);
    // Index 0 is the document that was open before the dialog came up.
    Form1 *restored = documents.at(1);
    QCOMPARE(restored->caption(), editor.diaryPath);
    QCOMPARE(restored->Text1()->Text(), editor.left.diary.text);
    QVERIFY(restored->IsChanged());
    QCOMPARE(encodingDisplayName(restored->fileFormat()), QStringLiteral("UTF-8 (BOM)"));
    // Restoring leaves the file on disk alone; the recovered text reaches it only by the save
    // below.
    QCOMPARE(fileBytes(editor.diaryPath), QByteArray("on disk\r\n"));
    // Its recovery file moved into this editor's session and goes on there.
    const QString adopted = editor.recovery.autosaver().recoveryFile(*restored);
    QVERIFY(adopted.startsWith(editor.recovery.session().folder()));
    QCOMPARE(RecoveryFixture::textIn(adopted), editor.left.diary.text);
    // The restored row has gone, while the dialog stays open with the untitled and the damaged
    // one.
    QCOMPARE(editor.list()->topLevelItemCount(), 2);

    // Saving writes the file as the document says, in its encoding.
    editor.trigger(QStringLiteral("mnuFileSave"));
    QVERIFY(fileBytes(editor.diaryPath).startsWith("\xEF\xBB\xBF" + editor.left.diary.text.toUtf8()));
}

// The warning about a file changed since its copy runs the event loop, as a message box
// does, long enough for an autosave: the document must go on in the one recovery file it
// was restored from, never in a second beside it (the next start would offer it twice).
void TestRecoveryDialog::warningOfAChangedFileKeepsOneRecoveryFile()
{
    DialogFixture editor(DialogFixture::Diary::ChangedSince);
    // Has to be set before the button is pressed, since the warning comes up during the click.
    // Waiting three autosave delays gives the timer time to fire while the warning is still shown.
    editor.platform.messages.onShow = [](const FakeMessageBox::Shown &) {
        QTest::qWait(int(3 * RecoveryFixture::kDelay.count()));
    };
    editor.check({editor.diaryPath});
    editor.press("cmdRestore");
    QCOMPARE(editor.platform.messages.shown.size(), 1);
    QVERIFY(editor.platform.messages.shown[0].text.contains(editor.diaryPath));
    Form1 *restored = editor.frame.documents().at(1);
    // The edit makes the text differ from the restored copy, so the wait below can end only when a
    // new autosave has gone into the adopted file.
    restored->Text1()->setSelText(QStringLiteral("追記"));
    const QString adopted = editor.recovery.autosaver().recoveryFile(*restored);
    QTRY_COMPARE(RecoveryFixture::textIn(adopted), restored->Text1()->Text());
    const QDir session(editor.recovery.session().folder());
    QCOMPARE(session.entryList({QStringLiteral("*.mzr")}, QDir::Files), QStringList{QFileInfo(adopted).fileName()});
}

void TestRecoveryDialog::discardDeletesOnlyOnceConfirmed()
{
    DialogFixture editor;
    editor.check({QStringLiteral("無題4")});
    editor.platform.messages.answers.enqueue(MessageAnswer::No);
    editor.press("cmdDiscard");
    QCOMPARE(editor.platform.messages.shown.last().style, MessageStyle::YesNoQuestion);
    QCOMPARE(editor.left.files().size(), 3);
    QCOMPARE(editor.list()->topLevelItemCount(), 3);

    // Checks the damaged row too: it cannot be read, but it can be discarded, and the question
    // must count it among the three.
    for (int row = 0; row < editor.list()->topLevelItemCount(); ++row)
        editor.list()->topLevelItem(row)->setCheckState(0, Qt::Checked);
    editor.platform.messages.answers.enqueue(MessageAnswer::Yes);
    editor.press("cmdDiscard");
    QVERIFY(editor.platform.messages.shown.last().text.contains(QStringLiteral("3 件")));
    QVERIFY(!QFile::exists(editor.left.folder)); // the emptied session goes with its lock
    // Retried while events are processed, as the dialog need not be gone by the time the click
    // returns.
    QTRY_VERIFY(!editor.dialog());
    QCOMPARE(editor.frame.documents().size(), 1);
}

void TestRecoveryDialog::laterKeepsEveryFile()
{
    DialogFixture editor;
    editor.press("cmdLater");
    QTRY_VERIFY(!editor.dialog());
    QCOMPARE(editor.left.files().size(), 3);
    QCOMPARE(editor.frame.documents().size(), 1);
}

void TestRecoveryDialog::nothingLeftShowsNoDialog()
{
    // The plain fixture writes no left session, so there is nothing to offer.
    RecoveryFixture editor;
    editor.recovery.offerRecovered();
    QVERIFY(!editor.frame.findChild<QDialog *>(QStringLiteral("frmRecovery")));
}

void TestRecoveryDialog::changedHeaderIsListedAsDamaged_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    // Read as it stands, each would restore a document it never was: saved in Shift_JIS,
    // or under another name.
    QTest::newRow("encoding") << QByteArray("\"utf-8\"") << QByteArray("\"utf-9\"");
    // The key is part of the pattern because the path holds the same string: only the caption is
    // altered. Both replacements keep the length, so the header's size gives nothing away.
    QTest::newRow("caption") << QByteArray("\"caption\":\"/") << QByteArray("\"caption\":\"_");
}

void TestRecoveryDialog::changedHeaderIsListedAsDamaged()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    RecoveryFixture editor;
    const QString folder = editor.state.filePath(QStringLiteral("recovery/left"));
    QDir().mkpath(folder);
    SessionOwner gone = SessionOwner::current();
    gone.bootId = QStringLiteral("another-boot");
    writeFileDurably(folder + QStringLiteral("/lock"), gone.toLockText());
    RecoveryRecord record;
    // An absolute path, so that the caption starts with the "/" that the second data row looks
    // for.
    record.caption = editor.state.filePath(QStringLiteral("日記.txt"));
    record.path = record.caption;
    record.format.encoding = TextEncoding::Utf8;
    record.text = QStringLiteral("夜の日記");
    QByteArray bytes = encodeRecoveryRecord(record);
    // Guards the replacement: if the header were spelled differently, indexOf() would give -1 and
    // the record would not be altered as meant.
    QVERIFY(bytes.contains(from));
    // The header's checksum still belongs to the old bytes, which is how the change can be told.
    bytes.replace(bytes.indexOf(from), from.size(), to);
    writeFileDurably(folder + QStringLiteral("/1.mzr"), bytes);

    editor.recovery.offerRecovered();
    auto *dialog = editor.frame.findChild<QDialog *>(QStringLiteral("frmRecovery"));
    QVERIFY(dialog);
    QTreeWidget *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lstDocuments"));
    // A damaged file still gets its row rather than being dropped silently, so the user learns of
    // it.
    QCOMPARE(list->topLevelItemCount(), 1);
    QVERIFY2(list->topLevelItem(0)->text(0).startsWith(QStringLiteral("（破損）")), qPrintable(list->topLevelItem(0)->text(0)));
    QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

// The dialog consists of widgets, so these tests need the application object of QTEST_MAIN; the
// guiless variant would not do.
QTEST_MAIN(TestRecoveryDialog)
#include "test_recoverydialog.moc"
