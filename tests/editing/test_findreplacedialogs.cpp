#include "document/textcontrol.h"
#include "editing/form2.h"
#include "editing/form3.h"
#include "platform/testing/fakes.h"
#include "support/testworkspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

using Selection = QPair<int, int>;

// The document a dialog's press acts on while the dialog, not the frame, is the active
// window: QMdiArea::activeSubWindow() is null then, currentSubWindow() is not.
class CurrentDocumentWorkspace final : public DocumentWorkspace
{
public:
    explicit CurrentDocumentWorkspace(TestWorkspace &frame) : m_frame(frame) {}
    Form1 *activeDocument() const override { return qobject_cast<Form1 *>(m_frame.area().currentSubWindow()); }
    Form1 *createDocument() override { return m_frame.createDocument(); }

private:
    TestWorkspace &m_frame;
};

// The find and replace dialogs driven through their controls, on real documents.
class FindReplaceDialogsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void controlsFollowTheDesign_data();
    void controlsFollowTheDesign();
    void windowStyle_data();
    void windowStyle();
    void enterAndEscapePressNothing();
    void closingUnloads();

    void findLoadTakesSelection();
    void replaceLoadSelectsTakenText();
    void findNextFromTopThenAfterSelection();
    void findNextNotFoundTwiceThenFromTop();
    void findNextSelectionAtEndFindsNothing();
    void findNextUnderMode_data();
    void findNextUnderMode();
    void findNextActsOnActiveDocument();
    void pressWhileDialogIsActiveWindow();

    void replaceMatchingSelectionThenSelectsNext();
    void replaceWithoutMatchingSelectionOnlySelects_data();
    void replaceWithoutMatchingSelectionOnlySelects();
    void replaceTakesJoinedOccurrence();
    void replaceFindNextMessage();
    void replaceAllWritesWholeTextAndTells_data();
    void replaceAllWritesWholeTextAndTells();

    void emptySearchFindsNothing();
    void pressesWithoutDocumentDoNothing();

private:
    Form2 *openFind();
    Form3 *openReplace();
    template <typename T> T *control(QWidget *dialog, const char *name);
    void press(QWidget *dialog, const char *name);
    static Selection selection(const Form1 *document);
    static void select(Form1 *document, int start, int length);
    void expectMessage(const QString &text, const QString &title, int style);

    std::unique_ptr<TestWorkspace> m_workspace;
    std::unique_ptr<CurrentDocumentWorkspace> m_documents;
    std::unique_ptr<FakeMessageBox> m_messages;
    QPointer<QDialog> m_dialog;
};

void FindReplaceDialogsTest::init()
{
    m_workspace = std::make_unique<TestWorkspace>();
    m_documents = std::make_unique<CurrentDocumentWorkspace>(*m_workspace);
    m_messages = std::make_unique<FakeMessageBox>();
}

void FindReplaceDialogsTest::cleanup()
{
    delete m_dialog;
    m_documents.reset();
    m_workspace.reset();
    QCOMPARE(m_messages->unexpected, 0);
}

Form2 *FindReplaceDialogsTest::openFind()
{
    auto *dialog = new Form2(*m_documents, *m_messages, &m_workspace->window());
    dialog->show();
    m_dialog = dialog;
    return dialog;
}

Form3 *FindReplaceDialogsTest::openReplace()
{
    auto *dialog = new Form3(*m_documents, *m_messages, &m_workspace->window());
    dialog->show();
    m_dialog = dialog;
    return dialog;
}

