/*
 * Runs the editing commands against a real workspace window and a fake clipboard, then checks the
 * text, caret, changed flag, clipboard formats and focus. Data rows name a command by its menu
 * item, and commandNamed() turns that name into a callable taken from the list in allCommands(). A
 * typical test opens a document with a chosen selection, runs one command and reads the result
 * back through text1(). Workspace, clipboard and command object are shared by the whole run, so
 * init() empties the clipboard formats and cleanup() closes the documents around each test and
 * data row. The focus checks also need the active window that initTestCase() waits for.
 */
#include "editing/editcommands.h"

#include "platform/testing/fakes.h"
#include "support/testworkspace.h"

#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace {
const QString plainText = QStringLiteral("text/plain");
const QString picture = QStringLiteral("image/png");

using Command = std::function<void(EditCommands &)>;

// Every command of the class, by the objectName of its menu item.
QList<std::pair<QString, Command>> allCommands()
{
    // The plain commands are member function pointers; std::function calls them on the
    // EditCommands object passed in, so they share one type with the conversion lambdas.
    QList<std::pair<QString, Command>> commands{
        {QStringLiteral("EditUndo"), &EditCommands::undo},
        {QStringLiteral("EditRedo"), &EditCommands::redo},
        {QStringLiteral("Editcut"), &EditCommands::cut},
        {QStringLiteral("EditCopy"), &EditCommands::copy},
        {QStringLiteral("EditPaste"), &EditCommands::paste},
        {QStringLiteral("EditDelete"), &EditCommands::deleteSelection},
        {QStringLiteral("Editall"), &EditCommands::selectAll},
    };
    for (const ConversionCommand &conversion : conversionCommands()) {
        // Copied out so that the lambda holds its own mapping; it is called long after this loop
        // has ended.
        const TextMapping mapping = conversion.mapping;
        commands.append({QLatin1String(conversion.objectName), [mapping](EditCommands &c) { c.convert(mapping); }});
    }
    return commands;
}

// Gives an empty function for a name not in the list. Calling that throws std::bad_function_call,
// so a mistyped name in a data row cannot pass unnoticed.
Command commandNamed(const QString &objectName)
{
    for (const auto &[name, command] : allCommands()) {
        if (name == objectName)
            return command;
    }
    return nullptr;
}
} // namespace

class TestEditCommands : public QObject
{
    Q_OBJECT

private:
    TestWorkspace m_workspace;
    FakeClipboard m_clipboard;
    // Built from the workspace and the clipboard, so it has to stay declared after both.
    EditCommands m_commands{m_workspace, m_clipboard};
    // Set once in initTestCase(); the tool bar it is added to owns it.
    QLineEdit *m_otherField = nullptr;

    // The active document's text control, found as the user's window holds it.
    TextControl *text1() { return m_workspace.activeDocument()->findChild<TextControl *>(QStringLiteral("Text1")); }
    Form1 *openWithSelection(const QString &text, int start, int length);

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void cutAndCopyFillTheClipboard_data();
    void cutAndCopyFillTheClipboard();
    void pasteReplacesSelection_data();
    void pasteReplacesSelection();
    void deleteRemovesOnlyTheSelection();
    void selectAllSelectsWholeText_data();
    void selectAllSelectsWholeText();
    void cutLetsThePrimarySelectionGo_data();
    void cutLetsThePrimarySelectionGo();
    void undoAndRedoTakeFocus_data();
    void undoAndRedoTakeFocus();
    void onlyUndoAndRedoMoveTheFocus();
    void conversionRewritesWholeText_data();
    void conversionRewritesWholeText();
    void widthConversionOfQuotesAndBackslash_data();
    void widthConversionOfQuotesAndBackslash();
    void noDocumentNoEffect();
};

// A widget reports hasFocus() only while its window is the active one, so without this wait the
// focus tests could not tell where the focus went.
void TestEditCommands::initTestCase()
{
    // Somewhere outside the document for the focus to be.
    m_otherField = new QLineEdit;
    m_workspace.window().addToolBar(QStringLiteral("other"))->addWidget(m_otherField);
    m_workspace.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_workspace.window()));
}

void TestEditCommands::init()
{
    m_clipboard.formats.clear();
}

void TestEditCommands::cleanup()
{
    // Leaves each test without an active document, which noDocumentNoEffect() checks first and
    // depends on.
    m_workspace.closeAll();
}

