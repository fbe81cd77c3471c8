/*
 * Drives the text control of a document window as a user would, with keys, mouse, input method,
 * drag and drop and accessibility calls, and compares its text, selection, undo steps and caret
 * rectangle with fixed expectations. Most tests set a text, place the caret or selection, act once
 * or a few times and then read the control back. Positions are UTF-16 units, so a CR LF pair and a
 * surrogate pair count two each. Breaks are compared exactly, never normalised. The tests share
 * nothing but the workspace, whose document is opened before and closed after each run.
 */
#include "support/testworkspace.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// Qt Test finds the private slots through the meta-object and runs them. A slot whose name ends in
// _data is not a test: it fills the rows for the slot named without that ending, which then runs
// once per row.
class TestTextControl : public QObject
{
    Q_OBJECT

private:
    TestWorkspace m_workspace;
    // Looked up on each call instead of being kept, because the active document, and its control
    // with it, is replaced between runs.
    TextControl *control() { return m_workspace.activeDocument()->Text1(); }

private Q_SLOTS:
    // Qt Test calls this before each data row too, not just before each function. Several tests
    // rely on that: they expect an empty document with nothing to undo at their start.
    void init() { m_workspace.openDocument(); }
    void cleanup() { m_workspace.closeAll(); }

    void textKeepsEveryBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("crlf") << QStringLiteral("一行目\r\n二行目\r\n");
        QTest::newRow("lf_unix") << QStringLiteral("a\nb\n");
        QTest::newRow("cr_alone") << QStringLiteral("a\rb\r");
        // Read from the left this has six breaks: CR LF, LF, CR, then LF, CR and CR LF in a row.
        // Merging or reordering neighbours in the last group would show in the comparison.
        QTest::newRow("mixed") << QStringLiteral("a\r\nb\nc\rd\n\r\r\n");
        // Only CR followed by LF makes a pair; in this order they stand for two breaks, and an
        // empty line lies between them.
        QTest::newRow("lf_then_cr_is_two_breaks") << QStringLiteral("a\n\rb");
        QTest::newRow("leading_breaks") << QStringLiteral("\r\n\nx");
        QTest::newRow("empty") << QString();
        // The length is given because reading up to a terminator would stop after the first
        // letter. The literal has eight characters, so 9 units take in its closing NUL as well and
        // the text ends with one.
        QTest::newRow("nul_and_controls") << QString::fromUtf16(u"a\0b\x01\x1f\x7f\tc", 9);
        // QTextDocument gives these three back as a plain space and line feeds in its plain text,
        // so they have to be checked apart from ordinary breaks.
        QTest::newRow("nbsp_and_separators") << QStringLiteral("a\u00a0b\u2028c\u2029d");
        QTest::newRow("surrogates") << QStringLiteral("😀\r\n𠮷");
    }
    void textKeepsEveryBreak()
    {
        QFETCH(QString, text);
        control()->setText(text);
        QCOMPARE(control()->Text(), text);
    }

    void wholeTextWriteAndItsUndoKeepBreaks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString mixed = QStringLiteral("1\n2\r\n3\r4\n5\n6");
        QTest::newRow("one_line_changed") << mixed << QStringLiteral("1\n二\r\n3\r4\n5\n6");
        QTest::newRow("every_line_changed") << mixed << QStringLiteral("a\nb\r\nc\rd\ne\nf");
        QTest::newRow("unix_file_every_line_changed") << QStringLiteral("1\n2\n3\n4") << QStringLiteral("a\nb\nc\nd");
        QTest::newRow("middle_of_a_line") << QStringLiteral("今日は鰻丼を食べた\r\n二行目") << QStringLiteral("今日は天丼を食べた\r\n二行目");
        // The first line grows by two units and the second shrinks by three, so positions after
        // each changed place shift by a different amount on the way there and on the way back.
        QTest::newRow("lines_grow_and_shrink") << QStringLiteral("abc\r\nabcdef\r\nx") << QStringLiteral("abXYc\r\nabf\r\nx");
        // The number of breaks stays at two while the text moves from the first line to the
        // second, so an empty line is met both as source and as result.
        QTest::newRow("line_emptied_and_filled") << QStringLiteral("abc\r\n\r\nz") << QStringLiteral("\r\nnew\r\nz");
        // A write that changes breaks is undone with every break as it was.
        QTest::newRow("unix_file_break_changed") << QStringLiteral("1\n2\n3\n4") << QStringLiteral("1\r\n2\n3\r4");
        // As replace all leaves it: a span per occurrence, undone and redone together.
        const QString lines = QStringLiteral("今日は鰻丼を食べた。\r\n").repeated(50);
        // Each of the 50 occurrences goes from 2 units to 5 and brings a break of its own: 600
        // units become 750, and 50 breaks become 100.
        QTest::newRow("many_places") << lines << QString(lines).replace(u"鰻丼"_qs, u"天ぷら\r\n"_qs);
    }
    void wholeTextWriteAndItsUndoKeepBreaks()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        control()->setText(before);
        // The first write went into an empty document and left nothing to undo. This second one is
        // the only step, however many separate places it changes.
        control()->setText(after);
        QCOMPARE(control()->Text(), after);
        control()->undo();
        QCOMPARE(control()->Text(), before);
        // One undo has to take back the whole write. Had it been recorded as a step per changed
        // line, more would be left here.
        QVERIFY(!control()->canUndo());
        control()->redo();
        QCOMPARE(control()->Text(), after);
    }

    // Whole-text writes that share nothing keep all they replaced: past the text's own
    // size the oldest entry goes, and the newest is still taken back in one step.
    void undoKeepsNoMoreThanTheTextTakes()
    {
        const qsizetype units = 3'000'000; // 6 MB, over the smallest bound
        control()->setText(QString(units, u'a'));
        // The runs have no unit in common, so a step cannot be stored as a small difference and
        // has to hold millions of units.
        control()->setText(QString(units, u'b'));
        control()->setText(QString(units, u'c'));
        control()->undo();
        QCOMPARE(control()->Text(), QString(units, u'b'));
        // The step from the a run to the b run was dropped when the c run was written, so the text
        // cannot go back any further than this.
        QVERIFY(!control()->canUndo());
        control()->redo();
        QCOMPARE(control()->Text(), QString(units, u'c'));
        // Any edit after it pushes the whole write out, being the oldest.
        control()->setSelStart(1);
        // A single letter is enough: the history is trimmed when an entry is added, whatever the
        // size of that entry.
        QTest::keyClick(control(), Qt::Key_X);
        control()->undo();
        // Only the letter is taken back. The step that led from the b run to the c run is gone,
        // hence nothing more to undo.
        QCOMPARE(control()->Text(), QString(units, u'c'));
        QVERIFY(!control()->canUndo());
    }

    // An undo that put in a default break instead of the deleted one would give CR LF here. The
    // file had LF, and that is what has to return.
    void undoOfADeletedBreakRestoresTheFilesBreak()
    {
        control()->setText(QStringLiteral("a\nb\nc"));
        control()->setSelStart(1);
        // The caret stands between a and the first LF, so Delete joins the first two lines and
        // leaves the second LF alone.
        QTest::keyClick(control(), Qt::Key_Delete);
        QCOMPARE(control()->Text(), QStringLiteral("ab\nc"));
        QTest::keyClick(control(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(control()->Text(), QStringLiteral("a\nb\nc"));
    }

    void selectionCountsCrLfAsTwo()
    {
        control()->setText(QStringLiteral("ab\r\ncd\nef"));
        // Units 0 to 3 are a, b, CR and LF, so 4 is the start of the second line. Four units from
        // there are c, d, LF and e, as the lone LF counts one.
        control()->setSelStart(4);
        control()->setSelLength(4);
        QCOMPARE(control()->SelText(), QStringLiteral("cd\ne"));
        QCOMPARE(control()->SelStart(), 4);
        QCOMPARE(control()->SelLength(), 4);
        // The start is set before the length throughout, since the length is measured from it.
        // Units 2 and 3 are exactly the CR LF, which can be selected by itself.
        control()->setSelStart(2);
        control()->setSelLength(2);
        QCOMPARE(control()->SelText(), QStringLiteral("\r\n"));
    }

    void selTextWriteKeepsSurroundingBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        // The inserted text keeps its CR LF although the document uses LF: a write by call is
        // taken literally, unlike a typed break. Four units go in at 1, so the caret ends at 5.
        QTest::newRow("insert_into_lf_line") << "ab\ncd" << 1 << 0 << "x\r\ny" << "ax\r\nyb\ncd" << 5;
        // The three units from 1 are LF, b and CR. The LF put in their place moves the caret to 1
        // + 1 = 2.
        QTest::newRow("replace_across_breaks") << "a\nb\rc" << 1 << 3 << "\n" << "a\nc" << 2;
        QTest::newRow("delete_selection") << "a\r\nb" << 0 << 3 << "" << "b" << 0;
        // Start 2 equals the text's length, the last valid position. The lone CR before it stays a
        // CR.
        QTest::newRow("append_at_end") << "a\r" << 2 << 0 << "z" << "a\rz" << 3;
    }
    void selTextWriteKeepsSurroundingBreaks()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        control()->setText(text);
        control()->setSelStart(start);
        control()->setSelLength(length);
        control()->setSelText(inserted);
        QCOMPARE(control()->Text(), expected);
        // The caret ends behind the inserted text, at start plus its length, and nothing stays
        // selected.
        QCOMPARE(control()->SelStart(), caret);
        QCOMPARE(control()->SelLength(), 0);
    }

    void successiveSelTextWritesFollowOneAnother()
    {
        // The document is empty and the selection stands at 0. Because each write leaves the caret
        // behind what it put in, the second lands after the first with no positioning between
        // them.
        control()->setSelText(QStringLiteral("お天気：晴れ\r\n"));
        control()->setSelText(QStringLiteral("1999/03/05\r\n"));
        QCOMPARE(control()->Text(), QStringLiteral("お天気：晴れ\r\n1999/03/05\r\n"));
    }

    void textReadFollowsEveryEdit()
    {
        control()->setText(QStringLiteral("ab\ncd"));
        QCOMPARE(control()->Text(), QStringLiteral("ab\ncd")); // now cached
        control()->setSelStart(1);
        // Typed after the text has been read once, so a copy kept from that read must be renewed
        // or the next comparison sees the old text.
        QTest::keyClicks(control(), QStringLiteral("xy"));
        QCOMPARE(control()->Text(), QStringLiteral("axyb\ncd"));
        QTest::keyClick(control(), Qt::Key_Backspace);
        QCOMPARE(control()->Text(), QStringLiteral("axb\ncd"));
        control()->setSelStart(2);
        // In "axb\ncd" the three units from 2 are b, LF and c. Typing over them leaves a, x, Z and
        // d, with the caret behind Z at 3.
        control()->setSelLength(3);
        QCOMPARE(control()->SelText(), QStringLiteral("b\nc"));
        QTest::keyClicks(control(), QStringLiteral("Z"));
        QCOMPARE(control()->Text(), QStringLiteral("axZd"));
        QCOMPARE(control()->SelStart(), 3);
    }

    // A typed break is the one most lines of the document end with, CR LF without any.
    void typedBreakIsTheDocumentsOwn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        // With no break to go by, CR LF is used.
        QTest::newRow("no_breaks") << "abcd" << int(Qt::NoModifier) << "a\r\nxbcd";
        QTest::newRow("crlf_shift_enter") << "ab\r\ncd" << int(Qt::ShiftModifier) << "a\r\nxb\r\ncd";
        QTest::newRow("lf") << "ab\ncd" << int(Qt::NoModifier) << "a\nxb\ncd";
        QTest::newRow("lf_shift_enter") << "ab\ncd" << int(Qt::ShiftModifier) << "a\nxb\ncd";
        QTest::newRow("cr") << "ab\rcd\re" << int(Qt::NoModifier) << "a\rxb\rcd\re";
        // Two LF against one CR LF. The break nearest the caret plays no part, only the counts do.
        QTest::newRow("mostly_lf") << "ab\ncd\r\ne\nf" << int(Qt::NoModifier) << "a\nxb\ncd\r\ne\nf";
        // One LF and one CR LF: with equal counts CR LF wins.
        QTest::newRow("tie_goes_to_crlf") << "ab\ncd\r\ne" << int(Qt::NoModifier) << "a\r\nxb\ncd\r\ne";
    }
    void typedBreakIsTheDocumentsOwn()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        control()->setText(text);
        control()->setSelStart(1);
        // The caret is inside the first line, after a, so the new break splits that line in two.
        QTest::keyClick(control(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        // The letter shows where Return left the caret. Had it stopped between CR and LF, the x
        // would split the pair.
        QTest::keyClicks(control(), QStringLiteral("x"));
        QCOMPARE(control()->Text(), expected);
    }

    // The document's break is kept up to date edit by edit; edits that make or split a
    // CR LF at their edges change it, and so do their undo and redo.
    void documentsBreakFollowsEdits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("lineBreak");
        // Before the edit there are two CR, two LF and one CR LF. The LF put in at 2 joins the CR
        // at 1, which leaves one CR, two LF and two CR LF, and the tie goes to CR LF. Undo has to
        // split that pair again.
        QTest::newRow("lf_after_cr_makes_crlf") << "a\rb\rc\nd\ne\r\n" << 2 << 0 << "\n" << "\r\n";
        // Removing the x at 2 brings the CR at 1 next to the LF at 3. Two CR, two LF and one CR LF
        // become one, one and two, though no break was typed or deleted.
        QTest::newRow("deleting_between_cr_and_lf") << "a\rx\nb\nc\r\nd\r" << 2 << 1 << "" << "\r\n";
        // Two CR LF and two LF are a tie for CR LF; taking one pair away tips it to LF.
        QTest::newRow("deleting_a_crlf") << "a\r\nb\r\nc\nd\n" << 1 << 2 << "" << "\n";
        // The inserted text alone brings two LF and one CR LF into a document that had no break.
        QTest::newRow("inserted_breaks_count") << "ab" << 1 << 0 << "\n\n\r\n" << "\n";
        QTest::newRow("whole_text_replaced") << "a\nb\nc" << 0 << 5 << "x\ry" << "\r";
    }
    void documentsBreakFollowsEdits()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, inserted);
        QFETCH(QString, lineBreak);
        control()->setText(text);
        // A copy of its own, because it is compared again after the edit and its undo.
        const QString before = control()->lineBreak().toString();
        // The control's answer is checked against a fresh count over the whole text, so counts
        // that drift while being updated are noticed.
        QCOMPARE(before, LineBreaks::dominant(text).toString());
        control()->setSelStart(start);
        control()->setSelLength(length);
        control()->setSelText(inserted);
        QCOMPARE(control()->lineBreak().toString(), lineBreak);
        QCOMPARE(lineBreak, LineBreaks::dominant(control()->Text()).toString()); // the row itself is right
        control()->undo();
        QCOMPARE(control()->lineBreak().toString(), before);
        control()->redo();
        QCOMPARE(control()->lineBreak().toString(), lineBreak);
    }

    void inputMethodPreeditThenCommit()
    {
        // Qt delivers composed input only to widgets that have this attribute set.
        QVERIFY(control()->testAttribute(Qt::WA_InputMethodEnabled));
        control()->setText(QStringLiteral("「」"));
        control()->setSelStart(1);
        QInputMethodEvent preedit(QStringLiteral("にほん"), {});
        QApplication::sendEvent(control(), &preedit);
        QCOMPARE(control()->Text(), QStringLiteral("「」")); // shown inline, not yet text
        // The commit event has an empty composition string, so it ends the composition and in the
        // same step puts its text at the caret, between the two brackets.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("日本"));
        QApplication::sendEvent(control(), &commit);
        QCOMPARE(control()->Text(), QStringLiteral("「日本」"));
        QVERIFY(m_workspace.activeDocument()->IsChanged());
    }

    void commandWriteEndsTheComposition()
    {
        control()->setText(QStringLiteral("一行目\r\n二行目"));
        control()->setSelStart(0);
        // The composition is left open on purpose: the write that follows arrives while these four
        // characters are still drawn at the caret.
        QInputMethodEvent preedit(QStringLiteral("にほんご"), {});
        QApplication::sendEvent(control(), &preedit);
        control()->setSelText(QStringLiteral("\r\n"));
        QCOMPARE(control()->Text(), QStringLiteral("\r\n一行目\r\n二行目"));
        // The caret stands at the start of the second line, with nothing composed before it.
        const QRect caret = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The first line is now empty, so position 0 is at the left edge. Were the four composed
        // characters still laid out before the caret, its earlier x would lie four cells to the
        // right of this one.
        control()->setSelStart(0);
        QCOMPARE(control()->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), caret.x());
    }

    void everyWriteRaisesChange()
    {
        QSignalSpy changes(control(), &TextControl::Change);
        control()->setText(QStringLiteral("abc"));
        QVERIFY(changes.count() >= 1);
        // The counts are compared for growth and not for an exact number, so one write may raise
        // the signal more than once.
        const int afterText = changes.count();
        control()->setSelText(QStringLiteral("x"));
        QVERIFY(changes.count() > afterText);
        const int afterSel = changes.count();
        QTest::keyClicks(control(), QStringLiteral("y"));
        QVERIFY(changes.count() > afterSel);
        QVERIFY(m_workspace.activeDocument()->IsChanged());
    }

    // A write to the document from outside the control (a file read, a restored text) is
    // shown as one of its own: text, caret, the lines drawn, Change.
    void controlShowsWritesToItsDocument_data()
    {
        QTest::addColumn<bool>("whole");
        // QTEST needs the column to hold the very type of the value it compares, here what
        // SelStart returns, and so not int.
        QTest::addColumn<qsizetype>("caret");
        // Five units from 3, the break and the second line, give way to one full stop, and the
        // caret goes behind it at 3 + 1.
        QTest::newRow("replace") << false << qsizetype(4);
        QTest::newRow("assign") << true << qsizetype(0);
    }
    void controlShowsWritesToItsDocument()
    {
        QFETCH(bool, whole);
        control()->setText(QStringLiteral("一行目\r\n二行目"));
        // Position 8 is the end of the text. Both rows leave a shorter text, of 4 and of 7 units,
        // so a caret left where it was would lie outside it.
        control()->setSelStart(8);
        // Created after the setup writes, so the count of one below covers the document write
        // alone.
        QSignalSpy changes(control(), &TextControl::Change);
        TextDocument &document = m_workspace.activeDocument()->document();
        if (whole)
            document.assign(QStringLiteral("新しい\r\n文章"));
        else
            document.replace(3, 5, u"。", EditHistory::Kind::Other, {8, 8});
        QCOMPARE(control()->Text(), document.text());
        QCOMPARE(changes.count(), 1);
        QTEST(control()->SelStart(), "caret");
        QCOMPARE(control()->SelLength(), 0);
        // The caret is drawn where a control given the new text puts it.
        const QRect caret = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The reference is a second control that never saw the old text. It gets the same size so
        // that both lay the text out alike; a difference in the rectangles then means stale layout
        // in the first.
        TextControl fresh;
        fresh.resize(control()->size());
        fresh.setText(document.text());
        fresh.setSelStart(control()->SelStart());
        QCOMPARE(fresh.inputMethodQuery(Qt::ImCursorRectangle).toRect(), caret);
    }

    void undoRestoresAndReportsAvailability()
    {
        control()->setText(QStringLiteral("abc"));
        QVERIFY(!control()->canUndo()); // filling an empty document is not undoable
        control()->setSelStart(3);
        QTest::keyClicks(control(), QStringLiteral("d"));
        QVERIFY(control()->canUndo());
        control()->undo();
        QCOMPARE(control()->Text(), QStringLiteral("abc"));
    }

    void caretKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("right_steps_over_crlf") << "a\r\nb" << 1 << int(Qt::Key_Right) << none << 3 << 0;
        QTest::newRow("left_steps_over_crlf") << "a\r\nb" << 3 << int(Qt::Key_Left) << none << 1 << 0;
        QTest::newRow("right_steps_over_surrogates") << "a😀b" << 1 << int(Qt::Key_Right) << none << 3 << 0;
        // The lines start at 0, 5 and 8. Column 3 does not exist in "xy", so the caret stops at
        // that line's end, 5 + 2 = 7.
        QTest::newRow("down_keeps_the_column") << "abcd\nxy\nefgh" << 3 << int(Qt::Key_Down) << none << 7 << 0;
        // Columns go by width, not by characters. One kanji takes two half-width columns, so from
        // behind it the caret comes down after two Latin letters, 4 + 2 = 6.
        QTest::newRow("down_on_the_grid") << "漢字\r\nabcd" << 1 << int(Qt::Key_Down) << none << 6 << 0;
        QTest::newRow("up_on_the_first_line_goes_home") << "abc\nd" << 2 << int(Qt::Key_Up) << none << 0 << 0;
        QTest::newRow("end_stops_before_the_break") << "abc\r\nd" << 1 << int(Qt::Key_End) << none << 3 << 0;
        // The caret itself moves to 3, yet the start is reported as the lower end with a positive
        // length, whichever way the selection was made.
        QTest::newRow("shift_home_selects_to_line_start") << "ab\ncd" << 5 << int(Qt::Key_Home) << shift << 3 << 2;
        // The text ends with a break, so its end at 6 is on the empty last line.
        QTest::newRow("ctrl_end_goes_to_the_end") << "a\r\nb\r\n" << 0 << int(Qt::Key_End) << ctrl << 6 << 0;
        QTest::newRow("ctrl_a_selects_all") << "a\r\nb" << 1 << int(Qt::Key_A) << ctrl << 0 << 4;
    }
    void caretKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        control()->setText(text);
        control()->setSelStart(caret);
        QTest::keyClick(control(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Cast because the columns are declared as int and QTEST compares like types only.
        QTEST(int(control()->SelStart()), "selStart");
        QTEST(int(control()->SelLength()), "selLength");
        QCOMPARE(control()->Text(), text);
    }

    void columnIsKeptThroughAShortLine()
    {
        control()->setText(QStringLiteral("abcd\nxy\nefgh"));
        control()->setSelStart(3);
        QTest::keyClick(control(), Qt::Key_Down);
        QCOMPARE(control()->SelStart(), 7); // the end of "xy"
        QTest::keyClick(control(), Qt::Key_Down);
        QCOMPARE(control()->SelStart(), 11);
        // Two steps left take the caret from 11 to 9, column 1 of the last line. Up then gives 5 +
        // 1 = 6; with the old column 3 still remembered it would stop at 7.
        QTest::keyClick(control(), Qt::Key_Left);
        QTest::keyClick(control(), Qt::Key_Left);
        QTest::keyClick(control(), Qt::Key_Up);
        QCOMPARE(control()->SelStart(), 6); // a sideways move set a new column
    }

    void deletingKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backspace_takes_a_whole_crlf") << "a\r\nb" << 3 << int(Qt::Key_Backspace) << "ab";
        QTest::newRow("delete_takes_a_whole_crlf") << "a\r\nb" << 1 << int(Qt::Key_Delete) << "ab";
        QTest::newRow("backspace_takes_a_surrogate_pair") << "a😀" << 3 << int(Qt::Key_Backspace) << "a";
        // Backspace takes a whole cluster, except that a letter loses only its last mark.
        const int back = Qt::Key_Backspace, forward = Qt::Key_Delete;
        // The carets in the rows are ends counted in units: a flag is two surrogate pairs, 4
        // units, and the kanji with its variation selector is 1 + 2 = 3.
        const QString flag = QStringLiteral("🇯🇵"), variation = QStringLiteral("葛\U000E0100");
        // Three pairs and two joiners make 8 units, so the caret behind "x" and the family is 9.
        // The thumb and its skin tone are a pair each, 4 in all.
        const QString family = QStringLiteral("👨\u200d👩\u200d👧"), toned = QStringLiteral("👍🏽");
        const QString keycap = QStringLiteral("1\ufe0f\u20e3"), heart = QStringLiteral("\u2764\ufe0f");
        const QString marked = QStringLiteral("e\u0301\u0323"), jamo = QStringLiteral("\u1100\u1161\u11a8");
        QTest::newRow("backspace_takes_a_whole_flag") << "a" + flag << 5 << back << "a";
        // Four regional indicators in a row have to be paired from the front: only the last two
        // go, and the first flag stays whole.
        QTest::newRow("backspace_takes_one_flag_of_two") << flag + flag << 8 << back << flag;
        QTest::newRow("backspace_takes_a_variation_sequence") << variation + "城" << 3 << back << "城";
        QTest::newRow("backspace_takes_a_joined_emoji_sequence") << "x" + family << 9 << back << "x";
        QTest::newRow("backspace_takes_a_skin_tone_with_its_emoji") << toned + "b" << 4 << back << "b";
        QTest::newRow("backspace_takes_a_keycap") << keycap << 3 << back << "";
        QTest::newRow("backspace_takes_an_emoji_presentation") << heart << 2 << back << "";
        // Only U+0323 goes; the e and its acute accent stay. Compare the Delete row for the same
        // text, where the letter goes with both marks.
        QTest::newRow("backspace_takes_the_last_mark_only") << marked << 3 << back << "e\u0301";
        QTest::newRow("backspace_takes_a_voicing_mark_only") << "か\u3099" << 2 << back << "か";
        // The three jamo form one syllable and are not marks on a letter, so the exception for
        // marks does not apply and all go together.
        QTest::newRow("backspace_takes_a_hangul_syllable_of_jamo") << jamo << 3 << back << "";
        QTest::newRow("delete_takes_a_whole_flag") << flag + "a" << 0 << forward << "a";
        QTest::newRow("delete_takes_a_variation_sequence") << variation + "城" << 0 << forward << "城";
        QTest::newRow("delete_takes_a_joined_emoji_sequence") << family + "x" << 0 << forward << "x";
        QTest::newRow("delete_takes_a_letter_with_its_marks") << marked + "x" << 0 << forward << "x";
        // Tab has to reach the text instead of moving the focus to another widget.
        QTest::newRow("tab_types_a_tab") << "ab" << 1 << int(Qt::Key_Tab) << "a\tb";
        QTest::newRow("backtab_types_nothing") << "ab" << 1 << int(Qt::Key_Backtab) << "ab";
    }
    void deletingKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        control()->setText(text);
        control()->setSelStart(caret);
        QTest::keyClick(control(), Qt::Key(key));
        QTEST(control()->Text(), "expected");
    }

    void typingIsUndoneAsOneStepAndRedone()
    {
        control()->setText(QStringLiteral("x"));
        control()->setSelStart(1);
        QTest::keyClicks(control(), QStringLiteral("abc"));
        // The caret goes from 4 to 3, so the d lands before the c. The move also closes the run
        // "abc", although no time has passed.
        QTest::keyClick(control(), Qt::Key_Left);
        QTest::keyClicks(control(), QStringLiteral("d"));
        QCOMPARE(control()->Text(), QStringLiteral("xabdc"));
        control()->undo();
        QCOMPARE(control()->Text(), QStringLiteral("xabc")); // moving the caret ended the first run
        control()->undo();
        QCOMPARE(control()->Text(), QStringLiteral("x"));
        QVERIFY(!control()->canUndo());
        // One redo brings back the first run only, with the d still waiting to be redone. The
        // caret is behind the c again, which is why the e typed next lands at the end.
        QTest::keyClick(control(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(control()->Text(), QStringLiteral("xabc"));
        QTest::keyClicks(control(), QStringLiteral("e")); // a new edit drops what could be redone
        control()->redo();
        QCOMPARE(control()->Text(), QStringLiteral("xabce"));
    }

    // Each row: what the writer does, then the text after each Ctrl+Z in turn, down to
    // the empty document. "ime X" composes X and commits it through the input method,
    // "pause" lets the typing clock run past a pause.
    void undoStepsOfATypingSequence_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("afterEachUndo");
        QTest::newRow("run_of_letters") << QStringList{"type abc"} << QStringList{""};
        // The break is a step by itself: it belongs neither to the letters before it nor to those
        // after it.
        QTest::newRow("break_ends_the_step")
            << QStringList{"type abc", "return", "type def"} << QStringList{"abc\r\n", "abc", ""};
        QTest::newRow("breaks_one_by_one")
            << QStringList{"type ab", "return", "return"} << QStringList{"ab\r\n", "ab", ""};
        QTest::newRow("pause_ends_the_step")
            << QStringList{"type ab", "pause", "type cd"} << QStringList{"ab", ""};
        // The wait is one millisecond short of the pause, so this row and the one above fix the
        // limit: a gap of exactly the pause already starts a new step.
        QTest::newRow("no_pause_no_new_step")
            << QStringList{"type ab", "wait", "type cd"} << QStringList{""};
        // The space goes with the word before it, so the first undo removes "cd" and leaves "ab"
        // with its space.
        QTest::newRow("latin_words_one_by_one")
            << QStringList{"type ab cd"} << QStringList{"ab ", ""};
        // Typed in Mozc: kinou Space Return Return ashita Space Return Return.
        QTest::newRow("each_commit_a_step")
            << QStringList{"ime 昨日", "return", "ime 明日", "return"}
            << QStringList{"昨日\r\n明日", "昨日\r\n", "昨日", ""};
        // A commit joins neither the typing before it nor the typing after it, even with no time
        // between them.
        QTest::newRow("commit_apart_from_typing")
            << QStringList{"type ab", "ime 日本", "type cd"} << QStringList{"ab日本", "ab", ""};
        // The three undos give back the second deletion, the first deletion and then all the
        // typing. Deleting never joins the typing it follows.
        QTest::newRow("deleting_after_a_pause")
            << QStringList{"type abcd", "backspace", "pause", "backspace"} << QStringList{"abc", "abcd", ""};
        QTest::newRow("deleting_on_one_step")
            << QStringList{"type abcd", "backspace", "backspace"} << QStringList{"abcd", ""};
    }
    void undoStepsOfATypingSequence()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, afterEachUndo);
        qint64 now = 1000000;
        // Time moves only where the loop below moves it, so a slow machine cannot split a step.
        // The capture is by reference so that later changes to now reach the control.
        control()->setTypingClock([&now] { return now; });
        for (const QString &action : actions) {
            // Takes all that follows the first space, so "type ab cd" gives "ab cd" with its inner
            // space. An action of one word gives an empty argument.
            const QString argument = action.section(u' ', 1);
            if (action.startsWith(u"type "))
                QTest::keyClicks(control(), argument);
            else if (action == u"return")
                QTest::keyClick(control(), Qt::Key_Return);
            else if (action == u"backspace")
                QTest::keyClick(control(), Qt::Key_Backspace);
            else if (action == u"pause")
                now += EditHistory::kPauseMs;
            else if (action == u"wait")
                now += EditHistory::kPauseMs - 1;
            else if (action.startsWith(u"ime ")) {
                QInputMethodEvent preedit(argument, {});
                QApplication::sendEvent(control(), &preedit);
                QInputMethodEvent commit;
                commit.setCommitString(argument);
                QApplication::sendEvent(control(), &commit);
            } else
                QFAIL(qPrintable(action));
        }
        for (const QString &expected : afterEachUndo) {
            // Checked before each undo so that a list with too many entries fails here; one with
            // too few fails at the check after the loop.
            QVERIFY(control()->canUndo());
            QTest::keyClick(control(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(control()->Text(), expected);
        }
        QVERIFY(!control()->canUndo());
    }

    // Ctrl+Y whatever the desktop's own redo key, and Ctrl+Shift+Z as well.
    void redoKeys_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::newRow("ctrl_y") << int(Qt::ControlModifier) << int(Qt::Key_Y);
        QTest::newRow("ctrl_shift_z") << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
    }
    void redoKeys()
    {
        QFETCH(int, modifiers);
        QFETCH(int, key);
        // Three letters without a pause are one step, so a single undo empties the text and a
        // single redo has to restore it and leave nothing to redo.
        QTest::keyClicks(control(), QStringLiteral("abc"));
        control()->undo();
        QVERIFY(control()->canRedo());
        QTest::keyClick(control(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(control()->Text(), QStringLiteral("abc"));
        QVERIFY(!control()->canRedo());
    }

    void clickPutsTheCaretWhereTheCharacterIs()
    {
        control()->setText(QStringLiteral("一行目\r\n二行目です"));
        control()->setSelStart(0);
        // Just into the third character of the second line, a third of a cell past two.
        const QRect first = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetricsF metrics(control()->font());
        // The caret rectangle is in the control's coordinates while the click is sent to the
        // viewport, hence the subtraction. Adding the caret's height moves the point down by one
        // line.
        const QPoint target(first.center().x() + int(2.3 * metrics.horizontalAdvance(QStringLiteral("漢"))) - control()->viewport()->x(),
                            first.center().y() + first.height() - control()->viewport()->y());
        QTest::mouseClick(control()->viewport(), Qt::LeftButton, {}, target);
        // The second line starts at 5, behind three characters and CR LF. At 2.3 cells the nearest
        // caret stop is the one after two characters.
        QCOMPARE(control()->SelStart(), 5 + 2);
    }

    void doubleClickSelectsTheWordClicked_data()
    {
        QTest::addColumn<QString>("line");
        // A Latin letter takes half a cell, so in "abc def" 1.4 falls in the c, which spans 1.0 to
        // 1.5, and 2.1 in the d, which starts at 2.0.
        QTest::addColumn<qreal>("cells"); // from the line's start, in full-width cells
        QTest::addColumn<QString>("word");
        QTest::newRow("ideograph_left_half") << "二行目です" << 2.3 << "目";
        // The character under the pointer, not the caret stop nearest it, and its word.
        QTest::newRow("ideograph_right_half") << "二行目です" << 0.8 << "二";
        // The point is over the third character, but the nearest caret stop is 3, where the next
        // word begins. Choosing by that stop would select the kana after it.
        QTest::newRow("kanji_word_right_half") << "日本語と英語" << 2.8 << "日本語";
        QTest::newRow("kana_after_kanji_left_half") << "日本語と英語" << 3.2 << "と";
        QTest::newRow("okurigana_joins_its_kanji") << "今日は良い天気です。" << 4.4 << "良い";
        QTest::newRow("kana_word") << "今日は良い天気です。" << 7.9 << "です";
        // Four full cells come before the E, so 5.3 is 1.3 cells into the word, over its third
        // letter.
        QTest::newRow("latin_between_japanese") << "日本語とEnglishの文" << 5.3 << "English";
        QTest::newRow("full_stop_alone") << "今日は良い天気です。" << 9.5 << "。";
        QTest::newRow("latin_last_letter_right_half") << "abc def" << 1.4 << "abc";
        QTest::newRow("latin_first_letter") << "abc def" << 2.1 << "def";
    }
    void doubleClickSelectsTheWordClicked()
    {
        QFETCH(QString, line);
        QFETCH(qreal, cells);
        QFETCH(QString, word);
        control()->setText(line);
        control()->setSelStart(0);
        const QRect first = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const qreal cell = QFontMetricsF(control()->font()).horizontalAdvance(QStringLiteral("漢"));
        const QPoint target(first.center().x() + int(cells * cell) - control()->viewport()->x(),
                            first.center().y() - control()->viewport()->y());
        QTest::mouseDClick(control()->viewport(), Qt::LeftButton, {}, target);
        QCOMPARE(control()->SelText(), word);
    }

    // Ctrl+Right and Ctrl+Left from one end of the line to the other stop at each word.
    void wordMovesStopAtJapaneseWords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("stops");
        QTest::newRow("kanji_kana_and_full_stop") << "今日は良い天気です。" << QList<int>{0, 2, 3, 5, 7, 9, 10};
        QTest::newRow("latin_inside") << "日本語とEnglishの文。" << QList<int>{0, 3, 4, 11, 12, 13, 14};
        QTest::newRow("across_comma_and_full_stop") << "雨、明日も晴れる。" << QList<int>{0, 1, 2, 4, 5, 8, 9};
        // Spaces go with what stands before them: the stop after the kana is 4, behind the
        // ideographic space, and the one after the full stop is 7.
        QTest::newRow("over_ideographic_spaces") << "今日は　雨。　傘" << QList<int>{0, 2, 4, 5, 7, 8};
        // Both spaces after abc are passed in one move, from 0 to 5. The comma is a stop of its
        // own at 8 and takes the space behind it, up to 10.
        QTest::newRow("over_latin_spaces") << "abc  def, ghi" << QList<int>{0, 5, 8, 10, 13};
    }
    void wordMovesStopAtJapaneseWords()
    {
        QFETCH(QString, line);
        QFETCH(QList<int>, stops);
        control()->setText(line);
        control()->setSelStart(0);
        QList<int> right{0};
        while (right.last() != line.size()) {
            QTest::keyClick(control(), Qt::Key_Right, Qt::ControlModifier);
            // Each move has to make progress. Without this check a caret that got stuck would keep
            // the loop from ending.
            QVERIFY(control()->SelStart() > right.last());
            right << control()->SelStart();
        }
        QCOMPARE(right, stops);
        QList<int> left{int(line.size())};
        while (left.first() != 0) {
            QTest::keyClick(control(), Qt::Key_Left, Qt::ControlModifier);
            QVERIFY(control()->SelStart() < left.first());
            // Going backwards the stops are found from last to first; prepending keeps them
            // ascending, so both directions can be held against the same list.
            left.prepend(control()->SelStart());
        }
        QCOMPARE(left, stops);
    }

    void wordDeletionTakesAJapaneseWord_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ctrl_backspace_after_okurigana") << 5 << int(Qt::Key_Backspace) << "今日は天気です。";
        // The caret is between the kanji and its kana, so only the part of the word before it
        // goes, and the kana stays.
        QTest::newRow("ctrl_backspace_inside_a_word") << 4 << int(Qt::Key_Backspace) << "今日はい天気です。";
        QTest::newRow("ctrl_delete_before_a_word") << 3 << int(Qt::Key_Delete) << "今日は天気です。";
        // Position 9 is just before the full stop, which counts as a word of its own.
        QTest::newRow("ctrl_delete_before_the_full_stop") << 9 << int(Qt::Key_Delete) << "今日は良い天気です";
    }
    void wordDeletionTakesAJapaneseWord()
    {
        QFETCH(int, caret);
        QFETCH(int, key);
        control()->setText(QStringLiteral("今日は良い天気です。"));
        control()->setSelStart(caret);
        QTest::keyClick(control(), Qt::Key(key), Qt::ControlModifier);
        QTEST(control()->Text(), "expected");
    }

    void inputMethodSeesTheCaretsLine()
    {
        control()->setText(QStringLiteral("一行目\r\n二行目"));
        // The second line starts at 5, so position 6 is one character into it. The input method is
        // told the position within the line, 1, and gets the line without its break.
        control()->setSelStart(6);
        QCOMPARE(control()->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("二行目"));
        QCOMPARE(control()->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);
        const QRect caret = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY(control()->rect().contains(caret));
        control()->setSelStart(0);
        QVERIFY(control()->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottom() < caret.bottom());
    }

    void viewFollowsTheCaret()
    {
        QStringList lines;
        for (int i = 0; i < 500; ++i)
            lines << QString::number(i);
        control()->setText(lines.join(QStringLiteral("\r\n")));
        QCOMPARE(control()->verticalScrollBar()->value(), 0);
        control()->setSelStart(int(control()->Text().indexOf(u"400")));
        const QRect caret = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY(control()->verticalScrollBar()->value() > 0);
        // The viewport's geometry is relative to the control, as is the caret rectangle, so the
        // two can be compared directly.
        QVERIFY(control()->viewport()->geometry().contains(caret.center()));
    }

    void droppedTextGoesWhereItIsDropped()
    {
        control()->setText(QStringLiteral("ab"));
        QMimeData data;
        data.setText(QStringLiteral("「挿\n入」")); // from a program of LF breaks
        // The caret is at the start of the text, so a point 200 pixels to its right lies beyond
        // the two letters. The drop has to settle on the nearest position, the line's end.
        const QPoint end = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() - control()->viewport()->pos()
            + QPoint(200, 0); // past the end of the line
        // The enter event comes first and has to be accepted, as in a real drag, where a target
        // that refuses it gets no drop.
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control()->viewport(), &drop);
        // The LF in the dropped text has become CR LF, the break of a document that has none yet.
        // Dropped text is adapted like a typed break, while setSelText leaves breaks as given.
        QCOMPARE(control()->Text(), QStringLiteral("ab「挿\r\n入」"));
        QVERIFY(control()->canUndo());
    }

    void screenReaderReadsAndSelectsTheText()
    {
        control()->setText(QStringLiteral("一行目\r\n二行目"));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control());
        QVERIFY(face && face->textInterface());
        QAccessibleTextInterface *text = face->textInterface();
        QCOMPARE(face->role(), QAccessible::EditableText);
        // Three characters, CR, LF and three characters: the accessible offsets are the same units
        // as the control's own positions.
        QCOMPARE(text->characterCount(), 8);
        QCOMPARE(text->text(3, 6), QStringLiteral("\r\n二"));
        // The first argument is the selection's index, the others its start and its end. The end
        // is not included, and the caret is reported there.
        text->setSelection(0, 5, 7);
        QCOMPARE(control()->SelText(), QStringLiteral("二行"));
        QCOMPARE(text->cursorPosition(), 7);
        const QRect second = text->characterRect(6);
        QVERIFY(second.width() > 0);
        // A quarter of the width left of the centre is inside the left half of character 6, so the
        // answer is 6 whether it goes by the character hit or by the nearest caret stop. Both
        // calls use screen coordinates.
        QCOMPARE(text->offsetAtPoint(second.center() - QPoint(second.width() / 4, 0)), 6);
    }

    void popupTriggers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("menu_key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
        // The menu key opens the popup with Ctrl held too, whereas F10 needs Shift and nothing
        // else, as the rows below show.
        QTest::newRow("ctrl_menu_key") << int(Qt::Key_Menu) << int(Qt::ControlModifier) << true;
        QTest::newRow("shift_f10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
        QTest::newRow("f10") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
        QTest::newRow("ctrl_f10") << int(Qt::Key_F10) << int(Qt::ControlModifier) << false;
        QTest::newRow("ctrl_shift_f10") << int(Qt::Key_F10) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    }
    void popupTriggers()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        control()->setText(QStringLiteral("keep"));
        control()->setSelStart(1);
        control()->setSelLength(2);
        QSignalSpy popups(control(), &TextControl::popupRequested);
        QTest::keyClick(control(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(popups.count(), opens ? 1 : 0);
        // The request for a popup must leave the selection alone, or a command chosen from the
        // menu would have nothing to act on.
        QCOMPARE(control()->SelText(), QStringLiteral("ee"));
    }

    void rightButtonOpensPopupWithAnyShiftState_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("plain") << int(Qt::NoModifier);
        QTest::newRow("shift_ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier);
    }
    void rightButtonOpensPopupWithAnyShiftState()
    {
        QFETCH(int, modifiers);
        QSignalSpy popups(control(), &TextControl::popupRequested);
        // The press alone has to raise the request; no release is ever sent.
        QTest::mousePress(control()->viewport(), Qt::RightButton, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(popups.count(), 1);
    }

    void fontIsJapaneseMonospaceOnTheGrid()
    {
        // The rows elsewhere that count in cells, such as moving down from kanji to Latin letters,
        // hold only if a full-width character is two Latin ones wide.
        const QFontMetricsF metrics(control()->font());
        // Within hinting: the fallback face must keep full width at exactly two columns.
        QVERIFY(qAbs(metrics.horizontalAdvance(QStringLiteral("漢")) - 2 * metrics.horizontalAdvance(u'a')) < 0.1);
        // Read as a fraction, because an integer point size could not hold the half point.
        QCOMPARE(control()->Font().pointSizeF(), 13.5);
    }
};

// Creates the application object that widgets need, then runs the slots. As the class is defined
// in a .cpp file, the code moc generates for it has to be included after the class.
QTEST_MAIN(TestTextControl)
#include "test_textcontrol.moc"
