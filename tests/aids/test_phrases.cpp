/*
 * Checks the ten registered phrases on their whole way: from the settings store into a PhraseBook,
 * through the registration dialog Form6, and into the document by insertPhrase(). Tests of the
 * book's keys use a fake store; those of escaping, damage and failure go through QtSettingsStore
 * and a real INI file, which they write, link or block themselves. init() removes that file,
 * refills the shared book with "なし" and opens a document. Copies, links and folders that a test
 * puts beside or in place of the file are not covered by this, so the test must clear them away
 * itself.
 */
#include "aids/dialogframe.h"
#include "aids/form6.h"
#include "aids/phrasebook.h"
#include "encoding/fixtures.h"
#include "platform/testing/fakes.h"
#include "support/testworkspace.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// QSettings is asked for the path, so the tests touch the same file as the store without repeating
// the rules for where it lies.
QString iniPath()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, u"Mizuhane"_s, u"Mizuhane"_s).fileName();
}

// Makes the folder first, as it may not exist yet, and replaces the whole content. The file is
// closed on return, so a store made afterwards sees all of it.
void writeIni(const QByteArray &content)
{
    QDir().mkpath(QFileInfo(iniPath()).path());
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A file that is missing or cannot be opened gives an empty array. Comparing with QByteArray()
// therefore also checks that no such file was made.
QByteArray readIni(const QString &path = iniPath())
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of a literal that may hold NULs, without its terminator.
template <std::size_t N> QByteArray bytes(const char (&literal)[N])
{
    // The length comes from the array's type; taken from the pointer alone, the text would end at
    // the first NUL, and "\xff\xfe\x00junk" would keep two bytes.
    return QByteArray(literal, N - 1);
}

QStringList tenOf(const QString &phrase)
{
    return QStringList(PhraseBook::SlotCount, phrase);
}

// Slots count from 1 and the list from 0: slot 4 is phrases[3]. slot must lie between 1 and
// SlotCount.
QStringList unregisteredExcept(int slot, const QString &phrase)
{
    QStringList phrases = tenOf(u"なし"_s);
    phrases[slot - 1] = phrase;
    return phrases;
}

// "old" gives old1 to old10. As no two are alike, phrases that changed places would show.
QStringList numbered(const QString &stem)
{
    QStringList phrases;
    for (int slot = 1; slot <= PhraseBook::SlotCount; ++slot)
        phrases << stem + QString::number(slot);
    return phrases;
}
} // namespace

class TestPhrases : public QObject
{
    Q_OBJECT

private:
    TestWorkspace m_workspace;
    FakeSettingsStore m_fakeStore;
    FakeMessageBox m_messages;
    // Built from m_messages, so it must stay declared after it: members are initialised in order
    // of declaration and destroyed in reverse.
    QtSettingsStore m_store{m_messages};
    PhraseBook m_book;
    TextControl *text() { return m_workspace.activeDocument()->Text1(); }

    // Saves from m_book but loads into a new book, so what comes back can only be from the store.
    // m_book keeps the phrases afterwards.
    QStringList savedAndLoaded(const QStringList &phrases)
    {
        m_book.setPhrases(phrases);
        m_book.SavePhrases(m_store);
        PhraseBook loaded;
        loaded.LoadPhrases(m_store);
        return loaded.phrases();
    }

    // The dialog goes by itself some time after one of its buttons closes it. Callers hold it in a
    // QPointer, which then turns null, or delete it themselves.
    Form6 *openForm6()
    {
        auto *dialog = new Form6(m_book, &m_workspace.window());
        dialog->show();
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
        // The store object lives through all tests, so its file is what has to be reset. Removing
        // a file that is not there just returns false.
        QFile::remove(iniPath());
        m_fakeStore = FakeSettingsStore();
        m_book.setPhrases(tenOf(u"なし"_s));
        m_workspace.openDocument();
    }
    void cleanup() { m_workspace.closeAll(); }

    void firstStartReadsUnregistered()
    {
        PhraseBook book;
        // Filled with other phrases first: loading must overwrite a slot for which the store has
        // nothing, not leave it as it was.
        book.setPhrases(numbered(u"old"_s));
        book.LoadPhrases(m_fakeStore);
        QCOMPARE(book.phrases(), tenOf(u"なし"_s));
        insertPhrase(m_workspace, book, 1);
        QCOMPARE(text()->Text(), u"なし"_s);
        QVERIFY(m_workspace.activeDocument()->IsChanged());
    }

