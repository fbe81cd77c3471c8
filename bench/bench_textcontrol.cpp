// The text control's keystrokes, caret moves and reads, each beside a bare QPlainTextEdit
// doing the same (the floor) or beside what a Qt developer would write for the same read,
// on Japanese texts of CR LF lines (1, 20 and 80 MB of UTF-8), on 100 lines of 200,000
// characters and on one line of 10 million. Both sides hold the same text, shown in an
// 800 × 600 window, run the same number of iterations, and after each timed step put
// the text or the caret back with timing paused, so no iteration meets a longer line.
#include "japanesetext.h"

#include "textmodel/textbuffer.h"
#include "textview/charactercount.h"
#include "textview/linelayouts.h"
#include "textview/textcontrol.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

enum Shape { Diary1MB, Diary20MB, Diary80MB, LongLines, OneLine };
// MiddleNearTop is Middle in a view that shows it near its top, with the rows after it
// below in view.
enum Place { Start, Middle, End, MiddleNearTop };

const QString &sample(Shape shape)
{
    static QString texts[5];
    QString &text = texts[shape];
    if (text.isEmpty()) {
        switch (shape) {
        case Diary1MB:
            text = japaneseDiary(1000 * 1000);
            break;
        case Diary20MB:
            text = japaneseDiary(kTwentyMegabytes);
            break;
        case Diary80MB:
            text = japaneseDiary(4 * kTwentyMegabytes);
            break;
        case LongLines: // 100 lines of 200,000 characters
            text = (japaneseDiary(620 * 1000).remove(u'\r').remove(u'\n').left(200'000) + u"\r\n"_qs).repeated(100);
            text.chop(2);
            break;
        case OneLine: // a 20 MB file without a break
            text = japaneseDiary(31 * 1000 * 1000).remove(u'\r').remove(u'\n').left(10'000'000);
            break;
        }
    }
    return text;
}

// A position at the start, in the middle of the line that holds the middle of the text
// (for long lines, far from both of its ends), or at the end.
qsizetype placeIn(const QString &text, Place place)
{
    if (place == Start)
        return 0;
    if (place == End)
        return text.size();
    // Middle or MiddleNearTop
    const qsizetype lineStart = text.lastIndexOf(u'\n', text.size() / 2) + 1;
    qsizetype lineEnd = text.indexOf(u'\r', lineStart);
    if (lineEnd < 0)
        lineEnd = text.size();
    qsizetype middle = (lineStart + lineEnd) / 2;
    if (text[middle].isLowSurrogate())
        --middle;
    return middle;
}

void settle()
{
    QCoreApplication::processEvents();
}

// Ours measures the widths of long lines in idle time after a change; a step starts once
// that is done, as a user's does after the file is open.
void untilMeasured(TextControl &control)
{
    while (control.measuringAhead())
        QCoreApplication::processEvents();
}

void untilMeasured(QPlainTextEdit &) {}

// One loaded widget of each side at a time: the large ones take long to fill.
template<typename Widget>
struct Loaded
{
    std::unique_ptr<Widget> widget;
    Shape shape = Diary1MB;
};

void load(TextControl &control, const QString &text)
{
    control.setText(text);
}

void load(QPlainTextEdit &edit, const QString &text)
{
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.setPlainText(QString(text).replace(u"\r\n"_qs, u"\n"_qs));
}

template<typename Widget>
Widget &loaded(Shape shape)
{
    static Loaded<Widget> *kept = [] {
        auto *made = new Loaded<Widget>;
        qAddPostRoutine([] { delete kept; }); // before QApplication's end
        return made;
    }();
    if (!kept->widget || kept->shape != shape) {
        kept->widget.reset();
        kept->widget = std::make_unique<Widget>();
        load(*kept->widget, sample(shape));
        kept->widget->resize(800, 600);
        kept->widget->show();
        kept->shape = shape;
        settle();
        untilMeasured(*kept->widget);
    }
    return *kept->widget;
}

// The caret to a position of the CR LF text; the floor's text has LF breaks only.
void placeCaret(TextControl &control, const QString &, qsizetype position)
{
    control.setSelStart(int(position));
    settle();
}

void placeCaret(QPlainTextEdit &edit, const QString &text, qsizetype position)
{
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(int(position - QStringView(text).left(position).count(u"\r\n"_qs)));
    edit.setTextCursor(cursor);
    settle();
}

// The caret first this far on, then back where it goes: the view keeps where it stood,
// which puts the place near the view's top.
constexpr qsizetype kUnitsAhead = 800;

template<typename Widget>
void placeCaretAt(Widget &widget, Shape shape, Place place)
{
    const QString &text = sample(shape);
    const qsizetype position = placeIn(text, place);
    if (place == MiddleNearTop)
        placeCaret(widget, text, std::min(position + kUnitsAhead, text.size()));
    placeCaret(widget, text, position);
}

// What the status panel reads after each key: the caret's line and column, the count.
void readCounts(TextControl &control)
{
    benchmark::DoNotOptimize(control.caretLine() + control.caretColumn() + control.characterCount());
}

void readCounts(QPlainTextEdit &) {}

// A key typed at a place, laid out and painted (and counted, when asked); then taken
// back by Backspace, paused.
template<typename Widget>
void typeKey(benchmark::State &state, Shape shape, Place place, Qt::Key key, bool counted = false)
{
    Widget &widget = loaded<Widget>(shape);
    placeCaretAt(widget, shape, place);
    // Once untimed: the first edit of a text still shared with the sample copies it.
    QTest::keyClick(&widget, key);
    QTest::keyClick(&widget, Qt::Key_Backspace);
    settle();
    if (counted)
        readCounts(widget);
    for (auto _ : state) {
        QTest::keyClick(&widget, key);
        if (counted)
            readCounts(widget);
        settle();
        state.PauseTiming();
        QTest::keyClick(&widget, Qt::Key_Backspace);
        if (counted)
            readCounts(widget);
        settle();
        state.ResumeTiming();
    }
}

// Ours lets go of every line's layout, so that a move meets the lines it brings into view
// as a reader paging through the file does: never laid out, their widths measured ahead
// as after open. The lines in view where it starts are laid out again as the caret is put
// back. The floor keeps its layouts.
void forgetLayouts(TextControl &control)
{
    control.setLineChunkSize(control.lineChunkSize());
    untilMeasured(control);
}

void forgetLayouts(QPlainTextEdit &) {}

// A caret move from a place, painted; then the caret put back, paused.
template<typename Widget>
void moveCaret(benchmark::State &state, Shape shape, Place place, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Widget &widget = loaded<Widget>(shape);
    const qsizetype from = placeIn(sample(shape), place);
    forgetLayouts(widget);
    placeCaret(widget, sample(shape), from);
    for (auto _ : state) {
        QTest::keyClick(&widget, key, modifiers);
        settle();
        state.PauseTiming();
        forgetLayouts(widget);
        placeCaret(widget, sample(shape), from);
        state.ResumeTiming();
    }
}

void BM_TypeKey(benchmark::State &state, Shape shape, Place place, Qt::Key key)
{
    typeKey<TextControl>(state, shape, place, key);
}

void BM_TypeKeyFloor(benchmark::State &state, Shape shape, Place place, Qt::Key key)
{
    typeKey<QPlainTextEdit>(state, shape, place, key);
}

void BM_TypeKeyCounted(benchmark::State &state, Shape shape, Place place, Qt::Key key)
{
    typeKey<TextControl>(state, shape, place, key, true);
}

// The whole text's characters counted afresh: what each key would cost without the
// count kept from the edits.
void BM_CountAfresh(benchmark::State &state, Shape shape)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CharacterCount::of(sample(shape)));
}

