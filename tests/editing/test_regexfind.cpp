/*
 * Turns on the pattern box of a dialog, fills in a pattern, presses a button and checks the text,
 * the selection, the message box and the dialog's own error line. Two helpers prepare a dialog and
 * leave the press to the test. Outcomes take two separate paths: a search that runs to its end
 * reports through the selection or a message box, while a faulty or runaway pattern reports only
 * on the label and leaves the document alone. Selections are start and length in UTF-16 units, and
 * a CRLF line end counts as two.
 */
#include "findreplacefixture.h"

#include <QLabel>

// The 正規表現 box of the find and replace dialogs: patterns, groups and back references,
// the case option, errors in the pattern or the replacement, and a pattern that would run
// without end, all through the dialogs' controls.
class RegexFindTest : public FindReplaceFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void findNextWithPattern_data();
    void findNextWithPattern();
    void findNextStepsPastEmptyMatch();
    void replaceAllWithPattern_data();
    void replaceAllWithPattern();
    void replaceAllIsOneUndoStep();
    void replaceTakesWholeMatchOnly_data();
    void replaceTakesWholeMatchOnly();
    void errorsAreShownInTheDialog_data();
    void errorsAreShownInTheDialog();
    void errorShownWhileTyping();
    void runawayPatternIsStopped_data();
    void runawayPatternIsStopped();
    void longestMessageShowsWhole_data();
    void longestMessageShowsWhole();

private:
    // Gets the Find dialog ready without pressing anything. The pattern is written over whatever
    // the dialog took from the selection, and the from-the-top box stays as the dialog set it.
    Form2 *findWithPattern(const QString &pattern, bool exact)
    {
        Form2 *dialog = openFind();
        control<QCheckBox>(dialog, "Check3")->setChecked(true);
        control<QCheckBox>(dialog, "Check2")->setChecked(exact);
        control<QLineEdit>(dialog, "Text1")->setText(pattern);
        return dialog;
    }
    // The counterpart for the Replace dialog, whose controls have other names: ChkRegex is the
    // pattern box and ChkKubetu the case box.
    Form3 *replaceWithPattern(const QString &pattern, const QString &replacement, bool exact)
    {
        Form3 *dialog = openReplace();
        control<QCheckBox>(dialog, "ChkRegex")->setChecked(true);
        control<QCheckBox>(dialog, "ChkKubetu")->setChecked(exact);
        control<QLineEdit>(dialog, "txtSearch")->setText(pattern);
        control<QLineEdit>(dialog, "txtReplace")->setText(replacement);
        return dialog;
    }
    // Reads the error line, which is Label2 in the Find dialog and Label3 in the Replace dialog.
    // It is empty while nothing is wrong, so the tests use isEmpty() as the check for no error.
    static QString patternLine(QWidget *dialog, const char *name) { return control<QLabel>(dialog, name)->text(); }
};

// Must equal the dialog's text to the letter; the tests for stopping a runaway pattern and for the
// layout both compare with it.
static const QString kRunaway = u"正規表現の照合に時間がかかりすぎるため、途中で止めました。"
                                u"繰り返しを重ねた書き方（(a+)+ など）を見直してください。"_qs;

void RegexFindTest::findNextWithPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<Selection>("selected");

    // The match is 2024年, four digits and one kanji from 3 on; 1月 lacks the 年 that the pattern
    // needs.
    QTest::newRow("digits_and_kanji") << u"日記 2024年1月"_qs << u"\\d+年"_qs << false << Selection(3, 5);
    QTest::newRow("case_ignored_unchecked") << u"xx APPLE apple"_qs << u"a\\w+e"_qs << false << Selection(3, 5);
    QTest::newRow("case_kept_checked") << u"xx APPLE apple"_qs << u"a\\w+e"_qs << true << Selection(9, 5);
    // The ^ matches after a line break inside the text. The c is at 4 because \r and \n take up 2
    // and 3.
    QTest::newRow("line_start_of_second_line") << u"ab\r\ncd"_qs << u"^c"_qs << true << Selection(4, 1);
    // The $ has to match before the \r of a CRLF, not only before the \n.
    QTest::newRow("line_end_before_crlf") << u"ab\r\ncd"_qs << u"b$"_qs << true << Selection(1, 1);
    // The は at 2 is followed by a space, so the first doubled character is the pair at 4.
    QTest::newRow("group_back_reference") << u"いろは はは にほ"_qs << u"(.)\\1"_qs << true << Selection(4, 2);
    // A character outside the basic plane counts two units, as the selection does.
    QTest::newRow("surrogate_pair") << u"a😀b"_qs << u"😀."_qs << true << Selection(1, 3);
}

