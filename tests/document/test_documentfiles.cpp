#include "document/documentfiles.h"
#include "document/form1.h"
#include "document/textcodec.h"
#include "fixtures.h"
#include "platform/testing/fakes.h"
#include "support/testworkspace.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

// A frame's worth of file commands over real document windows, with the platform's
// questions answered by fakes and the files in a temporary folder.
struct Desk
{
    Desk()
    {
        workspace.onCloseRequested = [this](Form1 &document) { return files.confirmClose(document); };
    }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    Form1 *open(const QString &path)
    {
        dialogs.answers.enqueue(path);
        files.Open();
        return workspace.activeDocument();
    }

    int windowCount() { return int(workspace.area().subWindowList().size()); }

    QTemporaryDir dir;
    TestWorkspace workspace;
    FakeMessageBox messages;
    FakeFileDialogs dialogs;
    DocumentFiles files{workspace, messages, dialogs};
};

TextControl *text1(Form1 *document)
{
    return document->findChild<TextControl *>(QStringLiteral("Text1"));
}

// A change that leaves the text as it was: the control writes its own text back.
void touch(Form1 *document)
{
    TextControl *text = text1(document);
    text->setText(text->Text());
    QVERIFY(document->IsChanged());
}

// Whether the window is gone once deferred deletions have run (a closed document window
// deletes itself later).
bool isClosed(const QPointer<Form1> &window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

QString escaped(QByteArrayView bytes)
{
    QString text;
    for (char byte : bytes)
        text += ByteEscape::of(static_cast<uchar>(byte));
    return text;
}

const QString kDlgQtFilter = QStringLiteral(
    "テキスト文書(*.txt*) (*.txt*);;HTMLファイル(*.html*)(*.htm*) (*.htm*);;"
    "Mizuhane専用ファイル(*.mzh*) (*.mzh*);;すべてのファイル(*.*) (*.*)");

} // namespace

// Open, Save, Save As, the own-format save, Close and the save question, driven on real
// document windows.
class DocumentFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<Form1 *>(); }
    void init() { m_desk = std::make_unique<Desk>(); }
    void cleanup() { m_desk.reset(); }

    void opensAndSavesBackExactly_data();
    void opensAndSavesBackExactly();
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
    void undecodableBytesAskForNameOnSave_data();
    void undecodableBytesAskForNameOnSave();
    void openPathTakesTheFullPath();
    void commandsWithoutDocumentDoNothing();

private:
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
    // Each save adds one CR LF, so a file that ended with one ends with two.
    QTest::newRow("crlf_breaks") << QByteArray("a\r\nb\r\n") << u"a\r\nb\r\n"_qs << u"Shift_JIS"_qs << QByteArray("a\r\nb\r\n\r\n");
    QTest::newRow("lf_breaks") << QByteArray("a\nb\n") << u"a\nb\n"_qs << u"Shift_JIS"_qs << QByteArray("a\nb\n\r\n");
    QTest::newRow("cr_breaks") << QByteArray("a\rb\r") << u"a\rb\r"_qs << u"Shift_JIS"_qs << QByteArray("a\rb\r\r\n");
    QTest::newRow("mixed_breaks") << QByteArray("a\r\nb\nc\rd") << u"a\r\nb\nc\rd"_qs << u"Shift_JIS"_qs << QByteArray("a\r\nb\nc\rd\r\n");
    QTest::newRow("shift_jis") << QByteArray("\x93\xFA\x96\x7B\x8C\xEA\r\n") << u"日本語\r\n"_qs << u"Shift_JIS"_qs
                               << QByteArray("\x93\xFA\x96\x7B\x8C\xEA\r\n\r\n");
    QTest::newRow("utf8_without_bom") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\n") << u"日本\n"_qs << u"UTF-8"_qs
                                      << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\n\r\n");
    QTest::newRow("utf8_with_bom") << QByteArray("\xEF\xBB\xBF\xE6\x97\xA5") << u"日"_qs << u"UTF-8 (BOM)"_qs
                                   << QByteArray("\xEF\xBB\xBF\xE6\x97\xA5\r\n");
    QTest::newRow("utf16le_with_bom") << QByteArray("\xFF\xFE\x42\x30\n\0", 6) << u"あ\n"_qs << u"UTF-16LE"_qs
                                      << QByteArray("\xFF\xFE\x42\x30\n\0\r\0\n\0", 10);
    QTest::newRow("invalid_bytes_kept") << QByteArray("\x82\xA0\x80\x82") << u"あ"_qs + escaped("\x80\x82")
                                        << u"Shift_JIS"_qs << QByteArray("\x82\xA0\x80\x82\r\n");
    QTest::newRow("binary_with_nul") << QByteArray("\0\x01\xFF\0", 4) << QChar(0) + (u"\x01"_qs + escaped("\xFF")) + QChar(0)
                                     << u"Shift_JIS"_qs << QByteArray("\0\x01\xFF\0\r\n", 6);
    const QString every = u"encoding"_qs;
    QTest::newRow("every_cp932_double_byte_code")
        << fixtureBytes(every, u"cp932_every_double_byte.sjis"_qs)
        << QString::fromUtf8(fixtureBytes(every, u"cp932_every_double_byte.utf8"_qs)) << u"Shift_JIS"_qs
        << fixtureBytes(every, u"cp932_every_double_byte.canonical.sjis"_qs) + "\r\n";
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
    QVERIFY(desk.messages.shown.isEmpty());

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