template <typename T> T *FindReplaceDialogsTest::control(QWidget *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void FindReplaceDialogsTest::press(QWidget *dialog, const char *name)
{
    QTest::mouseClick(control<QPushButton>(dialog, name), Qt::LeftButton);
}

Selection FindReplaceDialogsTest::selection(const Form1 *document)
{
    return {document->Text1()->SelStart(), document->Text1()->SelLength()};
}

void FindReplaceDialogsTest::select(Form1 *document, int start, int length)
{
    document->Text1()->setSelStart(start);
    document->Text1()->setSelLength(length);
}

void FindReplaceDialogsTest::expectMessage(const QString &text, const QString &title, int style)
{
    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(m_messages->shown.first().text, text);
    QCOMPARE(m_messages->shown.first().title, title);
    QCOMPARE(m_messages->shown.first().style, style);
    m_messages->shown.clear();
}

void FindReplaceDialogsTest::controlsFollowTheDesign_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("twips"); // labels are sized to their text: width and height 0

    const QString dialog;
    const QString frame = u"Frame1"_qs;
    QTest::newRow("find_Label1") << false << u"Label1"_qs << u"検索する文字列："_qs << dialog << QRect(120, 120, 0, 0);
    QTest::newRow("find_Text1") << false << u"Text1"_qs << QString() << dialog << QRect(120, 360, 4215, 270);
    QTest::newRow("find_Frame1") << false << frame << u"検索の設定"_qs << dialog << QRect(120, 720, 4215, 1095);
    QTest::newRow("find_Check1") << false << u"Check1"_qs << u"先頭から検索する"_qs << frame
                                 << QRect(240, 240, 3375, 255);
    QTest::newRow("find_Check2") << false << u"Check2"_qs << u"大文字、小文字などのすべての文字を判別"_qs << frame
                                 << QRect(240, 600, 3735, 255);
    QTest::newRow("find_Command1") << false << u"Command1"_qs << u"次を検索"_qs << dialog
                                   << QRect(4440, 360, 1095, 375);
    QTest::newRow("find_Command2") << false << u"Command2"_qs << u"キャンセル"_qs << dialog
                                   << QRect(4440, 960, 1095, 375);

    QTest::newRow("replace_Label1") << true << u"Label1"_qs << u"検索文字列(&F)"_qs << dialog << QRect(120, 120, 0, 0);
    QTest::newRow("replace_txtSearch") << true << u"txtSearch"_qs << QString() << dialog
                                       << QRect(1440, 120, 3615, 270);
    QTest::newRow("replace_Label2") << true << u"Label2"_qs << u"置換文字列(&R)"_qs << dialog << QRect(120, 480, 0, 0);
    QTest::newRow("replace_txtReplace") << true << u"txtReplace"_qs << QString() << dialog
                                        << QRect(1440, 480, 3615, 270);
    QTest::newRow("replace_Frame1") << true << frame << u"置換の設定"_qs << dialog << QRect(120, 840, 4935, 975);
    QTest::newRow("replace_ChkKubetu") << true << u"ChkKubetu"_qs << u"大文字、小文字などの文字をすべて判別する"_qs
                                       << frame << QRect(120, 240, 3855, 255);
    QTest::newRow("replace_ChkTop") << true << u"ChkTop"_qs << u"はじめから検索する"_qs << frame
                                    << QRect(120, 600, 1815, 255);
    QTest::newRow("replace_cmdNext") << true << u"cmdNext"_qs << u"次を検索"_qs << dialog
                                     << QRect(5280, 120, 1335, 375);
    QTest::newRow("replace_cmdReplace") << true << u"cmdReplace"_qs << u"置換"_qs << dialog
                                        << QRect(5280, 600, 1335, 375);
    QTest::newRow("replace_Command1") << true << u"Command1"_qs << u"すべて置換"_qs << dialog
                                      << QRect(5280, 1080, 1335, 375);
    QTest::newRow("replace_cmdCancel") << true << u"cmdCancel"_qs << u"キャンセル"_qs << dialog
                                       << QRect(5280, 1560, 1335, 375);
}

QString captionOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *frame = qobject_cast<const QGroupBox *>(widget))
        return frame->title();
    return qobject_cast<const QLineEdit *>(widget)->text();
}

