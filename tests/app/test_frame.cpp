/*
 * Drives the main window through its menu actions, toolbar and documents, and checks what the user
 * would see: captions, enabled items, panel 1, window geometry, saved phrases and the questions
 * asked. Each test builds its own frame, so no window state passes from one to the next. Message
 * boxes, file dialogs, clipboard and settings are fakes: answers are queued before the action that
 * asks, and what was shown or written is compared afterwards. One test wires the services by hand,
 * because it needs the real settings store.
 */
#include "framefixture.h"

#include "app/toolbar.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>

namespace {
// Title of the question about unsaved changes, used to tell it from a warning in the list of boxes
// shown.
const QString kQuestionTitle = QStringLiteral("保存確認");

// The label is looked up by its object name and used unchecked, so it must exist whether or not a
// document is open.
QString panel1(const frmMDI &frame)
{
    return frame.findChild<QLabel *>(QStringLiteral("Panel1"))->text();
}

// Keeps the order in which the frame gives its documents, and the tests compare that order too.
QStringList captions(const frmMDI &frame)
{
    QStringList result;
    // A const copy, so that the range loop does not detach the shared Qt list.
    const auto documents = frame.documents();
    for (const Form1 *document : documents)
        result << document->caption();
    return result;
}

// The items and buttons that follow the documents.
const QStringList kDocumentItems{QStringLiteral("Edit"), QStringLiteral("mnuFileSave"),
                                 QStringLiteral("mnuFileSaveAs"), QStringLiteral("FileMizuhane"),
                                 QStringLiteral("FileUnload"), QStringLiteral("mnuPageStyle"),
                                 QStringLiteral("mnuFilePrint"), QStringLiteral("editor"),
                                 QStringLiteral("Tanbun"), QStringLiteral("Window"),
                                 QStringLiteral("btnSave"), QStringLiteral("btnPrint"),
                                 QStringLiteral("btnCut"), QStringLiteral("btnCopy"),
                                 QStringLiteral("btnPaste"), QStringLiteral("btnUndo"),
                                 QStringLiteral("btnFind"), QStringLiteral("btnTime"),
                                 QStringLiteral("btnDay"), QStringLiteral("btnSun"),
                                 QStringLiteral("btnCloud"), QStringLiteral("btnRain")};
// These must stay enabled with no document open, or the user could not make or open a new one.
const QStringList kAlwaysAvailable{QStringLiteral("mnuFile"), QStringLiteral("mnuFileNew"),
                                   QStringLiteral("mnuFileOpen"), QStringLiteral("mnuEnd"),
                                   QStringLiteral("Option"), QStringLiteral("Help"),
                                   QStringLiteral("btnNew"), QStringLiteral("btnOpen"),
                                   QStringLiteral("btnVer")};

// Returns the names whose state differs from the one asked for, so an empty list means that all of
// them match. Menu items and toolbar buttons are looked up in the same way.
QStringList enabledStates(FrameFixture &f, const QStringList &names, bool enabled)
{
    QStringList wrong;
    for (const QString &name : names) {
        if (f.action(name)->isEnabled() != enabled)
            wrong << name;
    }
    return wrong;
}
}

class TestFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithOneUntitledDocument()
    {
        FrameFixture f;
        QCOMPARE(f.frame.windowTitle(), QStringLiteral("Mizuhane-Version1.27"));
        QCOMPARE(captions(f.frame), QStringList{QStringLiteral("無題0")});
        QVERIFY(f.active());
        QVERIFY(!f.active()->IsChanged());
        // The list leaves out btnRedo, which follows a rule of its own: it is disabled here while
        // the rest of the set is enabled.
        QCOMPARE(enabledStates(f, kDocumentItems, true), QStringList());
        QVERIFY(!f.frame.toolbar()->entry(13)->isEnabled()); // btnRedo after a load
        QVERIFY(f.frame.findChild<QStatusBar *>(QStringLiteral("StatusBar1")));
    }

    // Closing 無題1 does not give its number back: the next new document is 無題2, though only 無題0 is
    // still open.
    void newNumbersAreNeverReused()
    {
        FrameFixture f;
        f.trigger(QStringLiteral("mnuFileNew"));
        QCOMPARE(f.active()->caption(), QStringLiteral("無題1"));
        QCOMPARE(panel1(f.frame), QStringLiteral("無題1"));
        f.active()->close();
        f.trigger(QStringLiteral("mnuFileNew"));
        QCOMPARE(captions(f.frame), (QStringList{QStringLiteral("無題0"), QStringLiteral("無題2")}));
    }

    // The rows stand for keystrokes (0), a write of the whole text (1) and a write over the
    // selection (2). Writes made by the program must count as changes just as typing does.
    void typingAndWritesMarkChanged_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("typing") << 0;
        QTest::newRow("text_write") << 1;
        QTest::newRow("seltext_write") << 2;
    }
    void typingAndWritesMarkChanged()
    {
        QFETCH(int, how);
        FrameFixture f;
        if (how == 0)
            QTest::keyClicks(f.text(), QStringLiteral("a"));
        else if (how == 1)
            f.text()->setText(QStringLiteral("b"));
        else
            f.text()->setSelText(QStringLiteral("c"));
        QVERIFY(f.active()->IsChanged());
    }

    void statusPanelShowsTheLastActivated()
    {
        FrameFixture f;
        Form1 *first = f.active();
        f.trigger(QStringLiteral("mnuFileNew"));
        QCOMPARE(panel1(f.frame), QStringLiteral("無題1"));
        // The panel is read straight after this call, with no wait for events, so it must be
        // updated during the activation itself.
        f.frame.mdiArea()->setActiveSubWindow(first);
        QCOMPARE(panel1(f.frame), QStringLiteral("無題0"));
        first->setCaption(QStringLiteral("/tmp/renamed.txt"));
        QCOMPARE(panel1(f.frame), QStringLiteral("無題0")); // only the next activation shows it
    }

    // Panel 1 shows captions themselves: never the title Qt makes of the frame's with a
    // maximised document, never the frame's while a document is active after a dialog.
    void statusPanelAfterMaximisingAndAMessageBox()
    {
        FrameFixture f;
        // The frame must really be the active window first, since losing and regaining activation
        // is what this test is about.
        QVERIFY(f.activateFrame());
        f.trigger(QStringLiteral("mnuFileNew"));
        f.active()->showMaximized();
        // Waiting for the combined title makes sure that the wrong text is there to be picked up
        // before the panel is checked.
        QTRY_VERIFY(f.frame.windowTitle().contains(QStringLiteral("無題1"))); // Qt's combined title
        QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("message"), QMessageBox::Ok);
        box.show();
        // The box has to take the activation from the frame, otherwise its closing would not
        // activate the frame again.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.close();
        QVERIFY(f.activateFrame());
        QCOMPARE(panel1(f.frame), QStringLiteral("無題1"));
        f.active()->close();
        QTRY_COMPARE(f.frame.documents().size(), 1);
        QCOMPARE(panel1(f.frame), QStringLiteral("無題0"));
        f.active()->close();
        QTRY_VERIFY(f.frame.documents().isEmpty());
        box.show(); // with no document the frame's caption comes back
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.close();
        QVERIFY(f.activateFrame());
        QCOMPARE(panel1(f.frame), QStringLiteral("Mizuhane-Version1.27"));
    }

    // Closing the last document disables the items that need one, and making a new document brings
    // them all back.
    void closingTheLastDocumentDisablesTheSet()
    {
        FrameFixture f;
        f.active()->close();
        QTRY_VERIFY(f.frame.documents().isEmpty());
        QCOMPARE(enabledStates(f, kDocumentItems, false), QStringList());
        QVERIFY(!f.frame.toolbar()->entry(13)->isEnabled());
        QCOMPARE(enabledStates(f, kAlwaysAvailable, true), QStringList());
        // The frame has not been activated again since the close, so the panel still shows the
        // caption of the closed document.
        QCOMPARE(panel1(f.frame), QStringLiteral("無題0"));
        f.trigger(QStringLiteral("btnNew"));
        QCOMPARE(enabledStates(f, kDocumentItems, true), QStringList());
    }

    // While another window of the frame is open, here a plain dialog, closing the last document
    // leaves the set enabled.
    void openModelessDialogKeepsTheSet()
    {
        FrameFixture f;
        auto *dialog = new QDialog(&f.frame);
        // Closing the dialog also deletes it, so the test has nothing to free.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        f.active()->close();
        QTRY_VERIFY(f.frame.documents().isEmpty());
        QCOMPARE(enabledStates(f, kDocumentItems, true), QStringList());
        dialog->close();
    }

    // The order is: the set is disabled, the question is asked, and Cancel enables the set again.
    // The state in between can be seen only from the callback that runs while the question is up.
    void cancelledCloseOfTheLastDocumentRestoresTheSet()
    {
        FrameFixture f;
        QTest::keyClicks(f.text(), QStringLiteral("x"));
        QStringList disabledWhileAsked;
        f.platform.messages.onShow = [&](const FakeMessageBox::Shown &) {
            disabledWhileAsked = enabledStates(f, kDocumentItems, false);
        };
        f.platform.messages.answers.enqueue(MessageAnswer::Cancel);
        f.trigger(QStringLiteral("FileUnload"));
        // This count also proves that the callback ran; without it the empty list below would mean
        // nothing.
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.platform.messages.shown[0].text,
                 QStringLiteral("無題0は保存されていません。\r\n変更を保存しますか？"));
        QCOMPARE(disabledWhileAsked, QStringList()); // the set went away before the question
        QCOMPARE(captions(f.frame), QStringList{QStringLiteral("無題0")});
        QVERIFY(f.active()->IsChanged());
        QCOMPARE(enabledStates(f, kDocumentItems, true), QStringList());
        QVERIFY(f.frame.toolbar()->entry(13)->isEnabled()); // the cancelled close enables entry 13 too
    }

    void editMenuRuleFollowsSelectionClipboardAndUndo()
    {
        FrameFixture f;
        QMenu *edit = f.frame.menu(QStringLiteral("Edit"));
        // Emitting the signal by hand runs the rule of the menu without opening it. The new
        // document has no selection and nothing to undo, and the clipboard is empty, so all five
        // items are off.
        Q_EMIT edit->aboutToShow();
        for (const char *name : {"Editcut", "EditCopy", "EditDelete", "EditPaste", "EditUndo"})
            QVERIFY2(!f.action(QLatin1String(name))->isEnabled(), name);
        // Typing gives something to undo, the next two lines select the "a" of "abc", and the
        // clipboard gets a text: every condition of the five items is now met.
        QTest::keyClicks(f.text(), QStringLiteral("abc"));
        f.text()->setSelStart(0);
        f.text()->setSelLength(1);
        f.platform.clipboard.setText(QStringLiteral("clip"));
        Q_EMIT edit->aboutToShow();
        for (const char *name : {"Editcut", "EditCopy", "EditDelete", "EditPaste", "EditUndo"})
            QVERIFY2(f.action(QLatin1String(name))->isEnabled(), name);
    }

    void popupRuleLeavesUndoAlone()
    {
        FrameFixture f;
        // The popup has its own rule, which also runs when it is about to show.
        QMenu *popup = f.frame.popupMenu();
        Q_EMIT popup->aboutToShow();
        for (const char *name : {"H", "i", "Delete", "j"})
            QVERIFY2(!f.action(QLatin1String(name))->isEnabled(), name);
        QVERIFY(f.action(QStringLiteral("F"))->isEnabled());
        QVERIFY(f.action(QStringLiteral("btnCut"))->isEnabled()); // the toolbar is not touched
    }

    void rightClickOpensThePopup()
    {
        FrameFixture f;
        // The press goes to the viewport because that is the widget of a scroll area which
        // receives the mouse. The popup must open without blocking, or this call would not return
        // to the check below.
        QTest::mousePress(f.text()->viewport(), Qt::RightButton);
        QTRY_VERIFY(f.frame.popupMenu()->isVisible());
        f.frame.popupMenu()->hide();
    }

    void toolbarDispatchByKey()
    {
        FrameFixture f;
        f.frame.toolbar()->button(QStringLiteral("btnNew"))->trigger();
        QCOMPARE(f.frame.documents().size(), 2);
        QTest::keyClicks(f.text(), QStringLiteral("abc"));
        // The three letters typed make one undo step, so a single undo empties the text.
        f.frame.toolbar()->button(QStringLiteral("btnUndo"))->trigger();
        QCOMPARE(f.text()->Text(), QString());
        // The redo entry is a gap in the bar: it never reacts, so the undone typing stays undone.
        QAction *redo = f.frame.toolbar()->button(QStringLiteral("btnRedo"));
        QVERIFY(redo);
        redo->trigger();
        QCOMPARE(f.text()->Text(), QString());
        QCOMPARE(f.frame.documents().size(), 2);
    }

    void optionToolbarTogglesMarkAndToolbar()
    {
        FrameFixture f;
        QAction *option = f.action(QStringLiteral("OptionToolbar"));
        QVERIFY(option->isChecked());
        option->trigger();
        QVERIFY(!option->isChecked());
        // isHidden tells whether the toolbar itself was hidden, whatever the state of the window
        // around it.
        QVERIFY(f.frame.toolbar()->isHidden());
        option->trigger();
        QVERIFY(option->isChecked());
        QVERIFY(!f.frame.toolbar()->isHidden());
    }

    void windowMenuListsAndActivatesDocuments()
    {
        FrameFixture f;
        Form1 *first = f.active();
        // With 無題0 this makes eleven documents, enough to go past the nine that can have a digit
        // as access key.
        for (int n = 1; n <= 10; ++n)
            f.trigger(QStringLiteral("mnuFileNew"));
        // Qt menus read a single & as the mark of an access key, so the one in this caption must
        // come out doubled.
        first->setCaption(QStringLiteral("/tmp/a&b.txt"));
        QMenu *window = f.frame.menu(QStringLiteral("Window"));
        Q_EMIT window->aboutToShow();
        QStringList listed;
        QAction *firstEntry = nullptr;
        const auto items = window->actions();
        for (QAction *item : items) {
            // Entries for documents have no object name, which sets them apart from the fixed
            // commands of the menu.
            if (item->objectName().isEmpty() && !item->isSeparator()) {
                // Only the active entry can bear a mark.
                listed << item->text() + (item->isChecked() ? QStringLiteral(" *") : item->isCheckable() ? QStringLiteral(" []") : QString());
                if (!firstEntry)
                    firstEntry = item;
            }
        }
        // The order is that of creation: the renamed first document comes first, then the loop
        // gives "&2 無題1" to "&9 無題8". The last one made is active and bears the mark.
        QStringList expected{QStringLiteral("&1 /tmp/a&&b.txt")};
        for (int n = 1; n <= 8; ++n)
            expected << QStringLiteral("&%1 無題%2").arg(n + 1).arg(n);
        expected << QStringLiteral("10 無題9") << QStringLiteral("11 無題10 *"); // access keys stop at 9
        QCOMPARE(listed, expected);
        firstEntry->trigger();
        QCOMPARE(f.active(), first);
        Q_EMIT window->aboutToShow(); // the list is rebuilt, not appended to
        QCOMPARE(window->actions().size(), items.size());
    }

    // "stacked" means one window above the other, each as wide as the area; otherwise they stand
    // side by side, each as high as the area.
    void tilingCoversTheArea_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("horizontal") << QStringLiteral("WindowHorizontal") << true;
        QTest::newRow("vertical") << QStringLiteral("WindowVertical") << false;
    }
    void tilingCoversTheArea()
    {
        QFETCH(QString, command);
        QFETCH(bool, stacked);
        FrameFixture f;
        f.trigger(QStringLiteral("mnuFileNew"));
        f.trigger(command);
        // The documents' geometry is relative to this viewport, so the rectangles can be compared
        // directly.
        const QRect area = f.frame.mdiArea()->viewport()->rect();
        const QList<Form1 *> docs = f.frame.documents();
        const QRect a = docs[0]->geometry(), b = docs[1]->geometry();
        if (stacked) {
            QCOMPARE(a.width(), area.width());
            QCOMPARE(a.top(), 0);
            // QRect::bottom() is the last row inside: a window at top 0 with height 100 ends at
            // 99, and the next must start at 100. Together with the checks of the outer edges,
            // this rules out both gaps and overlaps.
            QCOMPARE(b.top(), a.bottom() + 1);
            QCOMPARE(b.bottom(), area.bottom());
        } else {
            QCOMPARE(a.height(), area.height());
            QCOMPARE(a.left(), 0);
            QCOMPARE(b.left(), a.right() + 1);
            QCOMPARE(b.right(), area.right());
        }
    }

    void arrangeIconsLinesUpMinimisedWindows()
    {
        FrameFixture f;
        f.trigger(QStringLiteral("mnuFileNew"));
        const QList<Form1 *> docs = f.frame.documents();
        for (Form1 *doc : docs)
            doc->showMinimized();
        // Moved out of line, so that the command has something to put right.
        docs[0]->move(200, 30);
        f.trigger(QStringLiteral("WindowArrangeIcon"));
        const int bottom = f.frame.mdiArea()->viewport()->rect().bottom();
        QCOMPARE(docs[0]->geometry().bottom(), bottom);
        QCOMPARE(docs[0]->x(), 0);
        // The row starts at the left edge and follows the order of the documents, each icon
        // directly beside the one before.
        QCOMPARE(docs[1]->x(), docs[0]->width());
    }

    void shutdownStopsAtTheFirstCancel()
    {
        FrameFixture f;
        QTest::keyClicks(f.text(), QStringLiteral("one"));
        f.trigger(QStringLiteral("mnuFileNew"));
        QTest::keyClicks(f.text(), QStringLiteral("two"));
        // No gives up the changes of the first document and Cancel stops at the second. Both
        // documents must still be open afterwards, so No may not close its document before every
        // question is answered.
        f.platform.messages.answers << MessageAnswer::No << MessageAnswer::Cancel;
        f.trigger(QStringLiteral("mnuEnd"));
        QCOMPARE(f.platform.messages.shown.size(), 2);
        QCOMPARE(f.frame.documents().size(), 2);
        QVERIFY(f.frame.isVisible());
    }

    void phrasesAreSavedBeforeAnyDocumentIsAsked()
    {
        FrameFixture f;
        // The list counts from 0 and the saved keys from 1, so phrases[2] is stored as T3. The
        // empty first phrase must be saved as empty, not turned into なし.
        QStringList phrases(10, QStringLiteral("なし"));
        phrases[0] = QString();
        phrases[2] = QStringLiteral("三番目");
        f.editor.phrases().setPhrases(phrases);
        QTest::keyClicks(f.text(), QStringLiteral("x"));
        // Checked inside the callback, because once the command has returned the order of saving
        // and asking can no longer be seen.
        f.platform.messages.onShow = [&](const FakeMessageBox::Shown &) {
            QCOMPARE(f.platform.settings.writes.size(), 10); // already written when asked
        };
        f.platform.messages.answers.enqueue(MessageAnswer::Cancel);
        f.trigger(QStringLiteral("mnuEnd"));
        QVERIFY(f.frame.isVisible());
        for (int slot = 1; slot <= 10; ++slot) {
            QCOMPARE(f.platform.settings.values.value(QStringLiteral("Mizuhane/Tanbun/T%1").arg(slot)),
                     phrases[slot - 1]);
        }
    }

    // 登録 writes the phrases at once, in one change set: a crash before the close keeps them.
    void registeredPhrasesAreSavedAtOnce()
    {
        FrameFixture f;
        f.trigger(QStringLiteral("TanbunTouroku"));
        QWidget *dialog = f.frame.findChild<QWidget *>(QStringLiteral("Form6"));
        QVERIFY(dialog && dialog->isVisible());
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("Text1"));
        // The whole of the old phrase is selected, so that the committed text replaces it instead
        // of joining it.
        box->selectAll();
        // Typed as an input method commits it.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("お世話になっております。"), Qt::NoModifier);
        // Typing alone saves nothing; only the button does.
        QCOMPARE(f.platform.settings.changeSets, 0);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        // All ten phrases go out together, also those left as they were, which is why T2 is found
        // with なし below.
        QCOMPARE(f.platform.settings.changeSets, 1);
        QCOMPARE(f.platform.settings.writes.size(), 10);
        QCOMPARE(f.platform.settings.values.value(QStringLiteral("Mizuhane/Tanbun/T1")),
                 QStringLiteral("お世話になっております。"));
        QCOMPARE(f.platform.settings.values.value(QStringLiteral("Mizuhane/Tanbun/T2")), QStringLiteral("なし"));
    }

    // The settings file cannot be written: ending tells so once, with the file, and the
    // editor goes on as before; a second failed save of the phrases tells nothing more.
    void unsavableSettingsAreToldOnce()
    {
        // Wired by hand because the failure has to come from the real store, while its message
        // still goes to the fake box. The order of declaration matters: locals are destroyed in
        // reverse, so the platform and the store outlive the frame and the editor that use them.
        FakePlatform platform;
        QtSettingsStore store(platform.messages);
        PlatformServices services{platform.messages, platform.fileDialogs, platform.clipboard, store,
                                  platform.clock,    platform.printDialogs, platform.printers, platform.browser};
        frmMDI frame{services};
        Editor editor{frame};
        frame.show();
        frame.createDocument();
        // This QSettings object serves only to learn the path of the file.
        const QString ini = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Mizuhane"),
                                      QStringLiteral("Mizuhane")).fileName();
        // A file left there would keep the folder from being made.
        QFile::remove(ini);
        QVERIFY(QDir().mkpath(ini)); // a folder where the file belongs
        QTest::keyClicks(frame.activeDocument()->Text1(), QStringLiteral("x"));

        // The answers are used in the order of the boxes: Ok for the warning about the settings,
        // then Cancel for the question about the unsaved "x". The second attempt gets only one
        // answer, because the warning must not come again.
        platform.messages.answers << MessageAnswer::Ok << MessageAnswer::Cancel;
        frame.findChild<QAction *>(QStringLiteral("mnuEnd"))->trigger();
        platform.messages.answers << MessageAnswer::Cancel;
        frame.findChild<QAction *>(QStringLiteral("mnuEnd"))->trigger();
        // Removed before the first comparison: a failed check leaves the test at once and would
        // leave the folder behind for later runs. Whether the removal worked is checked last.
        const bool removed = QDir().rmdir(ini);
        QCOMPARE(platform.messages.shown.size(), 3);
        QCOMPARE(platform.messages.shown[0].style, MessageStyle::Warning);
        QVERIFY(platform.messages.shown[0].text.contains(ini));
        QCOMPARE(platform.messages.shown[1].title, kQuestionTitle);
        QCOMPARE(platform.messages.shown[2].title, kQuestionTitle);
        QVERIFY(frame.isVisible());
        // The cancelled end must leave the document usable, with its text and caret as they were,
        // so the new letter follows the "x".
        QTest::keyClicks(frame.activeDocument()->Text1(), QStringLiteral("y"));
        QCOMPARE(frame.activeDocument()->Text1()->Text(), QStringLiteral("xy"));
        QCOMPARE(platform.messages.unexpected, 0);
        QVERIFY(removed);
    }

    // With nothing to save there is no question and so nothing to cancel: all documents close and
    // the frame goes with them.
    void shutdownWithUnchangedDocumentsAsksNothing()
    {
        FrameFixture f;
        f.trigger(QStringLiteral("mnuFileNew"));
        f.trigger(QStringLiteral("mnuEnd"));
        QCOMPARE(f.platform.messages.shown.size(), 0);
        QTRY_VERIFY(f.frame.documents().isEmpty());
        QVERIFY(!f.frame.isVisible());
    }
};

// Supplies the main function with the application object that widgets need. The moc file is
// included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestFrame)
#include "test_frame.moc"
