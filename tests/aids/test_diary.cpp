/*
 * Drives the diary dialog through its widgets and checks what it puts into the active document.
 * init() opens a document and shows a Form10 on a fixed clock, so each test starts with nothing
 * chosen and an empty body; cleanup() deletes the dialog and closes the documents. The tests find
 * the controls by object name, pick rows, type and press buttons, then compare the document's
 * text, its changed mark and the dialog's result. Clock and workspace are shared with the dialog,
 * and some tests alter them while it is open.
 */
#include "aids/form10.h"
#include "platform/testing/fakes.h"
#include "support/testworkspace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestDiary : public QObject
{
    Q_OBJECT

private:
    TestWorkspace m_workspace;
    // The dialog must work on this object and not on a copy: createInsertsTheEntry sets another
    // date after the dialog is built, expects that date in the entry, and then looks at the count
    // of readings here.
    FixedClock m_clock;
    QPointer<Form10> m_dialog;
    TextControl *text() { return m_workspace.activeDocument()->Text1(); }

    // findChild() gives null for a name that is not there, so renaming a control in the dialog
    // breaks the tests that ask for it.
    template <typename T> T *child(const QString &name) { return m_dialog->findChild<T *>(name); }
    QComboBox *combo(int n) { return child<QComboBox>(u"Combo%1"_s.arg(n)); }
    QPlainTextEdit *body() { return child<QPlainTextEdit>(u"Text1"_s); }
    void press(const QString &button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    // Rows are found by their text, so a wrong spelling fails here with the row's name. QVERIFY2
    // returns from this helper alone; the calling test runs on, already marked as failed.
    void choose(QComboBox *list, const QString &row)
    {
        const int index = list->findText(row);
        QVERIFY2(index >= 0, qPrintable(row));
        list->setCurrentIndex(index);
    }

private Q_SLOTS:
    void init()
    {
        // A new clock for each test also starts the count of readings afresh.
        m_clock = FixedClock(QDateTime(QDate(1999, 7, 4), QTime(21, 30, 0)));
        m_workspace.openDocument();
        m_dialog = new Form10(m_workspace, m_clock, QFont(u"Monospace"_s, 13), &m_workspace.window());
        m_dialog->show();
    }
    void cleanup()
    {
        delete m_dialog;
        m_workspace.closeAll();
    }

    // Every control in order by Tab and back by Shift+Tab; the body passes the focus on.
    void tabWalksTheDialog()
    {
        // The focus goes to widgets of the active window; without the wait focusWidget() could
        // still be null.
        m_dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_dialog));
        combo(1)->setFocus();
        // Combo1 stands at both ends, so six steps go once round the six controls.
        const QStringList order{u"Combo1"_s, u"Combo2"_s, u"Text1"_s, u"Command3"_s, u"Command2"_s, u"Command1"_s, u"Combo1"_s};
        QStringList forward{QApplication::focusWidget()->objectName()}, backward;
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(forward, order);
        // Names are put in front, so the way back reads forwards: Command1 is reached first and
        // ends up last, Combo1 is reached sixth and stands first. With the starting Combo1 added
        // behind, the same list must result.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward.prepend(QApplication::focusWidget()->objectName());
        }
        backward << u"Combo1"_s;
        QCOMPARE(backward, order);
        QCOMPARE(body()->toPlainText(), QString()); // Tab typed nothing on its way

        body()->setFocus();
        QTest::keyClicks(body(), u"a"_s);
        QTest::keyClick(body(), Qt::Key_Tab, Qt::ControlModifier); // a tab when one is wanted
        QCOMPARE(body()->toPlainText(), u"a\t"_s);
        QCOMPARE(QApplication::focusWidget(), body());
    }

    // The long lists drop down twenty rows, not the screen's whole height.
    void listsDropDownTwentyRows_data()
    {
        QTest::addColumn<int>("list");
        QTest::newRow("today_is_65_rows") << 1;
        QTest::newRow("day_is_21_rows") << 2;
    }
    void listsDropDownTwentyRows()
    {
        QFETCH(int, list);
        QComboBox *rows = combo(list);
        rows->showPopup();
        const QWidget *popup = rows->view()->window();
        // The row height is measured after this, once the popup is up and its view laid out.
        QTRY_VERIFY(popup->isVisible());
        const int rowHeight = rows->view()->visualRect(rows->model()->index(0, 0)).height();
        QVERIFY(rowHeight > 0);
        // Twenty rows and a frame thinner than one more row: with rows 16 pixels high, 320 to 335
        // pass.
        QVERIFY2(popup->height() < 21 * rowHeight, qPrintable(u"%1 >= 21 x %2"_s.arg(popup->height()).arg(rowHeight)));
        QVERIFY(popup->height() >= 20 * rowHeight);
        rows->hidePopup();
    }

    void opensEmptyWithItsLists()
    {
        QCOMPARE(m_dialog->windowTitle(), u"簡易日記作成"_s);
        QVERIFY(m_dialog->isModal());
        QVERIFY(m_dialog->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(child<QLabel>(u"Label1"_s)->text(), u"今日は："_s);
        QCOMPARE(child<QLabel>(u"Label2"_s)->text(), u"曜日："_s);
        QCOMPARE(combo(1)->count(), 65);
        QCOMPARE(combo(2)->count(), 21);
        for (QComboBox *list : {combo(1), combo(2)}) {
            QVERIFY(!list->isEditable());
            // -1 is no choice at all, which the row "nothing_chosen" below relies on.
            QCOMPARE(list->currentIndex(), -1);
            QCOMPARE(list->currentText(), QString());
        }
        QCOMPARE(combo(1)->itemText(0), u"晴れ"_s);
        QCOMPARE(combo(1)->itemText(10), u"ムー〇ー襲来"_s);
        QCOMPARE(combo(1)->itemText(64), u"なんか悲しい。"_s);
        QCOMPARE(combo(2)->itemText(0), u"月曜日"_s);
        QCOMPARE(combo(2)->itemText(20), u"Mizuhane記念デー"_s);
        QCOMPARE(body()->toPlainText(), QString());
        QCOMPARE(body()->font().family(), u"Monospace"_s);
        QCOMPARE(body()->lineWrapMode(), QPlainTextEdit::NoWrap);
        // An empty body has nothing to scroll, so the bars are visible here only if they are
        // always on.
        QVERIFY(body()->horizontalScrollBar()->isVisible());
        QVERIFY(body()->verticalScrollBar()->isVisible());
    }

    void createInsertsTheEntry_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("dayName");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Month and day take two digits and the year is left out. The day name comes from the
        // list, not from the date.
        QTest::newRow("example") << QDate(1999, 7, 4) << u"日曜日"_s << u"晴れ"_s << u"散歩した"_s
                                 << u"\r\n07月04日 日曜日\r\n\r\n今日は：   晴れ\r\n\r\n散歩した\r\n\r\n"_s;
        // With nothing chosen the fixed parts stay: the space after the date, the three after
        // "今日は：", and the line ends around the empty body.
        QTest::newRow("nothing_chosen") << QDate(1999, 1, 7) << QString() << QString() << QString()
                                        << u"\r\n01月07日 \r\n\r\n今日は：   \r\n\r\n\r\n\r\n"_s;
        // The last row of each list, 20 and 64.
        QTest::newRow("last_day_name") << QDate(1999, 12, 31) << u"Mizuhane記念デー"_s << u"なんか悲しい。"_s << u"x"_s
                                       << u"\r\n12月31日 Mizuhane記念デー\r\n\r\n今日は：   なんか悲しい。\r\n\r\nx\r\n\r\n"_s;
    }
    void createInsertsTheEntry()
    {
        QFETCH(QDate, date);
        QFETCH(QString, dayName);
        QFETCH(QString, today);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        m_clock.reading.setDate(date);
        // An empty name means that the list is left at -1; choose() would fail on it.
        if (!dayName.isEmpty())
            choose(combo(2), dayName);
        if (!today.isEmpty())
            choose(combo(1), today);
        body()->insertPlainText(typed);
        press(u"Command3"_s);
        QCOMPARE(text()->Text(), expected);
        // One reading for the whole entry, so month and day belong to the same moment.
        QCOMPARE(m_clock.readings, 1);
        QVERIFY(m_workspace.activeDocument()->IsChanged());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QVERIFY(!m_dialog->isVisible());
    }

    // Enter and Shift+Enter both end a line; the document gets CR LF for each, and the
    // body's other characters as typed.
    void bodyLinesEndWithCrLf()
    {
        QTest::keyClicks(body(), u"a"_s);
        QTest::keyClick(body(), Qt::Key_Return);
        QTest::keyClicks(body(), u"b"_s);
        QTest::keyClick(body(), Qt::Key_Return, Qt::ShiftModifier);
        // toPlainText() would turn the no-break space into a plain one, so bodyText() has to get
        // the text another way. The CR LF inserted here must count as one break, not two.
        body()->insertPlainText(u"c\u00a0d\r\ne\tf"_s);
        QCOMPARE(m_dialog->bodyText(), u"a\r\nb\r\nc\u00a0d\r\ne\tf"_s);
        press(u"Command3"_s);
        QVERIFY(text()->Text().endsWith(u"\r\n\r\na\r\nb\r\nc\u00a0d\r\ne\tf\r\n\r\n"_s));
    }

    void replacesTheSelection()
    {
        text()->setText(u"前[選択]後"_s);
        text()->setSelStart(1);
        // Units 1 to 4 are "[選択]"; 前 and 後 stay outside.
        text()->setSelLength(4);
        press(u"Command3"_s);
        QCOMPARE(text()->Text(), u"前\r\n07月04日 \r\n\r\n今日は：   \r\n\r\n\r\n\r\n後"_s);
        // The caret ends behind the entry, with only 後 after it.
        QCOMPARE(text()->SelStart(), text()->Text().size() - 1);
    }

    // Command2 leaves the dialog open, both choices as they were and the document untouched.
    void clearEmptiesOnlyTheBody()
    {
        choose(combo(1), u"砂"_s);
        choose(combo(2), u"カレー曜日"_s);
        QTest::keyClicks(body(), u"text"_s);
        press(u"Command2"_s);
        QCOMPARE(body()->toPlainText(), QString());
        QCOMPARE(combo(1)->currentText(), u"砂"_s);
        QCOMPARE(combo(2)->currentText(), u"カレー曜日"_s);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(text()->Text(), QString());
    }

    void cancelAndCloseBoxInsertNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel_button") << false;
        QTest::newRow("close_box") << true;
    }
    // Both ways out must end alike: rejected, with the document neither written to nor marked as
    // changed.
    void cancelAndCloseBoxInsertNothing()
    {
        QFETCH(bool, closeBox);
        QCOMPARE(child<QPushButton>(u"Command1"_s)->text(), u"ｷｬﾝｾﾙ"_s);
        choose(combo(1), u"雨"_s);
        QTest::keyClicks(body(), u"text"_s);
        if (closeBox)
            m_dialog->close();
        else
            press(u"Command1"_s);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(text()->Text(), QString());
        QVERIFY(!m_workspace.activeDocument()->IsChanged());
    }

    // As the frame runs it: exec() returns once "作成" has inserted the entry.
    void execReturnsAfterCreate()
    {
        // init() has already shown the dialog; it is hidden so that exec() shows it itself.
        m_dialog->hide();
        // exec() blocks, so the press is queued beforehand and runs in its event loop. With the
        // dialog as context the timer is dropped if the dialog goes first.
        QTimer::singleShot(0, m_dialog, [this] { press(u"Command3"_s); });
        QCOMPARE(m_dialog->exec(), int(QDialog::Accepted));
        QVERIFY(text()->Text().startsWith(u"\r\n07月04日"_s));
    }

    // The document goes while the dialog is open. The button must cope with a null active document
    // and still close the dialog.
    void noDocumentDoesNothing()
    {
        m_workspace.closeAll();
        QTest::keyClicks(body(), u"text"_s);
        press(u"Command3"_s);
        QVERIFY(!m_workspace.activeDocument());
        QVERIFY(!m_dialog->isVisible());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDiary)
#include "test_diary.moc"