void RegexFindTest::findNextWithPattern()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, exact);
    QFETCH(Selection, selected);

    Form1 *document = m_workspace->openDocument(text);
    Form2 *dialog = findWithPattern(pattern, exact);
    press(dialog, "Command1");
    QCOMPARE(selection(document), selected);
    QVERIFY(patternLine(dialog, "Label2").isEmpty());
    QVERIFY(m_messages->shown.isEmpty());

    // The same text, searched without the box, is taken as it is written.
    control<QCheckBox>(dialog, "Check3")->setChecked(false);
    // The first press found something and cleared the box. Searching from the top again makes sure
    // the message means that the literal text is nowhere in the document.
    control<QCheckBox>(dialog, "Check1")->setChecked(true);
    press(dialog, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
}

// A match of length 0 leaves the caret where the next search would find it again. The search has
// to step past it, or the presses would stay at 0 instead of going to 4 and 8.
void RegexFindTest::findNextStepsPastEmptyMatch()
{
    Form1 *document = m_workspace->openDocument(u"ab\r\ncd\r\nef"_qs);
    Form2 *dialog = findWithPattern(u"^"_qs, true);
    QList<Selection> found;
    for (int press = 0; press < 4; ++press) {
        // The loop variable hides the fixture's press(), so the call has to be qualified.
        FindReplaceFixture::press(dialog, "Command1");
        found << selection(document);
    }
    // The fourth press finds nothing and keeps the caret at 8. The parentheses keep the macro from
    // splitting the list at its commas.
    QCOMPARE(found, (QList<Selection>{{0, 0}, {4, 0}, {8, 0}, {8, 0}}));
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
}

void RegexFindTest::replaceAllWithPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");

    QTest::newRow("dollar_groups_reordered") << u"2024-01-05, 1999-12-31"_qs << u"(\\d+)-(\\d+)-(\\d+)"_qs
                                             << u"$3/$2/$1"_qs << true << u"05/01/2024, 31/12/1999"_qs << 2;
    QTest::newRow("backslash_groups") << u"山田 太郎"_qs << u"(\\S+) (\\S+)"_qs << u"\\2 \\1"_qs << true
                                      << u"太郎 山田"_qs << 1;
    QTest::newRow("named_group") << u"令和6年"_qs << u"(?<year>\\d+)年"_qs << u"${year}ねん"_qs << true
                                 << u"令和6ねん"_qs << 1;
    // The braces end the group number, so the 0 is plain text and the reference is not read as
    // $10.
    QTest::newRow("braced_number_before_digit") << u"ab"_qs << u"(a)"_qs << u"${1}0"_qs << true << u"a0b"_qs << 1;
    QTest::newRow("whole_match") << u"猫と犬"_qs << u"[猫犬]"_qs << u"「$0」"_qs << true << u"「猫」と「犬」"_qs << 2;
    // After C++ unescaping the replacement is \$1\\, which yields a literal $1 and one backslash
    // instead of the captured 5.
    QTest::newRow("escaped_dollar_and_backslash") << u"5"_qs << u"(\\d)"_qs << u"\\$1\\\\"_qs << true << u"$1\\"_qs << 1;
    // A $ followed by neither a number nor a brace is no reference and stays in the result.
    QTest::newRow("lone_dollar_kept") << u"100"_qs << u"100"_qs << u"$ 100"_qs << true << u"$ 100"_qs << 1;
    // The first a matches without the optional x, so $1 is empty there and gives []; the second
    // match has the x and gives [x].
    QTest::newRow("group_not_taking_part_is_empty") << u"a xa"_qs << u"(x)?a"_qs << u"[$1]"_qs << true
                                                    << u"[] [x]"_qs << 2;
    // A group brings back the text as it was found, so CAT turns into dAg with a capital A.
    QTest::newRow("case_ignored_unchecked") << u"Cat cat CAT"_qs << u"c(a)t"_qs << u"d$1g"_qs << false
                                            << u"dag dag dAg"_qs << 3;
    // With a pattern, Replace all follows the case box; a plain search in Replace all is exact
    // even when the box is clear.
    QTest::newRow("case_kept_checked") << u"Cat cat CAT"_qs << u"c(a)t"_qs << u"d$1g"_qs << true
                                       << u"Cat dag CAT"_qs << 1;
    // Literal patterns take the plain ReplaceAll: the case option still counts for letters.
    QTest::newRow("literal_cased_unchecked") << u"Cat cat"_qs << u"cat"_qs << u"dog"_qs << false << u"dog dog"_qs << 2;
    QTest::newRow("literal_kanji") << u"鰻丼と鰻丼"_qs << u"鰻丼"_qs << u"天丼"_qs << false << u"天丼と天丼"_qs << 2;
    // Empty matches are replaced too, once per line start: at 0 and after the CRLF.
    QTest::newRow("empty_matches_at_line_starts") << u"a\r\nb"_qs << u"^"_qs << u"> "_qs << true << u"> a\r\n> b"_qs
                                                  << 2;
    QTest::newRow("none_still_counts_zero") << u"abc"_qs << u"\\d"_qs << u"x"_qs << true << u"abc"_qs << 0;
}

