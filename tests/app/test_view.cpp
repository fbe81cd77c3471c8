#include "framefixture.h"

#include "textview/linenumbermargin.h"

#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionSlider>

namespace {

LineNumberMargin *margin(TextControl *text)
{
    return text->findChild<LineNumberMargin *>(u"LineNumberMargin"_qs);
}

int rowHeight(TextControl *text)
{
    return int(QFontMetricsF(text->font()).height());
}

// Whether anything is drawn in the margin's band of each row in view.
QList<bool> inkedRows(TextControl *text, int rows)
{
    const QImage image = margin(text)->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    QList<bool> inked;
    const int height = rowHeight(text);
    for (int row = 0; row < rows; ++row) {
        bool ink = false;
        for (int y = row * height; y < (row + 1) * height && y < image.height() && !ink; ++y) {
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = image.pixel(x, y) != background;
        }
        inked << ink;
    }
    return inked;
}

QString lines(int count)
{
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << u"行%1"_qs.arg(line);
    return lines.join(u"\r\n"_qs);
}

// 20 kana; at 10 half-width columns, rows of five.
const QString kKana = u"あいうえおかきくけこさしすせそたちつてと"_qs;

// The active document holding text, wrapped at ten half-width columns.
TextControl *wrapped(FrameFixture &f, const QString &text)
{
    TextControl *control = f.text();
    control->setText(text);
    control->setWrapping(true, 10);
    return control;
}

// The row of the view a position's caret stands on.
int rowOf(TextControl *text, int position)
{
    return text->characterRect(position).center().y() / rowHeight(text);
}

// The first position, from `from` on, whose caret stands on the view's row `row` or below.
int firstOnRow(TextControl *text, int row, int from)
{
    while (rowOf(text, from) < row)
        ++from;
    return from;
}

const QString kHebrew = u"שלום עולם שלום עולם שלום עולם"_qs;

// Where a part of the bar (its thumb, an arrow, its trough) is, in the bar.
QRect partOf(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// The thumb dragged with the mouse to a place in the trough, from its top (0) to its bottom (1).
void dragThumb(QScrollBar *bar, qreal place)
{
    QTRY_VERIFY(bar->isVisible()); // laid out
    const QPoint from = partOf(bar, QStyle::SC_ScrollBarSlider).center();
    const QRect groove = partOf(bar, QStyle::SC_ScrollBarGroove);
    const int thumb = partOf(bar, QStyle::SC_ScrollBarSlider).height();
    const int beyond = place <= 0 ? -thumb : place >= 1 ? thumb : 0; // the ends, whatever the rounding
    const QPoint to(from.x(), groove.top() + thumb / 2 + int(place * (groove.height() - thumb)) + beyond);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, (from + to) / 2);
    QTest::mouseMove(bar, to);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

// One notch of the wheel turned towards the user, over a widget.
void wheelDown(QWidget *widget, QPoint at)
{
    QWheelEvent notch(at, widget->mapToGlobal(at), {}, QPoint(0, -QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &notch);
}

// The paint events a widget gets.
struct PaintCount : QObject
{
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

// The text's position at the start of the view's top row.
int topOfView(TextControl *text)
{
    return int(text->positionAtPoint(text->viewport()->geometry().topLeft() + QPoint(1, 1)));
}

} // namespace

class TestView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The margin shows on every document, those opened afterwards too, moves the text
    // right by its width, and comes back at the next start.
    void lineNumbersOnEveryDocument()
    {
        QMap<QString, QString> settings;
        {
            FrameFixture f;
            TextControl *first = f.text();
            const int textLeft = first->viewport()->x();
            QVERIFY(!first->lineNumbersShown());
            f.trigger(u"OptionLineNumbers"_qs);
            QVERIFY(f.action(u"OptionLineNumbers"_qs)->isChecked());
            QVERIFY(margin(first)->isVisible());
            QCOMPARE(first->viewport()->x(), textLeft + margin(first)->width());
            f.trigger(u"mnuFileNew"_qs);
            QVERIFY(f.text() != first);
            QVERIFY(f.text()->lineNumbersShown());
            QCOMPARE(f.platform.settings.changeSets, 1);
            settings = f.platform.settings.values;
            QCOMPARE(settings.value(u"Mizuhane/View/LineNumbers"_qs), u"1"_qs);
        }
        FrameFixture restarted(settings);
        QVERIFY(restarted.action(u"OptionLineNumbers"_qs)->isChecked());
        QVERIFY(restarted.text()->lineNumbersShown());
        const int withNumbers = restarted.text()->viewport()->x();
        restarted.trigger(u"OptionLineNumbers"_qs);
        QVERIFY(!restarted.text()->lineNumbersShown());
        QVERIFY(restarted.text()->viewport()->x() < withNumbers);
    }

    // Room for the last line's number, two digits at least.
    void marginWidensWithTheDigits_data()
    {
        QTest::addColumn<int>("fewer");
        QTest::addColumn<int>("more");
        QTest::addColumn<bool>("wider");
        QTest::newRow("one_and_two_digits") << 9 << 99 << false;
        QTest::newRow("three_digits") << 99 << 100 << true;
        QTest::newRow("five_digits") << 9999 << 10000 << true;
    }
    void marginWidensWithTheDigits()
    {
        QFETCH(int, fewer);
        QFETCH(int, more);
        QFETCH(bool, wider);
        FrameFixture f;
        f.trigger(u"OptionLineNumbers"_qs);
        TextControl *text = f.text();
        text->setText(lines(fewer));
        const int narrow = margin(text)->width();
        // The line that makes the new digit is typed, as a writer adds it.
        text->setSelStart(text->textLength());
        for (int line = fewer; line < more; ++line)
            QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(margin(text)->width() > narrow, wider);
        QCOMPARE(text->viewport()->x() - margin(text)->x(), margin(text)->width());
    }

    // Numbers are drawn on the rows that hold a line, also after scrolling, and a click
    // beside the margin lands in the text as it does without it.
    void numbersOnRowsWithLines_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("scrolledTo");
        QTest::newRow("short_text") << 3 << 0;
        QTest::newRow("scrolled_into_a_long_one") << 200 << 50;
    }
    void numbersOnRowsWithLines()
    {
        QFETCH(int, count);
        QFETCH(int, scrolledTo);
        FrameFixture f;
        f.trigger(u"OptionLineNumbers"_qs);
        TextControl *text = f.text();
        text->setText(lines(count));
        text->verticalScrollBar()->setValue(scrolledTo);
        const int rows = text->viewport()->height() / rowHeight(text);
        QVERIFY(rows >= 5);
        QList<bool> expected;
        for (int row = 0; row < rows; ++row)
            expected << (scrolledTo + row < count);
        QCOMPARE(inkedRows(text, rows), expected);

        const QPoint secondRow(int(text->characterRect(1).center().x()), rowHeight(text) * 3 / 2);
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, secondRow);
        QCOMPARE(text->caretLine(), qsizetype(scrolledTo + 1));
    }

