// The keys and the mouse as a user of this desktop expects them in a document: menu
// access keys, the Windows clipboard keys, X11's primary selection and middle button,
// and zoom.
#include "framefixture.h"

#include "print/jobdocument.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWheelEvent>

namespace {
// Where the character at position is drawn, in the viewport's coordinates.
QPoint pointOf(TextControl *text, int position)
{
    // The character's rectangle is in the control's coordinates, while mouse events go to the
    // viewport, so the viewport's offset is taken away. A click at this centre puts the caret
    // before the character: the tests below count on position 1 meaning between o and n.
    return text->characterRect(position).center() - text->viewport()->pos();
}

void closePopups()
{
    // Closing one popup can uncover the menu that opened it, so the loop asks again until none is
    // left.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}
}

// Each test builds its own frame and makes it the active window first, then sends key, mouse and
// wheel events to the document's text control instead of calling commands. Results are read from
// the control, the application's active popup and the clipboard double, whose ordinary text and
// primary selection are separate.
class TestDesktopKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after a failed row too, where a check may have returned with a menu still open and
    // holding the input.
    void cleanup() { closePopups(); }

    // Alt and the letter after "&" open the menu; nothing is typed and nothing changed.
    void altLetterOpensItsMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("file") << int(Qt::Key_F) << "mnuFile";
        QTest::newRow("editor") << int(Qt::Key_M) << "editor";
        QTest::newRow("phrases") << int(Qt::Key_T) << "Tanbun";
        QTest::newRow("option") << int(Qt::Key_O) << "Option";
        QTest::newRow("window") << int(Qt::Key_W) << "Window";
        QTest::newRow("help") << int(Qt::Key_H) << "Help";
        // An empty menu name means that no popup may open.
        QTest::newRow("edit_has_no_access_key") << int(Qt::Key_E) << QString();
        QTest::newRow("letter_of_no_menu") << int(Qt::Key_Q) << QString();
    }
    void altLetterOpensItsMenu()
    {
        QFETCH(int, key);
        QFETCH(QString, menu);
        FrameFixture f;
        QVERIFY(f.activateFrame());
        QTest::keyClick(f.text(), Qt::Key(key), Qt::AltModifier);
        // An expected menu is waited for, as it may appear only once events are handled; its
        // absence is checked once, right after the key.
        if (!menu.isEmpty())
            QTRY_COMPARE(QApplication::activePopupWidget(), f.frame.menu(menu));
        else
            QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(f.text()->Text(), QString());
        QVERIFY(!f.active()->IsChanged());
    }

    void altAloneThenALetterOpensTheMenu()
    {
        FrameFixture f;
        QVERIFY(f.activateFrame());
        QTest::keyClick(f.text(), Qt::Key_Alt, Qt::AltModifier);
        // Sent to whichever widget has the focus now: Alt pressed and released alone hands the
        // focus to the menu bar, and the plain letter then picks a menu there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
        QTRY_COMPARE(QApplication::activePopupWidget(), f.frame.menu(QStringLiteral("Help")));
        QCOMPARE(f.text()->Text(), QString());
    }

    // The key events German and French layouts give for AltGr and dead keys: under X11
    // AltGr comes without Alt (or as a group switch), under Windows as Ctrl+Alt.
    void altGrAndComposedCharactersType_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::newRow("german_altgr_q_x11") << int(Qt::Key_At) << int(Qt::NoModifier) << "@";
        QTest::newRow("german_altgr_q_group_switch") << int(Qt::Key_At) << int(Qt::GroupSwitchModifier) << "@";
        QTest::newRow("german_altgr_e_windows") << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::AltModifier) << "€";
        QTest::newRow("french_altgr_0_windows") << int(Qt::Key_At) << int(Qt::ControlModifier | Qt::AltModifier) << "@";
        QTest::newRow("french_dead_circumflex_e") << int(Qt::Key_Ecircumflex) << int(Qt::NoModifier) << "ê";
        QTest::newRow("german_shift_altgr_braceright") << int(Qt::Key_BraceRight) << int(Qt::ShiftModifier | Qt::GroupSwitchModifier) << "}";
    }
    void altGrAndComposedCharactersType()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        FrameFixture f;
        QVERIFY(f.activateFrame());
        // The typed text is passed apart from the key code, because keyClick() would derive it
        // from the key and could not give Ctrl+Alt+E the text €.
        QTest::sendKeyEvent(QTest::Click, f.text(), Qt::Key(key), typed, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.text()->Text(), typed);
        // Alt in the Windows rows must not be taken for a menu access key.
        QVERIFY(!QApplication::activePopupWidget());
    }

    // Shift+Delete, Ctrl+Insert and Shift+Insert are Cut, Copy and Paste with their rules:
    // with nothing selected the Edit menu's rule leaves Cut and Copy unavailable.
    void windowsClipboardKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Length of the selection from offset 1; CR and LF count as one character each, so 4
        // covers b, CR, LF and c.
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("shift_delete_cuts") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << 4
                                           << "ad" << "b\nc"; // LF for other programs
        QTest::newRow("ctrl_insert_copies") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << 4
                                            << "ab\r\ncd" << "b\nc";
        // The LF from the clipboard becomes CR LF in the document, in place of the four selected
        // characters.
        QTest::newRow("shift_insert_pastes") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << 4
                                             << "ax\r\nyd" << "x\ny";
        // Both expected values are the ones the test starts with: a cut of nothing must not empty
        // the clipboard either.
        QTest::newRow("shift_delete_nothing_selected") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << 0
                                                       << "ab\r\ncd" << "x\ny";
        QTest::newRow("ctrl_insert_nothing_selected") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << 0
                                                      << "ab\r\ncd" << "x\ny";
    }
    void windowsClipboardKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, selected);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        FrameFixture f;
        QVERIFY(f.activateFrame());
        f.platform.clipboard.setText(QStringLiteral("x\ny"));
        f.text()->setText(QStringLiteral("ab\r\ncd"));
        f.text()->setSelStart(1);
        f.text()->setSelLength(selected);
        QTest::keyClick(f.text(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.text()->Text(), text);
        QCOMPARE(f.platform.clipboard.text(), clipboard);
    }

    void selectionBecomesPrimaryAndMiddleClickPastesIt()
    {
        FrameFixture f;
        QVERIFY(f.activateFrame());
        TextControl *text = f.text();
        text->setText(QStringLiteral("one\r\ntwo\r\nthree"));
        QTest::mousePress(text->viewport(), Qt::LeftButton, {}, pointOf(text, 1));
        QTest::mouseMove(text->viewport(), pointOf(text, 6));
        QTest::mouseRelease(text->viewport(), Qt::LeftButton, {}, pointOf(text, 6));
        // From offset 1 up to 6: n, e, CR, LF and t, with w left out.
        QCOMPARE(text->SelText(), QStringLiteral("ne\r\nt"));
        QCOMPARE(f.platform.clipboard.selection, QStringLiteral("ne\nt"));

        QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier); // the keyboard selects too
        QCOMPARE(f.platform.clipboard.selection, QStringLiteral("ne\ntw"));
        // Two lines of three letters plus CR LF take 5 characters each, so 10 is the t of three.
        text->setSelStart(10);
        QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(f.platform.clipboard.selection, QStringLiteral("three"));

        // Stands for another program's selection, so the pasted text cannot come from the
        // control's own.
        f.platform.clipboard.selection = QStringLiteral("X\nY");
        QTest::mouseClick(text->viewport(), Qt::MiddleButton, {}, pointOf(text, 1));
        QCOMPARE(text->Text(), QStringLiteral("oX\r\nYne\r\ntwo\r\nthree"));
        QCOMPARE(f.platform.clipboard.text(), QString()); // the clipboard is not what it pastes
        // One undo takes back the whole paste, both lines of it.
        text->undo();
        QCOMPARE(text->Text(), QStringLiteral("one\r\ntwo\r\nthree"));
    }

    void zoomChangesOnlyTheView()
    {
        FrameFixture f;
        QVERIFY(f.activateFrame());
        TextControl *text = f.text();
        // Font() is the document's font, which printing uses; font() is the one on screen, which
        // zoom alters.
        const QFont printed = text->Font();
        const qreal shown = text->font().pointSizeF();
        const QPoint centre = text->viewport()->rect().center();
        // An angle delta of two whole steps upwards, so one event raises the zoom from 0 to 2.
        QWheelEvent up(centre, text->viewport()->mapToGlobal(centre), {}, QPoint(0, 2 * QWheelEvent::DefaultDeltasPerStep),
                       Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(text->viewport(), &up);
        QCOMPARE(text->zoom(), 2);
        for (int i = 0; i < 3; ++i) { // a touchpad's small deltas add up: 3 × 40 is one step
            QWheelEvent small(centre, text->viewport()->mapToGlobal(centre), QPoint(0, -10), QPoint(0, -40),
                              Qt::NoButton, Qt::ControlModifier, Qt::ScrollUpdate, false);
            QApplication::sendEvent(text->viewport(), &small);
        }
        QCOMPARE(text->zoom(), 1);
        QTest::keyClick(text, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(text->zoom(), 2);
        // Each zoom step is one point on top of the size first shown.
        QCOMPARE(text->font().pointSizeF(), shown + 2);
        QTest::keyClick(text, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(text->font().pointSizeF(), shown + 1);
        // On layouts where plus needs Shift, the key arrives with both modifiers.
        QTest::keyClick(text, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text->zoom(), 2);
        QCOMPARE(text->Font(), printed);
        // Built while the zoom is still 2, so the size it reports shows that zoom stays out of
        // print.
        const JobDocument job(*f.active()); // what a print job takes
        QCOMPARE(job.fontSize(), 13.5);
        QCOMPARE(job.fontName(), printed.family());
        QTest::keyClick(text, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(text->font().pointSizeF(), shown);
        QCOMPARE(text->Text(), QString()); // no key typed
        QVERIFY(!f.active()->IsChanged());
    }
};

QTEST_MAIN(TestDesktopKeys)
#include "test_desktopkeys.moc"
