// The text control on long lines: 100 lines of 200,000 characters and one line of
// 10 million, shown in an 800×600 window. Each case is a key or a caret move laid out and
// painted, the caret put back (timing paused) before the next iteration so that every
// iteration starts from the same state. Beside it, where Qt's own control can do the
// same in reasonable time, a bare QPlainTextEdit in the same state: the floor.
#include "japanesetext.h"
#include "memoryuse.h"

#include "textview/textcontrol.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <benchmark/benchmark.h>


namespace {

// Japanese words run together for `units` UTF-16 units, without a break.
QString japaneseRun(qsizetype units)
{
    static const char16_t *const words[] = {u"今日は", u"朝から", u"雨が", u"降っていた。", u"駅前の", u"喫茶店で",
                                            u"コーヒーを", u"飲みながら", u"日記を", u"書く。", u"、", u"abc ",
                                            u"１２時に", u"ソフトウェアの", u"リリース", u"ノートを", u"まとめる。"};
    QString text;
    text.reserve(units + 16);
    quint32 state = 2024;
    while (text.size() < units) {
        state = state * 1664525u + 1013904223u;
        text += QString::fromUtf16(words[(state >> 16) % std::size(words)]);
    }
    text.truncate(units);
    return text;
}

const QString &hundredLongLines()
{
    static const QString text = [] {
        QStringList lines;
        for (int line = 0; line < 100; ++line)
            lines << japaneseRun(200'000);
        return lines.join(QStringLiteral("\r\n"));
    }();
    return text;
}

const QString &oneLongLine()
{
    static const QString text = japaneseRun(10'000'000);
    return text;
}

// The two documents, and in each the middle of its middle line.
const QString &document(int which)
{
    return which == 0 ? hundredLongLines() : oneLongLine();
}

int middle(int which)
{
    return which == 0 ? 50 * 200'002 + 100'000 : 5'000'000;
}

void nameDocument(benchmark::State &state, const char *move = nullptr)
{
    QString label = state.range(0) == 0 ? QStringLiteral("100 lines of 200,000") : QStringLiteral("1 line of 10,000,000");
    if (move)
        label += QStringLiteral(", ") + QLatin1String(move);
    state.SetLabel(label.toStdString());
}

struct Shown
{
    TextControl control;
    explicit Shown(const QString &text)
    {
        control.resize(800, 600);
        control.show();
        control.setText(text);
        control.SetFocus();
        QCoreApplication::processEvents();
    }
    void putCaret(int position)
    {
        control.setSelStart(position);
        QCoreApplication::processEvents();
    }
};

struct ShownBare
{
    QPlainTextEdit edit;
    explicit ShownBare(const QString &text)
    {
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        edit.resize(800, 600);
        edit.show();
        edit.setFocus();
        QCoreApplication::processEvents();
    }
    // A CR LF position of the text as the bare control counts it, with LF alone.
    void putCaret(const QString &text, int position)
    {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(position - int(QStringView(text).left(position).count(u'\r')));
        edit.setTextCursor(cursor);
        QCoreApplication::processEvents();
    }
};

template <typename Widget>
void typeAndTakeBack(benchmark::State &state, Widget &widget)
{
    for (auto _ : state) {
        QTest::keyClick(&widget, Qt::Key_A);
        QCoreApplication::processEvents();
        state.PauseTiming();
        QTest::keyClick(&widget, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// A key typed in the middle of the middle line.
void BM_LongLineKey(benchmark::State &state)
{
    nameDocument(state);
    Shown shown(document(int(state.range(0))));
    shown.putCaret(middle(int(state.range(0))));
    typeAndTakeBack(state, shown.control);
}
// Both sides run as many iterations: the floor takes over a second a key.
constexpr int kLongLineKeys = 10;
BENCHMARK(BM_LongLineKey)->Arg(0)->Arg(1)->Iterations(kLongLineKeys)->Unit(benchmark::kMillisecond);

// The floor on the 100 lines; on the line of 10 million Qt's control takes minutes.
void BM_LongLineKeyBare(benchmark::State &state)
{
    nameDocument(state);
    ShownBare shown(document(0));
    shown.putCaret(document(0), middle(0));
    typeAndTakeBack(state, shown.edit);
}
BENCHMARK(BM_LongLineKeyBare)->Arg(0)->Iterations(kLongLineKeys)->Unit(benchmark::kMillisecond);

struct Move
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
constexpr Move kMoves[] = {
    {"Right", Qt::Key_Right, Qt::NoModifier},
    {"End", Qt::Key_End, Qt::NoModifier},
    {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
    {"Page Down", Qt::Key_PageDown, Qt::NoModifier},
};

// A caret move from the middle of the middle line, laid out and painted.
void BM_LongLineMove(benchmark::State &state)
{
    const Move &move = kMoves[state.range(1)];
    nameDocument(state, move.name);
    const int from = middle(int(state.range(0)));
    Shown shown(document(int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        shown.putCaret(from);
        state.ResumeTiming();
        QTest::keyClick(&shown.control, move.key, move.modifiers);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LongLineMove)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Iterations(100)->Unit(benchmark::kMillisecond);

// End from the start of a line never measured before: the one time the widths of all
// its chunks are summed.
void BM_LongLineFirstEnd(benchmark::State &state)
{
    nameDocument(state);
    const int from = middle(int(state.range(0))) - (state.range(0) == 0 ? 100'000 : 5'000'000);
    Shown shown(document(int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        shown.control.setLineChunkSize(256); // forgets every layout and width
        shown.putCaret(from);
        state.ResumeTiming();
        QTest::keyClick(&shown.control, Qt::Key_End);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LongLineFirstEnd)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

// The line of 10 million characters given to a new control, shown and painted once; the
// heap it then holds, the text included, against the 20 MB of the file.
void BM_LongLineOpen(benchmark::State &state)
{
    double added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = heapInUseMiB();
        QString text = japaneseRun(10'000'000);
        state.ResumeTiming();
        {
            Shown shown(text);
            text = QString(); // the control's copy is the only one, as after reading a file
            state.PauseTiming();
            added = std::max(added, heapInUseMiB() - before);
            state.ResumeTiming();
        }
    }
    state.counters["MiB"] = added;
    state.counters["per_file_size"] = added * (1 << 20) / 20e6;
}
BENCHMARK(BM_LongLineOpen)->Iterations(5)->Unit(benchmark::kMillisecond);

// A key on a line of normal length in the middle of a 1 MB diary, beside the floor.
const QString &diary()
{
    static const QString text = japaneseDiary(1'000'000);
    return text;
}

int diaryMiddle()
{
    const int line = int(diary().size() / 2);
    return int(diary().indexOf(u'\n', line)) + 1 + 20;
}

void BM_ShortLineKey(benchmark::State &state)
{
    Shown shown(diary());
    shown.putCaret(diaryMiddle());
    typeAndTakeBack(state, shown.control);
}
BENCHMARK(BM_ShortLineKey)->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_ShortLineKeyBare(benchmark::State &state)
{
    ShownBare shown(diary());
    shown.putCaret(diary(), diaryMiddle());
    typeAndTakeBack(state, shown.edit);
}
BENCHMARK(BM_ShortLineKeyBare)->Iterations(500)->Unit(benchmark::kMicrosecond);

// Page Down in the diary: a whole window of new lines drawn, beside the floor.
void BM_ShortLinePageDown(benchmark::State &state)
{
    Shown shown(diary());
    for (auto _ : state) {
        state.PauseTiming();
        shown.putCaret(diaryMiddle());
        state.ResumeTiming();
        QTest::keyClick(&shown.control, Qt::Key_PageDown);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ShortLinePageDown)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_ShortLinePageDownBare(benchmark::State &state)
{
    ShownBare shown(diary());
    for (auto _ : state) {
        state.PauseTiming();
        shown.putCaret(diary(), diaryMiddle());
        state.ResumeTiming();
        QTest::keyClick(&shown.edit, Qt::Key_PageDown);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ShortLinePageDownBare)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
