/*
 * Drives TextDocument through replace, assign, undo and redo, and checks the text along with what
 * the signals tell: rewritten lines, selection, changed flag and file format. ChangeLog joins the
 * two signals of a write, keeping the text at textAboutToChange and storing it with the details at
 * textChanged. Logs and signal spies count from the moment they are made, so a test that wants
 * only the write in question makes them after its setup.
 */
#include "textmodel/textdocument.h"

#include <QSignalSpy>
#include <QTest>

namespace {
using Selection = TextDocument::Selection;

// What one textChanged told, copied out of the signal.
struct Told
{
    QString textBefore; // as textAboutToChange saw it
    TextBuffer::LinesChanged lines;
    bool whole = false;
    Selection selection;
};

// Every write a document tells of, with the text as it was just before.
class ChangeLog
{
public:
    // The lambdas hold this, so they are tied to m_context: when the log goes, its connections go
    // too, even if the document lives on.
    explicit ChangeLog(TextDocument &document)
    {
        QObject::connect(&document, &TextDocument::textAboutToChange, &m_context,
                         [this, &document] { m_before = document.text(); });
        // The change comes by reference, so its parts are copied to be read after the signal has
        // returned.
        QObject::connect(&document, &TextDocument::textChanged, &m_context, [this](const TextDocument::Change &change) {
            told.append({m_before, change.lines, change.whole, change.selection});
        });
    }
    QList<Told> told;

private:
    QObject m_context;
    // Overwritten at each textAboutToChange; the textChanged that follows picks it up.
    QString m_before;
};
}

class TestTextDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaceTellsTheLinesItRewrote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<int>("oldLines");
        QTest::addColumn<int>("newLines");
        QTest::newRow("typed_in_the_second_line") << "a\r\nb\r\nc" << 4 << 4 << "x" << 1 << 1 << 1;
        QTest::newRow("break_typed") << "ab\ncd" << 1 << 1 << "\r\n" << 0 << 1 << 2;
        // Removing the LF at 2 touches the lines on both sides of it: two old lines become one.
        QTest::newRow("two_lines_joined") << "ab\ncd\nef" << 2 << 3 << "" << 0 << 2 << 1;
        QTest::newRow("lf_after_a_cr_joins_its_break") << "a\rb" << 2 << 2 << "\n" << 0 << 2 << 2;
    }
    void replaceTellsTheLinesItRewrote()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, inserted);
        TextDocument document;
        document.assign(text);
        // With the flag down before the spy is made, the replace has to turn it, which gives
        // exactly one signal.
        document.setChanged(false);
        ChangeLog log(document);
        QSignalSpy changed(&document, &TextDocument::changedChanged);

        document.replace(from, to, inserted, EditHistory::Kind::Other, {from, to});
        const QString expected = text.left(from) + inserted + text.mid(to);
        QCOMPARE(document.text(), expected);
        QCOMPARE(log.told.size(), 1);
        const Told &told = log.told.front();
        QCOMPARE(told.textBefore, text);
        QVERIFY(!told.whole);
        QTEST(int(told.lines.firstLine), "firstLine");
        QTEST(int(told.lines.oldLines), "oldLines");
        QTEST(int(told.lines.newLines), "newLines");
        // After a replace the caret stands behind the inserted text with nothing selected.
        QCOMPARE(told.selection.caret, from + inserted.size());
        QCOMPARE(told.selection.anchor, told.selection.caret);
        QCOMPARE(changed.size(), 1);
        QVERIFY(document.isChanged());
    }

    // Each write is taken back to the text and the selection before it, and made again.
    void undoAndRedoGiveBackTextAndSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written"); // empty: a replace of [from, to)
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("inserted");
        // Takes out "bc\r\nd" across a break and leaves "aXYef".
        QTest::newRow("a_selection_replaced") << "abc\r\ndef" << "" << 1 << 6 << "XY";
        QTest::newRow("a_break_deleted") << "ab\r\ncd" << "" << 2 << 4 << "";
        // Differs at both ends only, yet one undo must take back both places. Here 3 and 5 serve
        // only as the selection, since nothing is replaced by range.
        QTest::newRow("whole_text_written") << "one and a long middle that stays one" << "1 and a long middle that stays 1" << 3 << 5 << "";
    }
    void undoAndRedoGiveBackTextAndSelection()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, inserted);
        TextDocument document;
        document.assign(text);
        // The two ends differ in every row, so an undo that swapped anchor and caret would fail.
        const Selection before{to, from};
        if (written.isEmpty())
            document.replace(from, to, inserted, EditHistory::Kind::Other, before);
        else
            document.assign(written, before);
        const QString after = document.text();
        QVERIFY(document.canUndo());
        ChangeLog log(document);

        // The selection passed here is not the one expected back: undo has to tell the one stored
        // with the write, which is checked below.
        document.undo({1, 1});
        QCOMPARE(document.text(), text);
        QVERIFY(document.canRedo());
        document.redo({before.anchor, before.caret});
        QCOMPARE(document.text(), after);
        // Undo and redo tell one change each, even when the write differed in several places.
        QCOMPARE(log.told.size(), 2);
        QCOMPARE(log.told[0].selection.anchor, before.anchor);
        QCOMPARE(log.told[0].selection.caret, before.caret);
        // A redone replace puts the caret behind the inserted text, 1 + 2 = 3 in the first row; a
        // redone whole-text write puts it at 0.
        const qsizetype redoneCaret = written.isEmpty() ? from + inserted.size() : 0;
        QCOMPARE(log.told[1].selection.caret, redoneCaret);
        // Undoing once more shows that the redo left a step that can itself be taken back.
        document.undo({0, 0});
        QCOMPARE(document.text(), text);
    }

    // Filling an empty document (a file just read) leaves nothing to undo.
    void assignIsUndoneOnlyOverText_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("canUndo");
        QTest::newRow("empty_document_filled") << "" << false;
        QTest::newRow("text_written_over") << "old" << true;
    }
    void assignIsUndoneOnlyOverText()
    {
        QFETCH(QString, first);
        TextDocument document;
        // In the "old" row this first write fills an empty document and the second covers real
        // text, so only the second has something to give back.
        document.assign(first);
        document.assign(u"new text"_qs);
        QTEST(document.canUndo(), "canUndo");
        QCOMPARE(document.text(), u"new text"_qs);
    }

    void lineBreakFollowsTheEdits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("lineBreak");
        // With no break in the text to go by, the answer is CRLF.
        QTest::newRow("no_breaks_gives_crlf") << "abc" << "d" << "\r\n";
        QTest::newRow("lf_typed_into_lf_text") << "a\nb" << "\n" << "\n";
        // One CRLF stands against two typed LFs, so the more frequent kind wins over the one that
        // comes first.
        QTest::newRow("lfs_outnumber_the_crlf") << "a\r\nb" << "\n\n" << "\n";
    }
    void lineBreakFollowsTheEdits()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        TextDocument document;
        document.assign(text);
        // Typed at the end after the assign, so the answer must take in the edit and not just the
        // text first given.
        document.replace(text.size(), text.size(), typed, EditHistory::Kind::Typing, {});
        QTEST(document.lineBreak().toString(), "lineBreak");
    }

    void crJoinedByAnLfCountsOnce()
    {
        TextDocument document;
        document.assign(u"a\rb\rc\r"_qs);
        QCOMPARE(document.lineBreak().toString(), u"\r"_qs);
        // Each position is just behind a CR. The LFs already put in move the later ones along, so
        // the places are 2, 4 + 1 and 6 + 2.
        document.replace(2, 2, u"\n", EditHistory::Kind::Typing, {});
        document.replace(5, 5, u"\n", EditHistory::Kind::Typing, {});
        document.replace(8, 8, u"\n", EditHistory::Kind::Typing, {});
        QCOMPARE(document.text(), u"a\r\nb\r\nc\r\n"_qs);
        // Each joined CR must leave the count of lone CRs as its CRLF is counted.
        QCOMPARE(document.lineBreak().toString(), u"\r\n"_qs);
        document.undo({});
        // With two LFs taken back, two lone CRs stand against one CRLF, so the counts have to
        // follow undo as well.
        document.undo({});
        QCOMPARE(document.lineBreak().toString(), u"\r"_qs);
    }

    void fileFormatIsToldWhenSet()
    {
        TextDocument document;
        QSignalSpy formats(&document, &TextDocument::fileFormatChanged);
        FileFormat format;
        format.encoding = TextEncoding::EucJp;
        format.truncated = true;
        document.setFileFormat(format);
        QCOMPARE(formats.size(), 1);
        QCOMPARE(document.fileFormat().encoding, TextEncoding::EucJp);
        QVERIFY(document.fileFormat().mustSaveAs());
    }

    // The flag is told when it turns, not at every write.
    void changedFlagIsToldWhenItTurns()
    {
        TextDocument document;
        QSignalSpy changed(&document, &TextDocument::changedChanged);
        document.replace(0, 0, u"a", EditHistory::Kind::Typing, {});
        document.replace(1, 1, u"b", EditHistory::Kind::Typing, {});
        // The first letter turned the flag; the second found it set and told nothing.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toBool(), true);
        document.setChanged(false);
        document.setChanged(false);
        // The second setChanged(false) changes nothing, so it adds no signal.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed[1][0].toBool(), false);
        // The flag was cleared with both letters in place, so undoing moves the text away from
        // that state and turns the flag on again.
        document.undo({});
        QVERIFY(document.isChanged());
        QCOMPARE(changed.size(), 3);
    }
};

// No test here opens a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestTextDocument)
#include "test_textdocument.moc"
