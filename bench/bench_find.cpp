// Find and replace on a 20 MB Japanese text: ReplaceAll against the literal
// rebuild-per-occurrence loop, the Text comparison against the exact one, and Replace all
// through the dialog against a plain Qt editor's find-and-replace loop.
#include "document/documenthost.h"
#include "document/form1.h"
#include "editing/find.h"
#include "editing/form3.h"
#include "editing/regexsearch.h"
#include "editing/replaceall.h"
#include "platform/testing/fakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include "japanesetext.h"
#include "memoryuse.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kFullUnits = 10'000'000; // 20 MB of UTF-16, as many bytes in Shift_JIS
constexpr qsizetype kFullOccurrences = 100'000;
const QString kWord = QStringLiteral("鰻丼");       // never made by the filler
const QString kReplacement = QStringLiteral("天丼");
const QString kEndWord = QStringLiteral("おわりの言葉"); // only at the very end

// Deterministic Japanese prose: kana, kanji and punctuation in CR LF lines of 40. With
// halfWidth, one word in ten is half-width katakana with sound marks, the slow case of
// the Text comparison's fold.
QString filler(qsizetype units, bool halfWidth = true)
{
    const QString pieces[] = {u"今日は"_qs, u"天気が"_qs, u"よいので"_qs, u"散歩に"_qs, u"出かけた。"_qs,
                              u"カタカナ"_qs, halfWidth ? u"ｶﾞｲﾄﾞ"_qs : u"ガイド"_qs, u"日記を"_qs, u"書く"_qs, u"、"_qs};
    return shuffledLines(units, pieces);
}

// units of filler with the word spread evenly, occurrences times.
QString textWithWord(qsizetype units, qsizetype occurrences)
{
    const QString base = filler(units - occurrences * kWord.size());
    const qsizetype step = base.size() / occurrences;
    QString text;
    text.reserve(units);
    for (qsizetype i = 0; i < occurrences; ++i) {
        text += QStringView(base).sliced(i * step, step);
        text += kWord;
    }
    text += QStringView(base).sliced(occurrences * step);
    return text;
}

const QString &fullText()
{
    static const QString text = textWithWord(kFullUnits, kFullOccurrences);
    return text;
}

const QString &endText(bool halfWidth = true)
{
    static const QString withHalfWidth = filler(kFullUnits - kEndWord.size(), true) + kEndWord;
    static const QString withoutHalfWidth = filler(kFullUnits - kEndWord.size(), false) + kEndWord;
    return halfWidth ? withHalfWidth : withoutHalfWidth;
}

// The steps as written: find from start, rebuild head + replacement + tail each time.
qint32 naiveReplaceAll(QString &text, const QString &search, const QString &replacement)
{
    qint32 count = 0;
    for (qsizetype p = text.indexOf(search); p >= 0; p = text.indexOf(search, p + replacement.size())) {
        ++count;
        text = text.left(p) + replacement + text.mid(p + search.size());
    }
    return count;
}

void setBytes(benchmark::State &state, qsizetype units)
{
    state.SetBytesProcessed(state.iterations() * units * qsizetype(sizeof(char16_t)));
}

