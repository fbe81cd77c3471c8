/*
 * Drives the Form7 dialog through its widgets and checks the text it puts into the active
 * document. The expected text is put together here by block() from labels spelt out afresh, so a
 * change of wording or padding in the dialog's output shows up as a difference. init() opens a
 * document and then a dialog for each test, and the helpers reach the widgets by object name
 * through m_dialog. That pointer turns null when the dialog is destroyed, which is how the tests
 * see that a button has ended it.
 */
#include "aids/dialogframe.h"
#include "aids/form7.h"
#include "aids/readmeblock.h"
#include "support/testworkspace.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString rule = QString(97, u'-') + u"\r\n"_s;
const QString continuation = QString(17, u' ');

// The labels spelt out by code point: U+3010/U+3011 brackets, U+3000 ideographic spaces.
const QStringList labels{
    u"\u3010\u3000名\u3000称\u3000\u3011   "_s, u"\u3010\u3000登録名\u3000\u3011   "_s,
    u"\u3010バージョン\u3011   "_s,            u"\u3010ソフト種別\u3011   "_s,
    u"\u3010 転載条件 \u3011   "_s,             u"\u3010 動作環境 \u3011   "_s,
    continuation, continuation, continuation,   u"\u3010\u3000著作権  \u3011   "_s,
};

// Puts the expected block together: a rule, ten labelled rows and a rule, 12 lines that each end
// in CR LF. A list shorter than the labels is allowed, because value(i) gives an empty string past
// the end; block(QStringList()) is ten bare labels between two rules.
QString block(const QStringList &values)
{
    QString text = rule;
    for (int i = 0; i < labels.size(); ++i)
        text += labels.at(i) + values.value(i) + u"\r\n"_s;
    return text + rule;
}

// Gives the bytes of a line so that its width can be counted in columns, one byte for a half-width
// character and two for a full-width one. A failure returns a 10-byte marker, which cannot pass
// for the 18 bytes the caller expects.
QByteArray shiftJis(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("windows-31j", &status), ucnv_close);
    // By default ICU writes a substitute for a character the code page lacks, and the length would
    // still look plausible. Stopping turns such a character into an error in status.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // A UTF-16 unit becomes at most two bytes in this code page; the extra byte leaves room for
    // the terminator.
    QByteArray bytes(text.size() * 2 + 1, '\0');
    const int length = ucnv_fromUChars(converter.get(), bytes.data(), bytes.size(),
                                       reinterpret_cast<const UChar *>(text.utf16()), text.size(), &status);
    // One check is enough for all three calls, since ICU functions return at once when status
    // already holds a failure.
    if (U_FAILURE(status))
        return QByteArray("unmappable");
    return bytes.left(length);
}

