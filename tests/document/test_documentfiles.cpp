#include "document/documentfiles.h"
#include "document/form1.h"
#include "encoding/fixtures.h"
#include "encoding/textcodec.h"
#include "platform/testing/fakes.h"
#include "support/testworkspace.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A frame's worth of file commands over real document windows, with the platform's
// questions answered by fakes and the files in a temporary folder.
struct Desk
{
    // The callback keeps this Desk's address and reaches files through it, so a Desk has to stay
    // where it was built. It is set before files is constructed, which works because the lambda
    // runs only when a window asks to close.
    Desk()
    {
        workspace.onCloseRequested = [this](Form1 &document) { return files.confirmClose(document); };
    }

    // Creates the file or replaces its contents, and returns the full path that tests later expect
    // as the caption. The QFile closes as it leaves scope, so the bytes are on disk before the
    // caller opens them. A failed write ends the whole run, since no check after it would mean
    // anything.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // A file that cannot be opened gives the text <missing> instead of an empty array, so a
    // comparison can tell an absent file from an empty one.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The path is queued as the dialog's answer before Open runs. The result is whichever document
    // is active afterwards, so it does not prove that a window was added; tests of refused files
    // count the windows instead.
    Form1 *open(const QString &path)
    {
        dialogs.answers.enqueue(path);
        files.Open();
        return workspace.activeDocument();
    }

    int windowCount() { return int(workspace.area().subWindowList().size()); }

    // Members are built from top to bottom and destroyed in reverse. The folder therefore outlasts
    // everything that works in it, and files, which is given the three members above it, has to
    // stay last.
    QTemporaryDir dir;
    TestWorkspace workspace;
    FakeMessageBox messages;
    FakeFileDialogs dialogs;
    DocumentFiles files{workspace, messages, dialogs};
};

// Looks the control up by its object name and gives null if there is none. Callers use the result
// unchecked, so the document passed in must be a live one.
TextControl *text1(Form1 *document)
{
    return document->findChild<TextControl *>(QStringLiteral("Text1"));
}

// A change that leaves the text as it was: the control writes its own text back.
void touch(Form1 *document)
{
    TextControl *text = text1(document);
    text->setText(text->Text());
    // QVERIFY returns only from this helper. A failure here is recorded, but the calling test goes
    // on to its next line.
    QVERIFY(document->IsChanged());
}

// Whether the window is gone once deferred deletions have run (a closed document window
// deletes itself later).
bool isClosed(const QPointer<Form1> &window)
{
    // The test runs no event loop between closing and checking, so the deferred deletions are
    // delivered by hand; the null receiver covers all objects. The QPointer has to be made before
    // the close, because it turns null only for an object it was already watching.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

// Builds the text expected for bytes that have no character in the encoding, one escape for each
// byte.
QString escaped(QByteArrayView bytes)
{
    QString text;
    // The cast comes first because char may be signed: 0x80 would otherwise arrive as -128 instead
    // of 128.
    for (char byte : bytes)
        text += ByteEscape::of(static_cast<uchar>(byte));
    return text;
}

// Open says so, once, of a file with bytes its encoding cannot read (kept as they are), and
// says nothing of any other; the notice is taken off, so that later checks see only theirs.
// In Shift_JIS and EUC-JP it names JIS X 0213, whose characters have no place there.
void takeKeptBytesNotice(FakeMessageBox &messages, const Form1 &document, QStringView text)
{
    const QString path = document.caption();
    const TextEncoding encoding = document.fileFormat().encoding;
    if (ByteEscape::countIn(text) == 0) {
        QVERIFY(messages.shown.isEmpty());
        return;
    }
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].style, MessageStyle::Information);
    QVERIFY(messages.shown[0].text.contains(path));
    QVERIFY(messages.shown[0].text.contains(QStringLiteral("%1 バイト").arg(ByteEscape::countIn(text))));
    QCOMPARE(messages.shown[0].text.contains(u"JIS X 0213"_qs),
             encoding == TextEncoding::Cp932 || encoding == TextEncoding::EucJp);
    messages.shown.clear();
}

const QString kDlgQtFilter = QStringLiteral(
    "テキスト文書(*.txt*) (*.txt*);;HTMLファイル(*.html*)(*.htm*) (*.htm*);;"
    "Mizuhane専用ファイル(*.mzh*) (*.mzh*);;すべてのファイル(*.*) (*)");

} // namespace

// Open, Save, Save As, the own-format save, Close and the save question, driven on real
// document windows.
class DocumentFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Makes the pointer type known to Qt's meta-type system, so that a QSignalSpy can store a
    // signal argument of that type.
    void initTestCase() { qRegisterMetaType<Form1 *>(); }
    // Qt Test calls this before every data row, not just once for each test function, so a row
    // never sees another row's files or queued answers.
    void init() { m_desk = std::make_unique<Desk>(); }
    // Runs after a failed row as well, so its windows are destroyed and its temporary folder is
    // removed before the next row begins.
    void cleanup() { m_desk.reset(); }

    void opensAndSavesBackExactly_data();
    void opensAndSavesBackExactly();
    void repeatedSavesDoNotGrowTheFile_data();
    void repeatedSavesDoNotGrowTheFile();
    void longFileAsksWhatToRead_data();
    void longFileAsksWhatToRead();
    void saveQuestionOnClose_data();
    void saveQuestionOnClose();
    void closingUnchangedAsksNothing();
    void failedWriteKeepsFileAndDocument_data();
    void failedWriteKeepsFileAndDocument();
    void openFailureLeavesNoWindow_data();
    void openFailureLeavesNoWindow();
    void dialogsKeepTheirSettingsAndLastName();
    void saveFollowsTheChosenPath();
    void unsavableCharacters_data();
    void unsavableCharacters();
    void partialDocumentNeverOverwritesItsFile_data();
    void partialDocumentNeverOverwritesItsFile();
    void fileChangedElsewhereAsksBeforeSave_data();
    void fileChangedElsewhereAsksBeforeSave();
    void editChangesOnlyItsLine_data();
    void editChangesOnlyItsLine();
    void miswrittenCharacterIsAskedAbout_data();
    void miswrittenCharacterIsAskedAbout();
    void lookAlikesSaveWithoutAQuestion_data();
    void lookAlikesSaveWithoutAQuestion();
    void openPathTakesTheFullPath();
    void commandsWithoutDocumentDoNothing();

private:
    // Held by pointer so that each row can build a Desk and drop it in place; the close callback
    // depends on its address not changing.
    std::unique_ptr<Desk> m_desk;
};

