// The six character-class conversions on 20 MB of Japanese text (10 M UTF-16 units),
// each beside the ICU transliterator that does the same job.

#include "editing/conversions.h"

#include <benchmark/benchmark.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {
// 10,485,760 units, so 20,971,520 bytes at two bytes a unit; the count also has to fit the int32_t
// length ICU takes.
constexpr qsizetype textUnits = 10 * 1024 * 1024;

// Sentences of kanji, kana of both widths, Latin of both widths, and CR LF breaks.
const QString &japaneseText()
{
    static const QString text = [] {
        const QString fragments[] = {
            QStringLiteral("今日は良い天気でした。"),  QStringLiteral("メールアドレスを確認してください、"),
            QStringLiteral("ｶﾞｲﾄﾞﾌﾞｯｸ"),            QStringLiteral("Windows 98 と Mizuhane 1.27"),
            QStringLiteral("ＡＢＣ　１２３"),         QStringLiteral("「ヴァイオリン」の練習"),
            QStringLiteral("ﾊﾟｿｺﾝ｡"),                 QStringLiteral("\r\n"),
            QStringLiteral("ひらがなとカタカナ、漢字"), QStringLiteral("price: \\1,980 ~ \\2,480"),
        };
        QString built;
        // The last append can pass textUnits by less than one fragment, so 64 spare units keep the
        // string from reallocating.
        built.reserve(textUnits + 64);
        quint32 seed = 12345;
        while (built.size() < textUnits) {
            seed = seed * 1103515245u + 12345u; // a fixed sequence, the same in every run
            // The high half of the seed picks the fragment, because the low bits of such a
            // generator repeat after short cycles. The first step turns 12345 into 3554416254;
            // shifted by 16 that is 54236, and modulo 10 it picks fragment 6.
            built += fragments[(seed >> 16) % std::size(fragments)];
        }
        // An exact length lets setThroughput use the constant; the cut may fall inside a fragment.
        built.truncate(textUnits);
        return built;
    }();
    return text;
}

void setThroughput(benchmark::State &state)
{
    // Counts the input's bytes, so both sides compare even where a conversion changes the length.
    state.SetBytesProcessed(int64_t(state.iterations()) * textUnits * int64_t(sizeof(char16_t)));
}

void ours(benchmark::State &state, TextMapping mapping)
{
    const QString &text = japaneseText();
    for (auto _ : state)
        benchmark::DoNotOptimize(mapping(text));
    setThroughput(state);
}

void icuTransliterator(benchmark::State &state, const char *id)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
    // An id ICU doesn't know is reported through status; returning here keeps the null
    // transliterator from being used.
    if (U_FAILURE(status)) {
        state.SkipWithError("no such transliterator");
        return;
    }
    const QString &text = japaneseText();
    const icu::UnicodeString source(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    for (auto _ : state) {
        // transliterate rewrites its argument in place, so each pass starts from a new string and
        // source stays unconverted.
        state.PauseTiming();
        icu::UnicodeString work = source;
        state.ResumeTiming();
        transliterator->transliterate(work);
        benchmark::DoNotOptimize(work.getBuffer());
    }
    setThroughput(state);
}
} // namespace

// Registers both sides under one name, as ours/full_width and icuTransliterator/full_width; ICU's
// side is held to a single pass.
#define CONVERSION_PAIR(name, mapping, icuId)                                                              \
    BENCHMARK_CAPTURE(ours, name, mapping)->Unit(benchmark::kMillisecond);                                 \
    BENCHMARK_CAPTURE(icuTransliterator, name, icuId)->Unit(benchmark::kMillisecond)->Iterations(1);

CONVERSION_PAIR(full_width, toFullWidth, "Halfwidth-Fullwidth")
CONVERSION_PAIR(half_width, toHalfWidth, "Fullwidth-Halfwidth")
CONVERSION_PAIR(hiragana, toHiragana, "Katakana-Hiragana")
CONVERSION_PAIR(katakana, toKatakana, "Hiragana-Katakana")
CONVERSION_PAIR(upper_case, toUpperCase, "Any-Upper")
CONVERSION_PAIR(lower_case, toLowerCase, "Any-Lower")

BENCHMARK_MAIN();