// The widths of every long line measured ahead, in the control's font, as the idle time
// after open does in slices: what a text costs once, the line index looked up every
// 8,192 units of a text of short lines.
void BM_MeasureAhead(benchmark::State &state, Shape shape)
{
    TextBuffer buffer;
    buffer.assign(sample(shape));
    LineLayouts layouts(buffer);
    layouts.setFont(TextControl().font());
    for (auto _ : state) {
        state.PauseTiming();
        layouts.clear();
        state.ResumeTiming();
        while (layouts.measureAhead(QDeadlineTimer(QDeadlineTimer::Forever))) {
        }
    }
}

// The loaded control wraps its lines at its width while a benchmark runs.
struct Wrapping
{
    explicit Wrapping(Shape shape) : control(loaded<TextControl>(shape)) { control.setWrapping(true); }
    ~Wrapping() { control.setWrapping(false); }
    TextControl &control;
};

void BM_TypeKeyWrapped(benchmark::State &state, Shape shape, Place place, Qt::Key key)
{
    const Wrapping wrapping(shape);
    typeKey<TextControl>(state, shape, place, key);
}

void BM_MoveCaretWrapped(benchmark::State &state, Shape shape, Place place, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const Wrapping wrapping(shape);
    moveCaret<TextControl>(state, shape, place, key, modifiers);
}