// Opens text and selects length units from start. Positions count UTF-16 units, with CR LF as two.
// The new document becomes the active one, so text1() finds its control, and selecting does not
// mark it as changed.
Form1 *TestEditCommands::openWithSelection(const QString &text, int start, int length)
{
    Form1 *document = m_workspace.openDocument(text);
    text1()->setSelStart(start);
    text1()->setSelLength(length);
    return document;
}

void TestEditCommands::cutAndCopyFillTheClipboard_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("clipText");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<bool>("pictureKept");

    // Units are 一0 行1 目2 CR3 LF4 二5 行6 目7. Start 2 and length 4 take 目, CR, LF and 二, and a cut
    // leaves 一行 followed by 行目.
    const QString text = QStringLiteral("一行目\r\n二行目");
    // Other programs get LF breaks; the document keeps its CR LF.
    QTest::newRow("cut_keeps_picture") << "Editcut" << 2 << 4 << QStringLiteral("目\n二") << QStringLiteral("一行行目") << true;
    QTest::newRow("copy_drops_picture") << "EditCopy" << 2 << 4 << QStringLiteral("目\n二") << text << false;
    // With nothing selected the earlier clipboard text is still replaced, by an empty one. The
    // formats differ as in the rows above: cut keeps the picture, copy drops it.
    QTest::newRow("cut_nothing_selected") << "Editcut" << 3 << 0 << QString() << text << true;
    QTest::newRow("copy_nothing_selected") << "EditCopy" << 3 << 0 << QString() << text << false;
}

void TestEditCommands::cutAndCopyFillTheClipboard()
{
    QFETCH(QString, command);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, clipText);
    QFETCH(QString, textAfter);
    QFETCH(bool, pictureKept);
    const QByteArray pictureData("\x89PNG picture");
    // Three formats are present beforehand, so the test can tell which ones a command replaces,
    // keeps or drops.
    m_clipboard.formats.insert(picture, pictureData);
    m_clipboard.formats.insert(plainText, "earlier text");
    m_clipboard.formats.insert(QStringLiteral("text/html"), "<b>earlier text</b>");
    const QString text = QStringLiteral("一行目\r\n二行目");
    Form1 *document = openWithSelection(text, start, length);

    commandNamed(command)(m_commands);

    // An empty text must still count as text on the clipboard, as the rows without a selection
    // show.
    QVERIFY(m_clipboard.hasText());
    QCOMPARE(m_clipboard.text(), clipText);
    // value() gives an empty array for a missing key, which is how a dropped picture compares
    // equal.
    QCOMPARE(m_clipboard.formats.value(picture), pictureKept ? pictureData : QByteArray());
    QVERIFY(!m_clipboard.formats.contains(QStringLiteral("text/html"))); // stale beside the new text
    QCOMPARE(text1()->Text(), textAfter);
    if (textAfter != text)
        QVERIFY(document->IsChanged());
    // Copying must leave the changed flag alone, whether or not there was a selection.
    if (command == QLatin1String("EditCopy"))
        QVERIFY(!document->IsChanged());
}

void TestEditCommands::pasteReplacesSelection_data()
{
    QTest::addColumn<bool>("clipboardHoldsText");
    QTest::addColumn<QString>("clipText");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    // Replaces bc in abcd. The pasted text is four units, ｶ, ﾞ, CR and LF, so the caret goes from
    // 1 to 5.
    QTest::newRow("replaces_selection") << true << QStringLiteral("ｶﾞ\r\n") << 1 << 2 << QStringLiteral("aｶﾞ\r\nd") << 5;
    QTest::newRow("inserts_at_caret") << true << QStringLiteral("XY") << 2 << 0 << QStringLiteral("abXYcd") << 4;
    // Without text on the clipboard the selection is replaced by nothing: bc goes and the caret
    // stays at 1.
    QTest::newRow("no_text_deletes_selection") << false << QString() << 1 << 2 << QStringLiteral("ad") << 1;
}

void TestEditCommands::pasteReplacesSelection()
{
    QFETCH(bool, clipboardHoldsText);
    QFETCH(QString, clipText);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    // The picture is there in every row, so the last row has a clipboard that is filled but holds
    // no text.
    m_clipboard.formats.insert(picture, "picture only");
    if (clipboardHoldsText)
        m_clipboard.setText(clipText);
    Form1 *document = openWithSelection(QStringLiteral("abcd"), start, length);

    m_commands.paste();

    QCOMPARE(text1()->Text(), expected);
    QCOMPARE(text1()->SelStart(), caret);
    QCOMPARE(text1()->SelLength(), 0);
    QVERIFY(document->IsChanged());
    QCOMPARE(m_clipboard.formats.size(), clipboardHoldsText ? 2 : 1); // paste leaves the clipboard alone
}