// The count is checked through the message box, which also appears for 0 replacements, and the
// error line has to stay empty.
void RegexFindTest::replaceAllWithPattern()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(bool, exact);
    QFETCH(QString, result);
    QFETCH(int, count);

    Form1 *document = m_workspace->openDocument(text);
    Form3 *dialog = replaceWithPattern(pattern, replacement, exact);
    press(dialog, "Command1");
    QCOMPARE(document->Text1()->Text(), result);
    expectMessage(QString::number(count) + u"個の項目を置換しました。"_qs, u"すべて置換終了"_qs, MessageStyle::Ok);
    QVERIFY(patternLine(dialog, "Label3").isEmpty());
}

// The text has four runs of digits on two lines, and a single undo has to bring all of them back.
// Redo then restores the complete result, so the replacements must not be recorded one by one.
void RegexFindTest::replaceAllIsOneUndoStep()
{
    const QString text = u"1 22 333\r\n4444"_qs;
    Form1 *document = m_workspace->openDocument(text);
    Form3 *dialog = replaceWithPattern(u"(\\d)(\\d*)"_qs, u"<$2$1>"_qs, true);
    press(dialog, "Command1");
    expectMessage(u"4個の項目を置換しました。"_qs, u"すべて置換終了"_qs, MessageStyle::Ok);
    QCOMPARE(document->Text1()->Text(), u"<1> <22> <333>\r\n<4444>"_qs);
    document->Text1()->undo();
    QCOMPARE(document->Text1()->Text(), text);
    document->Text1()->redo();
    QCOMPARE(document->Text1()->Text(), u"<1> <22> <333>\r\n<4444>"_qs);
}

void RegexFindTest::replaceTakesWholeMatchOnly_data()
{
    QTest::addColumn<Selection>("before");
    QTest::addColumn<QString>("result");
    QTest::addColumn<Selection>("after");

    // The selected a12 is a whole match and becomes [12], four characters long. The search goes on
    // behind it, past the space, and selects 34 at 5.
    QTest::newRow("whole_match_replaced_next_selected") << Selection(0, 3) << u"[12] 34 x5"_qs << Selection(5, 2);
    // 12 alone would match; after the a it does not: the selection is seen in its context.
    QTest::newRow("context_counts") << Selection(1, 2) << u"a12 34 x5"_qs << Selection(4, 2);
    // The selection is "34 " with its space, so it is no match as a whole. The search starts at
    // its first character and narrows it to 34.
    QTest::newRow("longer_than_match_only_finds") << Selection(4, 3) << u"a12 34 x5"_qs << Selection(4, 2);
}

void RegexFindTest::replaceTakesWholeMatchOnly()
{
    QFETCH(Selection, before);
    QFETCH(QString, result);
    QFETCH(Selection, after);

    Form1 *document = m_workspace->openDocument(u"a12 34 x5"_qs);
    // The pattern takes digits at a word boundary, or after an a that starts a word; the a belongs
    // to the match but not to the group. The x5 in the text matches neither way.
    Form3 *dialog = replaceWithPattern(u"(?:\\ba|\\b)(\\d+)"_qs, u"[$1]"_qs, true);
    // From the top, the rows that only find would select a12 at 0 instead of 34.
    control<QCheckBox>(dialog, "ChkTop")->setChecked(false);
    select(document, before.first, before.second);
    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), result);
    QCOMPARE(selection(document), after);
    QVERIFY(patternLine(dialog, "Label3").isEmpty());
}

