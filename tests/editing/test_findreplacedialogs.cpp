/*
 * Checks the find and replace dialogs against their design and their behaviour in the workspace
 * window: control positions, captions, tab order, keys, closing, loading and how they keep clear
 * of a match. The tests open a dialog through openFind() or openReplace() and reach its controls
 * by object name, so those names are part of what is checked. Design measures are in twips and are
 * converted with the resolution of the dialog's screen before comparing. Many tests share one body
 * for both dialogs, with a bool in the data row choosing which to open. Closing is observed
 * through m_dialog, which reads null once the dialog is deleted.
 */
#include "findreplacefixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>

// The two dialogs as designed: controls, window, keys, lifetime and load steps.
class FindReplaceDialogsTest : public FindReplaceFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds init() and cleanup() by name among the slots of the class, so these two pass
    // the calls on to the fixture, around each data row too.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void controlsFollowTheDesign_data();
    void controlsFollowTheDesign();
    void windowStyle_data();
    void windowStyle();
    void enterAndEscapePressNothing();
    void closingUnloads();
    void findLoadTakesSelection();
    void replaceLoadSelectsTakenText();
    void pressesWithoutDocumentDoNothing();
    void frameCaptionCrossesItsLineAboveTheBoxes_data();
    void frameCaptionCrossesItsLineAboveTheBoxes();
    void dialogMovesOffTheMatchItSelects_data();
    void dialogMovesOffTheMatchItSelects();
};

// Gives the visible text of a control whatever its kind; check boxes and push buttons both go
// through QAbstractButton. The last cast is not tested, so the widget has to be a label, button,
// group box or line edit.
static QString captionOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *frame = qobject_cast<const QGroupBox *>(widget))
        return frame->title();
    return qobject_cast<const QLineEdit *>(widget)->text();
}