void DocumentFilesTest::opensAndSavesBackExactly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray kana(28500 * 2, '\0');
    QByteArray exactly57000;
    for (int i = 0; i < 28500; ++i)
        exactly57000 += "\x82\xA0";

    QTest::newRow("empty") << QByteArray() << QString() << u"Shift_JIS"_qs << QByteArray("\r\n");
    QTest::newRow("exactly_57000_bytes_read_whole")
        << exactly57000 << QString(28500, u'あ') << u"Shift_JIS"_qs << exactly57000 + "\r\n";
    // A file that ends with a break is written back as it was (reading keeps that break);
    // one that does not is given the break most of its lines use, CR LF when it has none.
    QTest::newRow("crlf_breaks") << QByteArray("a\r\nb\r\n") << u"a\r\nb\r\n"_qs << u"Shift_JIS"_qs << QByteArray("a\r\nb\r\n");
    QTest::newRow("lf_breaks") << QByteArray("a\nb\n") << u"a\nb\n"_qs << u"Shift_JIS"_qs << QByteArray("a\nb\n");
    QTest::newRow("cr_breaks") << QByteArray("a\rb\r") << u"a\rb\r"_qs << u"Shift_JIS"_qs << QByteArray("a\rb\r");
    QTest::newRow("crlf_without_final_break") << QByteArray("a\r\nb") << u"a\r\nb"_qs << u"Shift_JIS"_qs << QByteArray("a\r\nb\r\n");
    QTest::newRow("lf_without_final_break") << QByteArray("a\nb\nc") << u"a\nb\nc"_qs << u"Shift_JIS"_qs << QByteArray("a\nb\nc\n");
    QTest::newRow("cr_without_final_break") << QByteArray("a\rb") << u"a\rb"_qs << u"Shift_JIS"_qs << QByteArray("a\rb\r");
    QTest::newRow("no_break_at_all") << QByteArray("a") << u"a"_qs << u"Shift_JIS"_qs << QByteArray("a\r\n");
    // Any break ends the text, the document's own or not.
    QTest::newRow("lone_cr_ends_crlf_text") << QByteArray("a\r\nb\r\nc\r") << u"a\r\nb\r\nc\r"_qs << u"Shift_JIS"_qs
                                            << QByteArray("a\r\nb\r\nc\r");
    QTest::newRow("mixed_breaks") << QByteArray("a\r\nb\nc\rd") << u"a\r\nb\nc\rd"_qs << u"Shift_JIS"_qs << QByteArray("a\r\nb\nc\rd\r\n");
    QTest::newRow("shift_jis") << QByteArray("\x93\xFA\x96\x7B\x8C\xEA\r\n") << u"日本語\r\n"_qs << u"Shift_JIS"_qs
                               << QByteArray("\x93\xFA\x96\x7B\x8C\xEA\r\n");
    QTest::newRow("jis_without_final_break") << QByteArray("\x1b$BF|K\\\x1b(B\n\x1b$B8l\x1b(B") << u"日本\n語"_qs << u"JIS"_qs
                                             << QByteArray("\x1b$BF|K\\\x1b(B\n\x1b$B8l\x1b(B\n");
    QTest::newRow("utf8_without_bom") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\n") << u"日本\n"_qs << u"UTF-8"_qs
                                      << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\n");
    QTest::newRow("utf8_with_bom") << QByteArray("\xEF\xBB\xBF\xE6\x97\xA5") << u"日"_qs << u"UTF-8 (BOM)"_qs
                                   << QByteArray("\xEF\xBB\xBF\xE6\x97\xA5\r\n");
    QTest::newRow("utf16le_with_bom") << QByteArray("\xFF\xFE\x42\x30\n\0", 6) << u"あ\n"_qs << u"UTF-16LE"_qs
                                      << QByteArray("\xFF\xFE\x42\x30\n\0", 6);
    QTest::newRow("utf16be_lf_without_final_break") << QByteArray("\xFE\xFF\x30\x42\0\n\x30\x44", 8) << u"あ\nい"_qs
                                                    << u"UTF-16BE"_qs << QByteArray("\xFE\xFF\x30\x42\0\n\x30\x44\0\n", 10);
    QTest::newRow("invalid_bytes_kept") << QByteArray("\x82\xA0\x80\x82") << u"あ"_qs + escaped("\x80\x82")
                                        << u"Shift_JIS"_qs << QByteArray("\x82\xA0\x80\x82\r\n");
    QTest::newRow("binary_with_nul") << QByteArray("\0\x01\xFF\0", 4) << QChar(0) + (u"\x01"_qs + escaped("\xFF")) + QChar(0)
                                     << u"Shift_JIS"_qs << QByteArray("\0\x01\xFF\0\r\n", 6);
    const QString every = u"encoding"_qs;
    // NEC and IBM copies of one character each keep their code.
    const QByteArray everyCode = fixtureBytes(every, u"cp932_every_double_byte.sjis"_qs);
    QTest::newRow("every_cp932_double_byte_code")
        << everyCode << QString::fromUtf8(fixtureBytes(every, u"cp932_every_double_byte.utf8"_qs)) << u"Shift_JIS"_qs
        << everyCode + "\r\n";
}

void DocumentFilesTest::opensAndSavesBackExactly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, saved);
    Desk &desk = *m_desk;
    const QString path = desk.write(u"doc.txt"_qs, bytes);
    QSignalSpy formats(&desk.files, &DocumentFiles::fileFormatChanged);

    Form1 *document = desk.open(path);
    QVERIFY(document);
    QCOMPARE(document->caption(), path);
    QCOMPARE(text1(document)->Text(), text);
    QVERIFY(!document->IsChanged());
    QCOMPARE(encodingDisplayName(document->fileFormat()), encoding);
    QCOMPARE(formats.size(), 1);
    takeKeptBytesNotice(desk.messages, *document, text);

    desk.files.Save(); // unchanged: nothing is written
    QCOMPARE(Desk::read(path), bytes);

    touch(document);
    desk.files.Save();
    QCOMPARE(Desk::read(path), saved);
    QVERIFY(!document->IsChanged());
    QCOMPARE(document->caption(), path);
    QVERIFY(desk.dialogs.saveRequests.isEmpty());
    QVERIFY(desk.messages.shown.isEmpty());
}

void DocumentFilesTest::repeatedSavesDoNotGrowTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved"); // the file after every save
    const QByteArray diary("\x93\xFA\x8B\x4C\r\n\x88\xEA\x93\xFA\x96\xDA\r\n"); // 日記, 一日目 in Shift_JIS
    QTest::newRow("crlf_file") << diary << diary;
    QTest::newRow("lf_file") << QByteArray("a\nb\n") << QByteArray("a\nb\n");
    QTest::newRow("cr_file") << QByteArray("a\rb\r") << QByteArray("a\rb\r");
    QTest::newRow("jis_file") << QByteArray("\x1b$BF|5-\x1b(B\n") << QByteArray("\x1b$BF|5-\x1b(B\n");
    QTest::newRow("utf8_file") << QByteArray("\xE6\x97\xA5\r\n") << QByteArray("\xE6\x97\xA5\r\n");
    // The break the first save adds is no part of the document: later saves add it again.
    QTest::newRow("no_final_break") << QByteArray("a\nb") << QByteArray("a\nb\n");
}

