// Laying out and printing Japanese texts, pages per second, the body as it is built beside
// the body that measures every prefix (tests/print/literalbody.h):
//   sample    57000 bytes (Shift_JIS) of prose in short paragraphs, about 30 pages
//   longline  the same prose in one paragraph without a line break
//   latin_longline  57000 bytes of English in one paragraph: twice the characters a line
//   2MB       the prose repeated to 2 MB
// "layout" measures with the printer's real face and draws nothing; "pdf" is a whole job
// on a QPrinter writing a PDF, events processed once a line as in the print command.
// `bench_print --sample-pdf=FILE` writes the sample's PDF to FILE and exits.
#include "../tests/print/literalbody.h"
#include "../tests/print/measuringprinter.h"

#include "platform/clock.h"
#include "print/pagelayout.h"
#include "qtprint/jobdestination.h"
#include "qtprint/qtprinter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>

namespace {
const QStringList kSentences = {
    QStringLiteral("今日は朝から雨が降っていたので、駅まで歩くあいだに靴がすっかり濡れてしまった。"),
    QStringLiteral("昼休みに近くの本屋へ寄り、前から気になっていた料理の本を一冊買った。"),
    QStringLiteral("夕方には雨も上がり、西の空が少しだけ明るくなった。"),
    QStringLiteral("新しい版では、長い行を印刷するときの折り返しを見直し、ページの下端で行が切れないようにした。"),
    QStringLiteral("設定画面の項目を整理し、よく使うものを上にまとめた。"),
    QStringLiteral("ファイルを保存するときに、同じ名前のファイルがあれば上書きしてよいかを確かめる。"),
    QStringLiteral("帰りの電車でMizuhaneのREADMEを書き直した。"),
    QStringLiteral("ｶﾀｶﾅの半角文字も、全角の文字と同じように印刷できる。"),
    QStringLiteral("Version 1.27 では、印刷プレビューを追加しました。"),
    QStringLiteral("（注）この文書は印刷の見本として作られたもので、内容に意味はありません。"),
    QStringLiteral("明日は晴れるらしいので、洗濯をしてから図書館へ行くつもりだ。"),
    QStringLiteral("猫が窓辺で丸くなって眠っている。"),
    QStringLiteral("「お疲れさまでした」と声をかけると、彼は少し照れたように笑った。"),
    QStringLiteral("１９９９年３月５日、天気：晴れ、気温：１２度。"),
    QStringLiteral("夜になって風が強くなり、雨戸ががたがたと鳴り続けた。"),
};

qsizetype shiftJisBytes(const QString &text)
{
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 2;
    return bytes;
}

const QStringList kLatinSentences = {
    QStringLiteral("The new version wraps long lines at the right edge of the column. "),
    QStringLiteral("Saving asks before it replaces a file of the same name. "),
    QStringLiteral("Every page carries the name of the document and its number. "),
    QStringLiteral("It rained all morning, and the walk to the station was a wet one. "),
};

// Paragraphs of one to eight sentences, now and then a heading or an empty line.
QString prose(qsizetype bytes, const QString &paragraphBreak, const QStringList &sentences = kSentences)
{
    QRandomGenerator random(27);
    QString text;
    int chapter = 0;
    while (shiftJisBytes(text) < bytes) {
        if (random.bounded(12) == 0)
            text += QStringLiteral("■ 第%1章").arg(++chapter) + paragraphBreak;
        for (int count = 1 + random.bounded(8); count > 0; --count)
            text += sentences.at(random.bounded(int(sentences.size())));
        text += paragraphBreak;
        if (random.bounded(10) == 0)
            text += paragraphBreak;
    }
    while (shiftJisBytes(text) > bytes)
        text.chop(1);
    return text;
}

const QString &sampleText()
{
    static const QString text = prose(57000, QStringLiteral("\r\n"));
    return text;
}

const QString &longLineText()
{
    static const QString text = prose(57000, QString());
    return text;
}

const QString &latinLongLineText()
{
    static const QString text = prose(57000, QString(), kLatinSentences);
    return text;
}

const QString &twoMegabyteText()
{
    static const QString text = prose(2 * 1024 * 1024, QStringLiteral("\r\n"));
    return text;
}

struct BenchDocument final : PrintSource
{
    explicit BenchDocument(const QString &body) : body(body) {}
    QString caption() const override { return QStringLiteral("/home/user/見本.txt"); }
    QString text() const override { return body; }
    QString fontName() const override { return QStringLiteral("Noto Sans Mono CJK JP"); }
    double fontSize() const override { return 13.5; }
    const QString &body;
};

struct NoProgress final : ProgressDisplay
{
    void setText(const QString &) override {}
    void repaintNow() override {}
};

enum class Output { Layout, Pdf };
using Body = void (*)(PrintContext &, ProgressDisplay &);

void setUpA4Pdf(QPrinter &device, const QString &fileName)
{
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(fileName);
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
}

// One job: the same calls as the print command, the body chosen.
int printJob(const QString &text, Body body, Output output, const QString &pdfFile)
{
    QPrinter device(QPrinter::HighResolution);
    setUpA4Pdf(device, pdfFile);
    std::unique_ptr<Printer> printer;
    if (output == Output::Pdf)
        printer = std::make_unique<QtPrinter>(device, jobDestinationFor(device, pdfFile), pdfFile);
    else
        printer = std::make_unique<MeasuringPrinter>(device);
    const SystemClock clock;
    const BenchDocument document(text);
    PrintState state;
    NoProgress progress;
    PrintContext job{*printer, state, document, clock, [] { QCoreApplication::processEvents(); }};
    SetupPageMetrics(job);
    state.PageNumber = 1;
    PrintPageDecoration(job);
    body(job, progress);
    printer->EndDoc();
    return state.PageNumber;
}

void runJobs(benchmark::State &state, const QString &text, Body body, Output output)
{
    QTemporaryDir directory;
    const QString pdfFile = directory.filePath(QStringLiteral("bench.pdf"));
    qint64 pages = 0;
    for (auto _ : state)
        pages += printJob(text, body, output, pdfFile);
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

void fast(PrintContext &job, ProgressDisplay &progress)
{
    PrintBody(job, progress);
}

void literal(PrintContext &job, ProgressDisplay &progress)
{
    literalPrintBody(job, progress);
}

#define MZ_PRINT_BENCH(name, text, output)                                                          \
    void name##_fast(benchmark::State &state) { runJobs(state, text(), fast, output); }            \
    void name##_literal(benchmark::State &state) { runJobs(state, text(), literal, output); }      \
    BENCHMARK(name##_fast)->Unit(benchmark::kMillisecond);                                         \
    BENCHMARK(name##_literal)->Unit(benchmark::kMillisecond)

MZ_PRINT_BENCH(sample_layout, sampleText, Output::Layout);
MZ_PRINT_BENCH(longline_layout, longLineText, Output::Layout);
MZ_PRINT_BENCH(latin_longline_layout, latinLongLineText, Output::Layout);
MZ_PRINT_BENCH(sample_pdf, sampleText, Output::Pdf);
MZ_PRINT_BENCH(longline_pdf, longLineText, Output::Pdf);

void twoMB_layout_fast(benchmark::State &state) { runJobs(state, twoMegabyteText(), fast, Output::Layout); }
void twoMB_pdf_fast(benchmark::State &state) { runJobs(state, twoMegabyteText(), fast, Output::Pdf); }
// The literal body copies the rest of a 2 MB text on every line: one run says enough.
void twoMB_layout_literal(benchmark::State &state) { runJobs(state, twoMegabyteText(), literal, Output::Layout); }
BENCHMARK(twoMB_layout_fast)->Unit(benchmark::kMillisecond);
BENCHMARK(twoMB_layout_literal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(twoMB_pdf_fast)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    constexpr const char samplePdf[] = "--sample-pdf=";
    if (argc > 1 && std::strncmp(argv[1], samplePdf, std::strlen(samplePdf)) == 0) {
        const QString file = QString::fromLocal8Bit(argv[1] + std::strlen(samplePdf));
        return printJob(sampleText(), fast, Output::Pdf, file) > 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
