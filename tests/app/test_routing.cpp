/*
 * Drives a whole frame through its menus, popup, toolbar and keys, and checks what reaches the
 * text, the clipboard and the print record. Each test builds a FrameFixture of its own, sets the
 * document or phrases up first, triggers an action by object name or sends a key to the text
 * control, then compares the outcome. The table-driven tests send several routes to one command
 * through the same body, so that a menu item and a button that should agree are held to the same
 * text.
 */
#include "framefixture.h"

#include "app/toolbar.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {
// Closes whatever modal dialog a command opened, so that a sweep over every command
// never waits for a person.
class ModalCloser : public QObject
{
public:
    // Polls for as long as the object lives, so it must be constructed before the first command
    // that may open a dialog.
    ModalCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        // The timer also fires in the nested event loop of a modal dialog, which lets the
        // trigger() that opened it return.
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// Slot 1 with an access-key marker in it, slot 10 on F11, the others unregistered.
void registerPhrases(FrameFixture &f)
{
    // Slot n is index n - 1. An unregistered slot still holds なし, and its key inserts that text as
    // it stands.
    QStringList phrases(10, QStringLiteral("なし"));
    phrases[0] = QStringLiteral("一&番");
    phrases[9] = QStringLiteral("十番");
    f.editor.phrases().setPhrases(phrases);
}

// Flattens nested menus depth first. An action that owns a submenu is replaced by that submenu's
// items and is not listed itself.
QList<QAction *> allItems(const QList<QAction *> &actions)
{
    QList<QAction *> items;
    for (QAction *action : actions) {
        if (action->menu())
            items << allItems(action->menu()->actions());
        else if (!action->isSeparator())
            items << action;
    }
    return items;
}
}