void DocumentFilesTest::longFileAsksWhatToRead_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("windows");
    QTest::addColumn<QString>("text");
    // 57001 bytes whose last character, a double-byte one, straddles byte 57000.
    QTest::newRow("no_reads_up_to_the_last_whole_character") << int(MessageAnswer::No) << 1 << QString(56999, u'a');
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
    QVERIFY(desk.messages.shown[0].text.contains(u"57,001"_qs));
    QCOMPARE(desk.messages.shown[0].style, MessageStyle::YesNoCancelQuestion);
    QCOMPARE(desk.windowCount(), windows);
    if (!windows)
        return;
    QCOMPARE(text1(document)->Text(), text);
    QVERIFY(!document->IsChanged());

    touch(document);
    if (answer == MessageAnswer::Yes) {
        desk.files.Save();
        QCOMPARE(Desk::read(path), bytes + "\r\n");
        QVERIFY(desk.dialogs.saveRequests.isEmpty());
        return;
    }
    // The part never read is guarded: Save asks for a name, offering the file's own.
    desk.dialogs.answers.enqueue(std::nullopt);
    desk.files.Save();
    QCOMPARE(desk.dialogs.saveRequests.size(), 1);
    QCOMPARE(desk.dialogs.saveRequests[0].initialName, path);
    QVERIFY(desk.dialogs.saveRequests[0].overwritePrompt);
    QCOMPARE(Desk::read(path), bytes);
    QVERIFY(document->IsChanged());

    // Choosing the file itself (the overwrite prompt agreed) writes what the document holds;
    // from then on Save writes without asking.
    desk.dialogs.answers.enqueue(path);
    desk.files.Save();
    QCOMPARE(Desk::read(path), QByteArray(56999, 'a') + "\r\n");
    text1(document)->setText(u"b"_qs);
    desk.files.Save();
    QCOMPARE(desk.dialogs.saveRequests.size(), 2);
    QCOMPARE(Desk::read(path), QByteArray("b\r\n"));
}

void DocumentFilesTest::saveQuestionOnClose_data()
{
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
    const QString path = desk.write(u"letter.txt"_qs, "old");
    Form1 *document = untitled ? desk.workspace.openDocument() : desk.open(path);
    if (untitled)
        document->setCaption(u"無題1"_qs);
    text1(document)->setText(u"new"_qs);
    desk.messages.answers.enqueue(answer);
    if (untitled)
        desk.dialogs.answers.enqueue(dialogCancelled ? std::nullopt : std::optional(path));
    QPointer<Form1> watched(document);
    const QString caption = document->caption();

    desk.files.Close();

    QCOMPARE(desk.messages.shown.size(), 1);
    const FakeMessageBox::Shown &question = desk.messages.shown[0];
    QCOMPARE(question.text, caption + u"は保存されていません。\r\n変更を保存しますか？"_qs);
    QCOMPARE(question.title, u"保存確認"_qs);
    QCOMPARE(question.style, MessageStyle::YesNoCancelQuestion);
    QCOMPARE(Desk::read(path), saved ? QByteArray("new\r\n") : QByteArray("old"));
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
    QTest::newRow("read_only_file") << QString() << u"読み取り専用"_qs;
    QTest::newRow("missing_folder") << u"no/such/folder/a.txt"_qs << u"フォルダーが見つかりません"_qs;
    QTest::newRow("folder_in_the_way") << u"sub"_qs << u"フォルダーがあります"_qs;
}

