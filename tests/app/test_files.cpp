#include "app/application.h"
#include "fixturefiles.h"
#include "framefixture.h"
#include "support/smalldisk.h"

#include "encoding/textfilereader.h"
#include "encoding/textfilewriter.h"
#include "textmodel/linebreaks.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The product is worked out as int, where 200,000,000 still fits, and only then widened to qint64.
// A size above 2,147,483,647 would need a qint64 factor.
constexpr qint64 hugeSize = 200 * 1000 * 1000;

// ASCII text in the encoding a fixture's suffix names.
QByteArray encodedAscii(const QString &suffix, const QByteArray &ascii)
{
    const bool little = suffix.startsWith(QLatin1String("utf16le"));
    if (!little && !suffix.startsWith(QLatin1String("utf16be")))
        return ascii;
    QByteArray bytes;
    for (char c : ascii)
        bytes += little ? QByteArray(1, c) + '\0' : '\0' + QByteArray(1, c);
    return bytes;
}

// Hiragana lines in Shift_JIS, at least `size` bytes.
QByteArray shiftJisText(qsizetype size)
{
    // Ten two-byte characters and CR LF make 22 bytes. The repeat count is rounded up so that
    // lines stay whole: 82,944 bytes asked for gives 3,771 lines, or 82,962 bytes.
    const QByteArray line("\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1\r\n");
    return line.repeated((size + line.size() - 1) / line.size());
}

// Text of the status bar panel that names the active document's encoding. The label is found by
// object name, so renaming it leaves a null pointer here.
QString formatPanel(const frmMDI &frame)
{
    return frame.findChild<QLabel *>(QStringLiteral("PanelEncoding"))->text();
}

// Returns the label and not its text, because the tests also check whether it is hidden.
QLabel *incompletePanel(const frmMDI &frame)
{
    return frame.findChild<QLabel *>(QStringLiteral("PanelIncomplete"));
}

// 日本語の文章です。 CR LF, then 記 and a lone lead byte.
QByteArray keptByteFile()
{
    return QByteArrayLiteral("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8F\xCD\x82\xC5\x82\xB7\x81\x42\r\n\x8B\x4C\x82");
}

// Watches the window that shows a file's reading: the values it showed, and the button
// that stops it pressed once it has shown stopAt of them (0: never).
class ReadingWatcher : public QObject
{
public:
    explicit ReadingWatcher(int stopAt) : m_stopAt(stopAt) { qApp->installEventFilter(this); }
    QList<int> values;
    int maximum = -1;
    bool modal = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QProgressDialog *>(watched);
        if (event->type() != QEvent::Show || !dialog || dialog->objectName() != u"frmOpenProgress" || maximum >= 0)
            return false;
        maximum = dialog->maximum();
        modal = dialog->isModal();
        values.append(dialog->value());
        connect(dialog->findChild<QProgressBar *>(), &QProgressBar::valueChanged, this, [this, dialog](int value) {
            values.append(value);
            if (values.size() == m_stopAt)
                dialog->findChild<QPushButton *>()->click();
        });
        return false;
    }

private:
    int m_stopAt;
};

// The names in a folder, as the system has them.
QList<QByteArray> namesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(folder.constData());
    while (const dirent *entry = dir ? ::readdir(dir) : nullptr) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    }
    if (dir)
        ::closedir(dir);
    return names;
}

// Writes a file the test depends on and hands the bytes back. A failed open or a short write ends
// the whole run through qFatal, since no later check would mean anything. The QFile closes on
// return, so the data is on disk before a frame opens it.
QByteArray writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return bytes;
}
}

class TestFiles : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files from earlier tests and rows are still there.
    // Tests therefore use separate names or overwrite the file, and none may create missing.txt,
    // which two tests need to be absent.
    QTemporaryDir m_dir;

    QString copyOfFixture(const QString &name) { return ::copyOfFixture(m_dir, name); }

