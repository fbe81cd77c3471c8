// What the clipboard and the writing aids put into a document: its breaks are the
// document's own (the bytes saved hold no break of another kind), and one undo takes
// each insertion back whole.
#include "framefixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// A file that cannot be opened reads as empty, so a save that wrote no file fails the caller's
// check for a final break.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every break in bytes, in order, as written ("\r\n", "\n" or "\r").
QList<QByteArray> breaksIn(const QByteArray &bytes)
{
    QList<QByteArray> breaks;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The pair is tried first and its second byte skipped, or one "\r\n" would count as two
        // breaks. The bytes p\r\nq\nr\rs give "\r\n", "\n" and "\r", in that order. A '\r' in the
        // last place has no byte after it and counts alone.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            breaks << QByteArrayLiteral("\r\n"), ++i;
        else if (bytes[i] == '\r' || bytes[i] == '\n')
            breaks << QByteArray(1, bytes[i]);
    }
    return breaks;
}

// The data tables carry these as int and the tests cast them back. Typed has a row in the break
// table alone, FaceMark in the undo table alone.
enum class Insert { Typed, Pasted, Phrase, Stamp, ReadmeBlock, FaceMark, DiaryEntry };

QWidget *dialogNamed(const QString &name)
{
    // The visibility test passes over a window of the same name that is closed but not yet
    // deleted. With none in sight the result is null, while press() needs an open dialog.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == name && window->isVisible())
            return window;
    }
    return nullptr;
}

void press(QWidget *dialog, const QString &button)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
}
}

class TestInsertions : public QObject
{
    Q_OBJECT

private:
    // One folder serves all the rows and is removed with the test object.
    QTemporaryDir m_dir;

    // Opens a file holding content, or keeps the new document 無題0 when content is null.
    QString openDocument(FrameFixture &f, const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("doc.txt"));
        // The rows share this path: a doc.txt left by the row before could pass for what this row
        // saved.
        QFile::remove(path);
        // isNull() tells QByteArray() from a file that is merely empty. The text set here holds no
        // break, so the count taken from content, zero, is still right for it.
        if (content.isNull()) {
            f.text()->setText(QStringLiteral("one"));
            return path;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        file.close();
        // The answer is queued first, because the open command asks for the file while trigger()
        // runs.
        f.platform.fileDialogs.answers.enqueue(path);
        f.trigger(QStringLiteral("btnOpen"));
        return path;
    }

