// Regular-expression find and replace on any pattern, replacement and text: no crash, no
// run past its budget, and three promises held. A literal pattern with a constant
// replacement, which takes the plain ReplaceAll, replaces as the engine does (the same
// pattern in a group the fast path does not take); replacing every match with $0 gives the
// text back; and each occurrence find gives is one whole match for Replace.
#include "fuzzinput.h"
#include "japanesealphabet.h"

#include "editing/regexsearch.h"

namespace {

// The engine's own path for the same literal: (?:…) keeps its meaning and is no literal.
void checkLiteralFastPath(const QString &literal, const QString &text, const QString &replacement, CompareMode mode)
{
    if (literal.isEmpty())
        return; // no search at all, where (?:) would match everywhere
    RegexSearch fast(literal, mode);
    RegexSearch engine(u"(?:"_qs + literal + u")"_qs, mode);
    if (!fast.error().isEmpty() || !engine.error().isEmpty())
        return;
    const ReplacementTemplate constant(QString(replacement).remove(u'$').remove(u'\\'), fast);
    FUZZ_CHECK(constant.error().isEmpty() && constant.isConstant());
    QString fastText = text, engineText = text;
    const RegexReplaceResult byFast = fast.replaceAll(fastText, constant);
    const RegexReplaceResult byEngine = engine.replaceAll(engineText, ReplacementTemplate(constant.constantText(), engine));
    if (!byEngine.problem.isEmpty())
        return;
    FUZZ_CHECK(byFast.problem.isEmpty());
    FUZZ_CHECK(byFast.count == byEngine.count);
    FUZZ_CHECK(fastText == engineText);
}

void checkPattern(const QString &pattern, const QString &text, qsizetype from, CompareMode mode)
{
    RegexSearch search(pattern, mode);
    const ReplacementTemplate same(u"$0"_qs, search);
    QString replaced = text;
    const RegexReplaceResult all = search.replaceAll(replaced, same);
    if (!search.error().isEmpty()) {
        FUZZ_CHECK(all.count == 0 && replaced == text);
        FUZZ_CHECK(!search.find(text, from, false).match.found());
        return;
    }
    FUZZ_CHECK(all.problem.isEmpty() ? replaced == text : (all.count == 0 && replaced == text));
    const RegexFindResult found = search.find(text, from, from % 2 == 1);
    if (!found.problem.isEmpty() || !found.match.found())
        return;
    const qsizetype start = found.match.position - 1;
    FUZZ_CHECK(start >= from && start + found.match.length <= text.size());
    const std::optional<QString> whole = search.replacementIfMatched(text, start, found.match.length, same);
    FUZZ_CHECK(whole && *whole == QStringView(text).sliced(start, found.match.length));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString alphabet = fewOrJapaneseAlphabet(input, QStringLiteral("aAb(|)*+?.[-]^$\\1{2}\r\n"));
    const CompareMode mode = input.byte() % 2 ? CompareMode::Exact : CompareMode::Text;
    const QString pattern = input.text(12, alphabet);
    const QString replacement = input.text(8, alphabet);
    const QString text = input.text(400, alphabet);
    const qsizetype from = input.below(int(text.size()) + 2);

    checkPattern(pattern, text, from, mode);
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    QString literal = pattern;
    literal.removeIf([](QChar c) { return special.contains(c); });
    checkLiteralFastPath(literal, text, replacement, mode);

    // A replacement with references: never a crash, an error or a result.
    RegexSearch search(pattern, mode);
    const ReplacementTemplate withReferences(replacement, search);
    if (search.error().isEmpty() && withReferences.error().isEmpty()) {
        QString out = text;
        search.replaceAll(out, withReferences);
    }
    return 0;
}
