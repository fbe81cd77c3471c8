/*
 * Drives the find and replace dialogs through their named controls and checks what a press does to
 * the document's text, its selection and the messages shown. A typical test opens a document and a
 * dialog, fills the boxes, presses a button by its object name and compares the outcome with
 * literal values. Selections are pairs of start and length, counted in UTF-16 units from zero. The
 * order of steps matters: a dialog takes over the selected text when it opens, and a successful
 * find clears the from-the-top box, so later presses go on from the selection.
 */
#include "findreplacefixture.h"


// Find next, Replace and Replace all pressed on real documents.
class FindReplacePressesTest : public FindReplaceFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every test function and, where there is a _data
    // function, around every row, so setUp() and tearDown() run once per row.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void findNextFromTopThenAfterSelection();
    void findNextNotFoundTwiceThenFromTop();
    void findNextSelectionAtEndFindsNothing();
    void findNextUnderMode_data();
    void findNextUnderMode();
    void findNextActsOnActiveDocument();
    void pressWhileDialogIsActiveWindow();
    void replaceMatchingSelectionThenSelectsNext();
    void replaceWithoutMatchingSelectionOnlySelects_data();
    void replaceWithoutMatchingSelectionOnlySelects();
    void replaceTakesJoinedOccurrence();
    void replaceFindNextMessage();
    void replaceAllWritesWholeTextAndTells_data();
    void replaceAllWritesWholeTextAndTells();
    void emptySearchFindsNothing();
};

// The search text is not typed here: the dialog takes it from the selection, the second "abc". The
// presses then walk 0, 4, 8, so the first starts at the top and the others after the selection.
void FindReplacePressesTest::findNextFromTopThenAfterSelection()
{
    Form1 *document = m_workspace->openDocument(u"abc abc abc"_qs);
    select(document, 4, 3);
    Form2 *dialog = openFind();
    auto *fromTop = control<QCheckBox>(dialog, "Check1");

    press(dialog, "Command1");
    QCOMPARE(selection(document), Selection(0, 3)); // from the top, wherever the selection was
    QVERIFY(!fromTop->isChecked());
    // Focus changes arrive through the event loop, so the check is retried until it holds; a plain
    // compare could run too early.
    QTRY_COMPARE(QApplication::focusWidget(), document->Text1());
    press(dialog, "Command1");
    QCOMPARE(selection(document), Selection(4, 3));
    press(dialog, "Command1");
    QCOMPARE(selection(document), Selection(8, 3));
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(m_dialog);
}

