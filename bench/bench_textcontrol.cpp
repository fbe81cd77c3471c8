// The text control's per-keystroke operations on a 20 MB Japanese text with CR LF lines,
// each beside the naive way (the whole text out of QPlainTextEdit, LF turned into CR LF)
// or beside a bare QPlainTextEdit doing the same, the floor.
#include "japanesetext.h"

#include "document/textcontrol.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

const QString &diary()
{
    static const QString text = japaneseDiary(kTwentyMegabytes);
    return text;
}

QString naiveText(const QPlainTextEdit &edit)
{
    return edit.toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

// A shown control holding the diary, caret at the end.
struct Loaded
{
    TextControl control;
    Loaded()
    {
        control.setText(diary());
        control.resize(800, 600);
        control.show();
        control.setSelStart(int(control.Text().size()));
        QCoreApplication::processEvents();
    }
};

struct LoadedBare
{
    QPlainTextEdit edit;
    LoadedBare()
    {
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setPlainText(QString(diary()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        edit.resize(800, 600);
        edit.show();
        edit.moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
    }
};

void BM_SetText(benchmark::State &state)
{
    for (auto _ : state) {
        TextControl control;
        control.setText(diary());
        benchmark::DoNotOptimize(control.Text().size());
    }
}
BENCHMARK(BM_SetText)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SetTextNaive(benchmark::State &state)
{
    for (auto _ : state) {
        QPlainTextEdit edit;
        edit.setPlainText(QString(diary()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        benchmark::DoNotOptimize(edit.document()->blockCount());
    }
}
BENCHMARK(BM_SetTextNaive)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TextRead(benchmark::State &state)
{
    Loaded loaded;
    benchmark::DoNotOptimize(loaded.control.Text());
    for (auto _ : state)
        benchmark::DoNotOptimize(loaded.control.Text().size());
}
BENCHMARK(BM_TextRead)->Unit(benchmark::kMillisecond);

void BM_TextReadNaive(benchmark::State &state)
{
    LoadedBare loaded;
    for (auto _ : state)
        benchmark::DoNotOptimize(naiveText(loaded.edit).size());
}
BENCHMARK(BM_TextReadNaive)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_TextReadAfterTyping(benchmark::State &state)
{
    Loaded loaded;
    benchmark::DoNotOptimize(loaded.control.Text());
    for (auto _ : state) {
        QTest::keyClick(&loaded.control, Qt::Key_A);
        benchmark::DoNotOptimize(loaded.control.Text().size());
    }
}
BENCHMARK(BM_TextReadAfterTyping)->Unit(benchmark::kMillisecond);

void BM_TextReadAfterTypingNaive(benchmark::State &state)
{
    LoadedBare loaded;
    for (auto _ : state) {
        QTest::keyClick(&loaded.edit, Qt::Key_A);
        benchmark::DoNotOptimize(naiveText(loaded.edit).size());
    }
}
BENCHMARK(BM_TextReadAfterTypingNaive)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SelStartAtEnd(benchmark::State &state)
{
    Loaded loaded;
    QTest::keyClick(&loaded.control, Qt::Key_A); // a fresh edit, as when a command follows typing
    for (auto _ : state)
        benchmark::DoNotOptimize(loaded.control.SelStart());
}
BENCHMARK(BM_SelStartAtEnd)->Unit(benchmark::kMicrosecond);

// The caret's place in the CR LF text counted from the plain text before it.
void BM_SelStartAtEndNaive(benchmark::State &state)
{
    LoadedBare loaded;
    for (auto _ : state) {
        const int position = loaded.edit.textCursor().position();
        benchmark::DoNotOptimize(position + loaded.edit.toPlainText().left(position).count(u'\n'));
    }
}
BENCHMARK(BM_SelStartAtEndNaive)->Iterations(5)->Unit(benchmark::kMicrosecond);

void BM_SelTextAtEnd(benchmark::State &state)
{
    Loaded loaded;
    loaded.control.setSelStart(int(loaded.control.Text().size()) - 30);
    loaded.control.setSelLength(20);
    for (auto _ : state)
        benchmark::DoNotOptimize(loaded.control.SelText().size());
}
BENCHMARK(BM_SelTextAtEnd)->Unit(benchmark::kMicrosecond);

void BM_SelTextAtEndNaive(benchmark::State &state)
{
    LoadedBare loaded;
    const QString text = naiveText(loaded.edit);
    const qsizetype start = text.size() - 30;
    for (auto _ : state)
        benchmark::DoNotOptimize(naiveText(loaded.edit).mid(start, 20).size());
}
BENCHMARK(BM_SelTextAtEndNaive)->Iterations(5)->Unit(benchmark::kMicrosecond);

// A key press at the end, laid out and painted.
void BM_TypeAtEnd(benchmark::State &state)
{
    Loaded loaded;
    const Qt::Key key = state.range(0) ? Qt::Key_Return : Qt::Key_A;
    for (auto _ : state) {
        QTest::keyClick(&loaded.control, key);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TypeAtEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TypeAtEndBare(benchmark::State &state)
{
    LoadedBare loaded;
    const Qt::Key key = state.range(0) ? Qt::Key_Return : Qt::Key_A;
    for (auto _ : state) {
        QTest::keyClick(&loaded.edit, key);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TypeAtEndBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A typed line break, then a command's first SelStart.
void BM_ReturnThenSelStart(benchmark::State &state)
{
    Loaded loaded;
    for (auto _ : state) {
        QTest::keyClick(&loaded.control, Qt::Key_Return);
        benchmark::DoNotOptimize(loaded.control.SelStart());
    }
}
BENCHMARK(BM_ReturnThenSelStart)->Unit(benchmark::kMillisecond);

// A typed line break adds a line, then the whole text is read.
void BM_TextReadAfterReturn(benchmark::State &state)
{
    Loaded loaded;
    benchmark::DoNotOptimize(loaded.control.Text());
    for (auto _ : state) {
        QTest::keyClick(&loaded.control, Qt::Key_Return);
        benchmark::DoNotOptimize(loaded.control.Text().size());
    }
}
BENCHMARK(BM_TextReadAfterReturn)->Unit(benchmark::kMillisecond);

void BM_TextReadAfterReturnNaive(benchmark::State &state)
{
    LoadedBare loaded;
    for (auto _ : state) {
        QTest::keyClick(&loaded.edit, Qt::Key_Return);
        benchmark::DoNotOptimize(naiveText(loaded.edit).size());
    }
}
BENCHMARK(BM_TextReadAfterReturnNaive)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