void FindReplaceDialogsTest::controlsFollowTheDesign_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("twips"); // labels are sized to their text: width and height 0

    // A control standing directly on the dialog has an empty parent name; the test puts the
    // dialog's own object name in its place.
    const QString dialog;
    const QString frame = u"Frame1"_qs;
    QTest::newRow("find_Label1") << false << u"Label1"_qs << u"検索する文字列："_qs << dialog << QRect(120, 120, 0, 0);
    QTest::newRow("find_Text1") << false << u"Text1"_qs << QString() << dialog << QRect(120, 360, 4215, 270);
    // Each frame grows by a row for 正規表現, each dialog by the pattern's message line.
    QTest::newRow("find_Frame1") << false << frame << u"検索の設定"_qs << dialog << QRect(120, 720, 4215, 1455);
    // Positions of the boxes are relative to the frame, not to the dialog. The three rows stand
    // 360 twips apart, and the last ends at 960 + 255 = 1215, inside the frame's height of 1455.
    QTest::newRow("find_Check1") << false << u"Check1"_qs << u"先頭から検索する"_qs << frame
                                 << QRect(240, 240, 3375, 255);
    QTest::newRow("find_Check2") << false << u"Check2"_qs << u"大文字、小文字などのすべての文字を判別"_qs << frame
                                 << QRect(240, 600, 3735, 255);
    QTest::newRow("find_Check3") << false << u"Check3"_qs << u"正規表現"_qs << frame << QRect(240, 960, 3375, 255);
    // The message line starts empty. It lies below the frame, which ends at 720 + 1455 = 2175, and
    // keeps 120 twips free on both sides of the 5730 wide dialog.
    QTest::newRow("find_Label2") << false << u"Label2"_qs << QString() << dialog << QRect(120, 2235, 5490, 450);
    QTest::newRow("find_Command1") << false << u"Command1"_qs << u"次を検索"_qs << dialog
                                   << QRect(4440, 360, 1095, 375);
    QTest::newRow("find_Command2") << false << u"Command2"_qs << u"キャンセル"_qs << dialog
                                   << QRect(4440, 960, 1095, 375);

    // The ampersand belongs to the expected caption: text() returns it, though on screen it only
    // marks the F as the shortcut letter.
    QTest::newRow("replace_Label1") << true << u"Label1"_qs << u"検索文字列(&F)"_qs << dialog << QRect(120, 120, 0, 0);
    QTest::newRow("replace_txtSearch") << true << u"txtSearch"_qs << QString() << dialog
                                       << QRect(1440, 120, 3615, 270);
    QTest::newRow("replace_Label2") << true << u"Label2"_qs << u"置換文字列(&R)"_qs << dialog << QRect(120, 480, 0, 0);
    QTest::newRow("replace_txtReplace") << true << u"txtReplace"_qs << QString() << dialog
                                        << QRect(1440, 480, 3615, 270);
    QTest::newRow("replace_Frame1") << true << frame << u"置換の設定"_qs << dialog << QRect(120, 840, 4935, 1335);
    QTest::newRow("replace_ChkKubetu") << true << u"ChkKubetu"_qs << u"大文字、小文字などの文字をすべて判別する"_qs
                                       << frame << QRect(120, 240, 3855, 255);
    QTest::newRow("replace_ChkTop") << true << u"ChkTop"_qs << u"はじめから検索する"_qs << frame
                                    << QRect(120, 600, 1815, 255);
    QTest::newRow("replace_ChkRegex") << true << u"ChkRegex"_qs << u"正規表現"_qs << frame
                                      << QRect(120, 960, 1815, 255);
    // In this dialog Label3 is the message line, while Label2 is a field caption. The frame ends
    // at 840 + 1335 = 2175, so the line starts at the same height as in the find dialog.
    QTest::newRow("replace_Label3") << true << u"Label3"_qs << QString() << dialog << QRect(120, 2235, 6495, 450);
    QTest::newRow("replace_cmdNext") << true << u"cmdNext"_qs << u"次を検索"_qs << dialog
                                     << QRect(5280, 120, 1335, 375);
    QTest::newRow("replace_cmdReplace") << true << u"cmdReplace"_qs << u"置換"_qs << dialog
                                        << QRect(5280, 600, 1335, 375);
    // Here Command1 replaces all matches, whereas in the find dialog the same name belongs to the
    // button for the next match.
    QTest::newRow("replace_Command1") << true << u"Command1"_qs << u"すべて置換"_qs << dialog
                                      << QRect(5280, 1080, 1335, 375);
    QTest::newRow("replace_cmdCancel") << true << u"cmdCancel"_qs << u"キャンセル"_qs << dialog
                                       << QRect(5280, 1560, 1335, 375);
}

void FindReplaceDialogsTest::controlsFollowTheDesign()
{
    QFETCH(bool, replace);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, parent);
    QFETCH(QRect, twips);

    // The two functions return different dialog types, so one side needs the cast to give the
    // expression a common type.
    QDialog *dialog = replace ? static_cast<QDialog *>(openReplace()) : openFind();
    auto *widget = control<QWidget>(dialog, name.toLatin1().constData());
    QCOMPARE(captionOf(widget), caption);
    QCOMPARE(widget->parentWidget()->objectName(), parent.isEmpty() ? dialog->objectName() : parent);

    const qreal dpi = dialog->screen()->logicalDotsPerInch();
    // An inch has 1440 twips. At 96 dots per inch 120 twips become 8 pixels and 375 become 25.
    const auto px = [dpi](int t) { return qRound(t * dpi / 1440); };
    // pos() is relative to the parent widget, as are the positions in the rows.
    QCOMPARE(widget->pos(), QPoint(px(twips.x()), px(twips.y())));
    if (twips.width() == 0) {
        QCOMPARE(widget->size(), widget->sizeHint());
    } else if (qobject_cast<QCheckBox *>(widget)) {
        // A caption wider than the design in the face really used widens its box, never clipped.
        QCOMPARE(widget->width(), std::max(px(twips.width()), widget->sizeHint().width()));
        QCOMPARE(widget->height(), px(twips.height()));
        // A box widened for its caption must still end inside the frame.
        QVERIFY(widget->geometry().right() <= widget->parentWidget()->contentsRect().right());
    } else {
        QCOMPARE(widget->size(), QSize(px(twips.width()), px(twips.height())));
    }
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them. enterAndEscapePressNothing() checks the effect.
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
    }
}