    void saveWritesAllTenKeysInOrder()
    {
        m_book.setPhrases(unregisteredExcept(4, u"四"_s));
        m_book.SavePhrases(m_fakeStore);
        QStringList expectedKeys;
        for (int slot = 1; slot <= PhraseBook::SlotCount; ++slot)
            expectedKeys << u"Mizuhane/Tanbun/T%1"_s.arg(slot);
        // The whole list is compared, so an extra key, a missing one or T10 sorted before T2 would
        // fail.
        QCOMPARE(m_fakeStore.writes, expectedKeys);
        QCOMPARE(m_fakeStore.changeSets, 1); // one write of the store, not one per phrase
        QCOMPARE(m_fakeStore.values.value(u"Mizuhane/Tanbun/T4"_s), u"四"_s);
        QCOMPARE(m_fakeStore.values.value(u"Mizuhane/Tanbun/T10"_s), u"なし"_s);
    }

    // Through the real store and its INI file.
    void awkwardPhrasesComeBackExactly_data()
    {
        QTest::addColumn<QString>("phrase");
        // An empty phrase is a value of its own and must not come back as "なし", the default for a
        // missing key.
        QTest::newRow("empty") << QString();
        QTest::newRow("ampersand") << u"R&D && Q&A"_s;
        QTest::newRow("backslashes") << u"C:\\tmp\\ and \\\\share\\"_s;
        QTest::newRow("equals") << u"a=b==c"_s;
        QTest::newRow("semicolon_comment") << u";not a comment"_s;
        QTest::newRow("hash_comment") << u"# not a comment either"_s;
        QTest::newRow("leading_and_trailing_spaces") << u"   spaced   "_s;
        QTest::newRow("japanese") << u"よろしくお願いします。全角　空白"_s;
        // QSettings reads a bare comma in an INI value as the separator of a list.
        QTest::newRow("comma_list") << u"a, b,c"_s;
        QTest::newRow("quotes") << u"\"quoted\" and 'single'"_s;
        // QSettings writes an invalid QVariant this way, so the text must be escaped to come back
        // as text.
        QTest::newRow("variant_marker") << u"@Invalid()"_s;
        QTest::newRow("section_like") << u"[Tanbun]"_s;
        // Five units: a, tab, b, NUL, c. The length is given because the text would otherwise end
        // at the NUL.
        QTest::newRow("tab_and_nul") << QString::fromUtf16(u"a\tb\0c", 5);
        // 𠮷 and 😀 take two UTF-16 units each.
        QTest::newRow("surrogate_pair") << u"𠮷野家😀"_s;
        QTest::newRow("long") << QString(33000, u'長');
    }
    void awkwardPhrasesComeBackExactly()
    {
        QFETCH(QString, phrase);
        // All ten slots are compared, so a phrase that spills into its neighbours fails too.
        QCOMPARE(savedAndLoaded(unregisteredExcept(3, phrase)), unregisteredExcept(3, phrase));
    }

    void emptyPhraseInsertsNothing()
    {
        // Called for the file it writes; the result is not needed. m_book is then loaded from that
        // file.
        savedAndLoaded(unregisteredExcept(2, QString()));
        m_book.LoadPhrases(m_store);
        text()->setText(u"abc"_s);
        text()->setSelStart(1);
        text()->setSelLength(1);
        insertPhrase(m_workspace, m_book, 2);
        // The selected "b" is still replaced, here by nothing.
        QCOMPARE(text()->Text(), u"ac"_s);
    }