// From the text's start with the rows found let go (wrapping turned off and on, timing
// paused), so that a move meets the rows of a long line never found, as on a first visit,
// and painted.
template<typename Move>
void fromStartAfresh(benchmark::State &state, Shape shape, Move move)
{
    const Wrapping wrapping(shape);
    TextControl &control = wrapping.control;
    for (auto _ : state) {
        state.PauseTiming();
        placeCaret(control, sample(shape), 0);
        control.setWrapping(false);
        control.setWrapping(true);
        settle();
        state.ResumeTiming();
        move(control);
        settle();
    }
}

// The vertical bar dragged to its end, beside Ctrl+End, which goes there by keys.
void BM_BarToEndWrapped(benchmark::State &state, Shape shape)
{
    fromStartAfresh(state, shape, [](TextControl &control) {
        QScrollBar *bar = control.verticalScrollBar();
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum());
        bar->setSliderDown(false);
    });
}

void BM_CtrlEndWrapped(benchmark::State &state, Shape shape)
{
    fromStartAfresh(state, shape, [](TextControl &control) { QTest::keyClick(&control, Qt::Key_End, Qt::ControlModifier); });
}

void BM_MoveCaret(benchmark::State &state, Shape shape, Place place, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    moveCaret<TextControl>(state, shape, place, key, modifiers);
}

void BM_MoveCaretFloor(benchmark::State &state, Shape shape, Place place, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    moveCaret<QPlainTextEdit>(state, shape, place, key, modifiers);
}

// setText (or setPlainText of the LF text) in a new window, shown and painted once.
template<typename Widget>
void openAndPaint(benchmark::State &state, Shape shape, bool wrapped = false)
{
    const QString &text = sample(shape);
    const QString lfText = QString(text).replace(u"\r\n"_qs, u"\n"_qs);
    for (auto _ : state) {
        state.PauseTiming();
        auto widget = std::make_unique<Widget>();
        widget->resize(800, 600);
        state.ResumeTiming();
        if constexpr (std::is_same_v<Widget, TextControl>) {
            widget->setWrapping(wrapped);
            widget->setText(text);
        } else {
            widget->setLineWrapMode(QPlainTextEdit::NoWrap);
            widget->setPlainText(lfText);
        }
        widget->show();
        settle();
        state.PauseTiming();
        widget.reset();
        state.ResumeTiming();
    }
}

// The same with lines wrapped at the window's width, beside the case unwrapped.
void BM_OpenAndPaintWrapped(benchmark::State &state, Shape shape)
{
    openAndPaint<TextControl>(state, shape, true);
}

void BM_OpenAndPaint(benchmark::State &state, Shape shape)
{
    openAndPaint<TextControl>(state, shape);
}