void FindReplaceDialogsTest::controlsFollowTheDesign()
{
    QFETCH(bool, replace);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, parent);
    QFETCH(QRect, twips);

    QDialog *dialog = replace ? static_cast<QDialog *>(openReplace()) : openFind();
    auto *widget = control<QWidget>(dialog, name.toLatin1().constData());
    QCOMPARE(captionOf(widget), caption);
    QCOMPARE(widget->parentWidget()->objectName(), parent.isEmpty() ? dialog->objectName() : parent);

    const qreal dpi = dialog->screen()->logicalDotsPerInch();
    const auto px = [dpi](int t) { return qRound(t * dpi / 1440); };
    QCOMPARE(widget->pos(), QPoint(px(twips.x()), px(twips.y())));
    if (twips.width() > 0)
        QCOMPARE(widget->size(), QSize(px(twips.width()), px(twips.height())));
    else
        QCOMPARE(widget->size(), widget->sizeHint());
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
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

    QTest::newRow("find") << false << u"文字列検索"_qs << QSize(5730, 1875)
                          << QStringList{u"Text1"_qs, u"Check1"_qs, u"Check2"_qs, u"Command1"_qs, u"Command2"_qs};
    QTest::newRow("replace") << true << u"文字列の置換"_qs << QSize(6735, 2025)
                             << QStringList{u"txtSearch"_qs, u"txtReplace"_qs, u"ChkKubetu"_qs, u"ChkTop"_qs,
                                            u"cmdNext"_qs, u"cmdReplace"_qs, u"Command1"_qs, u"cmdCancel"_qs};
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
    QCOMPARE(dialog->minimumSize(), client);
    QCOMPARE(dialog->maximumSize(), client);
    QCOMPARE(dialog->parentWidget(), &m_workspace->window());
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);

    QStringList chain;
    QWidget *widget = control<QWidget>(dialog, tabOrder.first().toLatin1().constData());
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
    select(document, 0, 3);
    Form3 *dialog = openReplace();
    auto *search = control<QLineEdit>(dialog, "txtSearch");
    control<QLineEdit>(dialog, "txtReplace")->setText(u"X"_qs);
    select(document, 0, 3);

    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(search, Qt::Key_Enter);
    QTest::keyClick(control<QPushButton>(dialog, "cmdReplace"), Qt::Key_Return);
    QTest::keyClick(search, Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Escape);

    QCoreApplication::processEvents();
    QVERIFY(m_dialog);
    QVERIFY(dialog->isVisible());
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
    QTRY_VERIFY(m_dialog.isNull());

    Form3 *replace = openReplace();
    control<QCheckBox>(replace, "ChkKubetu")->setChecked(true);
    replace->close(); // the close box
    QTRY_VERIFY(m_dialog.isNull());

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
    QVERIFY(!search->hasSelectedText());
    QCOMPARE(search->cursorPosition(), 2);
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
    QCOMPARE(dialog->focusWidget(), search);
    QVERIFY(control<QLineEdit>(dialog, "txtReplace")->text().isEmpty());
    QVERIFY(control<QCheckBox>(dialog, "ChkTop")->isChecked());
    QVERIFY(!control<QCheckBox>(dialog, "ChkKubetu")->isChecked());
}

void FindReplaceDialogsTest::findNextFromTopThenAfterSelection()
{
    Form1 *document = m_workspace->openDocument(u"abc abc abc"_qs);
    select(document, 4, 3);
    Form2 *dialog = openFind();
    auto *fromTop = control<QCheckBox>(dialog, "Check1");

    press(dialog, "Command1");
    QCOMPARE(selection(document), Selection(0, 3)); // from the top, wherever the selection was
    QVERIFY(!fromTop->isChecked());
    QTRY_COMPARE(QApplication::focusWidget(), document->Text1());
    press(dialog, "Command1");
    QCOMPARE(selection(document), Selection(4, 3));
    press(dialog, "Command1");
    QCOMPARE(selection(document), Selection(8, 3));
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(m_dialog);
}

