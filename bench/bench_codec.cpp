// Reading and writing 20 MB of Japanese text in each encoding: the editor's codec (ICU
// with per-byte reports and escapes), the whole open path (detection, decoding, the line map
// and the check for duplicate codes) and the whole save path (unchanged lines written with
// their own bytes, the rest encoded, all read back) beside Qt's own converters for the same
// encodings.
#include "encoding/filecontent.h"
#include "encoding/sourcelines.h"
#include "encoding/textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "japanesetext.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr qsizetype kUnits = 10'000'000; // 20 MB of UTF-16, as many bytes in Shift_JIS

constexpr TextEncoding kEncodings[] = {TextEncoding::Cp932, TextEncoding::Utf8, TextEncoding::Utf16LE,
                                       TextEncoding::EucJp, TextEncoding::Iso2022Jp};

// Deterministic Japanese prose: kana, kanji, ASCII and punctuation in CR LF lines of 40.
QString prose(qsizetype units)
{
    static const QString pieces[] = {u"今日は"_qs, u"天気が"_qs, u"よいので"_qs, u"散歩に"_qs, u"出かけた。"_qs,
                                     u"カタカナ"_qs, u"Version 1.27 "_qs, u"日記を"_qs, u"書く"_qs, u"、"_qs};
    return shuffledLines(units, pieces);
}

const QString &text()
{
    static const QString text = prose(kUnits);
    return text;
}

const QByteArray &bytesIn(TextEncoding encoding)
{
    static std::map<TextEncoding, QByteArray> cache;
    auto it = cache.find(encoding);
    if (it == cache.end())
        it = cache.emplace(encoding, TextCodec(encoding).encode(text()).bytes).first;
    return it->second;
}

TextEncoding encodingOf(const benchmark::State &state)
{
    return kEncodings[state.range(0)];
}

void label(benchmark::State &state, qsizetype bytes)
{
    state.SetLabel(encodingDisplayName(encodingOf(state)).toStdString());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_Decode(benchmark::State &state)
{
    const QByteArray &bytes = bytesIn(encodingOf(state));
    const TextCodec codec(encodingOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(codec.decode(bytes));
    label(state, bytes.size());
}

void BM_DecodeQt(benchmark::State &state)
{
    const QByteArray &bytes = bytesIn(encodingOf(state));
    for (auto _ : state) {
        QStringDecoder decoder(TextCodec::icuName(encodingOf(state)));
        benchmark::DoNotOptimize(QString(decoder.decode(bytes)));
    }
    label(state, bytes.size());
}

// A file as the editor meets it: UTF-16 with its byte-order mark.
QByteArray fileIn(TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf16LE)
        return QByteArray("\xFF\xFE") + bytesIn(encoding);
    return bytesIn(encoding);
}

void BM_OpenContent(benchmark::State &state)
{
    const QByteArray bytes = fileIn(encodingOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeFileContent(bytes));
    label(state, bytes.size());
}

void BM_Encode(benchmark::State &state)
{
    const TextCodec codec(encodingOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(codec.encode(text()));
    label(state, bytesIn(encodingOf(state)).size());
}

void BM_EncodeQt(benchmark::State &state)
{
    for (auto _ : state) {
        QStringEncoder encoder(TextCodec::icuName(encodingOf(state)));
        benchmark::DoNotOptimize(QByteArray(encoder.encode(text())));
    }
    label(state, bytesIn(encodingOf(state)).size());
}

// The opened file with lines edited: one in the middle, or every other line (a replace-all
// that touches half the file, the most runs the save can meet).
QString editedText(const QString &opened, qsizetype every)
{
    QList<qsizetype> ends = lineEnds(opened);
    QString edited;
    edited.reserve(opened.size() + ends.size());
    qsizetype start = 0;
    for (qsizetype line = 0; line < ends.size(); ++line) {
        const bool edit = every == 0 ? line == ends.size() / 2 : line % every == 0;
        if (edit)
            edited += u'＊';
        edited += QStringView(opened).sliced(start, ends[line] - start);
        start = ends[line];
    }
    return edited;
}

void BM_SaveContent(benchmark::State &state)
{
    const QByteArray bytes = fileIn(encodingOf(state));
    const FileContent content = decodeFileContent(bytes);
    const QString edited = editedText(content.text, state.range(1));
    for (auto _ : state) {
        const EncodedText encoded = encodeFileContent(edited, content.format);
        benchmark::DoNotOptimize(readBack(edited, encoded, content.format));
    }
    label(state, bytes.size());
}

void savedEdits(benchmark::internal::Benchmark *benchmark)
{
    for (int encoding = 0; encoding < int(std::size(kEncodings)); ++encoding) {
        benchmark->Args({encoding, 0});
        benchmark->Args({encoding, 2});
    }
    benchmark->ArgNames({"encoding", "every"})->Unit(benchmark::kMillisecond);
}

void allEncodings(benchmark::internal::Benchmark *benchmark)
{
    benchmark->DenseRange(0, int(std::size(kEncodings)) - 1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Decode)->Apply(allEncodings);
BENCHMARK(BM_DecodeQt)->Apply(allEncodings);
BENCHMARK(BM_OpenContent)->Apply(allEncodings);
BENCHMARK(BM_Encode)->Apply(allEncodings);
BENCHMARK(BM_EncodeQt)->Apply(allEncodings);
BENCHMARK(BM_SaveContent)->Apply(savedEdits);

BENCHMARK_MAIN();