void BM_OpenAndPaintFloor(benchmark::State &state, Shape shape)
{
    openAndPaint<QPlainTextEdit>(state, shape);
}

constexpr int kKeys = 200;

#define EDIT_CASES(shape, iterations)                                                                                  \
    BENCHMARK_CAPTURE(BM_TypeKey, shape##_start, shape, Start, Qt::Key_A)->Iterations(iterations)->Unit(benchmark::kMicrosecond);                     \
    BENCHMARK_CAPTURE(BM_TypeKeyFloor, shape##_start, shape, Start, Qt::Key_A)->Iterations(iterations)->Unit(benchmark::kMicrosecond);                \
    BENCHMARK_CAPTURE(BM_TypeKey, shape##_middle, shape, Middle, Qt::Key_A)->Iterations(iterations)->Unit(benchmark::kMicrosecond);                   \
    BENCHMARK_CAPTURE(BM_TypeKeyFloor, shape##_middle, shape, Middle, Qt::Key_A)->Iterations(iterations)->Unit(benchmark::kMicrosecond);              \
    BENCHMARK_CAPTURE(BM_TypeKey, shape##_end, shape, End, Qt::Key_A)->Iterations(iterations)->Unit(benchmark::kMicrosecond);                         \
    BENCHMARK_CAPTURE(BM_TypeKeyFloor, shape##_end, shape, End, Qt::Key_A)->Iterations(iterations)->Unit(benchmark::kMicrosecond);                    \
    BENCHMARK_CAPTURE(BM_TypeKey, shape##_return_middle, shape, Middle, Qt::Key_Return)->Iterations(iterations)->Unit(benchmark::kMicrosecond);       \
    BENCHMARK_CAPTURE(BM_TypeKeyFloor, shape##_return_middle, shape, Middle, Qt::Key_Return)->Iterations(iterations)->Unit(benchmark::kMicrosecond);  \
    BENCHMARK_CAPTURE(BM_MoveCaret, shape##_right, shape, Middle, Qt::Key_Right, Qt::NoModifier)                       \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);                                                                                      \
    BENCHMARK_CAPTURE(BM_MoveCaretFloor, shape##_right, shape, Middle, Qt::Key_Right, Qt::NoModifier)                  \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);                                                                                      \
    BENCHMARK_CAPTURE(BM_MoveCaret, shape##_end, shape, Middle, Qt::Key_End, Qt::NoModifier)                           \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);                                                                                      \
    BENCHMARK_CAPTURE(BM_MoveCaretFloor, shape##_end, shape, Middle, Qt::Key_End, Qt::NoModifier)                      \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);                                                                                      \
    BENCHMARK_CAPTURE(BM_MoveCaret, shape##_page_down, shape, Middle, Qt::Key_PageDown, Qt::NoModifier)                \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);                                                                                      \
    BENCHMARK_CAPTURE(BM_MoveCaretFloor, shape##_page_down, shape, Middle, Qt::Key_PageDown, Qt::NoModifier)           \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);                                                                                      \
    BENCHMARK_CAPTURE(BM_MoveCaret, shape##_ctrl_end, shape, Start, Qt::Key_End, Qt::ControlModifier)                  \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);                                                                                      \
    BENCHMARK_CAPTURE(BM_MoveCaretFloor, shape##_ctrl_end, shape, Start, Qt::Key_End, Qt::ControlModifier)             \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond)

EDIT_CASES(Diary1MB, kKeys);
EDIT_CASES(Diary20MB, kKeys);
EDIT_CASES(Diary80MB, kKeys);
EDIT_CASES(LongLines, 5); // the floor takes seconds a key here

// The floor takes minutes to lay out one line of 10 million characters; ours alone.
BENCHMARK_CAPTURE(BM_TypeKey, OneLine_middle, OneLine, Middle, Qt::Key_A)->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypeKey, OneLine_end, OneLine, End, Qt::Key_A)->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MoveCaret, OneLine_right, OneLine, Middle, Qt::Key_Right, Qt::NoModifier)->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MoveCaret, OneLine_page_down, OneLine, Middle, Qt::Key_PageDown, Qt::NoModifier)->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MoveCaret, OneLine_ctrl_end, OneLine, Start, Qt::Key_End, Qt::ControlModifier)->Iterations(5)->Unit(benchmark::kMicrosecond);

// Wrapped at the window's width beside unwrapped, in the same run: open, a key, Page Down.
#define WRAP_CASES(shape, iterations)                                                                                  \
    BENCHMARK_CAPTURE(BM_OpenAndPaint, shape##_beside_wrapped, shape)->Iterations(1)->Unit(benchmark::kMillisecond);    \
    BENCHMARK_CAPTURE(BM_OpenAndPaintWrapped, shape, shape)->Iterations(1)->Unit(benchmark::kMillisecond);              \
    BENCHMARK_CAPTURE(BM_TypeKey, shape##_middle_near_top_beside_wrapped, shape, MiddleNearTop, Qt::Key_A)             \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);                                                       \
    BENCHMARK_CAPTURE(BM_TypeKeyWrapped, shape##_middle_near_top, shape, MiddleNearTop, Qt::Key_A)                     \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);                                                       \
    BENCHMARK_CAPTURE(BM_MoveCaret, shape##_page_down_beside_wrapped, shape, Middle, Qt::Key_PageDown, Qt::NoModifier) \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);                                                       \
    BENCHMARK_CAPTURE(BM_MoveCaretWrapped, shape##_page_down, shape, Middle, Qt::Key_PageDown, Qt::NoModifier)         \
        ->Iterations(iterations)->Unit(benchmark::kMicrosecond);

WRAP_CASES(Diary20MB, kKeys);
WRAP_CASES(LongLines, 100);
WRAP_CASES(OneLine, 100);

// The bar's thumb dragged to the end of the wrapped text, beside Ctrl+End.
BENCHMARK_CAPTURE(BM_CtrlEndWrapped, Diary20MB_beside_bar, Diary20MB)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarToEndWrapped, Diary20MB, Diary20MB)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CtrlEndWrapped, OneLine_beside_bar, OneLine)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarToEndWrapped, OneLine, OneLine)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_MeasureAhead, Diary20MB, Diary20MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeasureAhead, LongLines, LongLines)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeasureAhead, OneLine, OneLine)->Iterations(3)->Unit(benchmark::kMillisecond);

// The key with the status panel's reads beside the key alone, in the same run.
BENCHMARK_CAPTURE(BM_TypeKey, Diary20MB_middle_beside_counted, Diary20MB, Middle, Qt::Key_A)->Iterations(kKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypeKeyCounted, Diary20MB_middle, Diary20MB, Middle, Qt::Key_A)->Iterations(kKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CountAfresh, Diary20MB, Diary20MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeKey, LongLines_middle_beside_counted, LongLines, Middle, Qt::Key_A)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypeKeyCounted, LongLines_middle, LongLines, Middle, Qt::Key_A)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypeKey, OneLine_end_beside_counted, OneLine, End, Qt::Key_A)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypeKeyCounted, OneLine_end, OneLine, End, Qt::Key_A)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CountAfresh, OneLine, OneLine)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_OpenAndPaint, Diary1MB, Diary1MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAndPaintFloor, Diary1MB, Diary1MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAndPaint, Diary20MB, Diary20MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAndPaintFloor, Diary20MB, Diary20MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAndPaint, Diary80MB, Diary80MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAndPaintFloor, Diary80MB, Diary80MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAndPaint, LongLines, LongLines)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAndPaintFloor, LongLines, LongLines)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAndPaint, OneLine, OneLine)->Iterations(1)->Unit(benchmark::kMillisecond);


// The storage alone: a character put in at a place and taken out again, in the text
// buffer (the line index kept), in the QTextDocument a QPlainTextEdit keeps its text in
// (its blocks kept, no undo, as the buffer keeps none), and in one QString.
void BM_BufferEdit(benchmark::State &state, Shape shape, Place place)
{
    TextBuffer buffer;
    buffer.assign(sample(shape));
    const qsizetype at = placeIn(sample(shape), place);
    buffer.replace(at, 0, u"a"_qs); // the first edit detaches the text from the sample
    buffer.replace(at, 1, {});
    for (auto _ : state) {
        buffer.replace(at, 0, u"a"_qs);
        buffer.replace(at, 1, {});
    }
    benchmark::DoNotOptimize(buffer.lineCount());
}

void BM_BufferEditQString(benchmark::State &state, Shape shape, Place place)
{
    QString text = sample(shape);
    const qsizetype at = placeIn(sample(shape), place);
    text.detach();
    for (auto _ : state) {
        text.insert(at, u'a');
        text.remove(at, 1);
    }
    benchmark::DoNotOptimize(text.size());
}

void BM_BufferEditTextDocument(benchmark::State &state, Shape shape, Place place)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setPlainText(QString(sample(shape)).replace(u"\r\n"_qs, u"\n"_qs));
    const qsizetype at = placeIn(sample(shape), place);
    QTextCursor cursor(&document);
    const int position = int(at - QStringView(sample(shape)).left(at).count(u'\r'));
    for (auto _ : state) {
        cursor.setPosition(position);
        cursor.insertText(u"a"_qs);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    benchmark::DoNotOptimize(document.blockCount());
}

BENCHMARK_CAPTURE(BM_BufferEdit, Diary80MB_start, Diary80MB, Start)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BufferEditTextDocument, Diary80MB_start, Diary80MB, Start)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BufferEditQString, Diary80MB_start, Diary80MB, Start)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BufferEdit, Diary80MB_middle, Diary80MB, Middle)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BufferEditTextDocument, Diary80MB_middle, Diary80MB, Middle)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BufferEditQString, Diary80MB_middle, Diary80MB, Middle)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BufferEdit, OneLine_middle, OneLine, Middle)->Iterations(200)->Unit(benchmark::kMicrosecond);