    // Off until asked for; the choice and the width come back at the next start.
    void wrapIsKeptInTheSettings()
    {
        QMap<QString, QString> settings;
        {
            FrameFixture f;
            QVERIFY(!f.action(u"OptionWrap"_qs)->isChecked());
            QVERIFY(!f.text()->wraps());
            QVERIFY(f.action(u"OptionWrapWindow"_qs)->isChecked());
            f.trigger(u"OptionWrap"_qs);
            QVERIFY(f.text()->wraps());
            QCOMPARE(f.text()->horizontalScrollBar()->maximum(), 0);
            f.trigger(u"OptionWrap40"_qs);
            QVERIFY(f.action(u"OptionWrap40"_qs)->isChecked());
            QVERIFY(!f.action(u"OptionWrapWindow"_qs)->isChecked());
            QCOMPARE(f.platform.settings.changeSets, 2);
            settings = f.platform.settings.values;
        }
        QCOMPARE(settings.value(u"Mizuhane/View/Wrap"_qs), u"1"_qs);
        QCOMPARE(settings.value(u"Mizuhane/View/WrapColumns"_qs), u"40"_qs);
        FrameFixture restarted(settings);
        QVERIFY(restarted.action(u"OptionWrap"_qs)->isChecked());
        QVERIFY(restarted.action(u"OptionWrap40"_qs)->isChecked());
        TextControl *text = restarted.text();
        // 40 half-width columns hold 20 full-width characters a row.
        text->setText(kKana + kKana);
        QCOMPARE(rowOf(text, 19), 0);
        QCOMPARE(rowOf(text, 20), 1);
        restarted.trigger(u"OptionWrap"_qs);
        QVERIFY(!text->wraps());
        QCOMPARE(rowOf(text, 20), 0);
    }