void TestEditCommands::deleteRemovesOnlyTheSelection()
{
    m_clipboard.setText(QStringLiteral("kept"));
    // Start 1 and length 3 cover b, CR and LF, so the line break goes as a whole and the two lines
    // join as acd.
    Form1 *document = openWithSelection(QStringLiteral("ab\r\ncd"), 1, 3);
    m_commands.deleteSelection();
    QCOMPARE(text1()->Text(), QStringLiteral("acd"));
    QCOMPARE(text1()->SelStart(), 1);
    QVERIFY(document->IsChanged());
    QCOMPARE(m_clipboard.text(), QStringLiteral("kept"));
}

void TestEditCommands::selectAllSelectsWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty_selects_nothing") << QString();
    // Eight units: two letters, CR LF, ｶ and ﾞ as separate units, and CR LF again.
    QTest::newRow("crlf_counts_two") << QStringLiteral("ab\r\nｶﾞ\r\n");
    // Six units: a, a single LF, and two surrogate pairs of two units each.
    QTest::newRow("lone_lf_and_surrogates") << QStringLiteral("a\n😀𠮷");
}

void TestEditCommands::selectAllSelectsWholeText()
{
    QFETCH(QString, text);
    // The caret starts at the end with no selection, so a start of 0 afterwards shows that the
    // command moved it.
    Form1 *document = openWithSelection(text, int(text.size()), 0);
    m_commands.selectAll();
    QCOMPARE(text1()->SelStart(), 0);
    QCOMPARE(text1()->SelLength(), int(text.size()));
    // Unlike the clipboard text, the selected text keeps its line breaks as the document has them.
    QCOMPARE(text1()->SelText(), text);
    QVERIFY(!document->IsChanged());
}

// The text selected with the keys was offered as the primary selection; once it is cut
// a middle click must not paste it back, unless another program has taken the selection.
void TestEditCommands::cutLetsThePrimarySelectionGo_data()
{
    QTest::addColumn<QString>("takenMeanwhile");
    QTest::addColumn<QString>("offeredAfter");
    QTest::newRow("ours_goes") << QString() << QString();
    QTest::newRow("another_programs_stays") << QStringLiteral("theirs") << QStringLiteral("theirs");
}

void TestEditCommands::cutLetsThePrimarySelectionGo()
{
    QFETCH(QString, takenMeanwhile);
    QFETCH(QString, offeredAfter);
    openWithSelection(QStringLiteral("a\r\nbc"), 0, 0);
    // Connects the control to the fake clipboard before the keys are pressed, since selecting by
    // key is what offers the primary selection.
    text1()->setClipboard(&m_clipboard);
    for (int key = 0; key < 3; ++key)
        QTest::keyClick(text1(), Qt::Key_Right, Qt::ShiftModifier);
    // Three steps cover a, the CR LF as a single step, and b. The offered text has LF breaks, like
    // clipboard text.
    QCOMPARE(m_clipboard.selectionText(), QStringLiteral("a\nb"));
    // An empty value in the row means that no other program has taken the selection.
    if (!takenMeanwhile.isEmpty())
        m_clipboard.setSelectionText(takenMeanwhile);
    m_commands.cut();
    QCOMPARE(m_clipboard.text(), QStringLiteral("a\nb"));
    QCOMPARE(text1()->Text(), QStringLiteral("c"));
    QCOMPARE(m_clipboard.selectionText(), offeredAfter);
}

void TestEditCommands::undoAndRedoTakeFocus_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("textAfter");
    QTest::newRow("undo_reverts_the_last_edit") << "EditUndo" << QStringLiteral("abc");
    QTest::newRow("redo_makes_the_undone_edit_again") << "EditRedo" << QStringLiteral("aXc");
}

void TestEditCommands::undoAndRedoTakeFocus()
{
    QFETCH(QString, command);
    QFETCH(QString, textAfter);
    openWithSelection(QStringLiteral("abc"), 1, 1);
    // Replaces b, giving aXc as the one edit to undo. The redo row undoes it first, so that there
    // is something to make again.
    text1()->setSelText(QStringLiteral("X"));
    if (command == QLatin1String("EditRedo"))
        text1()->undo();
    m_otherField->setFocus();
    QTRY_VERIFY(m_otherField->hasFocus());

    commandNamed(command)(m_commands);

    QCOMPARE(text1()->Text(), textAfter);
    QTRY_VERIFY(text1()->hasFocus());
}