// Reads on the 20 MB diary, beside what a Qt developer would write with QPlainTextEdit.

QString crlfText(const QPlainTextEdit &edit)
{
    return edit.toPlainText().replace(u'\n', u"\r\n"_qs);
}

void BM_TextRead(benchmark::State &state)
{
    TextControl &control = loaded<TextControl>(Diary20MB);
    benchmark::DoNotOptimize(control.Text());
    for (auto _ : state)
        benchmark::DoNotOptimize(control.Text().size());
}
BENCHMARK(BM_TextRead)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_TextReadFloor(benchmark::State &state)
{
    QPlainTextEdit &edit = loaded<QPlainTextEdit>(Diary20MB);
    for (auto _ : state)
        benchmark::DoNotOptimize(crlfText(edit).size());
}
BENCHMARK(BM_TextReadFloor)->Iterations(20)->Unit(benchmark::kMillisecond);

// A key (argument 0: a letter, 1: Return) typed at the end or in the middle (argument
// 2 or 1), then the whole text read; the key is taken back with timing paused.
template<typename Widget, typename Read>
void typeThenRead(benchmark::State &state, Read read)
{
    const Qt::Key key = state.range(0) ? Qt::Key_Return : Qt::Key_A;
    Widget &widget = loaded<Widget>(Diary20MB);
    placeCaret(widget, sample(Diary20MB), placeIn(sample(Diary20MB), Place(state.range(1))));
    QTest::keyClick(&widget, key); // untimed, as in typeKey
    QTest::keyClick(&widget, Qt::Key_Backspace);
    benchmark::DoNotOptimize(read(widget));
    for (auto _ : state) {
        QTest::keyClick(&widget, key);
        benchmark::DoNotOptimize(read(widget));
        state.PauseTiming();
        QTest::keyClick(&widget, Qt::Key_Backspace);
        // Read again, so that the next key meets the text as a read leaves it: for ours,
        // contiguous, with no room left where the key goes.
        benchmark::DoNotOptimize(read(widget));
        state.ResumeTiming();
    }
}

