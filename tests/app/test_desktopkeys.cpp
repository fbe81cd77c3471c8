// The keys and the mouse as a user of this desktop expects them in a document: menu
// access keys, the Windows clipboard keys, X11's primary selection and middle button,
// and zoom.
#include "framefixture.h"

#include "app/windowkeys.h"
#include "print/jobdocument.h"

#include <QApplication>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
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
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// The document's system menu item Qt captions so, in the language it speaks.
QAction *systemMenuItem(QMdiSubWindow *document, const char *caption)
{
    const QString text = QCoreApplication::translate("QMdiSubWindow", caption);
    const auto items = document->systemMenu()->actions();
    for (QAction *item : items) {
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

// Chooses the item of the open menu by its access key, as the user does.
void pressAccessKey(QMenu *menu, const QAction *item)
{
    const QKeySequence key = QKeySequence::mnemonic(item->text());
    QVERIFY(!key.isEmpty());
    QTest::keyClick(menu, key[0].key());
}
}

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

    // A frame of three documents, 無題2 active: the keys of Windows-style frames.
    void keysOfAFrameOfManyDocuments_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("documentsAfter");
        QTest::addColumn<QString>("activeAfter");
        QTest::addColumn<QString>("popup"); // the menu that opened, "system" for the document's
        const QStringList all{"無題0", "無題1", "無題2"};
        QTest::newRow("ctrl_f4_closes_the_document") << int(Qt::Key_F4) << int(Qt::ControlModifier)
                                                     << QStringList{"無題0", "無題1"} << "無題0" << QString();
        QTest::newRow("ctrl_f6_next_wraps_round") << int(Qt::Key_F6) << int(Qt::ControlModifier) << all << "無題0" << QString();
        QTest::newRow("ctrl_shift_f6_previous") << int(Qt::Key_F6) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                               << all << "無題1" << QString();
        QTest::newRow("f10_opens_the_menu_bar") << int(Qt::Key_F10) << int(Qt::NoModifier) << all << "無題2" << "mnuFile";
        QTest::newRow("alt_minus_opens_the_system_menu") << int(Qt::Key_Minus) << int(Qt::AltModifier) << all << "無題2"
                                                         << "system";
        // The keys the menus give stay theirs. (After a close the area goes on in the order
        // of Ctrl+F6, as after the close box.)
        QTest::newRow("f4_is_a_phrase_key") << int(Qt::Key_F4) << int(Qt::NoModifier) << all << "無題2" << QString();
    }
    void keysOfAFrameOfManyDocuments()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, documentsAfter);
        QFETCH(QString, activeAfter);
        QFETCH(QString, popup);
        FrameFixture f;
        f.trigger(QStringLiteral("mnuFileNew"));
        f.trigger(QStringLiteral("mnuFileNew"));
        QVERIFY(f.activateFrame());
        QCOMPARE(f.active()->caption(), QStringLiteral("無題2"));
        QTest::keyClick(f.text(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const auto captions = [&f] {
            QStringList documents;
            for (const Form1 *document : f.frame.documents())
                documents << document->caption();
            return documents;
        };
        QTRY_COMPARE(captions(), documentsAfter); // a closed window goes once events run
        QCOMPARE(f.active()->caption(), activeAfter);
        if (popup.isEmpty())
            QVERIFY(!QApplication::activePopupWidget());
        else if (popup == u"system")
            QTRY_COMPARE(QApplication::activePopupWidget(), f.active()->systemMenu());
        else
            QTRY_COMPARE(QApplication::activePopupWidget(), f.frame.menu(popup));
    }

    // Alt+- and the access key of 最大化, then of 元のサイズに戻す: no mouse needed.
    void systemMenuMaximisesAndRestoresTheDocument()
    {
        FrameFixture f;
        QVERIFY(f.activateFrame());
        QMdiSubWindow *document = f.active();
        QVERIFY(!document->isMaximized());
        for (const char *caption : {"Ma&ximize", "&Restore"}) {
            QTest::keyClick(f.text(), Qt::Key_Minus, Qt::AltModifier);
            QTRY_COMPARE(QApplication::activePopupWidget(), document->systemMenu());
            QAction *item = systemMenuItem(document, caption);
            QVERIFY2(item, caption);
            pressAccessKey(document->systemMenu(), item);
            QTRY_COMPARE(document->isMaximized(), caption[0] == 'M');
        }
    }

    // The system menu shows the key that closes a document as Windows-style frames show it,
    // also where the platform's own close key (Ctrl+W under X11) comes first; that key stays.
    void systemMenuShowsCtrlF4ForClose()
    {
        QMdiSubWindow document;
        QAction *close = systemMenuItem(&document, "&Close");
        QVERIFY(close);
        const QKeySequence platformKey(Qt::CTRL | Qt::Key_W);
        close->setShortcuts({platformKey});
        WindowKeys::giveCloseKey(document);
        QCOMPARE(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        QVERIFY(close->shortcuts().contains(platformKey));
    }

    // The keyboard's popup opens under the caret, the mouse's where the pointer is.
    void popupOpensWhereItWasAskedFor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("shift_f10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("menu_key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("right_click") << 0 << int(Qt::NoModifier);
    }
    void popupOpensWhereItWasAskedFor()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        FrameFixture f;
        QVERIFY(f.activateFrame());
        TextControl *text = f.text();
        text->setText(QStringLiteral("一行目\r\n二行目の途中"));
        text->setSelStart(8);
        QPoint expected;
        if (key) {
            QTest::keyClick(text, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            const QRect caret = text->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            expected = text->mapToGlobal(caret.bottomLeft() + QPoint(0, 1));
        } else {
            const QPoint clicked = pointOf(text, 2);
            QTest::mousePress(text->viewport(), Qt::RightButton, Qt::NoModifier, clicked);
            expected = text->viewport()->mapToGlobal(clicked);
        }
        QTRY_COMPARE(QApplication::activePopupWidget(), f.frame.popupMenu());
        QCOMPARE(f.frame.popupMenu()->pos(), expected);
        QCOMPARE(text->SelStart(), 8); // the caret stays where it was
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