// Equal neighbours count as sorted, since the comparison asks for strictly less.
bool caseInsensitivelySorted(const QStringList &rows)
{
    return std::is_sorted(rows.begin(), rows.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

QStringList rowsOf(const QComboBox *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->itemText(i);
    return rows;
}

// One value for each label, in the same order. Those at 3, 5 and 6 must be rows of Combo1, Combo2
// and Combo3, because fillIn() looks them up there; the one at 7 is deliberately not a row of
// Combo4, so it can only get in as edited text.
const QStringList filled{
    u"みずはね"_s, u"Mizuhane"_s, u"1.27"_s, u"フリーウェア"_s, u"自由"_s,
    u"Windows95/98"_s, u"i486 66mhz以上"_s, u"メモリ実装1GB以上"_s, u"特になし"_s, u"(c) 1999 作者"_s,
};
} // namespace

class TestReadme : public QObject
{
    Q_OBJECT

private:
    TestWorkspace m_workspace;
    QPointer<Form7> m_dialog;
    TextControl *text() { return m_workspace.activeDocument()->Text1(); }
    template <typename T> T *child(const QString &name) { return m_dialog->findChild<T *>(name); }
    void press(const QString &name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    Form7 *open() { return new Form7(m_workspace, &m_workspace.window()); }

    // The row must match exactly. A failed QVERIFY2 leaves only this helper: the test is marked as
    // failed, but its caller runs on.
    void choose(const QString &combo, const QString &row)
    {
        QComboBox *list = child<QComboBox>(combo);
        const int index = list->findText(row);
        QVERIFY2(index >= 0, qPrintable(row));
        list->setCurrentIndex(index);
    }

    // Types into the boxes and picks from the lists, in the order of the rows.
    void fillIn(const QStringList &values)
    {
        const QStringList boxes{u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s, u"Text5"_s, u"Text6"_s};
        // The row each of Text1 to Text6 supplies: Text4 fills row 4 and Text5 row 8, for example.
        // The gaps 3, 5, 6 and 7 belong to the four combo boxes, so values needs all ten entries.
        const QList<int> boxValue{0, 1, 2, 4, 8, 9};
        for (int i = 0; i < boxes.size(); ++i)
            child<QLineEdit>(boxes[i])->setText(values[boxValue[i]]);
        choose(u"Combo1"_s, values[3]);
        choose(u"Combo2"_s, values[5]);
        choose(u"Combo3"_s, values[6]);
        QTest::keyClicks(child<QComboBox>(u"Combo4"_s), u"x"_s);
        // Replaces the typed "x" as a whole, so the field ends up holding exactly values[7].
        child<QComboBox>(u"Combo4"_s)->setEditText(values[7]);
    }

private Q_SLOTS:
    void init()
    {
        m_workspace.openDocument();
        m_dialog = open();
        m_dialog->show();
    }
    void cleanup()
    {
        // Does nothing when the test has already seen the dialog destroyed, as the pointer is then
        // null.
        delete m_dialog;
        m_workspace.closeAll();
    }

    void listsHoldTheirRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("kind") << "Combo1" << true << QStringList{
            u"アンケートウェア"_s, u"カンパウェア"_s, u"カンパウェア(図書券などでも可）"_s, u"シェアウェア"_s,
            u"シェアウェア(使用料任意）"_s, u"シェアウェア(図書券などでも可）"_s, u"フリーウェア"_s,
            u"フリーウェア（寄付歓迎）"_s, u"メールウェア"_s};
        QTest::newRow("system") << "Combo2" << true << QStringList{
            u"UNIX"_s, u"UNIX互換OS"_s, u"Windows3.1"_s, u"Windows95"_s, u"Windows95/98"_s,
            u"Windows95/98が動く環境"_s, u"Windows95/NT"_s, u"Windows95/NTが動く環境"_s, u"Windows95が動く環境"_s,
            u"Windows98"_s, u"Windows98/NT"_s, u"Windows98が動く環境"_s, u"WindowsNT"_s};
        // "i486" sorts before "Pentium" only when case is ignored.
        QTest::newRow("processor") << "Combo3" << true << QStringList{
            u"AMD-K6 66mhz以上"_s, u"AMD-K6 推薦"_s, u"i486 66mhz以上"_s, u"Pentium133mhz以上"_s,
            u"Pentium90mhz以上"_s, u"Pentium90mhz以上推薦"_s, u"Pentium以上"_s, u"Pentium以上推薦"_s};
        // The order breaks where "メモリ実装8MB以上" is followed by "メモリ実装16MB以上", since "8" compares
        // greater than "1". Sorting this list in the dialog would fail the row comparison.
        QTest::newRow("memory_unsorted") << "Combo4" << false << QStringList{
            u"メモリ16MB以上"_s, u"メモリ2MB以上"_s, u"メモリ32MB以上"_s, u"メモリ4MB以上"_s, u"メモリ64MB以上"_s,
            u"メモリ8MB以上"_s, u"メモリ実装2MB以上"_s, u"メモリ実装4MB以上"_s, u"メモリ実装8MB以上"_s,
            u"メモリ実装16MB以上"_s, u"メモリ実装32MB以上"_s, u"メモリ実装64MB以上"_s};
    }
    void listsHoldTheirRows()
    {
        QFETCH(QString, name);
        QFETCH(bool, sorted);
        QFETCH(QStringList, rows);
        const QComboBox *list = child<QComboBox>(name);
        QCOMPARE(rowsOf(list), rows);
        QCOMPARE(caseInsensitivelySorted(rows), sorted);
        // The sorted column does double duty: the one unsorted list is also the one that takes
        // typed text.
        QCOMPARE(list->isEditable(), !sorted);
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->currentText(), QString());
    }

    void opensEmpty()
    {
        QCOMPARE(m_dialog->windowTitle(), u"簡易式README作成ウィザード"_s);
        QVERIFY(!m_dialog->isModal());
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QStringList shown;
        for (const QLabel *label : m_dialog->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                shown << label->text();
        // Captions are compared in the order findChildren() returns them, so the order in which
        // the dialog creates its labels matters here.
        QCOMPARE(shown, QStringList({u"ソフト名称"_s, u"登録名称"_s, u"バージョン"_s, u"ソフト種別"_s,
                                     u"転載条件"_s, u"動作環境"_s, u"その他："_s, u"著作権"_s}));
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(child<QLineEdit>(u"Text%1"_s.arg(n))->text(), QString());
        QCOMPARE(child<QPushButton>(u"Command1"_s)->text(), u"作成"_s);
        QCOMPARE(child<QPushButton>(u"Command2"_s)->text(), u"キャンセル"_s);
    }

    // Two thirds of a full-width character at least between each caption and its field.
    void captionsStandApartFromTheirFields()
    {
        const auto *form = qobject_cast<QFormLayout *>(m_dialog->layout());
        QVERIFY(form);
        const int apart = m_dialog->fontMetrics().horizontalAdvance(u'あ') * 2 / 3;
        int checked = 0;
        for (int row = 0; row < form->rowCount(); ++row) {
            const QLayoutItem *caption = form->itemAt(row, QFormLayout::LabelRole);
            const QLayoutItem *field = form->itemAt(row, QFormLayout::FieldRole);
            const auto *label = caption ? qobject_cast<const QLabel *>(caption->widget()) : nullptr;
            if (!label || label->text().isEmpty() || !field || !field->widget())
                continue;
            // Measured from the end of the text, not from the label's right edge, because the
            // layout may make a label wider than its caption.
            const int textRight = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(field->widget()->x() - textRight >= apart, qPrintable(label->text()));
            ++checked;
        }
        // Rows without a caption or a field widget are skipped above, so the count makes sure that
        // the eight captions were really measured.
        QCOMPARE(checked, 8);
    }

    void emptyFieldsStillMakeTwelveLines()
    {
        press(u"Command1"_s);
        QCOMPARE(text()->Text(), block(QStringList()));
        QCOMPARE(text()->Text().count(u"\r\n"_s), 12);
        // The dialog may be destroyed only after control returns to the event loop, so this waits
        // instead of checking once.
        QTRY_VERIFY(!m_dialog);
    }

    // Into the middle of a line, over a selection: no break is written before the block.
    void filledFieldsReplaceTheSelection()
    {
        text()->setText(u"左[選択]右"_s);
        text()->setSelStart(1);
        // Positions 1 to 4 are "[選択]", which leaves "左" before the block and "右" after it.
        text()->setSelLength(4);
        fillIn(filled);
        press(u"Command1"_s);
        QCOMPARE(text()->Text(), u"左"_s + block(filled) + u"右"_s);
        // One character, "右", follows the caret, so it stands directly behind the block with
        // nothing selected before it.
        QCOMPARE(text()->SelStart(), text()->Text().size() - 1);
        QVERIFY(m_workspace.activeDocument()->IsChanged());
    }

    // In Shift_JIS every label and continuation is 17 bytes, so each value of the
    // block starts in column 18 of a fixed-pitch font.
    void valuesStartInColumnEighteen()
    {
        const QStringList values{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s, u"I"_s, u"J"_s};
        QString written;
        for (const QString &piece : readmePieces({values[0], values[1], values[2], values[3], values[4],
                                                  values[5], values[6], values[7], values[8], values[9]}))
            written += piece;
        const QStringList lines = written.split(u"\r\n"_s);
        // Twelve line breaks split into 13 pieces, the last one empty. The rules are pieces 0 and
        // 11, and value i is on piece i + 1.
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.first(), QString(97, u'-'));
        QCOMPARE(lines.at(11), QString(97, u'-'));
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray line = shiftJis(lines.at(i + 1));
            QCOMPARE(line.size(), 18);
            QCOMPARE(line.mid(17), values.at(i).toLatin1());
        }
    }

    // Every field and button in the order of the rows by Tab.
    void tabWalksTheRows()
    {
        m_dialog->activateWindow();
        // Keyboard focus is given only in the active window, so the walk cannot start earlier.
        QVERIFY(QTest::qWaitForWindowActive(m_dialog));
        child<QLineEdit>(u"Text1"_s)->setFocus();
        QStringList order{QApplication::focusWidget()->objectName()};
        // Twelve stops and twelve Tabs: the last one has to wrap round to Text1, which makes 13
        // names in the list.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // An editable combo box's line edit holds the focus for it.
            order << (focus->objectName().isEmpty() ? focus->parentWidget()->objectName() : focus->objectName());
        }
        QCOMPARE(order, (QStringList{u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Combo1"_s, u"Text4"_s, u"Combo2"_s,
                                     u"Combo3"_s, u"Combo4"_s, u"Text5"_s, u"Text6"_s, u"Command1"_s,
                                     u"Command2"_s, u"Text1"_s}));
    }

    // No completion: "メモリ1" stays as typed, though "メモリ16MB以上" begins with it.
    void memoryTakesTypedText_data()
    {
        QTest::addColumn<QString>("composed"); // what the input method commits first
        QTest::addColumn<QString>("typed");
        QTest::newRow("not_a_row") << QString() << u"128MB"_s;
        QTest::newRow("start_of_a_row") << u"メモリ"_s << u"1"_s;
    }
    void memoryTakesTypedText()
    {
        QFETCH(QString, composed);
        QFETCH(QString, typed);
        QComboBox *memory = child<QComboBox>(u"Combo4"_s);
        m_dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_dialog));
        memory->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(composed);
        QApplication::sendEvent(memory->lineEdit(), &commit);
        QTest::keyClicks(memory, typed);
        QCOMPARE(memory->currentText(), composed + typed);
        press(u"Command1"_s);
        // The line break right after the typed text proves that nothing was appended to it.
        QVERIFY(text()->Text().contains(continuation + composed + typed + u"\r\n"_s));
        // Typed text must not be added to the list as a new row.
        QCOMPARE(memory->count(), 12);
    }

    void cancelWritesNothingAndReopensEmpty()
    {
        QPointer<Form7> slot = m_dialog;
        fillIn(filled);
        // While the dialog in slot is alive the same one comes back, with what was filled in still
        // there; the factory is needed only once it is gone.
        QCOMPARE(showSingleInstance(slot, [this] { return open(); }), m_dialog.data());
        QCOMPARE(m_dialog->fields().name, filled[0]);
        press(u"Command2"_s);
        QTRY_VERIFY(!m_dialog);
        QCOMPARE(text()->Text(), QString());
        QVERIFY(!m_workspace.activeDocument()->IsChanged());
        // Stored in m_dialog so that child() looks in the new dialog and cleanup() deletes it.
        m_dialog = showSingleInstance(slot, [this] { return open(); });
        QCOMPARE(child<QLineEdit>(u"Text1"_s)->text(), QString());
        QCOMPARE(child<QComboBox>(u"Combo4"_s)->currentText(), QString());
    }

    void noDocumentDoesNothing()
    {
        // From here on text() must not be called, as it goes through the active document, which is
        // now null.
        m_workspace.closeAll();
        fillIn(filled);
        press(u"Command1"_s);
        QTRY_VERIFY(!m_dialog);
        QVERIFY(!m_workspace.activeDocument());
    }
};

QTEST_MAIN(TestReadme)
#include "test_readme.moc"