class TestRouting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void itemsInsertTheirCommandsText_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("menu_sun") << "EditorSun" << "お天気：晴れ\r\n";
        QTest::newRow("popup_sun") << "Hare" << "お天気：晴れ\r\n";
        QTest::newRow("toolbar_sun") << "btnSun" << "お天気：晴れ\r\n";
        QTest::newRow("toolbar_cloud") << "btnCloud" << "お天気：曇り\r\n";
        QTest::newRow("toolbar_rain") << "btnRain" << "お天気：雨\r\n";
        QTest::newRow("menu_user_weather") << "Usertenki" << "お天気\r\n";
        QTest::newRow("popup_user_weather_has_colon") << "UserTeigi" << "お天気：\r\n";
        // The date and time rows hold only while the fixture's clock stands at 14:07:09 on
        // 1999/03/05.
        QTest::newRow("toolbar_day") << "btnDay" << "1999/03/05\r\n";
        QTest::newRow("toolbar_time") << "btnTime" << "14:07:09\r\n";
        QTest::newRow("popup_date_time") << "TimeandDate" << "1999/03/05 14:07:09\r\n";
        // Unlike the row above, the stamp brings no line break with it.
        QTest::newRow("popup_time_stamp") << "STA" << "1999/03/05 14:07:09";
        QTest::newRow("menu_phrase_10") << "T10" << "十番";
        QTest::newRow("popup_phrase_10") << "MT10" << "十番";
    }
    void itemsInsertTheirCommandsText()
    {
        QFETCH(QString, item);
        QFETCH(QString, inserted);
        FrameFixture f;
        registerPhrases(f);
        f.trigger(item);
        QCOMPARE(f.text()->Text(), inserted);
        QVERIFY(f.active()->IsChanged());
    }

    void functionKeysInsertPhrases_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("f1") << int(Qt::Key_F1) << "一&番";
        QTest::newRow("f9") << int(Qt::Key_F9) << "なし";
        // F10 leaves the text empty, so the key numbers skip one: F9 is slot 9, F11 is slot 10.
        QTest::newRow("f10_unused") << int(Qt::Key_F10) << "";
        QTest::newRow("f11_is_slot_10") << int(Qt::Key_F11) << "十番";
    }
    void functionKeysInsertPhrases()
    {
        QFETCH(int, key);
        QFETCH(QString, inserted);
        FrameFixture f;
        registerPhrases(f);
        // A single & in an action's text marks an access key, so the menu doubles it to show it;
        // the inserted phrase keeps one.
        QCOMPARE(f.action(QStringLiteral("T1"))->text(), QStringLiteral("一&&番"));
        // Qt matches shortcuts against the active window, so without this the key would not reach
        // the action.
        QVERIFY(f.activateFrame());
        QTest::keyClick(f.text(), Qt::Key(key));
        QCOMPARE(f.text()->Text(), inserted);
    }

    void cutShortcutFollowsTheEditMenuRule()
    {
        FrameFixture f;
        QVERIFY(f.activateFrame());
        f.text()->setText(QStringLiteral("abc"));
        // A marker: a cut that wrote an empty selection to the clipboard would replace it.
        f.platform.clipboard.setText(QStringLiteral("keep"));
        QTest::keyClick(f.text(), Qt::Key_X, Qt::ControlModifier); // nothing selected
        QCOMPARE(f.platform.clipboard.text(), QStringLiteral("keep"));
        QCOMPARE(f.text()->Text(), QStringLiteral("abc"));
        f.text()->setSelStart(1);
        f.text()->setSelLength(1);
        QTest::keyClick(f.text(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f.platform.clipboard.text(), QStringLiteral("b"));
        QCOMPARE(f.text()->Text(), QStringLiteral("ac"));
    }

    // やり直し in the Edit menu and the popup, and Ctrl+Y, redo what was undone; each menu's
    // opening rule offers them only while there is something to redo.
    void redoItemsAndKey_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("menu");
        QTest::newRow("edit_menu") << "EditRedo" << "Edit";
        QTest::newRow("popup") << "G" << "a";
        // A null item stands for the key; the Edit menu is then the one whose opening rule is
        // checked.
        QTest::newRow("ctrl_y") << QString() << "Edit";
    }
    void redoItemsAndKey()
    {
        QFETCH(QString, item);
        QFETCH(QString, menu);
        FrameFixture f;
        QVERIFY(f.activateFrame());
        QTest::keyClicks(f.text(), QStringLiteral("abc"));
        // The three typed letters are one undo step, so a single Ctrl+Z empties the text.
        QTest::keyClick(f.text(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.text()->Text(), QString());
        QMenu *opened = menu == u"a" ? f.frame.popupMenu() : f.frame.menu(menu);
        const QString redoItem = menu == u"a" ? QStringLiteral("G") : QStringLiteral("EditRedo");
        // The menu is never popped up here, so its opening rule is run by emitting the signal by
        // hand.
        Q_EMIT opened->aboutToShow();
        QVERIFY(f.action(redoItem)->isEnabled());
        if (item.isEmpty())
            QTest::keyClick(f.text(), Qt::Key_Y, Qt::ControlModifier);
        else
            f.trigger(item);
        QCOMPARE(f.text()->Text(), QStringLiteral("abc"));
        Q_EMIT opened->aboutToShow();
        QVERIFY(!f.action(redoItem)->isEnabled());
    }

    void shortcutsOfADisabledMenuDoNothing()
    {
        FrameFixture f;
        QVERIFY(f.activateFrame());
        f.text()->setText(QStringLiteral("abc"));
        f.text()->setSelStart(0);
        f.text()->setSelLength(3);
        // Disables the action that carries the menu, not the items in it; their shortcuts must
        // stop all the same.
        f.action(QStringLiteral("Edit"))->setEnabled(false);
        QTest::keyClick(f.text(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!f.platform.clipboard.hasText());
        f.action(QStringLiteral("Tanbun"))->setEnabled(false);
        QTest::keyClick(f.text(), Qt::Key_F1);
        QCOMPARE(f.text()->Text(), QStringLiteral("abc"));
    }

    void exitDuringAPrintJobStopsTheJobFirst()
    {
        FrameFixture f;
        // Every four of the 400 kana become two and a line break, giving 100 lines, so the job is
        // still under way when the exit comes.
        f.text()->setText(QString(400, u'あ').replace(QStringLiteral("ああああ"), QStringLiteral("ああ\r\n")));
        f.platform.printDialogs.answers.enqueue(true);
        bool exitTried = false;
        f.platform.printers.record.onOperation = [&](const QString &operation) {
            // The flag is set before the trigger, so later or nested print operations don't try
            // the exit again.
            if (!exitTried && operation.startsWith(u"Print")) {
                exitTried = true;
                f.trigger(QStringLiteral("mnuEnd")); // as a click handled between two lines
            }
        };
        f.trigger(QStringLiteral("mnuFilePrint"));
        QVERIFY(exitTried);
        // KillDoc without EndDoc means the job was abandoned, not completed; the frame and its
        // document outlive that exit.
        QVERIFY(f.platform.printers.record.operations.contains(QStringLiteral("KillDoc")));
        QVERIFY(!f.platform.printers.record.operations.contains(QStringLiteral("EndDoc")));
        QVERIFY(f.frame.isVisible());
        QCOMPARE(f.frame.documents().size(), 1);
    }

    void everyCommandWithoutADocumentDoesNothing()
    {
        FrameFixture f;
        f.active()->close();
        QTRY_VERIFY(f.frame.documents().isEmpty());
        ModalCloser closer;
        QList<QAction *> items = allItems(f.frame.menuBar()->actions()) + allItems(f.frame.popupMenu()->actions());
        const auto entries = f.frame.toolbar()->actions();
        for (QAction *entry : entries) {
            if (!entry->isSeparator())
                items << entry;
        }
        // Left out because a new document would fail the check below and an exit would cut the
        // sweep short.
        const QStringList creating{QStringLiteral("mnuFileNew"), QStringLiteral("B"), QStringLiteral("btnNew"),
                                   QStringLiteral("mnuEnd"), QStringLiteral("Exit")};
        for (QAction *item : items) {
            if (creating.contains(item->objectName()))
                continue;
            // trigger() does nothing on a disabled action, so without this the command's own
            // handling of a missing document would go untested.
            item->setEnabled(true); // as when a modeless dialog kept the set available
            item->trigger();
            QVERIFY2(f.frame.documents().isEmpty(), qPrintable(item->objectName()));
        }
        // ModalCloser sees modal dialogs only; modeless ones opened by the sweep are closed here,
        // while the frame still exists.
        const auto dialogs = f.frame.findChildren<QDialog *>();
        for (QDialog *dialog : dialogs)
            dialog->close();
    }
};

QTEST_MAIN(TestRouting)
#include "test_routing.moc"