void DocumentFilesTest::failedWriteKeepsFileAndDocument()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    Desk &desk = *m_desk;
    QVERIFY(QDir(desk.dir.path()).mkdir(u"sub"_qs));
    const QString path = desk.write(u"kept.txt"_qs, "kept");
    Form1 *document = desk.open(path);
    text1(document)->setText(u"lost?"_qs);
    QString failing = path;
    if (target.isEmpty()) {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        desk.files.Save();
    } else {
        failing = desk.dir.filePath(target);
        desk.dialogs.answers.enqueue(failing);
        desk.files.SaveAs();
    }
    QCOMPARE(desk.messages.shown.size(), 1);
    QCOMPARE(desk.messages.shown[0].style, MessageStyle::Warning);
    QVERIFY(desk.messages.shown[0].text.contains(failing));
    QVERIFY2(desk.messages.shown[0].text.contains(reason), qPrintable(desk.messages.shown[0].text));
    QCOMPARE(Desk::read(path), QByteArray("kept"));
    QVERIFY(document->IsChanged());
    QCOMPARE(document->caption(), path);
    // No temporary file is left behind.
    QCOMPARE(QDir(desk.dir.path()).entryList(QDir::Files), QStringList{u"kept.txt"_qs});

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
    if (name == u"pipe")
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    desk.open(path);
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
    const FileDialogRequest open = desk.dialogs.openRequests.at(0);
    QCOMPARE(open.qtFilter, kDlgQtFilter);
    QCOMPARE(open.defaultSuffix, QString()); // a name typed to open is taken as typed
    QCOMPARE(open.initialName, QString());
    QVERIFY(open.overwritePrompt && open.pathMustExist);

    // DLG serves Open and Save As alike: each offers the name last chosen in the other.
    desk.dialogs.answers.enqueue(b);
    desk.files.SaveAs();
    QCOMPARE(desk.dialogs.saveRequests.at(0).initialName, a);
    QCOMPARE(desk.dialogs.saveRequests.at(0).defaultSuffix, u"txt"_qs);
    QCOMPARE(desk.workspace.activeDocument()->caption(), b);
    desk.dialogs.answers.enqueue(std::nullopt);
    desk.files.Open();
    QCOMPARE(desk.dialogs.openRequests.at(1).initialName, b);
    QCOMPARE(desk.windowCount(), 1);

    // DLGFile keeps a name of its own.
    desk.dialogs.answers.enqueue(c);
    desk.files.FileMizuhane();
    const FileDialogRequest own = desk.dialogs.saveRequests.at(1);
    QCOMPARE(own.qtFilter, u"Mizuhane専用ファイル(*.mzh*) (*.mzh*)"_qs);
    QCOMPARE(own.defaultSuffix, u"mzh"_qs);
    QCOMPARE(own.initialName, QString());
    QCOMPARE(Desk::read(c), QByteArray("a\r\n"));
    QCOMPARE(desk.workspace.activeDocument()->caption(), c);
    QCOMPARE(desk.files.GetSaveFileName2(), QString()); // the queue is empty: a cancel
    QCOMPARE(desk.dialogs.saveRequests.at(2).initialName, c);
    QCOMPARE(desk.files.GetSaveFileName(), QString());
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
    desk.files.SaveAs();
    QCOMPARE(Desk::read(path), QByteArray("\r\n")); // an empty document is CR LF
    QCOMPARE(untitled->caption(), path);

    text1(untitled)->setText(u"x"_qs);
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
    QCOMPARE(desk.windowCount(), 4);
}

void DocumentFilesTest::unsavableCharacters_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("yes_saves_in_utf8") << int(MessageAnswer::Yes)
                                       << QByteArray("abc\r\n\xE6\xA3\xAE\xE9\xB7\x97\xE5\xA4\x96\xF0\x9F\x98\x80\r\n")
                                       << u"UTF-8"_qs;
    QTest::newRow("no_writes_question_marks") << int(MessageAnswer::No) << QByteArray("abc\r\n\x90\x58?\x8A\x4F?\r\n")
                                              << u"Shift_JIS"_qs;
    QTest::newRow("cancel_writes_nothing") << int(MessageAnswer::Cancel) << QByteArray("abc") << u"Shift_JIS"_qs;
}