void FindReplaceDialogsTest::findNextNotFoundTwiceThenFromTop()
{
    Form1 *document = m_workspace->openDocument(u"abc abc"_qs);
    Form2 *dialog = openFind();
    control<QLineEdit>(dialog, "Text1")->setText(u"abc"_qs);
    press(dialog, "Command1");
    press(dialog, "Command1");
    QCOMPARE(selection(document), Selection(4, 3));

    press(dialog, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(selection(document), Selection(4, 3));
    press(dialog, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);

    control<QCheckBox>(dialog, "Check1")->setChecked(true);
    press(dialog, "Command1");
    QCOMPARE(selection(document), Selection(0, 3));
    QVERIFY(m_messages->shown.isEmpty());
}

void FindReplaceDialogsTest::findNextSelectionAtEndFindsNothing()
{
    Form1 *document = m_workspace->openDocument(u"xyz xyz"_qs);
    Form2 *dialog = openFind();
    control<QLineEdit>(dialog, "Text1")->setText(u"xyz"_qs);
    control<QCheckBox>(dialog, "Check1")->setChecked(false);
    select(document, 4, 3);
    press(dialog, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(selection(document), Selection(4, 3));
}

void FindReplaceDialogsTest::findNextUnderMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<Selection>("selected");

    QTest::newRow("text_finds_fullwidth_upper") << u"xx ＡＢＣ abc"_qs << u"abc"_qs << false << Selection(3, 3);
    QTest::newRow("exact_finds_identical_only") << u"xx ＡＢＣ ABC abc"_qs << u"abc"_qs << true << Selection(11, 3);
    QTest::newRow("text_finds_katakana") << u"ひらがな カタカナ"_qs << u"かたかな"_qs << false << Selection(5, 4);
    // The selection spans the run that matched: both units of ｶﾞ.
    QTest::newRow("text_selects_joined_run") << u"ｶﾞｽ"_qs << u"ガス"_qs << false << Selection(0, 3);
    QTest::newRow("text_selects_shorter_run") << u"ガス!"_qs << u"ｶﾞｽ"_qs << false << Selection(0, 2);
}

void FindReplaceDialogsTest::findNextUnderMode()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(bool, exact);
    QFETCH(Selection, selected);

    Form1 *document = m_workspace->openDocument(text);
    Form2 *dialog = openFind();
    control<QLineEdit>(dialog, "Text1")->setText(search);
    control<QCheckBox>(dialog, "Check2")->setChecked(exact);
    press(dialog, "Command1");
    QCOMPARE(selection(document), selected);
    QVERIFY(m_messages->shown.isEmpty());
}

void FindReplaceDialogsTest::findNextActsOnActiveDocument()
{
    Form1 *first = m_workspace->openDocument(u"nothing here"_qs);
    Form1 *second = m_workspace->openDocument(u"..target"_qs);
    Form2 *dialog = openFind();
    control<QLineEdit>(dialog, "Text1")->setText(u"target"_qs);
    press(dialog, "Command1");
    QCOMPARE(selection(second), Selection(2, 6));

    m_workspace->area().setActiveSubWindow(first);
    control<QCheckBox>(dialog, "Check1")->setChecked(true);
    press(dialog, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(selection(second), Selection(2, 6));
}

void FindReplaceDialogsTest::pressWhileDialogIsActiveWindow()
{
    Form1 *document = m_workspace->openDocument(u"abc abc"_qs);
    Form3 *dialog = openReplace();
    control<QLineEdit>(dialog, "txtSearch")->setText(u"abc"_qs);
    dialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dialog);

    press(dialog, "cmdNext");
    QCOMPARE(selection(document), Selection(0, 3));
    QTRY_COMPARE(QApplication::activeWindow(), &m_workspace->window()); // the focus went to the text

    dialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    press(dialog, "Command1");
    expectMessage(u"2個の項目を置換しました。"_qs, u"すべて置換終了"_qs, MessageStyle::Ok);
}

