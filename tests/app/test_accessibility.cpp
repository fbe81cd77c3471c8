/*
 * Checks what assistive tools get from the application, using the real frame that FrameFixture
 * builds. Two tests walk the widgets and actions for missing names. The others work on the text
 * control through its QAccessible interfaces: the events that keys cause, writing with undo,
 * control characters, and reading a very long document. Events reach the tests through the global
 * recordedEvents, which is filled only while an EventRecorder is alive, so a recorder has to be
 * made after the text and caret are set up and before the keys are sent.
 */
#include "framefixture.h"
#include "textview/textwindow.h"

#include "app/toolbar.h"
#include "textview/textcontrolaccessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// Lists the kinds of widget a user operates and a reader therefore has to name. A new kind of
// control that derives from none of these goes unchecked until it is added.
bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const TextControl *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget);
}

// Controls a screen reader could not name: "window/objectName".
QStringList unnamedControls(const QWidget &window)
{
    QStringList unnamed;
    const auto widgets = window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // A dialog's widgets are also descendants of the frame, so those of another window are
        // left out and found when that window is walked itself. isVisibleTo() leaves out what is
        // hidden within the window, whether or not the window itself is on screen. Names with
        // "qt_" mark Qt's own inner widgets.
        if (!isControl(widget) || widget->window() != &window || !widget->isVisibleTo(&window) || widget->objectName().startsWith(u"qt_"))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        // A name of blanks alone counts as missing, since a reader would have nothing to say.
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << window.objectName() + QLatin1Char('/') + widget->objectName();
    }
    return unnamed;
}

QStringList unnamedActions(const QWidget &window)
{
    QStringList unnamed;
    const auto actions = window.findChildren<QAction *>();
    for (const QAction *action : actions) {
        // Separators have no text by nature, and an action without an object name could not be
        // identified in the report.
        if (!action->isSeparator() && action->text().isEmpty() && !action->objectName().isEmpty())
            unnamed << action->objectName();
    }
    return unnamed;
}

// What the text control tells a screen reader, in the order it tells it.
QStringList recordedEvents;

// Has to be a plain function, because the recorder is installed as a function pointer and can
// carry no state; hence the global list. The event's type decides which subclass the casts may
// assume.
void recordEvent(QAccessibleEvent *event)
{
    switch (event->type()) {
    // The three kinds of text change are recorded alike, so the tests fix when a change is told
    // but not in which form.
    case QAccessible::TextUpdated:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
        recordedEvents << QStringLiteral("text");
        break;
    case QAccessible::TextCaretMoved:
        recordedEvents << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        recordedEvents << QStringLiteral("selection %1-%2").arg(selection->selectionStart()).arg(selection->selectionEnd());
        break;
    }
    default:
        break;
    }
}

// Records the events from its making to its end.
struct EventRecorder
{
    // Clearing first keeps events of an earlier data row out of this one; the destructor takes the
    // handler away again even when a check ends the test early.
    EventRecorder()
    {
        recordedEvents.clear();
        TextControlEvents::setRecorder(recordEvent);
    }
    ~EventRecorder() { TextControlEvents::setRecorder(nullptr); }
};