void TestEditCommands::onlyUndoAndRedoMoveTheFocus()
{
    // Gives the clipboard a text from the start, so it is not empty when the commands run.
    m_clipboard.setText(QStringLiteral("p"));
    for (const auto &[name, command] : allCommands()) {
        if (name == QLatin1String("EditUndo") || name == QLatin1String("EditRedo"))
            continue;
        openWithSelection(QStringLiteral("abc"), 1, 1);
        m_otherField->setFocus();
        QTRY_VERIFY(m_otherField->hasFocus());
        command(m_commands);
        // Checked at once after the command. The name is in the message because one loop covers
        // many commands.
        QVERIFY2(m_otherField->hasFocus(), qPrintable(name));
        // The next command gets a fresh document with the same selection, untouched by the one
        // before.
        m_workspace.closeAll();
    }
}

void TestEditCommands::conversionRewritesWholeText_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    // From "アあｶﾞa\r\n漢" with あ selected.
    QTest::newRow("hiragana") << "Edithiragana" << QStringLiteral("ああｶﾞa\r\n漢");
    // Only the full-width あ turns; the half-width ｶﾞ stays as it is.
    QTest::newRow("katakana") << "Editkatakana" << QStringLiteral("アアｶﾞa\r\n漢");
    QTest::newRow("upper_case") << "EditBigfont" << QStringLiteral("アあｶﾞA\r\n漢");
    QTest::newRow("lower_case_changes_nothing") << "EditSmallfont" << QStringLiteral("アあｶﾞa\r\n漢");
    // The two units ｶ and ﾞ become the single ガ, so the text gets one unit shorter. Hiragana and
    // the line break stay.
    QTest::newRow("full_width_joins") << "EditorZenkaku" << QStringLiteral("アあガａ\r\n漢");
    // Hiragana has no half-width form, so あ stays while ア becomes ｱ.
    QTest::newRow("half_width") << "EditorHankaku" << QStringLiteral("ｱあｶﾞa\r\n漢");
}

void TestEditCommands::conversionRewritesWholeText()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);
    Form1 *document = openWithSelection(QStringLiteral("アあｶﾞa\r\n漢"), 1, 1);
    // Makes sure that the flag seen after the command comes from the command, not from opening or
    // selecting.
    QVERIFY(!document->IsChanged());

    commandNamed(command)(m_commands);

    QCOMPARE(text1()->Text(), expected);
    QVERIFY(document->IsChanged()); // also when the mapping changed nothing
}

void TestEditCommands::widthConversionOfQuotesAndBackslash_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // A pair of quotes turns together, or stays.
    QTest::newRow("half_width_double_quotes") << "EditorHankaku" << QStringLiteral("“引用”") << QStringLiteral("\"引用\"");
    QTest::newRow("half_width_single_quotes") << "EditorHankaku" << QStringLiteral("‘a’") << QStringLiteral("'a'");
    QTest::newRow("half_width_backslash") << "EditorHankaku" << QStringLiteral("Ｃ：＼ｔｍｐ") << QStringLiteral("C:\\tmp");
    // Both straight quotes turn into the same closing mark ”, not into an opening and a closing
    // one.
    QTest::newRow("full_width_quotes_stay_a_pair") << "EditorZenkaku" << QStringLiteral("\"a\"") << QStringLiteral("”ａ”");
}

void TestEditCommands::widthConversionOfQuotesAndBackslash()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // No selection is needed, since a conversion works on the whole text.
    openWithSelection(input, 0, 0);
    commandNamed(command)(m_commands);
    QCOMPARE(text1()->Text(), expected);
}

void TestEditCommands::noDocumentNoEffect()
{
    m_clipboard.formats.insert(picture, "picture");
    m_clipboard.setText(QStringLiteral("held"));
    // A copy of all formats, so a change to the picture or the text would show after each command.
    const auto before = m_clipboard.formats;
    QVERIFY(!m_workspace.activeDocument());
    for (const auto &[name, command] : allCommands()) {
        command(m_commands);
        QVERIFY2(m_clipboard.formats == before, qPrintable(name));
    }
    // None of the commands may open a document of its own either.
    QVERIFY(!m_workspace.activeDocument());
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here as well.
QTEST_MAIN(TestEditCommands)
#include "test_editcommands.moc"