    // A number of columns of the writer's own, asked for in a dialog: OK wraps there and
    // keeps it, Cancel leaves the width as it was.
    void columnsOfTheWritersOwn_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("rowOfTheFifteenth");
        QTest::newRow("ok") << u"cmdOK"_qs << 1;
        QTest::newRow("cancel") << u"cmdCancel"_qs << 0;
    }
    void columnsOfTheWritersOwn()
    {
        QFETCH(QString, button);
        QFETCH(int, rowOfTheFifteenth);
        const bool chosen = button == u"cmdOK"_qs;
        QMap<QString, QString> settings;
        {
            FrameFixture f;
            f.trigger(u"OptionWrap"_qs);
            f.trigger(u"OptionWrap40"_qs);
            f.text()->setText(kKana + kKana);
            f.trigger(u"OptionWrapOther"_qs);
            QVERIFY(f.action(u"OptionWrap40"_qs)->isChecked()); // until a number is chosen
            auto *dialog = f.frame.findChild<QDialog *>(u"frmWrapColumns"_qs);
            QVERIFY(dialog && dialog->isVisible());
            auto *columns = dialog->findChild<QSpinBox *>(u"txtColumns"_qs);
            QCOMPARE(columns->value(), 40);
            columns->setValue(30);
            QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
            QCOMPARE(rowOf(f.text(), 14), 0);
            QCOMPARE(rowOf(f.text(), 15), rowOfTheFifteenth); // 30 columns: 15 kana a row
            QCOMPARE(f.action(u"OptionWrapOther"_qs)->isChecked(), chosen);
            QCOMPARE(f.action(u"OptionWrap40"_qs)->isChecked(), !chosen);
            settings = f.platform.settings.values;
        }
        QCOMPARE(settings.value(u"Mizuhane/View/WrapColumns"_qs), chosen ? u"30"_qs : u"40"_qs);
        FrameFixture restarted(settings);
        restarted.text()->setText(kKana + kKana);
        QCOMPARE(rowOf(restarted.text(), 15), rowOfTheFifteenth);
        QCOMPARE(restarted.action(u"OptionWrapOther"_qs)->isChecked(), chosen);
    }

    // At the window's width the rows follow the window as it is made narrower or wider.
    void rowsFollowTheWindowWidth()
    {
        FrameFixture f;
        f.trigger(u"OptionWrap"_qs);
        TextControl *text = f.text();
        text->setText(kKana);
        f.active()->showNormal();
        const qreal kana = QFontMetricsF(text->font()).horizontalAdvance(u'あ');
        f.active()->resize(f.active()->width() - text->viewport()->width() + int(6.5 * kana) + 8, f.active()->height());
        QCOMPARE(rowOf(text, 5), 0);
        QCOMPARE(rowOf(text, 6), 1);
        QCOMPARE(rowOf(text, 19), 3);
        f.active()->resize(f.active()->width() + int(14 * kana), f.active()->height());
        QCOMPARE(rowOf(text, 19), 0);
    }

    // Keys move the caret by rows, Home and End go to the row's ends, and a click or a
    // selection lands on the row it is made on.
    void caretOnWrappedRows_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("row");
        QTest::newRow("down_keeps_the_column") << 2 << Qt::Key_Down << Qt::KeyboardModifiers() << 7 << 0 << 1;
        QTest::newRow("down_to_the_last_row") << 12 << Qt::Key_Down << Qt::KeyboardModifiers() << 17 << 0 << 3;
        QTest::newRow("down_on_the_last_row_goes_to_the_end") << 17 << Qt::Key_Down << Qt::KeyboardModifiers() << 20 << 0 << 3;
        QTest::newRow("up") << 8 << Qt::Key_Up << Qt::KeyboardModifiers() << 3 << 0 << 0;
        QTest::newRow("up_on_the_first_row_goes_to_the_start") << 3 << Qt::Key_Up << Qt::KeyboardModifiers() << 0 << 0 << 0;
        QTest::newRow("home_of_the_row") << 7 << Qt::Key_Home << Qt::KeyboardModifiers() << 5 << 0 << 1;
        QTest::newRow("end_of_the_row") << 7 << Qt::Key_End << Qt::KeyboardModifiers() << 10 << 0 << 1;
        QTest::newRow("shift_down_selects_a_row") << 2 << Qt::Key_Down << Qt::KeyboardModifiers(Qt::ShiftModifier) << 7 << 5 << 1;
        QTest::newRow("shift_home_selects_to_the_row_start") << 13 << Qt::Key_Home << Qt::KeyboardModifiers(Qt::ShiftModifier) << 10 << 3 << 2;
    }
    void caretOnWrappedRows()
    {
        QFETCH(int, from);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, caret);
        QFETCH(int, selected);
        QFETCH(int, row);
        FrameFixture f;
        TextControl *text = wrapped(f, kKana);
        text->setSelStart(from);
        QTest::keyClick(text, key, modifiers);
        QCOMPARE(text->caretPosition(), caret);
        QCOMPARE(text->SelLength(), selected);
        QCOMPARE(rowOf(text, caret), row);
    }

    // At the end of a row the caret stands there until it moves; what is typed goes
    // there and the caret goes on in the next row.
    void endOfARowIsOnThatRow()
    {
        FrameFixture f;
        TextControl *text = wrapped(f, kKana);
        text->setSelStart(6);
        QTest::keyClick(text, Qt::Key_End);
        QCOMPARE(text->caretPosition(), 10);
        const QRect caret = text->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QCOMPARE(caret.center().y() / rowHeight(text), 1);
        QVERIFY(caret.left() > text->characterRect(9).left() - text->viewport()->x());
        QTest::keyClick(text, Qt::Key_Home);
        QCOMPARE(text->caretPosition(), 5);
        QTest::keyClick(text, Qt::Key_End);
        QTest::keyClick(text, Qt::Key_Down);
        QCOMPARE(text->caretPosition(), 15); // the next row's end, by the column kept
        QTest::keyClick(text, Qt::Key_End);
        QTest::keyClicks(text, u"x"_qs);
        QCOMPARE(text->Text(), kKana.left(15) + u"x"_qs + kKana.mid(15));
        // A click right of the first row's end.
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(text->viewport()->width() - 2, rowHeight(text) / 2));
        QCOMPARE(text->caretPosition(), 5);
        QCOMPARE(text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().y() / rowHeight(text), 0);
    }

    void clickOnAWrappedRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("character"); // from the row's start
        QTest::newRow("first_row") << 0 << 2;
        QTest::newRow("second_row") << 1 << 1;
        QTest::newRow("last_row") << 3 << 3;
    }
    void clickOnAWrappedRow()
    {
        QFETCH(int, row);
        QFETCH(int, character);
        FrameFixture f;
        TextControl *text = wrapped(f, kKana);
        // The left part of the character: the caret goes before it.
        const QRect first = text->characterRect(character);
        const QPoint point(first.left() + 2 - text->viewport()->x(), row * rowHeight(text) + rowHeight(text) / 2);
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(text->caretPosition(), row * 5 + character);
        // Dragged down a row: the selection ends on the row below, at the same column.
        QTest::mousePress(text->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseMove(text->viewport(), point + QPoint(0, rowHeight(text)));
        QTest::mouseRelease(text->viewport(), Qt::LeftButton, {}, point + QPoint(0, rowHeight(text)));
        QCOMPARE(text->SelStart(), row * 5 + character);
        QCOMPARE(text->SelLength(), row < 3 ? 5 : 0);
    }

    // A row never begins with what the rules keep from a row's start, nor ends with an
    // opening bracket: the character before goes down with it. Nor does a left-to-right
    // paragraph's row begin with the spaces after a word: they hang at the row before.
    void rowsKeepTheLineBreakingRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("secondRowStart");
        QTest::newRow("full_stop") << u"あいうえお。かきく"_qs << 4;
        QTest::newRow("closing_bracket_and_comma") << u"あいうえお」、かき"_qs << 4;
        QTest::newRow("small_kana") << u"あいうえおょかきく"_qs << 4;
        QTest::newRow("prolonged_sound_mark") << u"あいうえおーかきく"_qs << 4;
        QTest::newRow("opening_bracket") << u"あいうえ「かき」く"_qs << 4;
        QTest::newRow("no_rule_applies") << u"あいうえおかきく"_qs << 5;
        QTest::newRow("a_space_past_the_edge_hangs") << u"abcdefghij klm"_qs << 11;
        QTest::newRow("spaces_past_the_edge_hang") << u"abcdefghij   klm"_qs << 13;
        QTest::newRow("a_word_that_fits_with_its_space") << u"abcdefgh ijklm"_qs << 9;
    }
    void rowsKeepTheLineBreakingRules()
    {
        QFETCH(QString, text);
        QFETCH(int, secondRowStart);
        FrameFixture f;
        TextControl *control = wrapped(f, text);
        QCOMPARE(rowOf(control, secondRowStart - 1), 0);
        QCOMPARE(rowOf(control, secondRowStart), 1);
        control->setSelStart(1);
        QTest::keyClick(control, Qt::Key_End);
        QCOMPARE(control->caretPosition(), secondRowStart);
    }

    // Rows follow the edits: a full stop typed at a row's start takes the character
    // before it down, Backspace gives it back, and text typed in a row moves the rest on.
    void rowsFollowEdits_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("lastOfTheFirstRow");
        QTest::newRow("full_stop_at_a_row_start") << 5 << u"。"_qs << 3;
        QTest::newRow("small_kana_at_a_row_start") << 5 << u"ゃ"_qs << 3;
        QTest::newRow("kana_in_the_first_row") << 2 << u"ん"_qs << 4;
        QTest::newRow("opening_bracket_at_a_row_end") << 4 << u"「"_qs << 3;
    }
    void rowsFollowEdits()
    {
        QFETCH(int, at);
        QFETCH(QString, typed);
        QFETCH(int, lastOfTheFirstRow);
        FrameFixture f;
        TextControl *text = wrapped(f, kKana);
        QCOMPARE(rowOf(text, 19), 3); // the rows found before the edit
        text->setSelStart(at);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(text, &press);
        QCOMPARE(rowOf(text, lastOfTheFirstRow), 0);
        QCOMPARE(rowOf(text, lastOfTheFirstRow + 1), 1);
        QCOMPARE(rowOf(text, 20), 4); // the rest moved on: a row more
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(text->Text(), kKana);
        QCOMPARE(rowOf(text, 4), 0);
        QCOMPARE(rowOf(text, 5), 1);
        QCOMPARE(rowOf(text, 19), 3);
    }

    // After each edit the rows are those of the same text wrapped afresh.
    void rowsAfterEditsAreTheFreshRows_data()
    {
        QTest::addColumn<QList<int>>("places");
        QTest::addColumn<QStringList>("typed"); // "\b" is a Backspace
        QTest::newRow("closing_marks_along_a_row") << QList<int>{4, 5, 9, 10, 14}
                                                   << QStringList{u"」"_qs, u"。"_qs, u"ー"_qs, u"っ"_qs, u"、"_qs};
        QTest::newRow("opening_brackets_and_backspaces") << QList<int>{3, 4, 9, 9, 2}
                                                         << QStringList{u"「"_qs, u"\b"_qs, u"（"_qs, u"\b"_qs, u"\b"_qs};
        QTest::newRow("a_break_typed_and_taken_back") << QList<int>{7, 8, 3} << QStringList{u"\r"_qs, u"\b"_qs, u"ゃ"_qs};
        QTest::newRow("latin_words") << QList<int>{0, 6, 12} << QStringList{u"ab "_qs, u"word "_qs, u"x"_qs};
        QTest::newRow("hebrew_words_and_a_backspace") << QList<int>{3, 9, 12, 2}
                                                      << QStringList{u"שלום "_qs, u"עולם"_qs, u"\b"_qs, u"ab"_qs};
    }
    void rowsAfterEditsAreTheFreshRows()
    {
        QFETCH(QList<int>, places);
        QFETCH(QStringList, typed);
        FrameFixture f;
        TextControl *text = wrapped(f, kKana);
        QCOMPARE(rowOf(text, 19), 3); // rows found before the edits
        for (qsizetype step = 0; step < places.size(); ++step) {
            text->setSelStart(places[step]);
            if (typed[step] == u"\b"_qs) {
                QTest::keyClick(text, Qt::Key_Backspace);
            } else if (typed[step] == u"\r"_qs) {
                QTest::keyClick(text, Qt::Key_Return);
            } else {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed[step]);
                QApplication::sendEvent(text, &press);
            }
            TextControl fresh;
            fresh.resize(text->size());
            fresh.setText(text->Text());
            fresh.setWrapping(true, 10);
            for (int position = 0; position <= text->textLength(); ++position)
                QVERIFY2(rowOf(text, position) == rowOf(&fresh, position), qPrintable(QString::number(position)));
        }
    }

    // Right-to-left text typed into a wrapped line leaves it wrapped, the next line's rows
    // after its own; taking it back gives the rows of before.
    void rightToLeftTextTypedIntoAWrappedLine()
    {
        FrameFixture f;
        TextControl *text = wrapped(f, kKana + u"\r\n"_qs + kKana);
        QCOMPARE(rowOf(text, 19), 3);
        text->setSelStart(2);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, u"שלום"_qs);
        QApplication::sendEvent(text, &press);
        const int lastRow = rowOf(text, 23); // the first line's end
        QVERIFY2(lastRow >= 4, qPrintable(QString::number(lastRow)));
        QCOMPARE(rowOf(text, 26), lastRow + 1); // the second line's start
        QCOMPARE(rowOf(text, 26 + 19), lastRow + 4);
        text->undo();
        QCOMPARE(text->Text(), kKana + u"\r\n"_qs + kKana);
        QCOMPARE(rowOf(text, 19), 3);
        QCOMPARE(rowOf(text, 22 + 19), 7);
    }

    // Lines with right-to-left text wrap as the others do, each row within the width and
    // its runs ordered within it: a Hebrew or Arabic word's letters go leftwards, a Latin
    // one's rightwards, in a right-to-left paragraph and in a left-to-right one.
    void rightToLeftLinesWrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("hebrew") << u"שלום עולם שלום עולם שלום"_qs;
        QTest::newRow("arabic") << u"مرحبا بالعالم مرحبا بالعالم"_qs;
        QTest::newRow("latin_in_a_right_to_left_paragraph") << u"שלום abcd efgh עולם שלום ijkl"_qs;
        QTest::newRow("hebrew_in_a_left_to_right_paragraph") << u"abcd שלום עולם efgh ijkl שלום mnop"_qs;
    }
    void rightToLeftLinesWrap()
    {
        QFETCH(QString, text);
        FrameFixture f;
        TextControl *control = wrapped(f, text);
        QVERIFY(rowOf(control, int(text.size())) >= 2);
        const qreal width = 10.5 * QFontMetricsF(control->font()).horizontalAdvance(u'0');
        const QRect view = control->viewport()->geometry();
        int letters = 0;
        for (int at = 0; at < text.size(); ++at) {
            const QRect character = control->characterRect(at);
            QVERIFY2(rowOf(control, at) <= rowOf(control, at + 1), qPrintable(QString::number(at)));
            QVERIFY2(character.left() >= view.left() && character.right() <= view.left() + 4 + width + 1,
                     qPrintable(QString::number(at)));
            // Inside a word, where no caret stands at a change of direction.
            auto sameWord = [&](int from, int to) {
                for (int k = from; k <= to; ++k) {
                    if (k < 0 || k >= text.size() || !text[k].isLetter() || text[k].script() != text[at].script()
                        || rowOf(control, k) != rowOf(control, at))
                        return false;
                }
                return true;
            };
            if (!sameWord(at - 1, at + 2))
                continue;
            const bool leftwards = text[at].script() == QChar::Script_Hebrew || text[at].script() == QChar::Script_Arabic;
            const int next = control->characterRect(at + 1).center().x();
            QVERIFY2(leftwards ? next < character.center().x() : next > character.center().x(), qPrintable(QString::number(at)));
            ++letters;
        }
        QVERIFY(letters >= 4);
    }

    // On the rows of a right-to-left paragraph a click puts the caret before the
    // character under it, Down goes to the next row, Shift+End selects to the row's end,
    // and the selection is drawn on that row only.
    void caretAndSelectionOnRightToLeftRows()
    {
        FrameFixture f;
        TextControl *text = wrapped(f, kHebrew);
        const int secondRow = firstOnRow(text, 1, 1);
        const QRect letter = text->characterRect(secondRow + 2); // ל, wide enough to click inside
        const QPoint rightPart(letter.right() - 2 - text->viewport()->x(), letter.center().y() - text->viewport()->y());
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, rightPart);
        QCOMPARE(text->caretPosition(), secondRow + 2); // its right edge is where it starts
        text->setSelStart(1);
        QTest::keyClick(text, Qt::Key_Down);
        QCOMPARE(rowOf(text, int(text->caretPosition())), 1);
        const int thirdRow = firstOnRow(text, 2, secondRow + 1);
        text->setSelStart(secondRow);
        QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(text->SelLength(), thirdRow - secondRow);
        const QImage view = text->viewport()->grab().toImage();
        const QRgb highlight = text->palette().color(QPalette::Highlight).rgb();
        auto selectedIn = [&](int position) { // on the row of the position
            const QRect band = text->characterRect(position).translated(-text->viewport()->pos());
            int pixels = 0;
            for (int y = band.top(); y <= band.bottom(); ++y) {
                for (int x = 0; x < view.width(); ++x)
                    pixels += view.pixel(x, y) == highlight;
            }
            return pixels;
        };
        QCOMPARE(selectedIn(0), 0);
        QVERIFY(selectedIn(secondRow + 1) > 0);
        QCOMPARE(selectedIn(thirdRow + 1), 0);
    }

    // The input method's composition and the rectangles it and a screen reader ask for
    // stand on the row of the caret.
    void preeditOnAWrappedRow()
    {
        FrameFixture f;
        TextControl *text = wrapped(f, kKana);
        text->setSelStart(12);
        QInputMethodEvent composing(u"にほん"_qs, {});
        QApplication::sendEvent(text, &composing);
        const QRect cursor = text->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QCOMPARE(cursor.center().y() / rowHeight(text), 2);
        QCOMPARE(rowOf(text, 12), 2);
        QVERIFY(text->characterRect(12).left() < cursor.left() + text->viewport()->x());
        QInputMethodEvent commit;
        commit.setCommitString(u"日本"_qs);
        QApplication::sendEvent(text, &commit);
        QCOMPARE(text->Text(), kKana.left(12) + u"日本"_qs + kKana.mid(12));
        QCOMPARE(rowOf(text, 14), 2);
        QCOMPARE(rowOf(text, 15), 3); // the row's end moved on
    }

    // The composition is drawn in the caret's row of a right-to-left paragraph, and the
    // input method's caret stands there, in that row.
    void preeditOnARightToLeftRow()
    {
        FrameFixture f;
        TextControl *text = wrapped(f, kHebrew);
        const int secondRow = firstOnRow(text, 1, 1);
        text->setSelStart(secondRow + 2);
        auto rowImage = [&] {
            const QRect band = text->characterRect(secondRow).translated(-text->viewport()->pos());
            return text->viewport()->grab(QRect(0, band.top(), text->viewport()->width(), band.height())).toImage();
        };
        const QImage before = rowImage();
        const QRect caretBefore = text->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QInputMethodEvent composing(u"にほん"_qs, {});
        QApplication::sendEvent(text, &composing);
        const QRect cursor = text->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QCOMPARE(cursor.center().y() / rowHeight(text), 1);
        QVERIFY(cursor.left() != caretBefore.left()); // after the composition, not before it
        QVERIFY(rowImage() != before);
        QInputMethodEvent commit;
        commit.setCommitString(u"日本"_qs);
        QApplication::sendEvent(text, &commit);
        QCOMPARE(text->Text(), kHebrew.left(secondRow + 2) + u"日本"_qs + kHebrew.mid(secondRow + 2));
    }

    // Wrapped rows are not numbered again.
    void numbersOnlyOnALinesFirstRow()
    {
        FrameFixture f;
        f.trigger(u"OptionLineNumbers"_qs);
        TextControl *text = wrapped(f, kKana + u"\r\nあ"_qs);
        QCOMPARE(inkedRows(text, 6), (QList<bool>{true, false, false, false, true, false}));
    }

    // Page Down goes a page of rows, in a line far longer than the view, and the view
    // with it: the caret stays on its row of the view.
    void pageDownByRows()
    {
        FrameFixture f;
        TextControl *text = wrapped(f, kKana.repeated(50));
        const int rows = text->viewport()->height() / rowHeight(text);
        QTest::keyClick(text, Qt::Key_PageDown);
        QCOMPARE(text->caretPosition(), 5 * rows);
        QCOMPARE(rowOf(text, text->caretPosition()), 0);
        QCOMPARE(text->verticalScrollBar()->value(), 5 * rows); // the bar follows the rows
        QTest::keyClick(text, Qt::Key_PageUp);
        QCOMPARE(text->caretPosition(), 0);
    }

    // The vertical bar of a wrapping view goes through the rows of one long line: a value
    // shows the row that holds it at the top, the last one the last row at the bottom,
    // and the thumb spans the part of the text in view.
    void barReachesEveryRowOfALine_data()
    {
        QTest::addColumn<qreal>("place"); // of the bar's range
        QTest::newRow("top") << 0.0;
        QTest::newRow("a_row_from_the_top") << 0.0005;
        QTest::newRow("middle") << 0.5;
        QTest::newRow("bottom") << 1.0;
    }
    void barReachesEveryRowOfALine()
    {
        QFETCH(qreal, place);
        FrameFixture f;
        TextControl *text = wrapped(f, kKana.repeated(500)); // 2,000 rows of five
        QScrollBar *bar = text->verticalScrollBar();
        const int rows = text->viewport()->height() / rowHeight(text);
        QCOMPARE(bar->pageStep(), 5 * rows);
        QCOMPARE(bar->maximum(), 10'000 - 5 * rows);
        bar->setValue(int(place * bar->maximum()));
        const int asked = int(place * bar->maximum());
        const int top = place < 1 ? asked - asked % 5 : 10'000 - 5 * rows;
        QCOMPARE(topOfView(text), top);
        QCOMPARE(rowOf(text, top), 0);
        QCOMPARE(rowOf(text, top + 5 * rows - 1), rows - 1);
        QCOMPARE(bar->value(), top);
    }

    // Short lines above a long one: the bar's end, reckoned from the short lines' page,
    // still shows a whole page of the long line's last rows, its thumb at the bottom;
    // the wheel goes no further.
    void viewStopsAtTheLastPage()
    {
        FrameFixture f;
        TextControl *text = wrapped(f, QStringList(100, u"あ"_qs).join(u'\n') + u'\n' + kKana.repeated(50));
        QScrollBar *bar = text->verticalScrollBar();
        const int rows = text->viewport()->height() / rowHeight(text);
        bar->setValue(bar->maximum());
        const int end = int(text->textLength());
        QCOMPARE(rowOf(text, end), rows - 1);
        QCOMPARE(topOfView(text), end - 5 * rows);
        QCOMPARE(bar->value(), bar->maximum());
        wheelDown(text->viewport(), {1, 1});
        QCOMPARE(rowOf(text, end), rows - 1);
    }

    // Dragged with the mouse, the thumb takes the view to the line's end, into its middle
    // and back to its start, the view showing the row the thumb's place says.
    void thumbDraggedThroughALine()
    {
        FrameFixture f;
        TextControl *text = wrapped(f, kKana.repeated(500));
        QScrollBar *bar = text->verticalScrollBar();
        const int rows = text->viewport()->height() / rowHeight(text);
        dragThumb(bar, 1);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(rowOf(text, 10'000), rows - 1);
        dragThumb(bar, 0.5);
        QVERIFY2(std::abs(bar->value() - bar->maximum() / 2) < bar->maximum() / 50, qPrintable(QString::number(bar->value())));
        QCOMPARE(topOfView(text), bar->value());
        QCOMPARE(bar->value() % 5, 0);
        dragThumb(bar, 0);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(rowOf(text, 0), 0);
    }

    // The bar's arrow, its trough and the wheel over it scroll rows, as the keys do.
    void barStepsByRows_data()
    {
        QTest::addColumn<QStyle::SubControl>("part"); // clicked; none: the wheel over the bar
        QTest::addColumn<int>("rows"); // of a page when negative
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rowUnits");
        const QString oneLine = kKana.repeated(500);
        const QString shortLines = QStringList(2000, u"あ"_qs).join(u'\n');
        const int wheel = QApplication::wheelScrollLines();
        QTest::newRow("arrow_down") << QStyle::SC_ScrollBarAddLine << 1 << oneLine << 5;
        QTest::newRow("trough_below_the_thumb") << QStyle::SC_ScrollBarAddPage << -1 << oneLine << 5;
        QTest::newRow("wheel_over_the_bar") << QStyle::SC_None << wheel << oneLine << 5;
        // Rows shorter than the bar's own wheel step of units.
        QTest::newRow("wheel_over_the_bar_on_short_lines") << QStyle::SC_None << wheel << shortLines << 2;
    }
    void barStepsByRows()
    {
        QFETCH(QStyle::SubControl, part);
        QFETCH(int, rows);
        QFETCH(QString, text);
        QFETCH(int, rowUnits);
        FrameFixture f;
        TextControl *control = wrapped(f, text);
        QScrollBar *bar = control->verticalScrollBar();
        if (rows < 0)
            rows = control->viewport()->height() / rowHeight(control);
        QTRY_VERIFY(bar->isVisible());
        if (part != QStyle::SC_None) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, partOf(bar, part).center());
        } else {
            wheelDown(bar, bar->rect().center());
        }
        QCOMPARE(topOfView(control), rowUnits * rows);
        QCOMPARE(bar->value(), rowUnits * rows);
    }

    // The bar is painted again when its thumb moves, not at each row scrolled in a text
    // so long that a row is less than a pixel of the bar.
    void barPaintedWhenItsThumbMoves()
    {
        FrameFixture f;
        TextControl *text = wrapped(f, kKana.repeated(100'000)); // two million units
        QScrollBar *bar = text->verticalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // off the top: its arrow changes
        QCoreApplication::processEvents();
        PaintCount paints(bar);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(bar->value(), 10);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
        bar->setValue(1'000'000);
        QTRY_VERIFY(paints.count > 0);
        QCOMPARE(topOfView(text), 1'000'000);
    }

    // A narrower or wider window keeps the caret's row in view, in a line far longer
    // than the view, and the view's top on the text it held.
    void resizingKeepsTheCaretInView()
    {
        FrameFixture f;
        f.trigger(u"OptionWrap"_qs);
        TextControl *text = f.text();
        text->setText(kKana.repeated(500));
        f.active()->showNormal();
        text->setSelStart(5'000);
        const int rows = text->viewport()->height() / rowHeight(text);
        QVERIFY(rowOf(text, 5'000) >= 0 && rowOf(text, 5'000) < rows);
        for (const int width : {f.active()->width() / 3, f.active()->width() * 2}) {
            f.active()->resize(width, f.active()->height());
            const int row = rowOf(text, 5'000);
            QVERIFY2(row >= 0 && row < text->viewport()->height() / rowHeight(text), qPrintable(QString::number(row)));
            QCOMPARE(text->verticalScrollBar()->value(), topOfView(text));
        }
        // On the bottom row, shorter by a few rows.
        text->setSelStart(text->positionAtPoint(text->viewport()->geometry().bottomLeft() - QPoint(-1, rowHeight(text))));
        const int bottom = rowOf(text, int(text->caretPosition()));
        QVERIFY(bottom >= 3);
        f.active()->resize(f.active()->width(), f.active()->height() - 3 * rowHeight(text));
        const int row = rowOf(text, int(text->caretPosition()));
        QVERIFY2(row >= 0 && row < text->viewport()->height() / rowHeight(text), qPrintable(QString::number(row)));
        // Scrolled away from the caret, the top row keeps the text it began with.
        text->verticalScrollBar()->setValue(100);
        const int top = topOfView(text);
        f.active()->resize(f.active()->width() / 2, f.active()->height());
        QCOMPARE(rowOf(text, top), 0);
        QVERIFY(topOfView(text) <= top);
    }

    // Wrapping turned off and on again keeps the line at the top of the view; the caret
    // out of view does not pull the view to it.
    void wrapToggledKeepsThePlace()
    {
        FrameFixture f;
        TextControl *text = f.text();
        text->setText(QStringList(300, kKana).join(u"\r\n"_qs));
        const int line100 = 100 * 22;
        text->verticalScrollBar()->setValue(100);
        QCOMPARE(rowOf(text, line100), 0);
        text->setWrapping(true, 10);
        QCOMPARE(topOfView(text), line100);
        QCOMPARE(text->verticalScrollBar()->value(), line100);
        text->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(topOfView(text), line100 + 5);
        text->setWrapping(false);
        QCOMPARE(text->verticalScrollBar()->value(), 100);
        QCOMPARE(rowOf(text, line100), 0);
        text->setWrapping(true, 10);
        QCOMPARE(topOfView(text), line100);
        QCOMPARE(text->caretPosition(), 0);
    }

    // The wheel scrolls a wrapping view by rows, inside a line as well.
    void wheelScrollsByRows()
    {
        FrameFixture f;
        TextControl *text = wrapped(f, kKana.repeated(50));
        wheelDown(text->viewport(), text->viewport()->rect().center());
        const int rows = QApplication::wheelScrollLines();
        QCOMPARE(rowOf(text, 5 * rows), 0);
        QVERIFY(text->characterRect(0).bottom() < text->viewport()->y());
    }

    // A line of ten million characters wraps row by row as it is shown: its end is
    // reached, shown and typed at.
    void tenMillionCharacterLine()
    {
        FrameFixture f;
        TextControl *text = f.text();
        text->setText(kKana.repeated(500'000));
        text->setWrapping(true, 0);
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(text->caretPosition(), 10'000'000);
        const int row = rowOf(text, text->caretPosition());
        QVERIFY(row >= 0 && row * rowHeight(text) < text->viewport()->height());
        QTest::keyClick(text, Qt::Key_A);
        QCOMPARE(text->textLength(), 10'000'001);
        QCOMPARE(rowOf(text, text->caretPosition()), row);
        // The bar reaches inside it: its middle shows the row there.
        text->verticalScrollBar()->setValue(5'000'000);
        QCOMPARE(rowOf(text, 5'000'000), 0);
        QCOMPARE(topOfView(text), text->verticalScrollBar()->value());
    }
};

QTEST_MAIN(TestView)
#include "test_view.moc"