void DocumentFilesTest::unsavableCharacters()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, written);
    QFETCH(QString, encoding);
    Desk &desk = *m_desk;
    const QString path = desk.write(u"ogai.txt"_qs, "abc");
    Form1 *document = desk.open(path);
    text1(document)->setText(u"abc\r\n森鷗外😀"_qs);
    QSignalSpy formats(&desk.files, &DocumentFiles::fileFormatChanged);
    desk.messages.answers.enqueue(answer);

    desk.files.Save();
    QCOMPARE(desk.messages.shown.size(), 1);
    const QString question = desk.messages.shown[0].text;
    QVERIFY(question.contains(u"2行目: 鷗 (U+9DD7)"_qs));
    QVERIFY(question.contains(u"2行目: 😀 (U+1F600)"_qs));
    QVERIFY(question.contains(u"Shift_JIS"_qs));
    QCOMPARE(desk.messages.shown[0].style, MessageStyle::YesNoCancelQuestion);
    QCOMPARE(Desk::read(path), written);
    QCOMPARE(encodingDisplayName(document->fileFormat()), encoding);
    QCOMPARE(formats.size(), answer == MessageAnswer::Yes ? 1 : 0);
    QCOMPARE(document->IsChanged(), answer == MessageAnswer::Cancel);
    if (answer == MessageAnswer::Cancel) {
        QCOMPARE(text1(document)->SelStart(), 6);
        QCOMPARE(text1(document)->SelText(), u"鷗"_qs);
    }
}

void DocumentFilesTest::undecodableBytesAskForNameOnSave_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("text");
    // 0x29 0x21 is no JIS X 0208 character: a stateful file cannot keep such bytes.
    QTest::newRow("jis_invalid_pair") << QByteArray("\x1b$B0!\x29\x21\x1b(B") << u"JIS"_qs << u"亜\uFFFD"_qs;
    // Kept as it came, the stray byte would put everything typed after it out of step.
    QTest::newRow("utf16_stray_last_byte") << QByteArray("\xFF\xFE" "A\0B\0C", 7) << u"UTF-16LE"_qs
                                           << u"AB\uFFFD"_qs;
}

void DocumentFilesTest::undecodableBytesAskForNameOnSave()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, text);
    Desk &desk = *m_desk;
    const QString path = desk.write(u"mail.txt"_qs, bytes);
    Form1 *document = desk.open(path);
    QCOMPARE(desk.messages.shown.size(), 1);
    QCOMPARE(desk.messages.shown[0].style, MessageStyle::Warning);
    QVERIFY(desk.messages.shown[0].text.contains(path));
    QCOMPARE(encodingDisplayName(document->fileFormat()), encoding);
    QCOMPARE(text1(document)->Text(), text);

    touch(document);
    desk.dialogs.answers.enqueue(std::nullopt);
    desk.files.Save();
    QCOMPARE(desk.dialogs.saveRequests.size(), 1);
    QCOMPARE(desk.dialogs.saveRequests[0].initialName, path);
    QCOMPARE(Desk::read(path), bytes);
}

void DocumentFilesTest::openPathTakesTheFullPath()
{
    Desk &desk = *m_desk;
    const QString path = desk.write(u"dropped.txt"_qs, "d");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(desk.dir.path());
    desk.files.openPath(u"dropped.txt"_qs);
    QDir::setCurrent(previous);
    Form1 *document = desk.workspace.activeDocument();
    QVERIFY(document);
    QCOMPARE(document->caption(), path);
    QCOMPARE(text1(document)->Text(), u"d"_qs);
    QVERIFY(desk.dialogs.openRequests.isEmpty());
}

void DocumentFilesTest::commandsWithoutDocumentDoNothing()
{
    Desk &desk = *m_desk;
    desk.files.Save();
    desk.files.SaveAs();
    desk.files.FileMizuhane();
    desk.files.Close();
    QVERIFY(desk.dialogs.saveRequests.isEmpty());
    QVERIFY(desk.messages.shown.isEmpty());
}

QTEST_MAIN(DocumentFilesTest)
#include "test_documentfiles.moc"