    // Works through the frame's own actions and dialogs, at the caret or over the selection that
    // the caller has set. The text must be in place on return, since the callers check it at once.
    void insert(FrameFixture &f, Insert how)
    {
        switch (how) {
        // Return brings the one break of the table. The x after it leaves the text without a final
        // break, so saving adds another.
        case Insert::Typed:
            QTest::keyClick(f.text(), Qt::Key_Return);
            QTest::keyClicks(f.text(), QStringLiteral("x"));
            break;
        case Insert::Pasted:
            // Three breaks, one of each kind, as the 3 in the table says; all of them must come
            // out as the document's own.
            f.platform.clipboard.setText(QStringLiteral("p\r\nq\nr\rs")); // from programs of all kinds
            f.trigger(QStringLiteral("btnPaste"));
            break;
        case Insert::Phrase: // a phrase from a settings file written by hand
            // T1 takes the first of the ten phrases; the other nine are left empty.
            f.editor.phrases().setPhrases({QStringLiteral("a\nb"), {}, {}, {}, {}, {}, {}, {}, {}, {}});
            f.trigger(QStringLiteral("T1"));
            break;
        case Insert::Stamp:
            f.trigger(QStringLiteral("EditorDay"));
            break;
        case Insert::ReadmeBlock:
            f.trigger(QStringLiteral("EditorReadme"));
            press(dialogNamed(QStringLiteral("Form7")), QStringLiteral("Command1"));
            break;
        case Insert::FaceMark: {
            f.trigger(QStringLiteral("EditorFacePlus"));
            // This window is used for both presses, so it must still be open after Command1.
            QWidget *form8 = dialogNamed(QStringLiteral("Form8"));
            form8->findChild<QListWidget *>(QStringLiteral("List1"))->setCurrentRow(0);
            press(form8, QStringLiteral("Command1"));
            press(form8, QStringLiteral("Command2"));
            break;
        }
        case Insert::DiaryEntry: // modal: 作成 is pressed from inside its loop
            // Set before the trigger, which does not return until the dialog has closed. The timer
            // fires once the dialog's loop runs, when the dialog is the active modal widget.
            QTimer::singleShot(0, [] { press(QApplication::activeModalWidget(), QStringLiteral("Command3")); });
            f.trigger(QStringLiteral("editorDiaryWizard"));
            break;
        }
    }

private Q_SLOTS:
    void insertedBreaksAreTheDocumentsOwn_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("inserted"); // breaks the insert brings
        const struct
        {
            const char *name;
            QByteArray content, lineBreak;
        } documents[] = {
            {"new", QByteArray(), "\r\n"},
            {"crlf_file", "one\r\ntwo\r\n", "\r\n"},
            {"lf_file", "one\ntwo\n", "\n"},
            {"cr_file", "one\rtwo\r", "\r"},
        };
        const struct
        {
            const char *name;
            Insert how;
            int breaks;
        } inserts[] = {
            {"typed", Insert::Typed, 1},   {"pasted", Insert::Pasted, 3},
            {"phrase", Insert::Phrase, 1}, {"stamp", Insert::Stamp, 1},
            {"readme", Insert::ReadmeBlock, 12}, {"diary", Insert::DiaryEntry, 7},
        };
        // Four documents by six inserts make 24 rows, with names such as lf_file_pasted.
        for (const auto &document : documents) {
            for (const auto &insert : inserts) {
                QTest::addRow("%s_%s", document.name, insert.name)
                    << document.content << document.lineBreak << int(insert.how) << insert.breaks;
            }
        }
    }
    void insertedBreaksAreTheDocumentsOwn()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, lineBreak);
        QFETCH(int, how);
        QFETCH(int, inserted);
        FrameFixture f;
        QVERIFY(f.activateFrame());
        const QString path = openDocument(f, content);
        // With the caret at the end nothing is replaced, so the breaks of content stay and are
        // counted along with the inserted ones.
        f.text()->setSelStart(int(f.text()->Text().size()));
        insert(f, Insert(how));
        QVERIFY(f.active()->IsChanged());
        f.platform.fileDialogs.answers.enqueue(path); // the new document asks for a name
        f.trigger(QStringLiteral("mnuFileSave"));

        // A text that ends without a break is given one on saving: the document's own too.
        const QString text = f.text()->Text();
        // For crlf_file_pasted the text ends in s, so added is 1 and 2 + 3 + 1 = 6 breaks are
        // expected. For new_typed it is 0 + 1 + 1 = 2.
        const int added = text.endsWith(u'\n') || text.endsWith(u'\r') ? 0 : 1;
        const QByteArray saved = bytesOf(path);
        QVERIFY2(saved.endsWith(lineBreak), saved.constData());
        const QList<QByteArray> breaks = breaksIn(saved);
        // Comparing whole lists finds a single break of another kind as well as a wrong count.
        QCOMPARE(breaks, QList<QByteArray>(breaksIn(content).size() + inserted + added, lineBreak));
    }

    void eachInsertionUndoesInOneStep_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("pasted") << int(Insert::Pasted);
        QTest::newRow("phrase") << int(Insert::Phrase);
        QTest::newRow("stamp") << int(Insert::Stamp);
        QTest::newRow("readme_block") << int(Insert::ReadmeBlock); // 22 writes, one undo
        QTest::newRow("face_mark") << int(Insert::FaceMark);
        QTest::newRow("diary_entry") << int(Insert::DiaryEntry);
    }
    void eachInsertionUndoesInOneStep()
    {
        QFETCH(int, how);
        FrameFixture f;
        QVERIFY(f.activateFrame());
        const QString before = QStringLiteral("before\r\nafter");
        f.text()->setText(QStringLiteral("x")); // a write the undo must not reach
        f.text()->setText(before);
        // The word before fills positions 0 to 5, so position 6 and length 2 select exactly the
        // "\r\n".
        f.text()->setSelStart(6);
        f.text()->setSelLength(2); // the selection is replaced
        insert(f, Insert(how));
        // The text has 13 characters, 11 without the selected break. A command that only deleted
        // the selection would leave 11 and fail here.
        QVERIFY(f.text()->Text().size() > before.size() - 2);
        // Triggered once: an insertion recorded as several steps would come back only in part.
        f.trigger(QStringLiteral("EditUndo"));
        QCOMPARE(f.text()->Text(), before);
        QCOMPARE(f.text()->SelText(), QStringLiteral("\r\n")); // the selection comes back
    }
};

QTEST_MAIN(TestInsertions)
#include "test_insertions.moc"