// A diary edited and saved every day ends as it did: a character typed and taken back again
// before each save leaves the file as the first save wrote it.
void DocumentFilesTest::repeatedSavesDoNotGrowTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    Desk &desk = *m_desk;
    const QString path = desk.write(u"diary.txt"_qs, bytes);
    Form1 *document = desk.open(path);
    TextControl *text = text1(document);
    const QString opened = text->Text();
    for (int day = 1; day <= 3; ++day) {
        text->setSelStart(int(opened.size()));
        text->setSelText(u"x"_qs);
        text->setSelStart(int(opened.size()));
        text->setSelLength(1);
        text->setSelText(QString());
        QVERIFY(document->IsChanged());
        desk.files.Save();
        QVERIFY(!document->IsChanged());
        QCOMPARE(Desk::read(path), saved);
        QCOMPARE(text->Text(), opened);
    }
    QVERIFY(desk.messages.shown.isEmpty());
}

void DocumentFilesTest::longFileAsksWhatToRead_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("windows");
    QTest::addColumn<QString>("text");
    // 57001 bytes whose last character, a double-byte one, straddles byte 57000.
    QTest::newRow("no_reads_up_to_the_last_whole_character") << int(MessageAnswer::No) << 1 << QString(56999, u'a');
    // The whole file is 57,001 bytes but 57,000 characters, because the last character takes two
    // bytes.
    QTest::newRow("yes_reads_the_whole_file") << int(MessageAnswer::Yes) << 1 << QString(56999, u'a') + u'あ';
    QTest::newRow("cancel_opens_nothing") << int(MessageAnswer::Cancel) << 0 << QString();
}

void DocumentFilesTest::longFileAsksWhatToRead()
{
    QFETCH(int, answer);
    QFETCH(int, windows);
    QFETCH(QString, text);
    Desk &desk = *m_desk;
    const QByteArray bytes = QByteArray(56999, 'a') + "\x82\xA0";
    const QString path = desk.write(u"long.txt"_qs, bytes);
    desk.messages.answers.enqueue(answer);

    Form1 *document = desk.open(path);
    QCOMPARE(desk.messages.shown.size(), 1);
    QVERIFY(desk.messages.shown[0].text.contains(path));
    // The question states the size of the whole file, not the part that would be read.
    QVERIFY(desk.messages.shown[0].text.contains(u"57,001"_qs));
    QCOMPARE(desk.messages.shown[0].style, MessageStyle::YesNoCancelQuestion);
    QCOMPARE(desk.windowCount(), windows);
    // After a cancel there is no document, so the checks below would go through a null pointer.
    if (!windows)
        return;
    QCOMPARE(text1(document)->Text(), text);
    QVERIFY(!document->IsChanged());

    // The flag marks a document that holds only the first part of its file. It is what later keeps
    // Save from writing over the rest; after Yes it is clear, and Save goes straight to the file.
    QCOMPARE(document->fileFormat().truncated, answer == MessageAnswer::No);
    if (answer == MessageAnswer::Yes) {
        touch(document);
        desk.files.Save();
        QCOMPARE(Desk::read(path), bytes + "\r\n");
        QVERIFY(desk.dialogs.saveRequests.isEmpty());
    }
}

void DocumentFilesTest::saveQuestionOnClose_data()
{
    // closes and saved are separate columns because discarding closes the window without writing,
    // while a cancel at either step does neither.
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("dialogCancelled");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("no_discards_the_changes") << false << int(MessageAnswer::No) << false << true << false;
    QTest::newRow("cancel_keeps_the_window") << false << int(MessageAnswer::Cancel) << false << false << false;
    QTest::newRow("yes_saves_to_the_caption") << false << int(MessageAnswer::Yes) << false << true << true;
    QTest::newRow("yes_on_untitled_asks_for_a_name") << true << int(MessageAnswer::Yes) << false << true << true;
    // Closing after a cancelled save dialog would lose the text.
    QTest::newRow("yes_then_cancelled_dialog_keeps_the_window") << true << int(MessageAnswer::Yes) << true << false << false;
}

void DocumentFilesTest::saveQuestionOnClose()
{
    QFETCH(bool, untitled);
    QFETCH(int, answer);
    QFETCH(bool, dialogCancelled);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    Desk &desk = *m_desk;
    // The file exists in the untitled rows too. There its path is the dialog's answer, so one
    // check of old against new bytes serves every row.
    const QString path = desk.write(u"letter.txt"_qs, "old");
    Form1 *document = untitled ? desk.workspace.openDocument() : desk.open(path);
    if (untitled)
        document->setCaption(u"無題1"_qs);
    text1(document)->setText(u"new"_qs);
    desk.messages.answers.enqueue(answer);
    // nullopt stands for a dialog the user cancelled. Every untitled row answers Yes to the save
    // question, so the dialog is always reached and its answer used.
    if (untitled)
        desk.dialogs.answers.enqueue(dialogCancelled ? std::nullopt : std::optional(path));
    QPointer<Form1> watched(document);
    // Copied before the close, because saving an untitled document changes its caption and closing
    // may delete the document. The question must show the caption as it was.
    const QString caption = document->caption();

    desk.files.Close();

    QCOMPARE(desk.messages.shown.size(), 1);
    const FakeMessageBox::Shown &question = desk.messages.shown[0];
    QCOMPARE(question.text, caption + u"は保存されていません。\r\n変更を保存しますか？"_qs);
    QCOMPARE(question.title, u"保存確認"_qs);
    QCOMPARE(question.style, MessageStyle::YesNoCancelQuestion);
    QCOMPARE(Desk::read(path), saved ? QByteArray("new\r\n") : QByteArray("old"));
    // The plain document pointer may be dangling from here on, so the remaining checks go through
    // watched.
    QCOMPARE(isClosed(watched), closes);
    if (!closes)
        QVERIFY(watched->IsChanged());
}

void DocumentFilesTest::closingUnchangedAsksNothing()
{
    Desk &desk = *m_desk;
    QPointer<Form1> document = desk.open(desk.write(u"a.txt"_qs, "a"));
    desk.files.Close();
    QVERIFY(isClosed(document));
    QVERIFY(desk.messages.shown.isEmpty());
}

void DocumentFilesTest::failedWriteKeepsFileAndDocument_data()
{
    QTest::addColumn<QString>("target"); // "" saves over the opened file, made read-only
    QTest::addColumn<QString>("reason");
    // The reason is only a part of the expected message; the test looks for it inside the text
    // along with the path that failed.
    QTest::newRow("read_only_file") << QString() << u"読み取り専用"_qs;
    QTest::newRow("missing_folder") << u"no/such/folder/a.txt"_qs << u"フォルダーが見つかりません"_qs;
    QTest::newRow("folder_in_the_way") << u"sub"_qs << u"フォルダーがあります"_qs;
}