void BM_ReplaceAll(benchmark::State &state)
{
    const qsizetype scale = state.range(0);
    const QString source = scale == 1 ? fullText() : textWithWord(kFullUnits / scale, kFullOccurrences / scale);
    for (auto _ : state) {
        QString text = source;
        benchmark::DoNotOptimize(ReplaceAll(text, kWord, kReplacement));
    }
    setBytes(state, source.size());
}
BENCHMARK(BM_ReplaceAll)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Replace all with the 正規表現 box checked, on the string alone: a literal pattern (which
// must keep ReplaceAll's speed, BM_ReplaceAll/1 beside it), and the same occurrences found
// by the regular-expression engine with a group in the replacement.
void BM_RegexReplaceAll(benchmark::State &state)
{
    const bool literal = state.range(0) == 0;
    RegexSearch search(literal ? kWord : u"鰻(丼)"_qs, CompareMode::Text);
    const ReplacementTemplate replacement(literal ? kReplacement : u"天$1"_qs, search);
    qint32 count = 0;
    for (auto _ : state) {
        QString text = fullText();
        count = search.replaceAll(text, replacement).count;
        benchmark::DoNotOptimize(text.size());
    }
    if (count != kFullOccurrences)
        state.SkipWithError("unexpected count");
    setBytes(state, fullText().size());
}
BENCHMARK(BM_RegexReplaceAll)->ArgName("groups")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a Qt developer writes first: QString::replace, exact, every occurrence.
void BM_ReplaceAllQString(benchmark::State &state)
{
    const qsizetype scale = state.range(0);
    const QString source = scale == 1 ? fullText() : textWithWord(kFullUnits / scale, kFullOccurrences / scale);
    for (auto _ : state) {
        QString text = source;
        benchmark::DoNotOptimize(text.replace(kWord, kReplacement, Qt::CaseSensitive).size());
    }
    setBytes(state, source.size());
}
BENCHMARK(BM_ReplaceAllQString)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Quadratic: only the smaller inputs finish; compare against BM_ReplaceAll at the same scale.
void BM_ReplaceAllNaive(benchmark::State &state)
{
    const qsizetype scale = state.range(0);
    const QString source = textWithWord(kFullUnits / scale, kFullOccurrences / scale);
    for (auto _ : state) {
        QString text = source;
        benchmark::DoNotOptimize(naiveReplaceAll(text, kWord, kReplacement));
    }
    setBytes(state, source.size());
}
BENCHMARK(BM_ReplaceAllNaive)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FindExactAtEnd(benchmark::State &state)
{
    const QString &text = endText();
    for (auto _ : state)
        benchmark::DoNotOptimize(find(1, text, kEndWord, CompareMode::Exact));
    setBytes(state, text.size());
}
BENCHMARK(BM_FindExactAtEnd)->Unit(benchmark::kMillisecond);

// Find next pressed again on an unchanged document: the fold is kept.
void BM_FindTextAtEnd(benchmark::State &state)
{
    const QString &text = endText();
    const QString search = u"オワリノ言葉"_qs;
    TextFinder finder;
    if (finder.find(1, text, search, CompareMode::Text).position != text.size() - kEndWord.size() + 1)
        state.SkipWithError("not found at the end");
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.find(1, text, search, CompareMode::Text));
    setBytes(state, text.size());
}
BENCHMARK(BM_FindTextAtEnd)->Unit(benchmark::kMillisecond);

// The first press after an edit: the kept fold is made again in the memory it had.
// Argument 1: with half-width katakana, 0: without.
void BM_FindTextAtEndAfterEdit(benchmark::State &state)
{
    const QString &text = endText(state.range(0) != 0);
    QString edited = text;
    edited[edited.size() / 2] = u'明'; // one keystroke in the middle
    TextFinder finder;
    bool useEdited = false;
    for (auto _ : state) {
        useEdited = !useEdited;
        benchmark::DoNotOptimize(finder.find(1, useEdited ? edited : text, u"オワリノ言葉"_qs, CompareMode::Text));
    }
    setBytes(state, text.size());
}
BENCHMARK(BM_FindTextAtEndAfterEdit)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A one-off search: fold made in fresh memory each time.
void BM_FindTextAtEndFreshFold(benchmark::State &state)
{
    const QString &text = endText();
    for (auto _ : state)
        benchmark::DoNotOptimize(find(1, text, u"オワリノ言葉"_qs, CompareMode::Text));
    setBytes(state, text.size());
}
BENCHMARK(BM_FindTextAtEndFreshFold)->Unit(benchmark::kMillisecond);

class BenchWorkspace final : public DocumentWorkspace, public DocumentHost
{
public:
    BenchWorkspace() : m_document(*this) {}
    Form1 *activeDocument() const override { return const_cast<Form1 *>(&m_document); }
    Form1 *createDocument(const QString &) override { return &m_document; }
    bool closeRequested(Form1 &) override { return true; }

private:
    Form1 m_document;
};

void BM_TextControlWholeWrite(benchmark::State &state)
{
    BenchWorkspace workspace;
    TextControl &control = *workspace.activeDocument()->Text1();
    const QString replaced = [] {
        QString text = fullText();
        ReplaceAll(text, kWord, kReplacement);
        return text;
    }();
    for (auto _ : state) {
        state.PauseTiming();
        control.setText(fullText());
        state.ResumeTiming();
        control.setText(replaced);
    }
    setBytes(state, replaced.size());
}
BENCHMARK(BM_TextControlWholeWrite)->Iterations(3)->Unit(benchmark::kMillisecond);