private Q_SLOTS:
    // Open, type one character at the end, save: every other byte stays as it was, and
    // the file gains the character and, as it no longer ends with a break, the break its
    // lines use.
    void savingChangesOnlyWhatWasTyped_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList names = QDir(qEnvironmentVariable("MIZUHANE_FIXTURES") + QStringLiteral("/encoding"))
                                      .entryList({QStringLiteral("*_short.*"), QStringLiteral("*_long.*"),
                                                  QStringLiteral("memo_cr.*")}, QDir::Files);
        for (const QString &name : names) {
            if (!name.endsWith(QLatin1String(".py")))
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void savingChangesOnlyWhatWasTyped()
    {
        QFETCH(QString, name);
        const QString path = copyOfFixture(name);
        const QByteArray before = bytesOf(path);
        FrameFixture f;
        f.platform.fileDialogs.answers.enqueue(path);
        f.trigger(QStringLiteral("btnOpen"));
        QCOMPARE(f.active()->caption(), path);
        QVERIFY(!f.active()->IsChanged());
        f.trigger(QStringLiteral("mnuFileSave")); // unchanged: nothing written
        QCOMPARE(bytesOf(path), before);
        f.text()->setSelStart(f.text()->Text().size());
        QTest::keyClicks(f.text(), QStringLiteral("x"));
        f.trigger(QStringLiteral("mnuFileSave"));
        QCOMPARE(f.platform.messages.shown.size(), 0);
        QVERIFY(!f.active()->IsChanged());
        const QByteArray lineBreak = LineBreaks::dominant(f.text()->Text()).toLatin1();
        QCOMPARE(bytesOf(path), before + encodedAscii(QFileInfo(name).suffix(), "x" + lineBreak));
    }

    void openShowsTheEncodingOnActivation()
    {
        FrameFixture f;
        f.platform.fileDialogs.answers.enqueue(copyOfFixture(QStringLiteral("letter_short.utf8")));
        f.trigger(QStringLiteral("mnuFileOpen"));
        QCOMPARE(formatPanel(f.frame), QStringLiteral("UTF-8"));
        // Goes back to the untitled document the frame starts with, which reports Shift_JIS. The
        // panel must follow activation and not just the last open.
        f.frame.mdiArea()->setActiveSubWindow(f.frame.documents().first());
        QCOMPARE(formatPanel(f.frame), QStringLiteral("Shift_JIS"));
    }

    // The panels follow the format of the active document whoever sets it; another
    // document's new format leaves them.
    void panelsFollowTheActiveDocumentsFormat_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("active_document") << true;
        QTest::newRow("document_behind") << false;
    }
    void panelsFollowTheActiveDocumentsFormat()
    {
        QFETCH(bool, active);
        FrameFixture f;
        Form1 *behind = f.frame.documents().first();
        f.trigger(QStringLiteral("mnuFileNew"));
        QCOMPARE(formatPanel(f.frame), QStringLiteral("Shift_JIS"));
        FileFormat format;
        format.encoding = TextEncoding::EucJp;
        format.lossy = true;
        (active ? f.active() : behind)->setFileFormat(format);
        QCOMPARE(formatPanel(f.frame), active ? QStringLiteral("EUC-JP") : QStringLiteral("Shift_JIS"));
        QCOMPARE(incompletePanel(f.frame)->isVisible(), active);
        f.frame.mdiArea()->setActiveSubWindow(behind);
        QCOMPARE(formatPanel(f.frame), active ? QStringLiteral("Shift_JIS") : QStringLiteral("EUC-JP"));
    }

    void droppedFileOpensAsOpenWould()
    {
        const QString path = copyOfFixture(QStringLiteral("letter_short.sjis"));
        FrameFixture f;
        f.platform.fileDialogs.answers.enqueue(path);
        f.trigger(QStringLiteral("mnuFileOpen"));
        const QString opened = f.text()->Text();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        data.setText(path); // file managers send the name as text too
        // Dropped on a document's text, the file still goes to the frame to be opened.
        QWidget *target = f.text()->viewport();
        // The events go to the viewport because that is the widget under the mouse in a scrolling
        // text control.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // Qt delivers a real drop only after an accepted enter. The drop below is sent directly
        // and would arrive either way, so acceptance needs its own check.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // The untitled document, the opened one and the dropped one: a path that is already open
        // gets a second window.
        QCOMPARE(f.frame.documents().size(), 3);
        QCOMPARE(f.active()->caption(), path);
        // Equal text shows that the file was read, and that the path sent as text was not
        // inserted.
        QCOMPARE(f.text()->Text(), opened);
        QVERIFY(!f.active()->IsChanged());
    }

    void openOfAMissingFileLeavesNoWindow()
    {
        FrameFixture f;
        f.platform.fileDialogs.answers.enqueue(m_dir.filePath(QStringLiteral("missing.txt")));
        f.trigger(QStringLiteral("mnuFileOpen"));
        // Just the untitled document from the start remains.
        QCOMPARE(f.frame.documents().size(), 1);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QVERIFY(f.platform.messages.shown[0].text.contains(QStringLiteral("missing.txt")));
    }

    // Whatever the file, Open gives a clear message or an editable document, and nothing on
    // disk changes.
    void badFilesThroughOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("documents");
        QTest::addColumn<int>("messages");
        // Opened, with a notice of the bytes kept that no character reads as.
        QTest::newRow("binary_with_nul") << "binary" << 2 << 1;
        QTest::newRow("empty") << "empty" << 2 << 0;
        QTest::newRow("folder") << "folder" << 1 << 1;
        QTest::newRow("vanished_after_the_dialog") << "vanished" << 1 << 1;
        QTest::newRow("200_mb_read_in_part") << "huge" << 2 << 1;
    }
    void badFilesThroughOpen()
    {
        QFETCH(QString, kind);
        QFETCH(int, documents);
        QFETCH(int, messages);
        const QString path = m_dir.filePath(kind);
        QByteArray bytes;
        if (kind == QLatin1String("folder")) {
            QDir(m_dir.path()).mkdir(kind);
        } else if (kind != QLatin1String("vanished")) {
            if (kind == QLatin1String("binary"))
                bytes = QByteArray("\x00\x01\xff\xfe\x00ELF\x7f\x80\x00", 11).repeated(1000);
            else if (kind == QLatin1String("huge"))
                bytes = QByteArray(100000, 'a');
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
            // The rest of the huge one is a hole: its size, not the free space, is what counts.
            if (kind == QLatin1String("huge"))
                QVERIFY(file.resize(hugeSize));
        }
        FrameFixture f;
        f.platform.fileDialogs.answers.enqueue(path);
        f.platform.messages.answers.enqueue(MessageAnswer::No); // for the huge one: read only the first part
        f.trigger(QStringLiteral("mnuFileOpen"));
        QCOMPARE(f.frame.documents().size(), documents);
        QCOMPARE(f.platform.messages.shown.size(), messages);
        if (messages > 0)
            QVERIFY(f.platform.messages.shown[0].text.contains(path));
        if (documents == 2) {
            QVERIFY(!f.active()->IsChanged());
            if (kind == QLatin1String("huge"))
                QCOMPARE(f.text()->Text(), QString(TextFileReader::FirstPartLimit, QLatin1Char('a')));
            QTest::keyClicks(f.text(), QStringLiteral("x")); // editable
            QVERIFY(f.active()->IsChanged());
        }
        if (kind == QLatin1String("huge")) {
            QCOMPARE(QFileInfo(path).size(), hugeSize);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.read(bytes.size()), bytes);
        } else if (kind != QLatin1String("folder") && kind != QLatin1String("vanished")) {
            QCOMPARE(bytesOf(path), bytes);
        }
    }

    // An edited 81 KB file saved onto a disk with 60 KB free: the save is refused with the
    // reason, the file keeps every byte, and neither closing nor ending loses the text.
    void fullDiskKeepsFileAndDocument()
    {
        const QByteArray original = shiftJisText(81 * 1024);
        constexpr qint64 page = 4096;
        // Space the file takes in whole 4,096-byte pages: 82,962 bytes need 21 pages, or 86,016
        // bytes. With the 61,440 to spare, the disk is asked for at 147,456 bytes.
        const qint64 fileSpace = (original.size() + page - 1) / page * page;
        const QString disk = smallDiskMountPoint();
        // Without a mount point the work is handed to runOnSmallDisk and this call ends. The steps
        // below run only where a small disk is mounted.
        if (disk.isEmpty()) {
            QVERIFY(runOnSmallDisk(fileSpace + 60 * 1024));
            return;
        }
        const QString path = disk + QStringLiteral("/letter.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
        file.close();
        // Guards the set-up: with more room than this the save could succeed and the test would
        // prove nothing. The file has to be closed first so that its pages are counted.
        QVERIFY(QStorageInfo(disk).bytesAvailable() <= 60 * 1024);

        FrameFixture f;
        f.platform.fileDialogs.answers.enqueue(path);
        f.platform.messages.answers.enqueue(MessageAnswer::Yes); // read the whole file
        f.trigger(QStringLiteral("btnOpen"));
        QCOMPARE(formatPanel(f.frame), QStringLiteral("Shift_JIS"));
        f.text()->setSelStart(0);
        QTest::keyClicks(f.text(), QStringLiteral("x"));
        f.trigger(QStringLiteral("mnuFileSave"));
        // The question about reading the whole file, then the failed save.
        QCOMPARE(f.platform.messages.shown.size(), 2);
        // A copy, because closing and ending add more entries to the list and could leave a
        // reference dangling. Its text is compared again at the end.
        const FakeMessageBox::Shown failed = f.platform.messages.shown.last();
        QCOMPARE(failed.style, MessageStyle::Warning);
        QVERIFY(failed.text.contains(path));
        QVERIFY(failed.text.contains(QStringLiteral("ディスクの空き容量が足りません。")));
        QVERIFY(f.active()->IsChanged());
        QCOMPARE(bytesOf(path), original);
        // Hidden files are listed too, so a partly written temporary file left beside the original
        // would show up.
        QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("letter.txt")});

        // A QPointer turns null when its object is deleted, so it can tell later whether the
        // document survived both attempts.
        const QPointer<Form1> document = f.active();
        f.platform.messages.answers.enqueue(MessageAnswer::Yes); // save before closing
        f.trigger(QStringLiteral("FileUnload"));
        f.platform.messages.answers.enqueue(MessageAnswer::Yes); // and before ending
        f.trigger(QStringLiteral("mnuEnd"));
        // Carries out pending deleteLater calls now. Without this a document closed by mistake
        // could still be alive when the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Two from before, two from closing and two from ending. Index 4 is therefore the question
        // asked on ending and index 5 its failure.
        QCOMPARE(f.platform.messages.shown.size(), 6); // question, failure; question, failure
        QCOMPARE(f.platform.messages.shown[4].title, QStringLiteral("保存確認"));
        QCOMPARE(f.platform.messages.shown[5].text, failed.text);
        QVERIFY(document && document->IsChanged());
        QVERIFY(f.frame.isVisible());
        QCOMPARE(bytesOf(path), original);
        QCOMPARE(f.platform.messages.unexpected, 0);
    }

    // A kept lone lead byte at the end of a Shift_JIS file, then text typed after it: written
    // as it stands the byte would pair with the first typed byte ("ｒﾇ記" for "\uFFFD追記").
    void keptByteNeverJoinsTypedText_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("written");
        const QByteArray kept = keptByteFile();
        QTest::newRow("cancel_writes_nothing_and_shows_the_byte") << int(MessageAnswer::Cancel) << kept;
        QTest::newRow("no_writes_nothing_and_shows_the_byte") << int(MessageAnswer::No) << kept;
        QTest::newRow("yes_writes_a_question_mark_for_the_byte")
            << int(MessageAnswer::Yes) << kept.chopped(1) + "?\x92\xC7\x8B\x4C\r\n";
    }
    void keptByteNeverJoinsTypedText()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, written);
        const QString path = m_dir.filePath(QStringLiteral("joined.txt"));
        writeFile(path, keptByteFile());
        FrameFixture f;
        f.platform.fileDialogs.answers.enqueue(path);
        f.trigger(QStringLiteral("mnuFileOpen"));
        QCOMPARE(f.text()->Text(), QStringLiteral("日本語の文章です。\r\n記") + QChar(0xDC82));
        QCOMPARE(f.platform.messages.shown.size(), 1); // the kept byte's notice
        f.platform.messages.shown.clear();
        f.text()->setSelStart(13);
        QInputMethodEvent typed; // as the input method commits it
        typed.setCommitString(QStringLiteral("追記"));
        QApplication::sendEvent(f.text(), &typed);
        QCOMPARE(f.text()->Text().size(), 15);
        f.platform.messages.answers.enqueue(answer);
        f.trigger(QStringLiteral("mnuFileSave"));
        QCOMPARE(f.platform.messages.shown.size(), 1);
        const FakeMessageBox::Shown &question = f.platform.messages.shown[0];
        QCOMPARE(question.title, QStringLiteral("読めないバイト"));
        QCOMPARE(question.style, MessageStyle::YesNoCancelQuestionCancelDefault);
        QVERIFY(question.text.contains(QStringLiteral("2行目")));
        QCOMPARE(bytesOf(path), written);
        QCOMPARE(f.active()->IsChanged(), answer != MessageAnswer::Yes);
        if (answer != MessageAnswer::Yes) {
            QCOMPARE(f.text()->SelStart(), 12);
            QCOMPARE(f.text()->SelLength(), 1);
        }
    }

    void jisX0213FileSaysWhatItCannotShow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<int>>("encodingChoice"); // of the Open dialog
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("keptBytes");
        // ㇰ and 𠀋 of JIS X 0213 (Python's shift_jisx0213 and euc_jisx0213), after かな.
        QTest::newRow("shift_jisx0213") << QByteArray("\x82\xA9\x82\xC8\x83\xEC\r\n\x82\xA9\x87\xA0\r\n")
                                        << std::optional<int>() << u"Shift_JIS"_qs << 4;
        QTest::newRow("euc_jisx0213") << QByteArray("\xA4\xAB\xA4\xCA\xA6\xEE\r\n\xA4\xAB\xAE\xA2\r\n")
                                      << std::optional<int>(2) << u"EUC-JP"_qs << 4;
    }

    // Characters of JIS X 0213 have no place in Shift_JIS and EUC-JP: their bytes are kept and
    // drawn as U+FFFD, and the user is told so on opening and by the status bar, which stops
    // saying it once the document no longer holds them.
    void jisX0213FileSaysWhatItCannotShow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<int>, encodingChoice);
        QFETCH(QString, shown);
        QFETCH(int, keptBytes);
        const QString path = m_dir.filePath(QStringLiteral("jisx0213.txt"));
        writeFile(path, bytes);
        FrameFixture f;
        f.platform.fileDialogs.answers.enqueue(path);
        if (encodingChoice)
            f.platform.fileDialogs.encodingAnswers.enqueue(*encodingChoice);
        f.trigger(QStringLiteral("mnuFileOpen"));
        QCOMPARE(formatPanel(f.frame), shown);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        const FakeMessageBox::Shown &notice = f.platform.messages.shown[0];
        QCOMPARE(notice.style, MessageStyle::Information);
        QVERIFY(notice.text.contains(path));
        QVERIFY(notice.text.contains(QStringLiteral("%1 バイト").arg(keptBytes)));
        QVERIFY(notice.text.contains(QStringLiteral("JIS X 0213")));
        QVERIFY(incompletePanel(f.frame)->isVisible());
        QCOMPARE(incompletePanel(f.frame)->text(), QStringLiteral("読めないバイトを保持"));

        // The first line edited: the kept bytes of the second are written back, nothing asked.
        const QString text = f.text()->Text();
        const qsizetype firstBreak = text.indexOf(u'\r');
        f.text()->setSelStart(0);
        f.text()->setSelLength(int(firstBreak));
        f.text()->setSelText(QStringLiteral("あ"));
        f.trigger(QStringLiteral("mnuFileSave"));
        QCOMPARE(f.platform.messages.shown.size(), 1);
        const QByteArray keptLine = bytes.mid(bytes.indexOf('\n') + 1);
        QCOMPARE(bytesOf(path).size(), 2 + 2 + keptLine.size()); // あ in two bytes, its break, the kept line
        QVERIFY(bytesOf(path).endsWith("\r\n" + keptLine));
        QVERIFY(!f.active()->IsChanged());
        QVERIFY(incompletePanel(f.frame)->isVisible());

        // Once the characters it cannot show are gone, the panel is too.
        f.text()->setSelStart(0);
        f.text()->setSelLength(int(f.text()->Text().size()));
        f.text()->setSelText(QStringLiteral("かな"));
        f.trigger(QStringLiteral("mnuFileSave"));
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QVERIFY(!f.active()->IsChanged());
        QVERIFY(incompletePanel(f.frame)->isHidden());
    }

    // The status bar tells a document that holds only part of its file, until a save writes
    // the whole document.
    void statusBarShowsAnIncompleteDocument()
    {
        const QString path = m_dir.filePath(QStringLiteral("long.txt"));
        // Longer than the 57,000 characters a partial read takes, so Open asks whether to read it
        // all.
        writeFile(path, QByteArray(60000, 'a'));
        FrameFixture f;
        QVERIFY(incompletePanel(f.frame)->isHidden());
        f.platform.messages.answers.enqueue(MessageAnswer::No); // the first part only
        f.platform.fileDialogs.answers.enqueue(path);
        f.trigger(QStringLiteral("mnuFileOpen"));
        QVERIFY(incompletePanel(f.frame)->isVisible());
        QCOMPARE(incompletePanel(f.frame)->text(), QStringLiteral("先頭部分のみ"));
        // The mark belongs to the document, not the frame: it goes when the untitled one is active
        // and comes back with the partial one.
        f.frame.mdiArea()->setActiveSubWindow(f.frame.documents().first());
        QVERIFY(incompletePanel(f.frame)->isHidden());
        f.frame.mdiArea()->setActiveSubWindow(f.frame.documents().last());
        QVERIFY(incompletePanel(f.frame)->isVisible());

        QTest::keyClicks(f.text(), QStringLiteral("x"));
        const QString whole = m_dir.filePath(QStringLiteral("long (先頭部分).txt"));
        // An ordinary Save goes through the dialog here and proposes a new name, so the partial
        // text does not replace the full file.
        f.platform.fileDialogs.answers.enqueue(whole); // the name Save offers
        f.trigger(QStringLiteral("mnuFileSave"));
        QCOMPARE(f.platform.fileDialogs.saveRequests.last().initialName, whole);
        // The 57,000 letters read, the typed "x" and CR LF. The number must change together with
        // the reader's first-part limit.
        QCOMPARE(bytesOf(whole).size(), 57000 + 1 + 2);
        QVERIFY(incompletePanel(f.frame)->isHidden());
        QCOMPARE(bytesOf(path), QByteArray(60000, 'a'));
    }

    // mizuhane FILE…: 無題0 first, then each file as Open reads it; a missing one gets Open's
    // message and no window.
    void commandLineFilesOpenAsOpenDoes_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("one") << QStringList{u"letter_short.sjis"_qs} << QStringList{u"letter_short.sjis"_qs};
        QTest::newRow("several_last_active")
            << QStringList{u"letter_short.sjis"_qs, u"cyrillic_short.utf8"_qs, u"halfwidth_aiueo.eucjp"_qs}
            << QStringList{u"letter_short.sjis"_qs, u"cyrillic_short.utf8"_qs, u"halfwidth_aiueo.eucjp"_qs};
        QTest::newRow("missing_between")
            << QStringList{u"letter_short.sjis"_qs, u"missing.txt"_qs, u"kanji_short.utf8"_qs}
            << QStringList{u"letter_short.sjis"_qs, u"kanji_short.utf8"_qs};
        QTest::newRow("missing_alone") << QStringList{u"missing.txt"_qs} << QStringList{};
    }
    void commandLineFilesOpenAsOpenDoes()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, opened);
        QStringList paths;
        for (const QString &name : names)
            paths << (name == u"missing.txt" ? m_dir.filePath(name) : copyOfFixture(name));
        // No FrameFixture here: startFrame itself has to make the untitled document and open the
        // paths, so the parts are built by hand. The frame uses the platform's services and the
        // editor uses the frame, so this order also destroys them safely in reverse.
        FakePlatform platform;
        frmMDI frame(platform.services);
        Editor editor(frame);
        startFrame(frame, editor, paths);

        QStringList captions;
        for (const Form1 *document : frame.documents())
            captions << QFileInfo(document->caption()).fileName();
        QCOMPARE(captions, QStringList{u"無題0"_qs} + opened);
        // The last file that opened is active. With just a missing file that is 無題0, the sole
        // caption.
        QCOMPARE(QFileInfo(frame.activeDocument()->caption()).fileName(), captions.last());
        const bool missing = names.contains(u"missing.txt"_qs);
        QCOMPARE(platform.messages.shown.size(), missing ? 1 : 0);
        if (missing)
            QVERIFY(platform.messages.shown[0].text.contains(m_dir.filePath(u"missing.txt"_qs)));
        for (const Form1 *document : frame.documents().mid(1)) {
            // Each fixture's text is also stored as UTF-8 under the same base name, so
            // letter_short.sjis is checked against letter_short.utf8. A fixture added to the rows
            // needs such a partner.
            const QString expected = QString::fromUtf8(bytesOf(fixture(QFileInfo(document->caption()).completeBaseName() + u".utf8"_qs)));
            QCOMPARE(document->Text1()->Text(), expected);
            QVERIFY(!document->IsChanged());
        }
    }

    // A file whose text a document cannot hold: the message says why, before the file is
    // read, and the unsaved document beside it stays as it was.
    void fileTooLargeIsRefusedAndOthersStay()
    {
        const QString path = m_dir.filePath(u"two-gigabytes.txt"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray("A line of text.\r\n").repeated(1 << 16)) > 0);
        QVERIFY(file.resize(qint64(2147483700)));
        file.close();
        FrameFixture f;
        QTest::keyClicks(f.text(), u"draft"_qs);
        f.platform.fileDialogs.answers.enqueue(path);
        f.platform.messages.answers.enqueue(MessageAnswer::Yes); // the whole file
        f.trigger(QStringLiteral("mnuFileOpen"));
        QCOMPARE(f.frame.documents().size(), 1);
        QCOMPARE(f.platform.messages.shown.size(), 2);
        const QString message = f.platform.messages.shown[1].text;
        QVERIFY2(message.contains(path) && message.contains(u"開けません"_qs) && message.contains(u"2,147,483,647 文字"_qs),
                 qPrintable(message));
        QCOMPARE(f.text()->Text(), u"draft"_qs);
        QVERIFY(f.active()->IsChanged());
    }

    // A large file read whole shows how far the reading has come in a window that keeps
    // the frame from input, and stops when its button is pressed.
    void largeFileShowsItsReading_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::newRow("read_to_the_end") << 0;
        QTest::newRow("stopped") << 3;
    }
    void largeFileShowsItsReading()
    {
        QFETCH(int, stopAt);
        const QString path = m_dir.filePath(u"large.txt"_qs);
        const QByteArray bytes = writeFile(path, QByteArray("A line of a long diary.\r\n").repeated(40 << 20 >> 5));
        FrameFixture f;
        ReadingWatcher watcher(stopAt);
        f.platform.fileDialogs.answers.enqueue(path);
        f.platform.messages.answers.enqueue(MessageAnswer::Yes);
        f.trigger(QStringLiteral("mnuFileOpen"));
        QVERIFY(watcher.modal);
        QVERIFY(watcher.values.size() > 2);
        QVERIFY(std::is_sorted(watcher.values.cbegin(), watcher.values.cbegin() + (stopAt ? stopAt : watcher.values.size())));
        QCOMPARE(f.platform.messages.shown.size(), 1); // the long-file question only
        QVERIFY(!f.frame.findChild<QProgressDialog *>(u"frmOpenProgress"_qs));
        if (stopAt > 0) {
            QCOMPARE(f.frame.documents().size(), 1);
            return;
        }
        QCOMPARE(watcher.values.last(), watcher.maximum);
        QCOMPARE(f.frame.documents().size(), 2);
        QVERIFY(f.text()->Text() == QString::fromLatin1(bytes));
        QVERIFY(!f.active()->IsChanged());
    }

    // A save in place that a kill left half new, half old: the next editor puts the old
    // content back and says so, at its start or when the file is opened.
    void saveCutShortIsPutBack_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("at_start") << true;
        QTest::newRow("when_opened") << false;
    }
    void saveCutShortIsPutBack()
    {
        QFETCH(bool, atStart);
        const QString path = m_dir.filePath(u"linked.txt"_qs);
        const QByteArray old = writeFile(path, "the old line, whole\r\n");
        const QByteArray halfNew = "NEW";
        const QString copy = m_dir.filePath(u".linked.txt.before-save-1-x"_qs);
        writeFile(copy, old);
        QVERIFY(!SaveJournal(FileSystemCalls::system()).begin(QFile::encodeName(path), QFile::encodeName(copy), "NEW LINE\r\n").isEmpty());
        QFile torn(path);
        QVERIFY(torn.open(QIODevice::ReadWrite) && torn.write(halfNew) == halfNew.size());
        torn.close();

        FakePlatform platform;
        frmMDI frame(platform.services);
        Editor editor(frame);
        if (atStart) {
            startFrame(frame, editor, {});
        } else {
            frame.show();
            frame.createDocument();
            platform.fileDialogs.answers.enqueue(path);
            frame.findChild<QAction *>(u"mnuFileOpen"_qs)->trigger();
            QCOMPARE(frame.activeDocument()->Text1()->Text(), QString::fromLatin1(old));
        }
        QCOMPARE(platform.messages.shown.size(), 1);
        QVERIFY(platform.messages.shown[0].text.contains(path));
        QVERIFY(platform.messages.shown[0].text.contains(u"保存する前の内容に戻しました"_qs));
        QCOMPARE(bytesOf(path), old);
        QVERIFY(!QFile::exists(copy));
    }

    // A name with a line break and bytes that are no UTF-8, given on the command line: the
    // file opens by those bytes, its title marks them, and a save writes that same file.
    void fileNamedByItsBytesOpensAndSaves()
    {
        QTemporaryDir folder;
        QByteArray name = QFile::encodeName(folder.path()) + "/\xe6\x97\xa5\xe8\xa8\x98\n\xff\xfe.txt";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "first line\r\n", 12), ssize_t(12));
        ::close(fd);
        char program[] = "mizuhane";
        char *argv[] = {program, name.data()};
        FakePlatform platform;
        frmMDI frame(platform.services);
        Editor editor(frame);
        startFrame(frame, editor, commandLineFiles(2, argv));

        QCOMPARE(platform.messages.shown.size(), 0);
        QCOMPARE(frame.documents().size(), 2);
        Form1 *document = frame.activeDocument();
        QCOMPARE(document->Text1()->Text(), u"first line\r\n"_qs);
        QCOMPARE(document->windowTitle(), folder.path() + u"/日記\u240A\\xFF\\xFE.txt"_qs);
        document->Text1()->setSelStart(document->Text1()->textLength());
        QTest::keyClicks(document->Text1(), u"x"_qs);
        frame.findChild<QAction *>(u"mnuFileSave"_qs)->trigger();
        QCOMPARE(platform.messages.shown.size(), 0);
        QVERIFY(!document->IsChanged());
        QFile written;
        const int reread = ::open(name.constData(), O_RDONLY);
        QVERIFY(reread >= 0 && written.open(reread, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(written.readAll(), QByteArray("first line\r\nx\r\n"));
        // No file of another name (QDir would not list this one).
        QCOMPARE(namesIn(QFile::encodeName(folder.path())), QList<QByteArray>{name.mid(name.lastIndexOf('/') + 1)});
    }

    void shutdownSavesOrStopsAtTheQuestion_data()
    {
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("ends");
        QTest::newRow("yes_writes_the_file_then_ends") << true << true;
        QTest::newRow("yes_then_cancelled_dialog_stops_the_shutdown") << false << false;
    }
    void shutdownSavesOrStopsAtTheQuestion()
    {
        QFETCH(bool, titled);
        QFETCH(bool, ends);
        const QString path = copyOfFixture(QStringLiteral("letter_short.sjis"));
        FrameFixture f;
        if (titled) {
            f.platform.fileDialogs.answers.enqueue(path);
            f.trigger(QStringLiteral("mnuFileOpen"));
            // Closes the unchanged untitled document, so the opened one is left as the active
            // document and the only one that can ask.
            f.frame.documents().first()->close();
        }
        f.text()->setText(QStringLiteral("新しい本文"));
        f.platform.messages.answers.enqueue(MessageAnswer::Yes);
        // An empty optional stands for a cancelled dialog. The titled row saves straight to its
        // path and leaves this answer unused.
        f.platform.fileDialogs.answers.enqueue(std::nullopt); // the untitled one's dialog
        f.trigger(QStringLiteral("mnuEnd"));
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.platform.messages.shown[0].title, QStringLiteral("保存確認"));
        // Cancelling the save dialog counts as cancelling the shutdown: the frame stays, and so
        // does the changed document.
        QCOMPARE(f.frame.isVisible(), !ends);
        if (titled)
            QCOMPARE(bytesOf(path), QByteArray("\x90\x56\x82\xb5\x82\xa2\x96\x7b\x95\xb6\r\n"));
        else
            QVERIFY(f.active() && f.active()->IsChanged());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestFiles)
#include "test_files.moc"