void DocumentFilesTest::failedWriteKeepsFileAndDocument()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    Desk &desk = *m_desk;
    // Made in every row, though only folder_in_the_way aims at it. It does not disturb the later
    // listing, which asks for files alone.
    QVERIFY(QDir(desk.dir.path()).mkdir(u"sub"_qs));
    const QString path = desk.write(u"kept.txt"_qs, "kept");
    Form1 *document = desk.open(path);
    text1(document)->setText(u"lost?"_qs);
    QString failing = path;
    if (target.isEmpty()) {
        // Only the file loses its write permission and the folder stays writable. The save must
        // therefore respect the file's own permission, even though putting a new file in its place
        // would still be possible.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        desk.files.Save();
    } else {
        failing = desk.dir.filePath(target);
        desk.dialogs.answers.enqueue(failing);
        desk.files.SaveAs();
    }
    QCOMPARE(desk.messages.shown.size(), 1);
    QCOMPARE(desk.messages.shown[0].style, MessageStyle::Warning);
    // The message must name the path that was tried. After Save As that is the chosen target, not
    // the document's caption.
    QVERIFY(desk.messages.shown[0].text.contains(failing));
    QVERIFY2(desk.messages.shown[0].text.contains(reason), qPrintable(desk.messages.shown[0].text));
    QCOMPARE(Desk::read(path), QByteArray("kept"));
    // The text exists only in the window now, so the document must still count as changed;
    // otherwise a close would drop it without asking.
    QVERIFY(document->IsChanged());
    // If the caption had moved to the failed target, the next Save would go there instead of to
    // the file the document came from.
    QCOMPARE(document->caption(), path);
    // No temporary file is left behind.
    QCOMPARE(QDir(desk.dir.path()).entryList(QDir::Files), QStringList{u"kept.txt"_qs});

    // The Save As rows stop here because their opened file is still writable, so saving on close
    // would succeed. Only the read-only row fails a second time.
    if (!target.isEmpty())
        return;
    // A close that asked for the save is cancelled too.
    desk.messages.answers.enqueue(MessageAnswer::Yes);
    QPointer<Form1> watched(document);
    desk.files.Close();
    QVERIFY(!isClosed(watched));
    QVERIFY(watched->IsChanged());
    QCOMPARE(desk.messages.shown.size(), 3); // the question, then the same failure again
}

void DocumentFilesTest::openFailureLeavesNoWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // Like the other rows, this one is told apart by a part of the message, so each cause needs
    // wording of its own.
    QTest::newRow("missing_file") << u"missing.txt"_qs << u"見つかりません"_qs;
    QTest::newRow("folder") << u"sub"_qs << u"フォルダー"_qs;
    // Opening a pipe for reading would wait for a writer that never comes.
    QTest::newRow("pipe") << u"pipe"_qs << u"通常のファイルではありません"_qs;
}

void DocumentFilesTest::openFailureLeavesNoWindow()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Desk &desk = *m_desk;
    QVERIFY(QDir(desk.dir.path()).mkdir(u"sub"_qs));
    const QString path = desk.dir.filePath(name);
    // The pipe is readable by its owner, so permissions are not what keeps it from being opened.
    // The check has to look at the kind of file before opening it, or the test would hang.
    if (name == u"pipe")
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    desk.open(path);
    // The window count is checked because a window made before the read failed would stay behind
    // empty.
    QCOMPARE(desk.windowCount(), 0);
    QCOMPARE(desk.messages.shown.size(), 1);
    QVERIFY(desk.messages.shown[0].text.contains(path));
    QVERIFY(desk.messages.shown[0].text.contains(reason));
}

void DocumentFilesTest::dialogsKeepTheirSettingsAndLastName()
{
    Desk &desk = *m_desk;
    const QString a = desk.write(u"a.txt"_qs, "a");
    const QString b = desk.dir.filePath(u"b.txt"_qs);
    const QString c = desk.dir.filePath(u"c.mzh"_qs);

    desk.open(a);
    // A copy and not a reference, since later dialogs add to the same list and may move its
    // elements.
    const FileDialogRequest open = desk.dialogs.openRequests.at(0);
    QCOMPARE(open.qtFilter, kDlgQtFilter);
    QCOMPARE(open.defaultSuffix, QString()); // a name typed to open is taken as typed
    QCOMPARE(open.initialName, QString());
    QVERIFY(open.overwritePrompt && open.pathMustExist);

    // DLG serves Open and Save As alike: each offers the name last chosen in the other.
    desk.dialogs.answers.enqueue(b);
    desk.files.SaveAs();
    // The name offered is a.txt, chosen in the Open dialog. After this save the Open dialog below
    // offers b.txt in return.
    QCOMPARE(desk.dialogs.saveRequests.at(0).initialName, a);
    QCOMPARE(desk.dialogs.saveRequests.at(0).defaultSuffix, u"txt"_qs);
    QCOMPARE(desk.workspace.activeDocument()->caption(), b);
    desk.dialogs.answers.enqueue(std::nullopt);
    desk.files.Open();
    QCOMPARE(desk.dialogs.openRequests.at(1).initialName, b);
    // The cancelled Open leaves the one window as it was, and the name b.txt stays remembered, as
    // the last request of this test shows.
    QCOMPARE(desk.windowCount(), 1);

    // DLGFile keeps a name of its own.
    desk.dialogs.answers.enqueue(c);
    desk.files.FileMizuhane();
    const FileDialogRequest own = desk.dialogs.saveRequests.at(1);
    QCOMPARE(own.qtFilter, u"Mizuhane専用ファイル(*.mzh*) (*.mzh*)"_qs);
    QCOMPARE(own.defaultSuffix, u"mzh"_qs);
    QCOMPARE(own.initialName, QString());
    // The CR LF a save adds goes to the file only, not into the document. The text is still the
    // single letter after b.txt was written, so c.mzh gets one break and not two.
    QCOMPARE(Desk::read(c), QByteArray("a\r\n"));
    QCOMPARE(desk.workspace.activeDocument()->caption(), c);
    QCOMPARE(desk.files.GetSaveFileName2(), QString()); // the queue is empty: a cancel
    QCOMPARE(desk.dialogs.saveRequests.at(2).initialName, c);
    QCOMPARE(desk.files.GetSaveFileName(), QString());
    // The requests so far are Save As, FileMizuhane, GetSaveFileName2 and this one, at 0 to 3. The
    // name c.mzh chosen in between has not reached this dialog.
    QCOMPARE(desk.dialogs.saveRequests.at(3).initialName, b);
}

void DocumentFilesTest::saveFollowsTheChosenPath()
{
    Desk &desk = *m_desk;
    Form1 *untitled = desk.workspace.openDocument();
    desk.files.Save(); // unchanged untitled: no dialog
    QVERIFY(desk.dialogs.saveRequests.isEmpty());

    const QString path = desk.dir.filePath(u"new.txt"_qs);
    desk.dialogs.answers.enqueue(path);
    // Save As writes even an unchanged document, unlike the Save above it.
    desk.files.SaveAs();
    QCOMPARE(Desk::read(path), QByteArray("\r\n")); // an empty document is CR LF
    QCOMPARE(untitled->caption(), path);

    text1(untitled)->setText(u"x"_qs);
    // The caption is now a path, so Save writes there directly; the count of dialog requests stays
    // at 1.
    desk.files.Save();
    QCOMPARE(Desk::read(path), QByteArray("x\r\n"));
    QCOMPARE(desk.dialogs.saveRequests.size(), 1);

    // Save of a changed untitled document is Save As.
    Form1 *other = desk.workspace.openDocument();
    other->setCaption(u"無題2"_qs);
    text1(other)->setText(u"y"_qs);
    const QString otherPath = desk.dir.filePath(u"other.txt"_qs);
    desk.dialogs.answers.enqueue(otherPath);
    desk.files.Save();
    QCOMPARE(desk.dialogs.saveRequests.size(), 2);
    QCOMPARE(Desk::read(otherPath), QByteArray("y\r\n"));
    QCOMPARE(other->caption(), otherPath);

    // Each Open makes a window of its own, even for the same file.
    Form1 *first = desk.open(path);
    Form1 *second = desk.open(path);
    QVERIFY(first != second);
    QCOMPARE(second->caption(), first->caption());
    // The four windows are the two that began untitled and the two opened on the same file.
    QCOMPARE(desk.windowCount(), 4);
}