// The replace dialog over one document, its fields filled with the word and its replacement.
struct ReplaceDialog
{
    BenchWorkspace workspace;
    FakeMessageBox messages;
    Form3 dialog{workspace, messages, nullptr};
    QPushButton *replaceAll = dialog.findChild<QPushButton *>(u"Command1"_qs);
    TextControl &control = *workspace.activeDocument()->Text1();
    ReplaceDialog()
    {
        dialog.findChild<QLineEdit *>(u"txtSearch"_qs)->setText(kWord);
        dialog.findChild<QLineEdit *>(u"txtReplace"_qs)->setText(kReplacement);
    }
};

// Replace all pressed in the dialog: read the text, ReplaceAll, write it back. With the
// argument 1, the 正規表現 box is checked, the word the pattern.
void BM_ReplaceAllThroughDialog(benchmark::State &state)
{
    ReplaceDialog replacing;
    replacing.dialog.findChild<QCheckBox *>(u"ChkRegex"_qs)->setChecked(state.range(0) != 0);
    QPushButton *replaceAll = replacing.replaceAll;
    TextControl &control = replacing.control;
    for (auto _ : state) {
        state.PauseTiming();
        control.setText(fullText());
        (void)control.Text(); // as after the user's last edit was shown
        state.ResumeTiming();
        replaceAll->click();
    }
    if (replacing.messages.shown.isEmpty() || replacing.messages.shown.last().text != u"100000個の項目を置換しました。"_qs)
        state.SkipWithError("unexpected count");
    setBytes(state, fullText().size());
}
BENCHMARK(BM_ReplaceAllThroughDialog)->ArgName("regex")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The baseline: what a plain Qt editor does, each occurrence found in the document and
// replaced through a cursor, all in one undoable step.
void BM_ReplaceAllByCursorLoop(benchmark::State &state)
{
    QPlainTextEdit edit;
    QString lfText = fullText();
    lfText.replace(u"\r\n"_qs, u"\n"_qs);
    qsizetype replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit.setPlainText(lfText);
        state.ResumeTiming();
        QTextDocument &document = *edit.document();
        QTextCursor step(&document);
        step.beginEditBlock();
        replaced = 0;
        constexpr auto exact = QTextDocument::FindCaseSensitively; // as ours is
        for (QTextCursor found = document.find(kWord, 0, exact); !found.isNull();
             found = document.find(kWord, found, exact)) {
            found.insertText(kReplacement);
            ++replaced;
        }
        step.endEditBlock();
    }
    if (replaced != kFullOccurrences)
        state.SkipWithError("unexpected count");
    setBytes(state, fullText().size());
}
BENCHMARK(BM_ReplaceAllByCursorLoop)->Iterations(3)->Unit(benchmark::kMillisecond);

// The memory Replace all keeps for its undo, and what is left once it is undone: the
// heap in use (glibc's count, mapped blocks included) against the moment before the
// button was pressed, with the text already read once as after the user's last edit.
void BM_ReplaceAllUndoMemory(benchmark::State &state)
{
    ReplaceDialog replacing;
    QPushButton *replaceAll = replacing.replaceAll;
    TextControl &control = replacing.control;
    double afterReplace = 0, afterUndo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        control.setText(QString());
        control.setText(QString(fullText().constData(), fullText().size())); // held by the control alone
        (void)control.Text();
        const double before = heapInUseMiB();
        state.ResumeTiming();
        replaceAll->click();
        state.PauseTiming();
        afterReplace = heapInUseMiB() - before;
        control.undo();
        afterUndo = heapInUseMiB() - before;
        if (control.Text() != fullText() || control.canUndo())
            state.SkipWithError("undo did not give the text back in one step");
        state.ResumeTiming();
    }
    state.counters["replace_all_MiB"] = afterReplace;
    state.counters["after_undo_MiB"] = afterUndo;
}
BENCHMARK(BM_ReplaceAllUndoMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