void FindReplaceDialogsTest::replaceMatchingSelectionThenSelectsNext()
{
    Form1 *document = m_workspace->openDocument(u"abc abc"_qs);
    select(document, 4, 3);
    Form3 *dialog = openReplace(); // takes over "abc", from the top
    control<QLineEdit>(dialog, "txtReplace")->setText(u"XY"_qs);

    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), u"abc XY"_qs);
    QCOMPARE(selection(document), Selection(0, 3)); // the first occurrence in the document
    QVERIFY(!control<QCheckBox>(dialog, "ChkTop")->isChecked());
    QTRY_COMPARE(QApplication::focusWidget(), document->Text1());

    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), u"XY XY"_qs);
    expectMessage(u"文字の検索と置換が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(selection(document), Selection(2, 0)); // the caret after the inserted text
}

void FindReplaceDialogsTest::replaceWithoutMatchingSelectionOnlySelects_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<Selection>("before");
    QTest::addColumn<Selection>("after");

    // The search starts at the first selected character.
    QTest::newRow("partial_selection") << u"abc"_qs << false << Selection(1, 2) << Selection(4, 3);
    QTest::newRow("caret_at_occurrence") << u"abc"_qs << false << Selection(4, 0) << Selection(4, 3);
    QTest::newRow("exact_case_differs") << u"ABC"_qs << true << Selection(0, 3) << Selection(8, 3);
}

void FindReplaceDialogsTest::replaceWithoutMatchingSelectionOnlySelects()
{
    QFETCH(QString, search);
    QFETCH(bool, exact);
    QFETCH(Selection, before);
    QFETCH(Selection, after);

    Form1 *document = m_workspace->openDocument(u"abc abc ABC"_qs);
    Form3 *dialog = openReplace();
    control<QLineEdit>(dialog, "txtSearch")->setText(search);
    control<QLineEdit>(dialog, "txtReplace")->setText(u"X"_qs);
    control<QCheckBox>(dialog, "ChkKubetu")->setChecked(exact);
    control<QCheckBox>(dialog, "ChkTop")->setChecked(false);
    select(document, before.first, before.second);

    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), u"abc abc ABC"_qs);
    QCOMPARE(selection(document), after);
}

void FindReplaceDialogsTest::replaceTakesJoinedOccurrence()
{
    Form1 *document = m_workspace->openDocument(u"ｶﾞｽ ＡＢＣ"_qs);
    Form3 *dialog = openReplace();
    control<QLineEdit>(dialog, "txtSearch")->setText(u"ガス"_qs);
    control<QLineEdit>(dialog, "txtReplace")->setText(u"がす"_qs);

    press(dialog, "cmdReplace"); // nothing selected: only finds
    QCOMPARE(selection(document), Selection(0, 3));
    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), u"がす ＡＢＣ"_qs);
    expectMessage(u"文字の検索と置換が終了しました。"_qs, applicationTitle(), MessageStyle::Information);

    control<QLineEdit>(dialog, "txtSearch")->setText(u"abc"_qs);
    control<QCheckBox>(dialog, "ChkTop")->setChecked(true);
    press(dialog, "cmdReplace");
    press(dialog, "cmdReplace");
    QCOMPARE(document->Text1()->Text(), u"がす がす"_qs);
}