void DocumentFilesTest::unsavableCharacters_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("shown"); // the document afterwards
    const QString typed = u"abc\r\n森鷗外😀"_qs;
    QTest::newRow("yes_saves_in_utf8") << int(MessageAnswer::Yes)
                                       << QByteArray("abc\r\n\xE6\xA3\xAE\xE9\xB7\x97\xE5\xA4\x96\xF0\x9F\x98\x80\r\n")
                                       << u"UTF-8"_qs << typed;
    // The document shows what its file holds.
    QTest::newRow("no_writes_question_marks") << int(MessageAnswer::No) << QByteArray("abc\r\n\x90\x58?\x8A\x4F?\r\n")
                                              << u"Shift_JIS"_qs << u"abc\r\n森?外?"_qs;
    QTest::newRow("cancel_writes_nothing") << int(MessageAnswer::Cancel) << QByteArray("abc") << u"Shift_JIS"_qs << typed;
}

void DocumentFilesTest::unsavableCharacters()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, written);
    QFETCH(QString, encoding);
    QFETCH(QString, shown);
    Desk &desk = *m_desk;
    const QString path = desk.write(u"ogai.txt"_qs, "abc");
    Form1 *document = desk.open(path);
    const QString typed = u"abc\r\n森鷗外😀"_qs;
    text1(document)->setText(typed);
    text1(document)->setSelStart(int(typed.size()));
    QSignalSpy formats(&desk.files, &DocumentFiles::fileFormatChanged);
    desk.messages.answers.enqueue(answer);

    desk.files.Save();
    QCOMPARE(desk.messages.shown.size(), 1);
    const QString question = desk.messages.shown[0].text;
    QVERIFY(question.contains(u"2行目: 鷗 (U+9DD7)"_qs));
    QVERIFY(question.contains(u"2行目: 😀 (U+1F600)"_qs));
    QVERIFY(question.contains(u"Shift_JIS"_qs));
    // Enter, the default, writes nothing.
    QCOMPARE(desk.messages.shown[0].style, MessageStyle::YesNoCancelQuestionCancelDefault);
    QCOMPARE(Desk::read(path), written);
    QCOMPARE(encodingDisplayName(document->fileFormat()), encoding);
    QCOMPARE(formats.size(), answer == MessageAnswer::Yes ? 1 : 0);
    QCOMPARE(document->IsChanged(), answer == MessageAnswer::Cancel);
    QCOMPARE(text1(document)->Text(), shown);
    if (answer == MessageAnswer::Cancel) {
        QCOMPARE(text1(document)->SelStart(), 6);
        QCOMPARE(text1(document)->SelText(), u"鷗"_qs);
    }
    if (answer != MessageAnswer::No)
        return;
    QCOMPARE(text1(document)->SelStart(), int(shown.size())); // the caret stays at the end
    // The "?" are one step: undone, the characters come back, and the document differs from its file.
    text1(document)->undo();
    QCOMPARE(text1(document)->Text(), typed);
    QVERIFY(document->IsChanged());
}

void DocumentFilesTest::partialDocumentNeverOverwritesItsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("offeredName");
    QTest::addColumn<QString>("warning"); // what the warning says is lost
    QTest::addColumn<QString>("choice");  // "offered", "original_no", "original_yes"
    QTest::addColumn<QByteArray>("written"); // the file after "original_yes"
    // 120,000 bytes, read in part: the long-file question is answered No.
    const QByteArray longFile = QByteArray("head\r\n") + QByteArray(120000 - 6, 'x');
    // 0x29 0x21 is no JIS X 0208 character: a stateful file cannot keep such bytes.
    const QByteArray jis("\x1b$B0!\x29\x21\x1b(B");
    // Kept as it came, the stray byte would put everything typed after it out of step.
    const QByteArray utf16("\xFF\xFE" "A\0B\0C", 7);
    // One way in which a document can fall short of its file. The offered name puts a note between
    // the base name and the suffix, so accepting it leaves the original alone.
    struct Kind
    {
        const char *name;
        QByteArray bytes;
        QString offered;
        QString warning;
        QByteArray written;
    };
    // In the first kind 120,000 bytes less the 57,000 that were read leaves 63,000 to lose. In the
    // last, the mark and two letters take 6 of 7 bytes; the stray one becomes U+FFFD, written FD
    // FF, and with the four-byte break the file has 2 + 4 + 2 + 4 = 12 bytes.
    const Kind kinds[] = {
        {"cut_short", longFile, u"mail (先頭部分).txt"_qs, u"残りの 63,000 バイトが失われます"_qs,
         longFile.first(57000) + "\r\n"},
        {"jis_invalid_pair", jis, u"mail (読めない文字を置換).txt"_qs, u"置き換えたバイトが 2 バイト"_qs, jis + "\r\n"},
        {"utf16_stray_last_byte", utf16, u"mail (読めない文字を置換).txt"_qs, u"置き換えたバイトが 1 バイト"_qs,
         QByteArray("\xFF\xFE" "A\0B\0\xFD\xFF\r\0\n\0", 12)},
    };
    // Three kinds with three choices each give nine rows, named like cut_short_offered.
    for (const Kind &kind : kinds) {
        for (const char *choice : {"offered", "original_no", "original_yes"}) {
            QTest::addRow("%s_%s", kind.name, choice)
                << kind.bytes << kind.offered << kind.warning << QString::fromLatin1(choice) << kind.written;
        }
    }
}