void FindReplacePressesTest::findNextNotFoundTwiceThenFromTop()
{
    Form1 *document = m_workspace->openDocument(u"abc abc"_qs);
    Form2 *dialog = openFind();
    control<QLineEdit>(dialog, "Text1")->setText(u"abc"_qs);
    press(dialog, "Command1");
    press(dialog, "Command1");
    QCOMPARE(selection(document), Selection(4, 3));

    // The last occurrence is already selected, so nothing is left to find. The search must not
    // wrap round to 0, and the selection must stay; the press after this one gives the same
    // message again.
    press(dialog, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(selection(document), Selection(4, 3));
    press(dialog, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);

    // The first hit cleared the box, so it is set again by hand; that makes the search start over
    // at 0.
    control<QCheckBox>(dialog, "Check1")->setChecked(true);
    press(dialog, "Command1");
    QCOMPARE(selection(document), Selection(0, 3));
    // expectMessage() has taken the two earlier messages off the list, so an entry here could only
    // come from the last press.
    QVERIFY(m_messages->shown.isEmpty());
}

// The selected text is itself an occurrence, but the search starts behind it, at 4 + 3 = 7, which
// is the end of the text.
void FindReplacePressesTest::findNextSelectionAtEndFindsNothing()
{
    Form1 *document = m_workspace->openDocument(u"xyz xyz"_qs);
    Form2 *dialog = openFind();
    control<QLineEdit>(dialog, "Text1")->setText(u"xyz"_qs);
    // With the box left on, the search would start at the top and find the xyz at 0.
    control<QCheckBox>(dialog, "Check1")->setChecked(false);
    select(document, 4, 3);
    press(dialog, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(selection(document), Selection(4, 3));
}

// The length expected is that of the run in the document, not of the search text: three typed
// characters may select two, and two may select three.
void FindReplacePressesTest::findNextUnderMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<Selection>("selected");

    // Without the exact box the full-width letters equal abc, so the hit is at 3 and not at the
    // plain abc at 7.
    QTest::newRow("text_finds_fullwidth_upper") << u"xx ＡＢＣ abc"_qs << u"abc"_qs << false << Selection(3, 3);
    // The exact search passes over the full-width run at 3 and the capitals at 7.
    QTest::newRow("exact_finds_identical_only") << u"xx ＡＢＣ ABC abc"_qs << u"abc"_qs << true << Selection(11, 3);
    QTest::newRow("text_finds_katakana") << u"ひらがな カタカナ"_qs << u"かたかな"_qs << false << Selection(5, 4);
    // The selection spans the run that matched: both units of ｶﾞ.
    QTest::newRow("text_selects_joined_run") << u"ｶﾞｽ"_qs << u"ガス"_qs << false << Selection(0, 3);
    QTest::newRow("text_selects_shorter_run") << u"ガス!"_qs << u"ｶﾞｽ"_qs << false << Selection(0, 2);
    // The look-alikes a save writes as one code.
    QTest::newRow("text_fullwidth_tilde_finds_wave_dash") << u"10〜20"_qs << u"～"_qs << false << Selection(2, 1);
    QTest::newRow("text_fullwidth_minus_finds_minus_sign") << u"5−3"_qs << u"－"_qs << false << Selection(1, 1);
    // The wave dash at 2 is passed over; the full-width tilde itself stands at 5.
    QTest::newRow("exact_keeps_look_alikes_apart") << u"10〜20～"_qs << u"～"_qs << true << Selection(5, 1);
    // Full case folding: the selection is the run that matched, ß one character for two.
    QTest::newRow("text_upper_case_finds_sharp_s") << u"die Straße!"_qs << u"STRASSE"_qs << false << Selection(4, 6);
    // Two typed characters match the single が at 2. The next row is the reverse, where one typed
    // character selects two.
    QTest::newRow("text_kana_and_spacing_mark_find_voiced") << u"たまが"_qs << u"か゛"_qs << false << Selection(2, 1);
    QTest::newRow("text_voiced_finds_kana_and_spacing_mark") << u"たまか゛"_qs << u"が"_qs << false << Selection(2, 2);
    // ｶﾞ is two characters, ガ one: ｶ is found as the first of ｶﾞ, never inside ガ or が.
    QTest::newRow("text_halfwidth_base_of_pair") << u"ｶﾞｷﾞｶ"_qs << u"ｶ"_qs << false << Selection(0, 1);
    QTest::newRow("text_halfwidth_base_not_inside_voiced") << u"ガがｶﾞ"_qs << u"ｶ"_qs << false << Selection(2, 1);
    // The characters at 0 and 1 are voiced as a whole, so the first か is the one at 2, selected
    // without the mark that follows it.
    QTest::newRow("text_unvoiced_not_inside_voiced") << u"ガがか゛"_qs << u"か"_qs << false << Selection(2, 1);
    QTest::newRow("exact_finds_halfwidth_base") << u"ｶﾞｷﾞｶ"_qs << u"ｶ"_qs << true << Selection(0, 1);
}

// The from-the-top box stays as the dialog opens with it, so a row expects the first hit in its
// text.
void FindReplacePressesTest::findNextUnderMode()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(bool, exact);
    QFETCH(Selection, selected);

    Form1 *document = m_workspace->openDocument(text);
    Form2 *dialog = openFind();
    control<QLineEdit>(dialog, "Text1")->setText(search);
    control<QCheckBox>(dialog, "Check2")->setChecked(exact);
    press(dialog, "Command1");
    QCOMPARE(selection(document), selected);
    QVERIFY(m_messages->shown.isEmpty());
}

// One dialog serves both documents: a press works on the subwindow that is active at that moment,
// not on the one that was active when the dialog opened.
void FindReplacePressesTest::findNextActsOnActiveDocument()
{
    Form1 *first = m_workspace->openDocument(u"nothing here"_qs);
    Form1 *second = m_workspace->openDocument(u"..target"_qs);
    Form2 *dialog = openFind();
    control<QLineEdit>(dialog, "Text1")->setText(u"target"_qs);
    press(dialog, "Command1");
    QCOMPARE(selection(second), Selection(2, 6));

    m_workspace->area().setActiveSubWindow(first);
    // The hit in the second document cleared the box. Searching from the top rules out that the
    // message comes from there, as "target" would be found again at 2.
    control<QCheckBox>(dialog, "Check1")->setChecked(true);
    press(dialog, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(selection(second), Selection(2, 6));
}

// The dialog is made the active window before both presses, so a press cannot depend on the
// document's window being the active one.
void FindReplacePressesTest::pressWhileDialogIsActiveWindow()
{
    Form1 *document = m_workspace->openDocument(u"abc abc"_qs);
    Form3 *dialog = openReplace();
    control<QLineEdit>(dialog, "txtSearch")->setText(u"abc"_qs);
    dialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dialog);

    press(dialog, "cmdNext");
    QCOMPARE(selection(document), Selection(0, 3));
    QTRY_COMPARE(QApplication::activeWindow(), &m_workspace->window()); // the focus went to the text

    dialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    // The find above selected the first abc, yet two are counted: Replace all covers the whole
    // text and not just the part after the selection.
    press(dialog, "Command1");
    expectMessage(u"2個の項目を置換しました。"_qs, u"すべて置換終了"_qs, MessageStyle::Ok);
}