void FindReplaceDialogsTest::windowStyle_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("twips");
    QTest::addColumn<QStringList>("tabOrder");

    // The size is that of the client area, without title bar and border: at 96 dots per inch 5730
    // by 2760 twips are 382 by 184 pixels.
    QTest::newRow("find") << false << u"文字列検索"_qs << QSize(5730, 2760)
                          << QStringList{u"Text1"_qs, u"Check1"_qs, u"Check2"_qs, u"Check3"_qs, u"Command1"_qs,
                                         u"Command2"_qs};
    QTest::newRow("replace") << true << u"文字列の置換"_qs << QSize(6735, 2760)
                             << QStringList{u"txtSearch"_qs, u"txtReplace"_qs, u"ChkKubetu"_qs, u"ChkTop"_qs,
                                            u"ChkRegex"_qs, u"cmdNext"_qs, u"cmdReplace"_qs, u"Command1"_qs,
                                            u"cmdCancel"_qs};
}

void FindReplaceDialogsTest::windowStyle()
{
    QFETCH(bool, replace);
    QFETCH(QString, caption);
    QFETCH(QSize, twips);
    QFETCH(QStringList, tabOrder);

    QDialog *dialog = replace ? static_cast<QDialog *>(openReplace()) : openFind();
    QCOMPARE(dialog->windowTitle(), caption);
    const qreal dpi = dialog->screen()->logicalDotsPerInch();
    const QSize client(qRound(twips.width() * dpi / 1440), qRound(twips.height() * dpi / 1440));
    // Equal minimum and maximum sizes are what makes the dialog impossible to resize.
    QCOMPARE(dialog->minimumSize(), client);
    QCOMPARE(dialog->maximumSize(), client);
    QCOMPARE(dialog->parentWidget(), &m_workspace->window());
    // The dialog must leave the main window usable while it is open.
    QVERIFY(!dialog->isModal());
    // Closing has to delete the dialog, so that the next one opened starts from its load step;
    // closingUnloads() relies on this.
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // Halving odd sizes rounds, so the centres may differ by one pixel in one direction.
    const QPoint offCentre = dialog->frameGeometry().center() - dialog->screen()->availableGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 1, "centred on the screen");
    const QFont label = control<QLabel>(dialog, "Label1")->font();
    // family() gives the name that was asked for, so this holds even where the font is not
    // installed and another face is drawn.
    QCOMPARE(label.family(), u"ＭＳ ゴシック"_qs);
    QCOMPARE(label.pointSize(), 9);

    QStringList chain;
    QWidget *widget = control<QWidget>(dialog, tabOrder.first().toLatin1().constData());
    // The focus chain is a ring that also holds labels, the frame and the dialog itself. The walk
    // keeps the widgets reachable by Tab and ends when it is back at the first one.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != tabOrder.first());
    QCOMPARE(chain, tabOrder);
}

void FindReplaceDialogsTest::enterAndEscapePressNothing()
{
    Form1 *document = m_workspace->openDocument(u"abc abc"_qs);
    // The dialog takes this selection as its search text when it loads, so a button pressed by
    // mistake would have something to find and replace.
    select(document, 0, 3);
    Form3 *dialog = openReplace();
    auto *search = control<QLineEdit>(dialog, "txtSearch");
    control<QLineEdit>(dialog, "txtReplace")->setText(u"X"_qs);
    // Selected again just before the keys, so that the selection compared at the end has a known
    // start.
    select(document, 0, 3);

    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(search, Qt::Key_Enter);
    // Return must do nothing even when the replace button itself receives it.
    QTest::keyClick(control<QPushButton>(dialog, "cmdReplace"), Qt::Key_Return);
    // QDialog closes on Escape by default, so the dialog has to stop the key both from a field and
    // when it gets it directly.
    QTest::keyClick(search, Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Escape);

    QCoreApplication::processEvents();
    QVERIFY(m_dialog);
    QVERIFY(dialog->isVisible());
    // A replacement would put X into the text and a search would move the selection; neither may
    // have happened.
    QCOMPARE(document->Text1()->Text(), u"abc abc"_qs);
    QCOMPARE(selection(document), Selection(0, 3));
    QVERIFY(m_messages->shown.isEmpty());
}