void FindReplaceDialogsTest::replaceFindNextMessage()
{
    Form1 *document = m_workspace->openDocument(u"abc"_qs);
    select(document, 0, 3);
    Form3 *dialog = openReplace();
    press(dialog, "cmdNext");
    QCOMPARE(selection(document), Selection(0, 3));
    QVERIFY(!control<QCheckBox>(dialog, "ChkTop")->isChecked());
    press(dialog, "cmdNext");
    expectMessage(u"文字列の検索と置換が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(document->Text1()->Text(), u"abc"_qs);
}

void FindReplaceDialogsTest::replaceAllWritesWholeTextAndTells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");

    QTest::newRow("deletes") << u"abcabc"_qs << u"bc"_qs << QString() << u"aa"_qs << u"2個の項目を置換しました。"_qs;
    QTest::newRow("exact_even_unchecked") << u"ABC ａｂｃ abc"_qs << u"abc"_qs << u"x"_qs << u"ABC ａｂｃ x"_qs
                                          << u"1個の項目を置換しました。"_qs;
    QTest::newRow("none_still_writes") << u"abc"_qs << u"z"_qs << u"y"_qs << u"abc"_qs
                                       << u"0個の項目を置換しました。"_qs;
    QTest::newRow("empty_search_replaces_nothing") << u"abc"_qs << QString() << u"y"_qs << u"abc"_qs
                                                   << u"0個の項目を置換しました。"_qs;
    QTest::newRow("count_without_separators") << QString(1234, u'a') << u"a"_qs << u"b"_qs << QString(1234, u'b')
                                              << u"1234個の項目を置換しました。"_qs;
}

void FindReplaceDialogsTest::replaceAllWritesWholeTextAndTells()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(QString, message);

    Form1 *document = m_workspace->openDocument(text);
    Form3 *dialog = openReplace();
    control<QLineEdit>(dialog, "txtSearch")->setText(search);
    control<QLineEdit>(dialog, "txtReplace")->setText(replacement);
    QVERIFY(!document->IsChanged());
    QWidget *focusBefore = QApplication::focusWidget();

    press(dialog, "Command1");
    QCOMPARE(document->Text1()->Text(), result);
    QVERIFY(document->IsChanged()); // written back also when nothing was replaced
    expectMessage(message, u"すべて置換終了"_qs, MessageStyle::Ok);
    QVERIFY(control<QCheckBox>(dialog, "ChkTop")->isChecked());
    QVERIFY(!control<QCheckBox>(dialog, "ChkKubetu")->isChecked());
    QCOMPARE(QApplication::focusWidget(), focusBefore);
}

void FindReplaceDialogsTest::emptySearchFindsNothing()
{
    Form1 *document = m_workspace->openDocument(u"abc"_qs);
    select(document, 1, 0);
    Form2 *find = openFind();
    press(find, "Command1");
    expectMessage(u"文字列の検索が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(selection(document), Selection(1, 0));
    find->close();

    Form3 *replace = openReplace();
    control<QLineEdit>(replace, "txtReplace")->setText(u"X"_qs);
    press(replace, "cmdReplace"); // the empty selection at the caret is no occurrence
    expectMessage(u"文字の検索と置換が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
    QCOMPARE(document->Text1()->Text(), u"abc"_qs);
    press(replace, "cmdNext");
    expectMessage(u"文字列の検索と置換が終了しました。"_qs, applicationTitle(), MessageStyle::Information);
}

void FindReplaceDialogsTest::pressesWithoutDocumentDoNothing()
{
    Form2 *find = openFind();
    QVERIFY(control<QLineEdit>(find, "Text1")->text().isEmpty());
    control<QLineEdit>(find, "Text1")->setText(u"a"_qs);
    press(find, "Command1");
    QVERIFY(control<QCheckBox>(find, "Check1")->isChecked());
    find->close();

    m_workspace->openDocument(u"a"_qs);
    Form3 *replace = openReplace();
    m_workspace->closeAll(); // the dialog outlives the last document
    control<QLineEdit>(replace, "txtSearch")->setText(u"a"_qs);
    for (const char *button : {"cmdNext", "cmdReplace", "Command1"})
        press(replace, button);
    QVERIFY(control<QCheckBox>(replace, "ChkTop")->isChecked());
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(m_dialog);
}

QTEST_MAIN(FindReplaceDialogsTest)
#include "test_findreplacedialogs.moc"