void RegexFindTest::errorsAreShownInTheDialog_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("message");

    // Positions in the message count from 1. An unclosed parenthesis is reported at the last
    // character of the pattern: 4 for (abc, 2 for (a.
    QTest::newRow("unclosed_group") << u"(abc"_qs << QString()
                                    << u"正規表現の 4 文字目に誤りがあります：かっこ ( ) の対応が取れていません。"_qs;
    // The position is that of the a, the fourth character, where the range turns out to run
    // backwards.
    QTest::newRow("range_backwards") << u"[z-a]"_qs << QString()
                                     << u"正規表現の 4 文字目に誤りがあります：[ ] の中の範囲の順序が逆です。"_qs;
    QTest::newRow("back_reference_without_group") << u"(a)\\2"_qs << QString()
                                                   << u"正規表現の 5 文字目に誤りがあります：後方参照の番号に当たるグループがありません。"_qs;
    QTest::newRow("nothing_to_repeat") << u"*a"_qs << QString()
                                       << u"正規表現の 1 文字目に誤りがあります：書き方が正しくありません。"_qs;
    // Only the message for a $ reference adds how to write a literal $; the \1 row below expects
    // no such hint.
    QTest::newRow("replacement_dollar_group_missing") << u"(a)"_qs << u"$2"_qs
        << u"置換文字列の $2 に当たるグループがありません（$ そのものは \\$ と書きます）。"_qs;
    QTest::newRow("replacement_backslash_group_missing") << u"a"_qs << u"\\1"_qs
                                                         << u"置換文字列の \\1 に当たるグループがありません。"_qs;
    // The pattern does have a named group, x, but the replacement asks for y.
    QTest::newRow("replacement_name_missing") << u"(?<x>a)"_qs << u"${y}"_qs
                                              << u"置換文字列の ${y} に当たるグループがありません。"_qs;
}

// Every button leaves the document, its selection and the from-the-top box as they were,
// shows no message box, and says what is wrong on the dialog's own line.
void RegexFindTest::errorsAreShownInTheDialog()
{
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, message);

    const QString text = u"abc aa"_qs;
    Form1 *document = m_workspace->openDocument(text);
    select(document, 1, 1);
    Form3 *dialog = replaceWithPattern(pattern, replacement, true);
    // An empty replacement marks a row as a pattern error, so a new row for a faulty replacement
    // must have a non-empty one.
    const bool patternError = replacement.isEmpty();
    // Find next puts nothing into the text, so a faulty replacement is tried only with the two
    // buttons that replace.
    const QList<const char *> buttons = patternError ? QList<const char *>{"cmdNext", "cmdReplace", "Command1"}
                                                     : QList<const char *>{"cmdReplace", "Command1"};
    for (const char *button : buttons) {
        press(dialog, button);
        // The selected b matches none of the replacement rows' patterns, yet the error must
        // appear: the replacement is checked even when this press would only find.
        QCOMPARE(patternLine(dialog, "Label3"), message);
        QCOMPARE(document->Text1()->Text(), text);
        QCOMPARE(selection(document), Selection(1, 1));
        QVERIFY(control<QCheckBox>(dialog, "ChkTop")->isChecked());
        QVERIFY(!document->IsChanged());
        QVERIFY(m_messages->shown.isEmpty());
    }
    if (!patternError)
        return;
    // Collapses the selection to a caret at 1, which is why the Find dialog's press is checked
    // against (1, 0).
    document->Text1()->setSelLength(0);
    Form2 *find = findWithPattern(pattern, false);
    press(find, "Command1");
    QCOMPARE(patternLine(find, "Label2"), message);
    QCOMPARE(selection(document), Selection(1, 0));
    QVERIFY(m_messages->shown.isEmpty());
}