void BM_TypeThenTextRead(benchmark::State &state)
{
    typeThenRead<TextControl>(state, [](const TextControl &control) { return control.Text().size(); });
}
BENCHMARK(BM_TypeThenTextRead)->Args({0, End})->Args({1, End})->Args({0, Middle})->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_TypeThenTextReadFloor(benchmark::State &state)
{
    typeThenRead<QPlainTextEdit>(state, [](const QPlainTextEdit &edit) { return crlfText(edit).size(); });
}
BENCHMARK(BM_TypeThenTextReadFloor)->Args({0, End})->Args({1, End})->Args({0, Middle})->Iterations(20)->Unit(benchmark::kMillisecond);

// SelStart after a typed key, as a command reads it: the floor counts one unit more
// per line break before the caret, which the block number gives.
void BM_SelStartAtEnd(benchmark::State &state)
{
    TextControl &control = loaded<TextControl>(Diary20MB);
    placeCaret(control, sample(Diary20MB), placeIn(sample(Diary20MB), End));
    QTest::keyClick(&control, Qt::Key_A);
    for (auto _ : state)
        benchmark::DoNotOptimize(control.SelStart());
    QTest::keyClick(&control, Qt::Key_Backspace);
}
BENCHMARK(BM_SelStartAtEnd)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_SelStartAtEndFloor(benchmark::State &state)
{
    QPlainTextEdit &edit = loaded<QPlainTextEdit>(Diary20MB);
    placeCaret(edit, sample(Diary20MB), placeIn(sample(Diary20MB), End));
    QTest::keyClick(&edit, Qt::Key_A);
    for (auto _ : state) {
        const QTextCursor cursor = edit.textCursor();
        benchmark::DoNotOptimize(cursor.position() + cursor.blockNumber());
    }
    QTest::keyClick(&edit, Qt::Key_Backspace);
}
BENCHMARK(BM_SelStartAtEndFloor)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// 20 characters selected near the end; the floor's selectedText() gives U+2029 for a
// break, made CR LF.
void BM_SelTextAtEnd(benchmark::State &state)
{
    TextControl &control = loaded<TextControl>(Diary20MB);
    control.setSelStart(int(sample(Diary20MB).size()) - 30);
    control.setSelLength(20);
    for (auto _ : state)
        benchmark::DoNotOptimize(control.SelText().size());
}
BENCHMARK(BM_SelTextAtEnd)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_SelTextAtEndFloor(benchmark::State &state)
{
    QPlainTextEdit &edit = loaded<QPlainTextEdit>(Diary20MB);
    placeCaret(edit, sample(Diary20MB), sample(Diary20MB).size() - 30);
    QTextCursor cursor = edit.textCursor();
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 20 - 1); // one CR LF is one unit here
    edit.setTextCursor(cursor);
    for (auto _ : state)
        benchmark::DoNotOptimize(edit.textCursor().selectedText().replace(QChar::ParagraphSeparator, u"\r\n"_qs).size());
}
BENCHMARK(BM_SelTextAtEndFloor)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_SetText(benchmark::State &state)
{
    for (auto _ : state) {
        TextControl control;
        control.setText(sample(Diary20MB));
        benchmark::DoNotOptimize(control.Text().size());
    }
}
BENCHMARK(BM_SetText)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SetTextFloor(benchmark::State &state)
{
    const QString lfText = QString(sample(Diary20MB)).replace(u"\r\n"_qs, u"\n"_qs);
    for (auto _ : state) {
        QPlainTextEdit edit;
        edit.setPlainText(lfText);
        benchmark::DoNotOptimize(edit.document()->blockCount());
    }
}
BENCHMARK(BM_SetTextFloor)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