void FindReplaceDialogsTest::closingUnloads()
{
    Form1 *document = m_workspace->openDocument(u"one two"_qs);
    select(document, 0, 3);
    Form2 *find = openFind();
    press(find, "Command2");
    // The deletion after closing takes place later in the event loop, so the test waits for it.
    QTRY_VERIFY(m_dialog.isNull());

    Form3 *replace = openReplace();
    // Changed from its starting state so that a dialog kept alive, or settings carried over, would
    // show below.
    control<QCheckBox>(replace, "ChkKubetu")->setChecked(true);
    replace->close(); // the close box
    QTRY_VERIFY(m_dialog.isNull());

    // Another word than the first time, so a search text left from the earlier dialog would be
    // noticed.
    select(document, 4, 3);
    replace = openReplace(); // starts afresh with its load step
    QCOMPARE(control<QLineEdit>(replace, "txtSearch")->text(), u"two"_qs);
    QVERIFY(!control<QCheckBox>(replace, "ChkKubetu")->isChecked());
    press(replace, "cmdCancel");
    QTRY_VERIFY(m_dialog.isNull());
}

void FindReplaceDialogsTest::findLoadTakesSelection()
{
    Form1 *document = m_workspace->openDocument(u"一二三四"_qs);
    select(document, 1, 2);
    Form2 *dialog = openFind();
    auto *search = control<QLineEdit>(dialog, "Text1");
    QCOMPARE(search->text(), u"二三"_qs);
    // The taken text is not selected here and the caret stands behind it, at 2; the replace dialog
    // selects it instead.
    QVERIFY(!search->hasSelectedText());
    QCOMPARE(search->cursorPosition(), 2);
    // The starting state is to search from the top without telling letter variants apart.
    QVERIFY(control<QCheckBox>(dialog, "Check1")->isChecked());
    QVERIFY(!control<QCheckBox>(dialog, "Check2")->isChecked());
}

void FindReplaceDialogsTest::replaceLoadSelectsTakenText()
{
    Form1 *document = m_workspace->openDocument(u"一二三四"_qs);
    select(document, 1, 2);
    Form3 *dialog = openReplace();
    auto *search = control<QLineEdit>(dialog, "txtSearch");
    QCOMPARE(search->text(), u"二三"_qs);
    QCOMPARE(search->selectedText(), u"二三"_qs);
    // The search field has the focus within the dialog, so typing replaces the selected text at
    // once.
    QCOMPARE(dialog->focusWidget(), search);
    QVERIFY(control<QLineEdit>(dialog, "txtReplace")->text().isEmpty());
    QVERIFY(control<QCheckBox>(dialog, "ChkTop")->isChecked());
    QVERIFY(!control<QCheckBox>(dialog, "ChkKubetu")->isChecked());
}

void FindReplaceDialogsTest::pressesWithoutDocumentDoNothing()
{
    Form2 *find = openFind();
    // Without a document there is no selection to take, and loading must cope with that.
    QVERIFY(control<QLineEdit>(find, "Text1")->text().isEmpty());
    control<QLineEdit>(find, "Text1")->setText(u"a"_qs);
    press(find, "Command1");
    QVERIFY(control<QCheckBox>(find, "Check1")->isChecked());
    find->close();

    m_workspace->openDocument(u"a"_qs);
    Form3 *replace = openReplace();
    m_workspace->closeAll(); // the dialog outlives the last document
    // With a search text filled in, the document is the thing that is lacking, not the input.
    control<QLineEdit>(replace, "txtSearch")->setText(u"a"_qs);
    for (const char *button : {"cmdNext", "cmdReplace", "Command1"})
        press(replace, button);
    // The tick, the messages and the dialog itself must all be as they were before the presses.
    QVERIFY(control<QCheckBox>(replace, "ChkTop")->isChecked());
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(m_dialog);
}
// The slots are run from the class declaration, so the test functions defined below this line take
// part as well.
QTEST_MAIN(FindReplaceDialogsTest)
#include "test_findreplacedialogs.moc"