// Save offers a new name; the file itself is written only past a warning of its own that
// says what is lost, with No the default.
void DocumentFilesTest::partialDocumentNeverOverwritesItsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, offeredName);
    QFETCH(QString, warning);
    QFETCH(QString, choice);
    QFETCH(QByteArray, written);
    Desk &desk = *m_desk;
    const QString path = desk.write(u"mail.txt"_qs, bytes);
    desk.messages.answers.enqueue(MessageAnswer::No); // the long file: its first part only
    Form1 *document = desk.open(path);
    QVERIFY(document->fileFormat().mustSaveAs());
    QCOMPARE(desk.messages.shown.size(), 1); // the long-file question, or the warning of replaced bytes
    QVERIFY(desk.messages.shown[0].text.contains(path));
    // Opening has shown its one message, and the queued No may be left over. Both lists are
    // emptied so that the counts below start at zero and an old answer cannot reach the warning
    // that follows.
    desk.messages.shown.clear();
    desk.messages.answers.clear();

    touch(document);
    const QString offered = desk.dir.filePath(offeredName);
    // The dialog offers the new name in every row. The two original rows act as a user who picks
    // the document's own file instead, which is what must bring up the warning.
    desk.dialogs.answers.enqueue(choice == u"offered" ? offered : path);
    if (choice != u"offered")
        desk.messages.answers.enqueue(choice == u"original_yes" ? MessageAnswer::Yes : MessageAnswer::No);
    desk.files.Save();
    QCOMPARE(desk.dialogs.saveRequests.size(), 1);
    QCOMPARE(desk.dialogs.saveRequests[0].initialName, offered);
    if (choice == u"offered") {
        QVERIFY(desk.messages.shown.isEmpty());
        QCOMPARE(Desk::read(path), bytes);
        // The new file gets the same bytes the original would get after Yes; the choice decides
        // only where they go.
        QCOMPARE(Desk::read(offered), written);
        QCOMPARE(document->caption(), offered);
        return;
    }
    QCOMPARE(desk.messages.shown.size(), 1);
    const FakeMessageBox::Shown &shown = desk.messages.shown[0];
    QCOMPARE(shown.style, MessageStyle::YesNoWarningNoDefault);
    QVERIFY(shown.text.contains(path));
    QVERIFY2(shown.text.contains(warning), qPrintable(shown.text));
    QCOMPARE(document->caption(), path);
    if (choice == u"original_no") {
        QCOMPARE(Desk::read(path), bytes);
        // Refusing the warning saves nothing, so the edit must still be pending.
        QVERIFY(document->IsChanged());
        return;
    }
    QCOMPARE(Desk::read(path), written);
    // The file now holds the whole document: Save writes it without asking.
    QVERIFY(!document->fileFormat().mustSaveAs());
    // A real edit this time, so that Save has something to write. Both counts staying at 1 shows
    // that neither the dialog nor the warning returns.
    text1(document)->setText(u"b"_qs);
    desk.files.Save();
    QCOMPARE(desk.dialogs.saveRequests.size(), 1);
    QCOMPARE(desk.messages.shown.size(), 1);
}

void DocumentFilesTest::fileChangedElsewhereAsksBeforeSave_data()
{
    QTest::addColumn<QString>("change"); // what the other program does: "none", "rewrite", "replace"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("viaClose");
    QTest::addColumn<QByteArray>("written"); // the file afterwards
    QTest::addColumn<bool>("savedElsewhere");
    const QByteArray theirs("theirs");
    const QByteArray mine("mine\r\n");
    QTest::newRow("unchanged_asks_nothing") << u"none"_qs << 0 << false << mine << false;
    QTest::newRow("rewritten_yes_overwrites") << u"rewrite"_qs << int(MessageAnswer::Yes) << false << mine << false;
    QTest::newRow("rewritten_no_saves_under_another_name") << u"rewrite"_qs << int(MessageAnswer::No) << false << theirs << true;
    QTest::newRow("rewritten_cancel_writes_nothing") << u"rewrite"_qs << int(MessageAnswer::Cancel) << false << theirs << false;
    // Same size and time, another file: only the inode tells.
    QTest::newRow("replaced_cancel_writes_nothing") << u"replace"_qs << int(MessageAnswer::Cancel) << false << QByteArray("ours") << false;
    QTest::newRow("rewritten_cancel_on_close_keeps_the_window") << u"rewrite"_qs << int(MessageAnswer::Cancel) << true << theirs << false;
    // Opened through a symbolic link whose file is then deleted: it once became a plain file.
    const QByteArray missing("<missing>");
    QTest::newRow("link_target_deleted_yes_makes_it_again") << u"unlink"_qs << int(MessageAnswer::Yes) << false << mine << false;
    QTest::newRow("link_target_deleted_no_saves_under_another_name") << u"unlink"_qs << int(MessageAnswer::No) << false << missing << true;
    QTest::newRow("link_target_deleted_cancel_writes_nothing") << u"unlink"_qs << int(MessageAnswer::Cancel) << false << missing << false;
}

void DocumentFilesTest::fileChangedElsewhereAsksBeforeSave()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(bool, viaClose);
    QFETCH(QByteArray, written);
    QFETCH(bool, savedElsewhere);
    Desk &desk = *m_desk;
    const QString path = desk.write(u"shared.txt"_qs, "ours");
    const QString link = desk.dir.filePath(u"shortcut.txt"_qs);
    QVERIFY(QFile::link(path, link));
    const bool throughLink = change == u"unlink";
    Form1 *document = desk.open(throughLink ? link : path);
    text1(document)->setText(u"mine"_qs);
    if (throughLink) {
        QVERIFY(QFile::remove(path));
    } else if (change == u"rewrite") {
        desk.write(u"shared.txt"_qs, "theirs");
    } else if (change == u"replace") {
        const QByteArray other = QFile::encodeName(desk.write(u"other.txt"_qs, "ours"));
        struct stat own;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &own) == 0);
        const struct timespec times[] = {own.st_atim, own.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, other.constData(), times, 0) == 0);
        QVERIFY(::rename(other.constData(), QFile::encodeName(path).constData()) == 0);
    }
    const QString elsewhere = desk.dir.filePath(u"mine.txt"_qs);
    if (viaClose)
        desk.messages.answers.enqueue(MessageAnswer::Yes); // the save question
    if (change != u"none")
        desk.messages.answers.enqueue(answer);
    if (savedElsewhere)
        desk.dialogs.answers.enqueue(elsewhere);
    QPointer<Form1> watched(document);

    viaClose ? desk.files.Close() : desk.files.Save();
    QCOMPARE(desk.messages.shown.size(), (viaClose ? 1 : 0) + (change != u"none" ? 1 : 0));
    if (change != u"none") {
        const FakeMessageBox::Shown &question = desk.messages.shown.last();
        QCOMPARE(question.title, u"ファイルの変更"_qs);
        QCOMPARE(question.style, MessageStyle::YesNoCancelQuestionCancelDefault);
        QVERIFY(question.text.contains(throughLink ? link : path));
        QVERIFY(question.text.contains(path));
    }
    QCOMPARE(Desk::read(path), written);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(Desk::read(elsewhere), savedElsewhere ? QByteArray("mine\r\n") : QByteArray("<missing>"));
    if (savedElsewhere)
        QCOMPARE(desk.dialogs.saveRequests.at(0).initialName, throughLink ? link : path);
    QCOMPARE(desk.messages.unexpected, 0);
    if (viaClose) {
        QVERIFY(!isClosed(watched));
        return;
    }
    const bool saved = written == "mine\r\n" || savedElsewhere;
    QCOMPARE(document->IsChanged(), !saved);
    if (!saved)
        return;
    // The save's own write is no change by another program.
    text1(document)->setText(u"again"_qs);
    desk.files.Save();
    QCOMPARE(desk.messages.unexpected, 0);
    QCOMPARE(Desk::read(savedElsewhere ? elsewhere : path), QByteArray("again\r\n"));
}