// No button is pressed here: the error line has to follow each change of the pattern and of the
// box by itself.
void RegexFindTest::errorShownWhileTyping()
{
    m_workspace->openDocument(u"abc"_qs);
    Form2 *dialog = openFind();
    auto *search = control<QLineEdit>(dialog, "Text1");
    search->setText(u"(a"_qs);
    QVERIFY2(patternLine(dialog, "Label2").isEmpty(), "no pattern without the box");
    control<QCheckBox>(dialog, "Check3")->setChecked(true);
    QCOMPARE(patternLine(dialog, "Label2"),
             u"正規表現の 2 文字目に誤りがあります：かっこ ( ) の対応が取れていません。"_qs);
    // setText() leaves the cursor at the end, so this key completes the pattern to (a) and the
    // error goes away.
    QTest::keyClick(search, Qt::Key_ParenRight);
    QVERIFY(patternLine(dialog, "Label2").isEmpty());
    // The pattern is now (a)[ and the new error is at its fourth character.
    QTest::keyClick(search, Qt::Key_BracketLeft);
    QCOMPARE(patternLine(dialog, "Label2"), u"正規表現の 4 文字目に誤りがあります：[ に対応する ] がありません。"_qs);
    control<QCheckBox>(dialog, "Check3")->setChecked(false);
    QVERIFY(patternLine(dialog, "Label2").isEmpty());
}

void RegexFindTest::runawayPatternIsStopped_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("find_next") << u"cmdNext"_qs;
    QTest::newRow("replace") << u"cmdReplace"_qs;
    QTest::newRow("replace_all") << u"Command1"_qs;
}

// (a+)+b over a run of a without b backtracks through every split of the run: 2^40 ways.
void RegexFindTest::runawayPatternIsStopped()
{
    QFETCH(QString, button);

    // The run of 40 ends in c, so no match can start in it, but ab on the second line does match.
    // Finding nothing would therefore be a wrong answer, not just a slow one.
    const QString text = QString(40, u'a') + u"c\r\nab"_qs;
    Form1 *document = m_workspace->openDocument(text);
    Form3 *dialog = replaceWithPattern(u"(a+)+b"_qs, u"x"_qs, true);
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // during the press.
    press(dialog, button.toLatin1().constData());
    QCOMPARE(patternLine(dialog, "Label3"), kRunaway);
    QCOMPARE(document->Text1()->Text(), text);
    QVERIFY(!document->IsChanged());
    // The caret is still at the start: a stopped search must not move it, and it must not go on to
    // the match on the second line either.
    QCOMPARE(selection(document), Selection(0, 0));
    QVERIFY(m_messages->shown.isEmpty());

    // A sound pattern afterwards clears the line and works.
    control<QLineEdit>(dialog, "txtSearch")->setText(u"a+b"_qs);
    press(dialog, "Command1");
    QVERIFY(patternLine(dialog, "Label3").isEmpty());
    // Only the ab on the second line is replaced; the 40 letters before the c stay, as no b
    // follows them.
    QCOMPARE(document->Text1()->Text(), QString(40, u'a') + u"c\r\nx"_qs);
    expectMessage(u"1個の項目を置換しました。"_qs, u"すべて置換終了"_qs, MessageStyle::Ok);
}

// The tests defined below this point still run, because the moc output needs only their
// declarations in the class.
QTEST_MAIN(RegexFindTest)
#include "test_regexfind.moc"

void RegexFindTest::longestMessageShowsWhole_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("find") << false;
    QTest::newRow("replace") << true;
}

// The dialog's own line is read whole, inside the dialog, however many lines it wraps to.
void RegexFindTest::longestMessageShowsWhole()
{
    QFETCH(bool, replace);

    m_workspace->openDocument(QString(40, u'a') + u"c"_qs);
    // The two helpers return unrelated pointer types to the conditional operator; casting one to
    // QDialog lets the other convert to it.
    QDialog *dialog = replace ? static_cast<QDialog *>(replaceWithPattern(u"(a+)+b"_qs, u"x"_qs, true))
                              : findWithPattern(u"(a+)+b"_qs, true);
    // The pattern is well formed and fails only when it runs, so the error line is still empty and
    // this is the dialog's normal size.
    const QSize designSize = dialog->size();
    press(dialog, replace ? "cmdNext" : "Command1");
    auto *line = control<QLabel>(dialog, replace ? "Label3" : "Label2");
    QCOMPARE(line->text(), kRunaway);
    // heightForWidth() gives the height the wrapped text needs at the label's present width; a
    // lower label would cut off the last lines.
    QVERIFY(line->height() >= line->heightForWidth(line->width()));
    // A label that is tall enough could still reach past the dialog's edge, so the dialog has to
    // grow with it.
    QVERIFY(dialog->rect().contains(line->geometry()));

    // A sound pattern gives the dialog its own size back.
    control<QLineEdit>(dialog, replace ? "txtSearch" : "Text1")->setText(u"a"_qs);
    QVERIFY(line->text().isEmpty());
    QCOMPARE(dialog->size(), designSize);
}