struct Key
{
    Qt::Key key;
    // The default lets a plain key be written as {Qt::Key_A} in the data tables.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
}
// Lets a list of keys be a test data column. The macro has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(QList<Key>)

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyActionAndControlHasAName()
    {
        FrameFixture f;
        QCOMPARE(unnamedActions(f.frame), QStringList());
        // These dialogs do not block, so they stay open together and are walked afterwards as
        // children of the frame.
        for (const char *command : {"EditFind", "EditReprace", "TanbunTouroku", "EditorFacePlus", "EditorReadme"})
            f.frame.commands().run(QLatin1String(command));
        QStringList unnamed = unnamedControls(f.frame);
        const auto dialogs = f.frame.findChildren<QDialog *>();
        // Without this the loop below would pass with nothing to look at if the commands opened no
        // dialog.
        QVERIFY(dialogs.size() >= 5);
        for (const QDialog *dialog : dialogs)
            unnamed << unnamedControls(*dialog);
        // The modal ones, looked at while they are open.
        for (const char *command : {"editorDiaryWizard", "HelpVersion"}) {
            QString seen;
            // Queued before the command runs, because a modal dialog holds run() up until it
            // closes. The timer fires in the dialog's own event loop, walks the window and closes
            // it, which lets run() return.
            QTimer::singleShot(0, [&unnamed, &seen] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    seen = modal->objectName();
                    unnamed << unnamedControls(*modal);
                    modal->close();
                }
            });
            f.frame.commands().run(QLatin1String(command));
            QVERIFY2(!seen.isEmpty(), command); // the dialog was really open and walked
        }
        // Prints the whole list first, as a failed comparison names only the first difference.
        qDebug() << unnamed;
        QCOMPARE(unnamed, QStringList());
    }

    // Hidden until the frame is too narrow, the toolbar's extension button still comes
    // first among its children.
    void everyToolbarButtonHasAName()
    {
        FrameFixture f;
        // No visibility filter here, unlike in unnamedControls(), so that a button hidden at this
        // width is checked too.
        const auto buttons = f.frame.toolbar()->findChildren<QAbstractButton *>();
        QVERIFY(!buttons.isEmpty());
        for (QAbstractButton *button : buttons) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
            QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(), qPrintable(button->objectName()));
        }
    }

    // As a bare QPlainTextEdit: typing moves the caret, a selection made with the keys is
    // told as one, and the caret of a selection made backwards is where it stands.
    void caretAndSelectionEventsOfTheKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QList<Key>>("keys");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("typing") << QString() << 0 << QList<Key>{{Qt::Key_A}, {Qt::Key_B}}
                                << QStringList{"text", "caret 1", "text", "caret 2"} << 2;
        // The selection is told with its smaller offset first, while the caret is the end that
        // moves: from 9, the first Shift+Left gives 8-9 with the caret at 8.
        QTest::newRow("selecting_backwards")
            << QStringLiteral("abcdefghij") << 9 << QList<Key>{{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}}
            << QStringList{"selection 8-9", "caret 8", "selection 7-9", "caret 7", "selection 6-9", "caret 6"} << 6;
        // Left without Shift drops the selection and goes to its start, so an empty selection 0-0
        // is told before the caret.
        QTest::newRow("arrow_ends_the_selection")
            << QStringLiteral("abc") << 0 << QList<Key>{{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Left}}
            << QStringList{"selection 0-1", "caret 1", "selection 0-0", "caret 0"} << 0;
        // "x" takes the place of "a": the text changes first, then the selection collapses behind
        // the new character at 1.
        QTest::newRow("typing_over_a_selection")
            << QStringLiteral("abc") << 0 << QList<Key>{{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_X}}
            << QStringList{"selection 0-1", "caret 1", "text", "selection 1-1", "caret 1"} << 1;
    }
    void caretAndSelectionEventsOfTheKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QList<Key>, keys);
        QFETCH(QStringList, events);
        QFETCH(int, caretAfter);
        FrameFixture f;
        f.text()->setText(text);
        f.text()->setSelStart(caret);
        // Made only now, so the events of setText() and setSelStart() are not in the list.
        EventRecorder recorder;
        for (const Key &key : keys)
            QTest::keyClick(f.text(), key.key, key.modifiers);
        QCOMPARE(recordedEvents, events);
        // The interface must answer with the same caret position that the last event told.
        QCOMPARE(QAccessible::queryAccessibleInterface(f.text())->textInterface()->cursorPosition(), caretAfter);
    }

    // An assistive tool writes through EditableText; each write is one undo step.
    void assistiveToolsWriteUndoably_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        // The written "\n" comes out as "\r\n", the break this document uses.
        QTest::newRow("insert_takes_the_documents_break") << "insert" << 1 << 1 << "X\n" << "一X\r\n行目\r\n二";
        // Offset 4 lies between the CR at 3 and the LF at 4. The break has to stay whole, so only
        // "行目" goes and not the CR as well.
        QTest::newRow("delete") << "delete" << 1 << 4 << QString() << "一\r\n二";
        QTest::newRow("replace") << "replace" << 0 << 2 << "1" << "1目\r\n二";
        // An end of -1 stands for the end of the text, so the whole contents are replaced.
        QTest::newRow("set_contents") << "replace" << 0 << -1 << "新しい" << "新しい";
    }
    void assistiveToolsWriteUndoably()
    {
        QFETCH(QString, operation);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, written);
        QFETCH(QString, expected);
        FrameFixture f;
        const QString before = QStringLiteral("一行目\r\n二");
        f.text()->setText(before);
        QAccessibleEditableTextInterface *editable = QAccessible::queryAccessibleInterface(f.text())->editableTextInterface();
        QVERIFY(editable);
        if (operation == u"insert")
            editable->insertText(from, written);
        else if (operation == u"delete")
            editable->deleteText(from, to);
        else
            editable->replaceText(from, to, written);
        QCOMPARE(f.text()->Text(), expected);
        QVERIFY(f.active()->IsChanged());
        // A single undo has to bring everything back; a write made of two steps would leave the
        // text half restored here.
        f.text()->undo();
        QCOMPARE(f.text()->Text(), before);
    }

    // A file with NULs, controls and undecodable bytes, opened as a user would: a screen
    // reader gets every character, each at the offset the control counts.
    void screenReaderGetsTheWholeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("heard");
        // The length is given because a QByteArray made from the literal alone would end at the
        // first NUL. Each control character is heard as the symbol at U+2400 plus its code, so NUL
        // is U+2400 and 0x1B is U+241B; tab, CR and LF stay as they are.
        QTest::newRow("nul_in_the_middle") << QByteArray("ab\0cd\r\nef", 9) << u"ab\u2400cd\r\nef"_qs;
        QTest::newRow("nul_first_and_last") << QByteArray("\0x\0", 3) << u"\u2400x\u2400"_qs;
        QTest::newRow("controls_and_tab") << QByteArray("\x01\tq\x1b\x1f") << u"\u2401\tq\u241b\u241f"_qs;
        // The stray byte is kept in the text as a lone surrogate, which no UTF-8 can carry.
        QTest::newRow("undecodable_byte_after_nul") << QByteArray("\x82\xa0\0\x80z", 5) << u"あ\u2400\uFFFDz"_qs;
    }
    void screenReaderGetsTheWholeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, heard);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("controls.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        FrameFixture f;
        // The answer must be waiting before the action is triggered, since the file dialog double
        // takes it from this queue.
        f.platform.fileDialogs.answers.enqueue(file.fileName());
        f.trigger(QStringLiteral("mnuFileOpen"));
        QCOMPARE(f.active()->caption(), file.fileName());
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(f.text());
        QVERIFY(face && face->textInterface());
        QAccessibleTextInterface *text = face->textInterface();
        QCOMPARE(face->text(QAccessible::Value), heard);
        // Symbols replace characters one for one, so the count, and with it each offset, agrees
        // with the control's text.
        QCOMPARE(text->characterCount(), int(f.text()->Text().size()));
        QCOMPARE(text->text(0, text->characterCount()), heard);
        // Offsets past a NUL are the control's own: select the last character through the
        // interface and the control selects the same one.
        const int last = text->characterCount() - 1;
        QCOMPARE(text->text(last, last + 1), heard.right(1));
        text->setSelection(0, last, last + 1);
        QCOMPARE(f.text()->SelStart(), last);
        // The selected text is the real character, not the symbol that was heard: with a NUL at
        // the end, heard ends in U+2400 but the selection holds the NUL.
        QCOMPARE(f.text()->SelText(), f.text()->Text().right(1));
    }

    // A document far longer than one call may carry (a screen reader's GetText(0, -1) on
    // 200 MB once cut the editor off the accessibility bus): the whole text comes in a
    // bounded part, and lines and words anywhere as Qt would find them in the whole text.
    void largeDocumentIsReadInParts_data()
    {
        QTest::addColumn<int>("search"); // 0 before, 1 at, 2 after the offset
        QTest::addColumn<int>("boundary");
        QTest::addColumn<double>("where"); // of the text
        using B = QAccessible::TextBoundaryType;
        QTest::newRow("line_at_the_start") << 1 << int(B::LineBoundary) << 0.0;
        QTest::newRow("line_at_the_middle") << 1 << int(B::LineBoundary) << 0.5;
        QTest::newRow("line_before_the_end") << 0 << int(B::LineBoundary) << 0.999;
        QTest::newRow("line_after_the_middle") << 2 << int(B::LineBoundary) << 0.5;
        QTest::newRow("word_at_the_end") << 1 << int(B::WordBoundary) << 0.9999;
        QTest::newRow("sentence_in_the_middle") << 1 << int(B::SentenceBoundary) << 0.6;
    }
    void largeDocumentIsReadInParts()
    {
        QFETCH(int, search);
        QFETCH(int, boundary);
        QFETCH(double, where);
        QString text;
        // Each line is 22 UTF-16 units with its break, so the document has 4,400,000. The number
        // is padded to seven digits to keep the lines equally long and still distinct.
        for (int line = 0; line < 200000; ++line)
            text += u"行 %1 の文です。 word\r\n"_qs.arg(line, 7, 10, QLatin1Char('0'));
        FrameFixture f;
        f.text()->setText(text);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(f.text());
        QAccessibleTextInterface *reader = face->textInterface();
        QCOMPARE(reader->characterCount(), int(text.size()));
        const QString whole = reader->text(0, reader->characterCount());
        // The part may be cut, but not to less than 65,536 units nor to as much as half the text,
        // here 2,200,000.
        QVERIFY(whole.size() >= 1 << 16 && whole.size() < text.size() / 2);
        QVERIFY(QStringView(text).startsWith(whole));
        QCOMPARE(face->text(QAccessible::Value), whole);

        const TextWindow reference(text, 0); // Qt's searches over the whole text
        using Search = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;
        // The three searches share one signature, so the search column can pick one by index and
        // the same pointer is used on both sides.
        const Search searches[] = {&QAccessibleTextInterface::textBeforeOffset, &QAccessibleTextInterface::textAtOffset,
                                   &QAccessibleTextInterface::textAfterOffset};
        // Taking one off the size keeps the offset on a character even near 1.0; 0.5 gives
        // 2,199,999.
        const int offset = int(where * (text.size() - 1));
        // The two sides start from different values, so a search that leaves its bounds unset
        // fails the comparison instead of matching by chance.
        int start = -1, end = -1, expectedStart = -2, expectedEnd = -2;
        const auto type = QAccessible::TextBoundaryType(boundary);
        const QString heard = (reader->*searches[search])(offset, type, &start, &end);
        const QString expected = reference.find(searches[search], offset, type, &expectedStart, &expectedEnd);
        // Guards against a row where both sides find nothing and the test would agree on an empty
        // string.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(heard, expected);
        QCOMPARE(start, expectedStart);
        QCOMPARE(end, expectedEnd);
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