// One press of Replace does two things: it replaces the selection if that is an occurrence, then
// looks for the next one. The from-the-top box governs only the second step, so the abc at 4 is
// replaced first and the one at 0 is found afterwards.
void FindReplacePressesTest::replaceMatchingSelectionThenSelectsNext()
{
    Form1 *document = m_workspace->openDocument(u"abc abc"_qs);
    select(document, 4, 3);
    Form3 *dialog = openReplace(); // takes over "abc", from the top
    control<QLineEdit>(dialog, "txtReplace")->setText(u"XY"_qs);

    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), u"abc XY"_qs);
    QCOMPARE(selection(document), Selection(0, 3)); // the first occurrence in the document
    QVERIFY(!control<QCheckBox>(dialog, "ChkTop")->isChecked());
    QTRY_COMPARE(QApplication::focusWidget(), document->Text1());

    // The abc at 0 becomes XY and the search goes on from 2, now that the box is clear. No abc is
    // left there, so the message comes and the caret stays behind the new text.
    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), u"XY XY"_qs);
    expectMessage(u"文字の検索と置換が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(selection(document), Selection(2, 0)); // the caret after the inserted text
}

void FindReplacePressesTest::replaceWithoutMatchingSelectionOnlySelects_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<Selection>("before");
    QTest::addColumn<Selection>("after");

    // The search starts at the first selected character.
    QTest::newRow("partial_selection") << u"abc"_qs << false << Selection(1, 2) << Selection(4, 3);
    // A caret right before an occurrence finds that one, so the search must not skip a character
    // first.
    QTest::newRow("caret_at_occurrence") << u"abc"_qs << false << Selection(4, 0) << Selection(4, 3);
    // The selected abc differs in case from ABC. Without the exact box it would count as an
    // occurrence and be replaced.
    QTest::newRow("exact_case_differs") << u"ABC"_qs << true << Selection(0, 3) << Selection(8, 3);
}

void FindReplacePressesTest::replaceWithoutMatchingSelectionOnlySelects()
{
    QFETCH(QString, search);
    QFETCH(bool, exact);
    QFETCH(Selection, before);
    QFETCH(Selection, after);

    Form1 *document = m_workspace->openDocument(u"abc abc ABC"_qs);
    Form3 *dialog = openReplace();
    control<QLineEdit>(dialog, "txtSearch")->setText(search);
    control<QLineEdit>(dialog, "txtReplace")->setText(u"X"_qs);
    control<QCheckBox>(dialog, "ChkKubetu")->setChecked(exact);
    // With the box on, the first two rows would find the abc at 0 instead.
    control<QCheckBox>(dialog, "ChkTop")->setChecked(false);
    // The selection is made last, so the dialog cannot have taken it over as search text.
    select(document, before.first, before.second);

    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), u"abc abc ABC"_qs);
    QCOMPARE(selection(document), after);
}

// A selection counts as an occurrence if it matches under the current mode, even with another
// length: ガス is two units, and the run of three that it matches is replaced as a whole.
void FindReplacePressesTest::replaceTakesJoinedOccurrence()
{
    Form1 *document = m_workspace->openDocument(u"ｶﾞｽ ＡＢＣ"_qs);
    Form3 *dialog = openReplace();
    control<QLineEdit>(dialog, "txtSearch")->setText(u"ガス"_qs);
    control<QLineEdit>(dialog, "txtReplace")->setText(u"がす"_qs);

    press(dialog, "cmdReplace"); // nothing selected: only finds
    QCOMPARE(selection(document), Selection(0, 3));
    // The inserted がす also matches ガス in this mode. The message can come only because the search
    // goes on behind the inserted text.
    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), u"がす ＡＢＣ"_qs);
    expectMessage(u"文字の検索と置換が終了しました。"_qs, applicationTitle(), MessageStyle::Information);

    control<QLineEdit>(dialog, "txtSearch")->setText(u"abc"_qs);
    control<QCheckBox>(dialog, "ChkTop")->setChecked(true);
    // The first press selects ＡＢＣ at 3, the second replaces it with the text still in txtReplace.
    press(dialog, "cmdReplace");
    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), u"がす がす"_qs);
}