void DocumentFilesTest::editChangesOnlyItsLine_data()
{
    // The file is before + line + after; the line's text (its line break kept) is replaced.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QByteArray>("lineBytes"); // what the edited line's bytes become
    QTest::addColumn<QByteArray>("ending");    // the break added where the file had no final one
    // ㈱ as NEC 0x878A and IBM 0xFA58, ≒ as NEC 0x8790: each keeps its code.
    QTest::newRow("shift_jis_nec_and_ibm_codes") << QByteArray("\x87\x8A" "A\r\n") << QByteArray("\xFA\x58" "B\r\n")
                                                 << QByteArray("\x87\x90\r\n\xFA\x58\x87\x8A") << u"X"_qs << QByteArray("X\r\n") << QByteArray("\r\n");
    // The edited line itself takes the codes the file uses most.
    QTest::newRow("shift_jis_edited_line_keeps_the_files_codes")
        << QByteArray() << QByteArray("\xED\x40\n") << QByteArray("\xED\x40\n") << u"纊纊"_qs << QByteArray("\xED\x40\xED\x40\n") << QByteArray();
    // The last line, with NULs at its end (the selection keeps the last one): its text
    // without some of them is no longer that line. (An odd length: no reading as UTF-16.)
    QTest::newRow("shift_jis_trailing_nuls_taken_off") << QByteArray("bcd\n") << QByteArray("a\0\0\0", 4) << QByteArray()
                                                       << u"a"_qs << QByteArray("a\0", 2) << QByteArray("\n");
    QTest::newRow("shift_jis_invalid_bytes") << QByteArray("a\x80\n") << QByteArray("b\n") << QByteArray("\xFF\xFD" "c")
                                             << u"日"_qs << QByteArray("\x93\xFA\n") << QByteArray("\n");
    QTest::newRow("euc_jp_jis_x_0212_and_invalid_byte") << QByteArray("\x8F\xB0\xA1\xA4\xA2\n") << QByteArray("\xA4\xA2x\n")
                                                        << QByteArray("\xFF\xA4\xA2") << u"い"_qs << QByteArray("\xA4\xA4\n") << QByteArray("\n");
    QTest::newRow("jis_old_kanji_escape") << QByteArray("\x1b$@0!\x1b(B\n") << QByteArray("a\n")
                                          << QByteArray("\x1b$@0\"\x1b(B\n") << u"b"_qs << QByteArray("b\n") << QByteArray();
    QTest::newRow("jis_edited_kanji_line") << QByteArray() << QByteArray("\x1b$@0!\x1b(B\n") << QByteArray("a\n")
                                           << u"亜亜"_qs << QByteArray("\x1b$B0!0!\x1b(B\n") << QByteArray();
    // JIS Roman goes on past a line break: an ASCII line between is fenced with escapes.
    QTest::newRow("jis_roman_across_lines") << QByteArray("\x1b(J\\ab\n") << QByteArray("cd\n")
                                            << QByteArray("e\\\x1b(B\n") << u"xy"_qs << QByteArray("\x1b(Bxy\n\x1b(J") << QByteArray();
    // ICU reads an escape sequence right after another as an error: none is put before bytes
    // that choose their own set.
    QTest::newRow("jis_kanji_line_after_roman") << QByteArray("\x1b(J\\a\n") << QByteArray("b\n")
                                                << QByteArray("c\\\x1b(B\n") << u"亜"_qs << QByteArray("\x1b$B0!\x1b(B\n\x1b(J") << QByteArray();
    QTest::newRow("jis_line_choosing_its_set_after_an_edit") << QByteArray("\x1b(Ja\n") << QByteArray("x\n")
                                                             << QByteArray("\x1b$B0!\x1b(B\n") << u"y"_qs << QByteArray("\x1b(By\n") << QByteArray();
    // Kanji closed with JIS Roman, where 0x5C is ¥ and 0x7E ‾: the edited line ends in Roman as
    // the next line starts, so no escape sequence goes between (a doubled one read as an error).
    const QByteArray prices("\n\x1b$B$_$+$s\x1b(J \\80\r\n\x1b$B$V$I$&\x1b(J \\300\r\n");
    QTest::newRow("jis_roman_digit_typed_after_the_price") << QByteArray() << QByteArray("\x1b$B$j$s$4\x1b(J \\100\r")
                                                           << prices << u"りんご ¥1000"_qs
                                                           << QByteArray("\x1b$B$j$s$4\x1b(B \x1b(J\\1000\r") << QByteArray();
    QTest::newRow("jis_roman_yen_ends_the_edited_line") << QByteArray() << QByteArray("\x1b$B$j$s$4\x1b(J \\100\r")
                                                        << prices << u"りんご ¥1000¥"_qs
                                                        << QByteArray("\x1b$B$j$s$4\x1b(B \x1b(J\\1000\\\r") << QByteArray();
    QTest::newRow("jis_roman_overline_ends_the_edited_line")
        << QByteArray() << QByteArray("\x1b$B$j$s$4\x1b(J \\100\r") << prices << u"りんご ¥100‾"_qs
        << QByteArray("\x1b$B$j$s$4\x1b(B \x1b(J\\100~\r") << QByteArray();
    // With LF breaks the next line chooses its own set: the edited line's closing escape goes.
    QTest::newRow("jis_roman_yen_before_a_kanji_line") << QByteArray() << QByteArray("\x1b$B$j$s$4\x1b(J \\100\n")
                                                       << QByteArray("\x1b$B$_$+$s\x1b(J \\80\n") << u"りんご ¥100¥"_qs
                                                       << QByteArray("\x1b$B$j$s$4\x1b(B \x1b(J\\100\\\n") << QByteArray();
    QTest::newRow("jis_roman_edited_line_before_an_ascii_line") << QByteArray("a\n") << QByteArray("\x1b(J\\1\x1b(B\n")
                                                                << QByteArray("b\\\n") << u"¥2¥"_qs
                                                                << QByteArray("\x1b(J\\2\\\n\x1b(B") << QByteArray();
    QTest::newRow("jis_old_kanji_escape_and_roman_overline")
        << QByteArray("\x1b$@$j$s$4\x1b(J \\1\r\n") << QByteArray("\x1b$@$_$+$s\x1b(J \\2\r")
        << QByteArray("\n\x1b$@$V$I$&\x1b(J \\3\r\n") << u"みかん‾"_qs << QByteArray("\x1b$B$_$+$s\x1b(J~\r") << QByteArray();
    // Half-width katakana and JIS X 0212 are written in the sets the file has them in.
    QTest::newRow("jis_halfwidth_katakana") << QByteArray("a\n") << QByteArray("\x1b(I12\x1b(B\n")
                                            << QByteArray("\x1b$B0!\x1b(B\n") << u"亜ｱｲｳ"_qs
                                            << QByteArray("\x1b$B0!\x1b(I123\x1b(B\n") << QByteArray();
    QTest::newRow("jis_x_0212") << QByteArray() << QByteArray("\x1b$(D0!\x1b(B\n") << QByteArray("\x1b$B0!\x1b(B\n")
                                << u"丂亜丂"_qs << QByteArray("\x1b$(D0!\x1b$B0!\x1b$(D0!\x1b(B\n") << QByteArray();
    QTest::newRow("utf8_invalid_bytes") << QByteArray("\xEF\xBB\xBF\xC0\xAF\n") << QByteArray("\xE3\x81\x82\n") << QByteArray("\xE3\x81")
                                        << u"い"_qs << QByteArray("\xE3\x81\x84\n") << QByteArray("\n");
    QTest::newRow("utf16le") << QByteArray("\xFF\xFE" "a\0\n\0", 6) << QByteArray("b\0\n\0", 4) << QByteArray("d\0", 2)
                             << u"c"_qs << QByteArray("c\0\n\0", 4) << QByteArray("\n\0", 2);
}

