/*
 * Drives the face-mark dialog Form8 with simulated mouse clicks and checks what reaches the active
 * document. Before each test init opens a document and shows a new dialog; cleanup removes both,
 * so no text or selection carries over. A typical test clicks a row, presses the paste button and
 * reads the result back through text(), which needs an open document.
 */
#include "aids/dialogframe.h"
#include "aids/form8.h"
#include "support/testworkspace.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFaceMarks : public QObject
{
    Q_OBJECT

private:
    TestWorkspace m_workspace;
    // A QPointer turns null when the dialog is deleted, so cleanup can delete it even after a test
    // has closed it.
    QPointer<Form8> m_dialog;
    TextControl *text() { return m_workspace.activeDocument()->Text1(); }
    QListWidget *list() { return m_dialog->findChild<QListWidget *>(u"List1"_s); }
    QPushButton *button(const QString &name) { return m_dialog->findChild<QPushButton *>(name); }
    void paste() { QTest::mouseClick(button(u"Command1"_s), Qt::LeftButton); }

    // Rows count from 1 here and from 0 in the list: row 29 is item 28. Scrolling comes first
    // because the rectangle is in viewport coordinates and the click must land inside the visible
    // part.
    QPoint rowCentre(int row)
    {
        QListWidgetItem *item = list()->item(row - 1);
        list()->scrollToItem(item);
        return list()->visualItemRect(item).center();
    }
    void clickRow(int row) { QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(row)); }
    // What the window system delivers: a click, then the second press as a double-click.
    void doubleClickRow(int row)
    {
        clickRow(row);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(row));
    }

    Form8 *open() { return new Form8(m_workspace, &m_workspace.window()); }

private Q_SLOTS:
    void init()
    {
        m_workspace.openDocument();
        m_dialog = open();
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    }
    void cleanup()
    {
        delete m_dialog;
        m_workspace.closeAll();
    }

    void opensWithNothingSelected()
    {
        QCOMPARE(m_dialog->windowTitle(), u"顔文字の挿入"_s);
        QVERIFY(!m_dialog->isModal());
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(button(u"Command1"_s)->text(), u"貼り付け"_s);
        QCOMPARE(button(u"Command2"_s)->text(), u"閉じる"_s);
        QCOMPARE(list()->count(), 47);
        QVERIFY(list()->selectedItems().isEmpty());
        // Taking the focus must not select a row either.
        list()->setFocus();
        QVERIFY(list()->selectedItems().isEmpty());
        QCOMPARE(m_dialog->listText(), QString());
        for (int row = 0; row < list()->count(); ++row) {
            const QString mark = list()->item(row)->text();
            QVERIFY2(mark.startsWith(u'（') && !mark.contains(u'）'), qPrintable(mark));
        }
    }

    void pasteInsertsTheSelectedRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << 1 << u"\uFF08\uFF3E\uFF0D\uFF3E\u266A"_s;
        QTest::newRow("ideographic_space") << 29 << u"\uFF08\uFF1B\u3000\uFF1B"_s;
        QTest::newRow("ascii_tail") << 34 << u"\uFF08\uFF1B\uFF3F\uFF1B/~"_s;
        QTest::newRow("yen") << 38 << u"\uFF08\uFFE5\uFF0D\uFFE5"_s;
        QTest::newRow("quotes") << 44 << u"\uFF08\u2019\uFF1D\u2019\uFF56"_s;
        QTest::newRow("ascii_capital_o") << 46 << u"\uFF08O\uFF0DO"_s;
        QTest::newRow("last") << 47 << u"\uFF08O\uFF3FO"_s;
    }
    void pasteInsertsTheSelectedRow()
    {
        QFETCH(int, row);
        QFETCH(QString, expected);
        // The caret stands between the two characters. For row 1 the mark is 5 characters long, so
        // the text grows to 7 and the caret moves from 1 to 6.
        text()->setText(u"前後"_s);
        text()->setSelStart(1);
        clickRow(row);
        paste();
        QCOMPARE(text()->Text(), u"前"_s + expected + u"後"_s);
        QCOMPARE(text()->SelStart(), 1 + expected.size());
        QVERIFY(m_workspace.activeDocument()->IsChanged());
    }

    void threePressesStayOpenAndKeepTheRow()
    {
        clickRow(1);
        for (int i = 0; i < 3; ++i)
            paste();
        QCOMPARE(text()->Text(), u"（＾－＾♪（＾－＾♪（＾－＾♪"_s);
        QVERIFY(m_dialog && m_dialog->isVisible());
        QCOMPARE(list()->currentRow(), 0);
        QCOMPARE(list()->selectedItems().size(), 1);
    }

    void doubleClickInsertsTheRowClicked()
    {
        doubleClickRow(29);
        QCOMPARE(text()->Text(), u"（；　；"_s);
        QVERIFY(m_dialog->isVisible());
    }

    // Only b is selected. With no row chosen the dialog's text is empty, and pasting an empty
    // string over the selection removes it.
    void pasteWithNothingSelectedDeletesTheSelection()
    {
        text()->setText(u"abc"_s);
        text()->setSelStart(1);
        text()->setSelLength(1);
        paste();
        QCOMPARE(text()->Text(), u"ac"_s);
    }

    void marksGoToTheDocumentActiveAtTheClick()
    {
        Form1 *first = m_workspace.activeDocument();
        clickRow(5);
        paste();
        // The same dialog now serves a second document; the first must keep just its own mark.
        Form1 *second = m_workspace.openDocument();
        clickRow(6);
        paste();
        QCOMPARE(first->Text1()->Text(), u"（＾－＾"_s);
        QCOMPARE(second->Text1()->Text(), u"（＾＾"_s);
    }

    void closeAndReopenClearsTheSelection()
    {
        // slot and m_dialog watch the same dialog, so the first call must return it with row 3
        // still selected instead of making a new one.
        QPointer<Form8> slot = m_dialog;
        clickRow(3);
        QCOMPARE(showSingleInstance(slot, [this] { return open(); }), m_dialog.data());
        QCOMPARE(m_dialog->listText(), u"（’－’♪"_s);
        QTest::mouseClick(button(u"Command2"_s), Qt::LeftButton);
        // The deletion may come later, from the event loop, so wait for it.
        QTRY_VERIFY(!m_dialog);
        QVERIFY(!slot);
        m_dialog = showSingleInstance(slot, [this] { return open(); });
        QVERIFY(list()->selectedItems().isEmpty());
    }

    // text() cannot be used here, since it dereferences the active document, which is null.
    void noDocumentDoesNothing()
    {
        m_workspace.closeAll();
        clickRow(1);
        paste();
        doubleClickRow(1);
        QVERIFY(!m_workspace.activeDocument());
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->listText(), u"（＾－＾♪"_s);
    }
};

QTEST_MAIN(TestFaceMarks)
#include "test_facemarks.moc"