    // QSettings must replace the file, never rewrite it in place: a hard link to the old
    // file keeps the old content, and no temporary file is left behind.
    void saveReplacesTheFileWhole()
    {
        savedAndLoaded(numbered(u"old"_s));
        const QString link = iniPath() + u".link"_s;
        // A link left by a run that broke off would make link() fail.
        QFile::remove(link);
        // Both names now lead to the same file. Writing in place would change what is read through
        // the link; a new file put under the old name leaves it alone.
        QCOMPARE(::link(QFile::encodeName(iniPath()).constData(), QFile::encodeName(link).constData()), 0);
        const QByteArray before = readIni();
        QCOMPARE(savedAndLoaded(numbered(u"new"_s)), numbered(u"new"_s));
        QCOMPARE(readIni(link), before);
        // Hidden files are listed too, as a temporary file may have a name that starts with a dot.
        const QStringList left = QFileInfo(iniPath()).dir().entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList({u"Mizuhane.ini"_s, u"Mizuhane.ini.link"_s}));
        QFile::remove(link);
    }

    // Whatever is in the file, the slots get what can be read and "なし" for the rest. A
    // damaged file is told once and kept beside as it was, before the first write.
    void badSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("damaged");
        // 37 is odd, so i * 37 % 256 runs through all 256 byte values before it repeats; 4096
        // bytes hold sixteen such rounds.
        QByteArray binary(4096, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char(i * 37 % 256);
        QTest::newRow("binary_garbage") << binary << tenOf(u"なし"_s) << true;
        // T1 counts although the header above it is not closed, and T2 is "読める" in UTF-8. T3 has
        // no "=" and so no value, which leaves slots 3 to 10 at "なし".
        QTest::newRow("garbage_around_a_good_key")
            << bytes("\xff\xfe\x00junk\n[Tanbun\nT1=x\n[Tanbun]\nT2=\xe8\xaa\xad\xe3\x82\x81\xe3\x82\x8b\n"
                     "\x01\x02=\x03\nT3\n=orphan\n")
            << QStringList{u"x"_s, u"読める"_s} + tenOf(u"なし"_s).mid(2) << true;
        // Each of the two bad bytes becomes one U+FFFD. The literal is split before the b, which
        // would otherwise be read as a further hex digit of \xfe.
        QTest::newRow("invalid_utf8_value")
            << QByteArray("[Tanbun]\nT5=a\xff\xfe" "b\n") << unregisteredExcept(5, u"a\uFFFD\uFFFDb"_s) << true;
        // A comma without quotes is legal, so nothing is reported, and the phrase keeps the comma
        // and the space after it.
        QTest::newRow("hand_written_list") << QByteArray("[Tanbun]\nT4=a, b\n") << unregisteredExcept(4, u"a, b"_s) << false;
        // A T1 outside [Tanbun] is not a phrase, and a section the book does not use is no damage.
        QTest::newRow("other_section_only") << QByteArray("[General]\nT1=no\n") << tenOf(u"なし"_s) << false;
        // The quote runs to the end of the file: the text is kept, yet the file counts as damaged.
        QTest::newRow("truncated_quote") << QByteArray("[Tanbun]\nT7=\"unfinished") << unregisteredExcept(7, u"unfinished"_s)
                                         << true;
        // 2 << 20 is 2097152 characters; length alone is no damage.
        QTest::newRow("oversized_value")
            << QByteArray("[Tanbun]\nT9=") + QByteArray(2 << 20, 'x') + QByteArray("\n")
            << unregisteredExcept(9, QString(2 << 20, u'x')) << false;
        // A junk line, a header cut short and a quote left open amid the ten phrases: each
        // damaged line is skipped or read to its end, and every phrase after it is kept.
        QStringList ten = numbered(u"短文"_s);
        ten[2] = u"unclosed 短文3"_s;
        QTest::newRow("junk_header_and_open_quote") << fixtureBytes(u"settings"_s, u"garbled.ini"_s) << ten << true;
    }
    void badSettingsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QFETCH(bool, damaged);
        // Written before the store is made, so that the store meets the damage on its first read.
        writeIni(content);
        FakeMessageBox messages;
        QtSettingsStore store(messages);
        PhraseBook book;
        book.LoadPhrases(store);
        QCOMPARE(book.phrases(), expected);
        QCOMPARE(messages.shown.size(), damaged ? 1 : 0);
        const QString copy = iniPath() + u".damaged"_s;
        QCOMPARE(readIni(copy), damaged ? content : QByteArray());
        if (damaged)
            QVERIFY2(messages.shown.first().text.contains(copy), qPrintable(messages.shown.first().text));
        // The same store writes and reads again, then m_store reads the result: the phrases must
        // be unchanged and no second message shown.
        book.SavePhrases(store);
        book.LoadPhrases(store);
        PhraseBook reloaded;
        reloaded.LoadPhrases(m_store);
        QCOMPARE(reloaded.phrases(), expected);
        QCOMPARE(messages.shown.size(), damaged ? 1 : 0); // told once
        QCOMPARE(readIni(copy), damaged ? content : QByteArray()); // the copy is never written over
        // init() does not remove the copy. Left here, it would be found by a later row that
        // expects none.
        QFile::remove(copy);
    }

    // A second damage gets a copy of its own: the first one's is the user's.
    void secondDamagedFileGetsItsOwnCopy()
    {
        const QString first = iniPath() + u".damaged"_s;
        writeIni("[Tanbun]\njunk one\nT1=a\n");
        // One box for both stores, so the count at the end takes in both.
        FakeMessageBox messages;
        {
            // The block ends this store before the second file is written; the next store starts
            // anew, as another run would.
            QtSettingsStore store(messages);
            QCOMPARE(store.read(u"Mizuhane"_s, u"Tanbun"_s, u"T1"_s, QString()), u"a"_s);
        }
        writeIni("[Tanbun]\njunk two\nT1=b\n");
        QtSettingsStore store(messages);
        QCOMPARE(store.read(u"Mizuhane"_s, u"Tanbun"_s, u"T1"_s, QString()), u"b"_s);
        // The first copy still holds "junk one", so the second damage went to the name with "-2".
        QCOMPARE(readIni(first), QByteArray("[Tanbun]\njunk one\nT1=a\n"));
        QCOMPARE(readIni(iniPath() + u".damaged-2"_s), QByteArray("[Tanbun]\njunk two\nT1=b\n"));
        QCOMPARE(messages.shown.size(), 2); // once for each store, that is each run
        QFile::remove(first);
        QFile::remove(iniPath() + u".damaged-2"_s);
    }

    // The file cannot be opened at all: start with "なし"; a save destroys nothing in the
    // way, and tells once, with the file, that the settings were not saved.
    void unreadableSettingsFile_data()
    {
        // Two ways to block the file: a folder bears its name, or its parent folder is a plain
        // file.
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("file_is_a_folder") << false;
        QTest::newRow("folder_is_a_file") << true;
    }
    void unreadableSettingsFile()
    {
        QFETCH(bool, folderIsAFile);
        QFile::remove(iniPath());
        const QString inTheWay = folderIsAFile ? QFileInfo(iniPath()).path() : iniPath();
        // Clears whatever stands at that path. For the second row this is the settings folder with
        // all that is left in it.
        QDir(inTheWay).removeRecursively();
        if (folderIsAFile) {
            QFile file(inTheWay);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(inTheWay));
        }
        FakeMessageBox messages;
        QtSettingsStore store(messages);
        // Other phrases first, so that "なし" after the load shows that the slots were really set.
        m_book.setPhrases(numbered(u"kept"_s));
        m_book.LoadPhrases(store);
        QCOMPARE(m_book.phrases(), tenOf(u"なし"_s));
        m_book.SavePhrases(store);
        // One message after a load and a save together.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].style, MessageStyle::Warning);
        QVERIFY(messages.shown[0].text.contains(iniPath()));
        // "Not a directory" is the system's own wording for ENOTDIR, so this row needs system
        // messages in English.
        QVERIFY2(messages.shown[0].text.contains(folderIsAFile ? u"Not a directory"_s : u"フォルダー"_s),
                 qPrintable(messages.shown[0].text));
        m_book.SavePhrases(store);
        QCOMPARE(messages.shown.size(), 1);
        // What stands in the way is still there and still of the same kind after two saves.
        QCOMPARE(QFileInfo(inTheWay).isDir(), !folderIsAFile);
        // The way is cleared for the tests that follow; init() could not remove a folder with
        // QFile::remove(). rmdir() also fails on a folder that is not empty, so it checks that the
        // saves left nothing inside.
        if (folderIsAFile)
            QVERIFY(QFile::remove(inTheWay));
        else
            QVERIFY(QDir().rmdir(inTheWay));
        // m_messages is never reset, so this covers the tests run so far.
        QCOMPARE(m_messages.shown.size(), 0); // the working store has never failed
    }

    void menuCaptionDoublesAmpersands_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << u"なし"_s << u"なし"_s;
        QTest::newRow("one") << u"R&D"_s << u"R&&D"_s;
        QTest::newRow("doubled") << u"&&"_s << u"&&&&"_s;
        QTest::newRow("ends_with") << u"a&"_s << u"a&&"_s;
        // 100 units are the most shown whole; beyond that, 99 and the ellipsis make 100 again.
        QTest::newRow("longest_shown_whole") << QString(100, u'あ') << QString(100, u'あ');
        QTest::newRow("longer_elided") << QString(8 << 20, u'あ') << QString(99, u'あ') + u"…"_s;
        // 101 units are cut to 98 x and one "&", and only then is the "&" doubled. Doubling first
        // could cut a pair in half and leave a lone "&", which a menu takes as a mnemonic.
        QTest::newRow("elided_then_escaped") << QString(98, u'x') + u"&&&"_s << QString(98, u'x') + u"&&…"_s;
        // The 99th unit is the first half of an emoji, so the cut moves back to 98.
        QTest::newRow("no_half_surrogate") << QString(98, u'x') + u"😀😀"_s << QString(98, u'x') + u"…"_s;
    }
    void menuCaptionDoublesAmpersands()
    {
        QFETCH(QString, phrase);
        QFETCH(QString, caption);
        QCOMPARE(menuCaption(phrase), caption);
    }

    // The doubled "&" belongs to the caption alone; the document gets the phrase as stored.
    void phraseInsertedAsRegisteredNotAsCaption()
    {
        m_book.setPhrases(unregisteredExcept(6, u"R&D"_s));
        insertPhrase(m_workspace, m_book, 6);
        QCOMPARE(text()->Text(), u"R&D"_s);
    }

    // Slots 1 to 9 have the key of their number and slot 10 has F11. A number outside 1 to 10
    // gives an empty sequence.
    void shortcutsSkipF10()
    {
        QList<QKeySequence> keys;
        for (int slot = 1; slot <= PhraseBook::SlotCount; ++slot)
            keys << phraseShortcut(slot);
        const QList<QKeySequence> expected{Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5,
                                           Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F11};
        QCOMPARE(keys, expected);
        QVERIFY(phraseShortcut(0).isEmpty());
        QVERIFY(phraseShortcut(11).isEmpty());
    }

    // Slot 11 does not exist and inserts nothing, so "p10" stands alone.
    void slotTenInsertsTheTenthPhrase()
    {
        m_book.setPhrases(numbered(u"p"_s));
        insertPhrase(m_workspace, m_book, 10);
        insertPhrase(m_workspace, m_book, 11);
        QCOMPARE(text()->Text(), u"p10"_s);
    }

    void registrationDialogShowsCurrentPhrases()
    {
        m_book.setPhrases(numbered(u"句"_s));
        QPointer<Form6> dialog = openForm6();
        QCOMPARE(dialog->windowTitle(), u"短文登録（文字数制限なし）"_s);
        // The labels come in the order they were created, which must be that of the slots: label
        // slot - 1 belongs to the box Text<slot>.
        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        QCOMPARE(labels.size(), PhraseBook::SlotCount);
        for (int slot = 1; slot <= PhraseBook::SlotCount; ++slot) {
            auto *box = dialog->findChild<QLineEdit *>(u"Text%1"_s.arg(slot));
            QVERIFY(box);
            QCOMPARE(box->text(), m_book.phrase(slot));
            QCOMPARE(labels.at(slot - 1)->buddy(), box);
        }
        QCOMPARE(labels.first()->text(), u"短文１："_s);
        QCOMPARE(labels.at(8)->text(), u"短文９："_s);
        QCOMPARE(labels.last()->text(), u"短文１０："_s);
        QCOMPARE(dialog->findChild<QPushButton *>(u"Command2"_s)->text(), u"登録"_s);
        QCOMPARE(dialog->findChild<QPushButton *>(u"Command1"_s)->text(), u"キャンセル"_s);
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        // Equal minimum and maximum mean that the dialog cannot be resized.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        delete dialog;
    }

    // The box that gets the focus has its whole text selected, so typing replaces "なし";
    // Tab goes through the ten boxes to the buttons.
    void boxesSelectTheirTextOnFocus()
    {
        QPointer<Form6> dialog = openForm6();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *first = dialog->findChild<QLineEdit *>(u"Text1"_s);
        QCOMPARE(QApplication::focusWidget(), first);
        QCOMPARE(first->selectedText(), u"なし"_s);
        QTest::keyClicks(first, u"abc"_s);
        QCOMPARE(first->text(), u"abc"_s);
        QStringList order;
        // Eleven steps from Text1: nine more boxes, then Command2 and Command1. On the buttons the
        // cast gives null and the check of the selection is skipped.
        for (int n = 2; n <= PhraseBook::SlotCount + 2; ++n) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
            if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
                QCOMPARE(box->selectedText(), u"なし"_s);
        }
        QCOMPARE(order, (QStringList{u"Text2"_s, u"Text3"_s, u"Text4"_s, u"Text5"_s, u"Text6"_s, u"Text7"_s,
                                     u"Text8"_s, u"Text9"_s, u"Text10"_s, u"Command2"_s, u"Command1"_s}));
        delete dialog;
    }

    // A phrase is one line: breaks pasted into a box become spaces.
    void pastedBreaksBecomeSpaces()
    {
        QPointer<Form6> dialog = openForm6();
        auto *box = dialog->findChild<QLineEdit *>(u"Text3"_s);
        // CR LF counts as one break and gives one space; LF and CR alone give one each.
        QGuiApplication::clipboard()->setText(u"a\r\nb\nc\rd"_s);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), u"a b c d"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command2"_s), Qt::LeftButton);
        QCOMPARE(m_book.phrase(3), u"a b c d"_s);
        // If the dialog has already deleted itself, the pointer is null and this does nothing.
        delete dialog;
    }

    void registerSetsAllTenAtOnce()
    {
        m_book.setPhrases(numbered(u"old"_s));
        QPointer<Form6> dialog = openForm6();
        // Longer than 32767, the length at which a QLineEdit cuts its text unless told otherwise,
        // so the boxes must raise that limit.
        const QString longPhrase(40000, u'字');
        dialog->findChild<QLineEdit *>(u"Text1"_s)->setText(QString());
        auto *third = dialog->findChild<QLineEdit *>(u"Text3"_s);
        // End drops a selection and moves behind the text, so that typing adds to "old3" and does
        // not replace it.
        QTest::keyClick(third, Qt::Key_End);
        QTest::keyClicks(third, u"&add"_s);
        dialog->findChild<QLineEdit *>(u"Text10"_s)->setText(longPhrase);
        // The spy starts after setPhrases() above, so it counts what the button causes: one
        // signal, though three phrases change.
        QSignalSpy changed(&m_book, &PhraseBook::phrasesChanged);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command2"_s), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QStringList expected = numbered(u"old"_s);
        expected[0] = QString();
        expected[2] = u"old3&add"_s;
        expected[9] = longPhrase;
        QCOMPARE(m_book.phrases(), expected);
        // The deletion may wait for the event loop, which QTRY_VERIFY keeps running.
        QTRY_VERIFY(!dialog);
    }

    void cancelChangesNothing()
    {
        m_book.setPhrases(numbered(u"old"_s));
        QPointer<Form6> dialog = openForm6();
        dialog->findChild<QLineEdit *>(u"Text2"_s)->setText(u"changed"_s);
        QSignalSpy changed(&m_book, &PhraseBook::phrasesChanged);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_book.phrases(), numbered(u"old"_s));
    }

    // While slot holds a dialog, showSingleInstance() must return that one and not call create.
    // Once Cancel has closed it and slot is null, the next call builds a new dialog from the book,
    // which never got "typed".
    void openingAgainKeepsWhatIsTyped()
    {
        QPointer<Form6> slot;
        auto create = [this] { return new Form6(m_book, &m_workspace.window()); };
        Form6 *first = showSingleInstance(slot, create);
        first->findChild<QLineEdit *>(u"Text5"_s)->setText(u"typed"_s);
        QCOMPARE(showSingleInstance(slot, create), first);
        QCOMPARE(first->findChild<QLineEdit *>(u"Text5"_s)->text(), u"typed"_s);
        QTest::mouseClick(first->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
        QTRY_VERIFY(!slot);
        Form6 *second = showSingleInstance(slot, create);
        QCOMPARE(second->findChild<QLineEdit *>(u"Text5"_s)->text(), u"なし"_s);
        delete second;
    }

    // insertPhrase() must do nothing without an active document, whichever slot is asked for.
    void noDocumentDoesNothing()
    {
        m_workspace.closeAll();
        for (int slot = 1; slot <= PhraseBook::SlotCount; ++slot)
            insertPhrase(m_workspace, m_book, slot);
        QVERIFY(!m_workspace.activeDocument());
    }
};

// One TestPhrases object runs all the tests, so its members carry over from one to the next
// wherever init() does not reset them.
QTEST_MAIN(TestPhrases)
#include "test_phrases.moc"