// One line replaced through the text control: every byte outside it is written back as it
// was; a file without a final break gains the one its lines use.
void DocumentFilesTest::editChangesOnlyItsLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, after);
    QFETCH(QString, replacement);
    QFETCH(QByteArray, lineBytes);
    QFETCH(QByteArray, ending);
    Desk &desk = *m_desk;
    const QString path = desk.write(u"lines.txt"_qs, before + line + after);
    Form1 *document = desk.open(path);
    TextControl *text = text1(document);
    takeKeptBytesNotice(desk.messages, *document, text->Text());
    const TextCodec codec(document->fileFormat().encoding);
    const qsizetype mark = document->fileFormat().byteOrderMark ? codec.encode(u"\uFEFF").bytes.size() : 0;
    const qsizetype start = codec.decode(QByteArrayView(before).sliced(mark)).text.size();
    const qsizetype length = codec.decode(line).text.size() - 1; // the line break stays
    text->setSelStart(int(start));
    text->setSelLength(int(length));
    text->setSelText(replacement);

    desk.files.Save();
    QVERIFY(desk.messages.shown.isEmpty());
    QCOMPARE(Desk::read(path), before + lineBytes + after + ending);
    QVERIFY(!document->IsChanged());
    // What was written reads back as the document.
    const QString edited = text->Text();
    QCOMPARE(text1(desk.open(path))->Text(), edited + codec.decode(ending).text);
}

void DocumentFilesTest::miswrittenCharacterIsAskedAbout_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("written");
    // EF A1 AF is U+F86F in UTF-8, so after Yes the character itself survives.
    QTest::newRow("yes_saves_in_utf8") << int(MessageAnswer::Yes) << QByteArray("a\xEF\xA1\xAF\r\n");
    QTest::newRow("no_writes_a_question_mark") << int(MessageAnswer::No) << QByteArray("a?\r\n");
    QTest::newRow("cancel_writes_nothing") << int(MessageAnswer::Cancel) << QByteArray("old");
}

// ICU writes the private-use U+F86F with the code of № and reports nothing: the read-back
// finds it, and it is asked about as a character Shift_JIS cannot hold.
void DocumentFilesTest::miswrittenCharacterIsAskedAbout()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, written);
    Desk &desk = *m_desk;
    const QString path = desk.write(u"private.txt"_qs, "old");
    Form1 *document = desk.open(path);
    text1(document)->setText(u"a\uF86F"_qs);
    desk.messages.answers.enqueue(answer);
    desk.files.Save();
    QCOMPARE(desk.messages.shown.size(), 1);
    QCOMPARE(desk.messages.shown[0].title, u"保存できない文字"_qs);
    QVERIFY(desk.messages.shown[0].text.contains(u"1行目: "_qs + QChar(0xF86F)));
    QCOMPARE(Desk::read(path), written);
    QCOMPARE(document->IsChanged(), answer == MessageAnswer::Cancel);
    QCOMPARE(text1(document)->Text(), answer == MessageAnswer::No ? u"a?"_qs : u"a\uF86F"_qs);
    if (answer == MessageAnswer::Cancel)
        QCOMPARE(text1(document)->SelStart(), 1);
}

void DocumentFilesTest::lookAlikesSaveWithoutAQuestion_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("codes"); // of ～ − ‖ ¢ £ ¬ ―
    QTest::newRow("shift_jis") << u"hiragana_short.sjis"_qs
                               << QByteArray("\x81\x60\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA\x81\x5C");
    QTest::newRow("euc_jp") << u"hiragana_short.eucjp"_qs
                            << QByteArray("\xA1\xC1\xA1\xDD\xA1\xC2\xA1\xF1\xA1\xF2\xA2\xCC\xA1\xBD");
    // These are the codes of the EUC-JP row with the high bit of each byte cleared: A1 C1 becomes
    // 21 41, which is the pair !A in ASCII. The escapes around them switch to kanji and back.
    QTest::newRow("jis") << u"hiragana_short.jis"_qs << QByteArray("\x1b$B!A!]!B!q!r\"L!=\x1b(B");
}

// 〜 − ‖ ¢ £ ¬ —, as other programs and input methods give them, are saved in the Japanese
// encodings with the codes of their look-alikes, and nothing is asked.
void DocumentFilesTest::lookAlikesSaveWithoutAQuestion()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, codes);
    Desk &desk = *m_desk;
    // The fixture gives the file enough Japanese text for its encoding to be recognised on
    // opening; the seven signs are then added to a document already in that encoding.
    const QByteArray bytes = fixtureBytes(u"encoding"_qs, fixture);
    const QString path = desk.write(u"dash.txt"_qs, bytes);
    Form1 *document = desk.open(path);
    TextControl *text = text1(document);
    // With the insertion point after the last character and nothing selected, the text set next is
    // appended and the fixture's own bytes are not touched.
    text->setSelStart(text->Text().size());
    text->setSelText(u"\r\n\u301C\u2212\u2016\u00A2\u00A3\u00AC\u2014"_qs);
    desk.files.Save();
    QVERIFY(desk.messages.shown.isEmpty());
    // The first break belongs to the inserted text and the last is the one the save adds.
    QCOMPARE(Desk::read(path), bytes + "\r\n" + codes + "\r\n");
    QVERIFY(!document->IsChanged());
}

void DocumentFilesTest::openPathTakesTheFullPath()
{
    Desk &desk = *m_desk;
    const QString path = desk.write(u"dropped.txt"_qs, "d");
    // The current folder belongs to the whole process. It is put back straight after the call,
    // before any check can leave the test early and pass the change on to later tests.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(desk.dir.path());
    desk.files.openPath(u"dropped.txt"_qs);
    QDir::setCurrent(previous);
    Form1 *document = desk.workspace.activeDocument();
    QVERIFY(document);
    // The file was named relative to the current folder, which has changed again by now. Only a
    // full path in the caption lets a later Save find the same file.
    QCOMPARE(document->caption(), path);
    QCOMPARE(text1(document)->Text(), u"d"_qs);
    QVERIFY(desk.dialogs.openRequests.isEmpty());
}

void DocumentFilesTest::commandsWithoutDocumentDoNothing()
{
    // No window has been opened, so each command has to notice the missing document before it uses
    // it or shows anything.
    Desk &desk = *m_desk;
    desk.files.Save();
    desk.files.SaveAs();
    desk.files.FileMizuhane();
    desk.files.Close();
    QVERIFY(desk.dialogs.saveRequests.isEmpty());
    QVERIFY(desk.messages.shown.isEmpty());
}

// Supplies main with the application object that the windows need and runs the private slots. The
// moc file is included below because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(DocumentFilesTest)
#include "test_documentfiles.moc"