void FindReplaceDialogsTest::dialogMovesOffTheMatchItSelects_data()
{
    QTest::addColumn<bool>("replaceDialog");
    QTest::addColumn<QString>("button");
    QTest::newRow("find_next") << false << "Command1";
    QTest::newRow("replace_dialogs_find_next") << true << "cmdNext";
    QTest::newRow("replace") << true << "cmdReplace";
}

void FindReplaceDialogsTest::dialogMovesOffTheMatchItSelects()
{
    QFETCH(bool, replaceDialog);
    QFETCH(QString, button);
    m_workspace->window().resize(700, 500);
    m_workspace->window().show();
    // Eight line breaks fill positions 0 to 7 and ここに 8 to 10, so 目当て, which occurs once, is at 11
    // to 13.
    Form1 *document = m_workspace->openDocument(QString(8, u'\n') + QStringLiteral("ここに目当ての語"));
    document->showMaximized();
    QDialog *dialog = replaceDialog ? static_cast<QDialog *>(openReplace()) : openFind();
    control<QLineEdit>(dialog, replaceDialog ? "txtSearch" : "Text1")->setText(QStringLiteral("目当て"));
    TextControl *text = document->Text1();
    // The first and last characters stand on one line, so the union of their rectangles covers the
    // whole word.
    const QRect word = text->characterRect(11).united(text->characterRect(13));
    // Turned into screen coordinates, because the frame geometry of the dialog is given in those.
    const QRect match(text->mapToGlobal(word.topLeft()), word.size());
    // The dialog stands over the match first, as a centred dialog often does.
    QRect over = dialog->frameGeometry();
    over.moveCenter(match.center());
    // move() places the corner of the frame, not of the client area, so the rectangle moved here
    // has to be the frame geometry.
    dialog->move(over.topLeft());
    // Without this overlap the check after the press would hold even if the dialog never moved.
    QVERIFY(dialog->frameGeometry().intersects(match));

    press(dialog, button.toLatin1().constData());

    // This goes for the replace button too: with no match selected yet, its first press selects
    // one instead of replacing it.
    QCOMPARE(text->SelText(), QStringLiteral("目当て"));
    QVERIFY(!dialog->frameGeometry().intersects(match));
    // Moving aside must not push a part of the dialog off the usable screen area.
    QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
}

// As the design draws a frame: its caption across the top line, the first row of boxes
// inside, under the caption, never crossed by the line.
void FindReplaceDialogsTest::frameCaptionCrossesItsLineAboveTheBoxes_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("firstBox");
    QTest::newRow("find") << false << "Check1";
    QTest::newRow("replace") << true << "ChkKubetu";
}

void FindReplaceDialogsTest::frameCaptionCrossesItsLineAboveTheBoxes()
{
    QFETCH(bool, replace);
    QFETCH(QString, firstBox);
    QDialog *dialog = replace ? static_cast<QDialog *>(openReplace()) : openFind();
    auto *frame = control<QGroupBox>(dialog, "Frame1");
    // QGroupBox keeps its own initStyleOption() protected, so the option is filled in by hand. The
    // style needs the title and both parts named to work out where caption and line go.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect caption = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    const QRect line = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame);
    // The top line has to run strictly between the upper and lower edge of the caption, neither
    // above nor below it.
    QVERIFY2(line.top() > caption.top() && line.top() < caption.bottom(), "the caption sits on the line");
    // The box is a child of the frame, so its geometry uses the same coordinates as the two
    // rectangles from the style.
    const QRect box = control<QCheckBox>(dialog, firstBox.toLatin1().constData())->geometry();
    QVERIFY(box.top() > caption.bottom());
    // The rectangle called line is the whole outline, so this keeps the first box within all four
    // sides.
    QVERIFY(line.contains(box));
}