// The find button of this dialog ends with its own wording, which differs from that of the Replace
// button and from that of the Find dialog, so the texts cannot share one constant.
void FindReplacePressesTest::replaceFindNextMessage()
{
    Form1 *document = m_workspace->openDocument(u"abc"_qs);
    select(document, 0, 3);
    Form3 *dialog = openReplace();
    // The whole text is selected, but the search starts from the top and so hits the same abc
    // again; only the second press runs out.
    press(dialog, "cmdNext");
    QCOMPARE(selection(document), Selection(0, 3));
    QVERIFY(!control<QCheckBox>(dialog, "ChkTop")->isChecked());
    press(dialog, "cmdNext");
    expectMessage(u"文字列の検索と置換が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(document->Text1()->Text(), u"abc"_qs);
}

void FindReplacePressesTest::replaceAllWritesWholeTextAndTells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");

    QTest::newRow("deletes") << u"abcabc"_qs << u"bc"_qs << QString() << u"aa"_qs << u"2個の項目を置換しました。"_qs;
    // Replace all compares exactly although the exact box is clear, so the capitals and the
    // full-width letters stay.
    QTest::newRow("exact_even_unchecked") << u"ABC ａｂｃ abc"_qs << u"abc"_qs << u"x"_qs << u"ABC ａｂｃ x"_qs
                                          << u"1個の項目を置換しました。"_qs;
    QTest::newRow("none_still_writes") << u"abc"_qs << u"z"_qs << u"y"_qs << u"abc"_qs
                                       << u"0個の項目を置換しました。"_qs;
    // An empty search text must not count as a match between characters: the text stays as it is
    // and the count is 0.
    QTest::newRow("empty_search_replaces_nothing") << u"abc"_qs << QString() << u"y"_qs << u"abc"_qs
                                                   << u"0個の項目を置換しました。"_qs;
    // The count is written as 1234, not 1,234, whatever the locale's grouping.
    QTest::newRow("count_without_separators") << QString(1234, u'a') << u"a"_qs << u"b"_qs << QString(1234, u'b')
                                              << u"1234個の項目を置換しました。"_qs;
}

void FindReplacePressesTest::replaceAllWritesWholeTextAndTells()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(QString, message);

    Form1 *document = m_workspace->openDocument(text);
    Form3 *dialog = openReplace();
    control<QLineEdit>(dialog, "txtSearch")->setText(search);
    control<QLineEdit>(dialog, "txtReplace")->setText(replacement);
    // Without this check, IsChanged() after the press would prove nothing.
    QVERIFY(!document->IsChanged());
    QWidget *focusBefore = QApplication::focusWidget();

    press(dialog, "Command1");
    QCOMPARE(document->Text1()->Text(), result);
    QVERIFY(document->IsChanged()); // written back also when nothing was replaced
    expectMessage(message, u"すべて置換終了"_qs, MessageStyle::Ok);
    // Unlike the buttons that step through the text, Replace all leaves the from-the-top box on
    // and the focus where it was.
    QVERIFY(control<QCheckBox>(dialog, "ChkTop")->isChecked());
    QVERIFY(!control<QCheckBox>(dialog, "ChkKubetu")->isChecked());
    QCOMPARE(QApplication::focusWidget(), focusBefore);
}

// No search text is typed, and a bare caret gives the dialogs none to take over, so both search
// for an empty string. That has to end as not found, not as a match at the caret.
void FindReplacePressesTest::emptySearchFindsNothing()
{
    Form1 *document = m_workspace->openDocument(u"abc"_qs);
    select(document, 1, 0);
    Form2 *find = openFind();
    press(find, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(selection(document), Selection(1, 0));
    find->close();

    Form3 *replace = openReplace();
    control<QLineEdit>(replace, "txtReplace")->setText(u"X"_qs);
    press(replace, "cmdReplace"); // the empty selection at the caret is no occurrence
    expectMessage(u"文字の検索と置換が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    // Had the caret counted as an occurrence, the text would now be aXbc.
    QCOMPARE(document->Text1()->Text(), u"abc"_qs);
    press(replace, "cmdNext");
    expectMessage(u"文字列の検索と置換が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
}
// The class with Q_OBJECT is declared in this source file, so its moc output must be included here
// or the program does not link.
QTEST_MAIN(FindReplacePressesTest)
#include "test_findreplacepresses.moc"
