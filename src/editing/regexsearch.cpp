/*
 * Finds and replaces with a regular expression by driving ICU's C interface over Qt strings. The
 * constructor compiles the pattern once, and a search does nothing unless that gave a compiled
 * expression. Each call into the engine goes through a short-lived Run, which lends it the text,
 * counts its steps and collects its status. A ReplacementTemplate is parsed against the same
 * RegexSearch, since the group count decides how its digits are read; expansion() then fills it in
 * from the current match while the Run is alive. ICU's error codes become messages for the user,
 * for the pattern or for a run.
 */
#include "editing/regexsearch.h"

#include "editing/replaceall.h"

#include <QDeadlineTimer>

#include <unicode/uregex.h>

#include <limits>

namespace {

// An engine step is 10,000 of ICU's operations, 0.1 to 0.4 ms. A sound pattern spends a
// few operations on each unit of text (a back reference over Japanese prose about eight);
// the budget allows a hundred, and at least 20 million in all, so that only a pattern
// whose work grows without bound is stopped, after a fraction of a second on a page. On a
// long file the time limit ends it first.
constexpr qint64 kFloorSteps = 2'000;
constexpr qsizetype kUnitsPerStep = 100;
constexpr int kTimeLimitMs = 5'000;

// ICU takes UTF-16 just as QString stores it, so nothing is converted. The pointer holds only
// while the string lives and is not modified.
const UChar *utf16(const QString &text)
{
    return reinterpret_cast<const UChar *>(text.utf16());
}

QString syntaxReason(UErrorCode code)
{
    switch (code) {
    case U_REGEX_MISMATCHED_PAREN: return QStringLiteral("かっこ ( ) の対応が取れていません。");
    case U_REGEX_MISSING_CLOSE_BRACKET: return QStringLiteral("[ に対応する ] がありません。");
    case U_REGEX_INVALID_RANGE: return QStringLiteral("[ ] の中の範囲の順序が逆です。");
    case U_REGEX_BAD_ESCAPE_SEQUENCE: return QStringLiteral("\\ の後に使えない文字があります。");
    case U_REGEX_PROPERTY_SYNTAX: return QStringLiteral("\\p{…} の書き方が正しくありません。");
    case U_REGEX_BAD_INTERVAL: return QStringLiteral("回数 { } の書き方が正しくありません。");
    case U_REGEX_MAX_LT_MIN: return QStringLiteral("回数 { } の上限が下限より小さくなっています。");
    case U_REGEX_NUMBER_TOO_BIG: return QStringLiteral("数が大きすぎます。");
    case U_REGEX_INVALID_BACK_REF: return QStringLiteral("後方参照の番号に当たるグループがありません。");
    case U_REGEX_INVALID_FLAG: return QStringLiteral("(? ) の指定が正しくありません。");
    case U_REGEX_LOOK_BEHIND_LIMIT: return QStringLiteral("後読み (?<= ) の長さに上限がありません。");
    case U_REGEX_SET_CONTAINS_STRING: return QStringLiteral("[ ] の中に文字列は書けません。");
    case U_REGEX_INVALID_CAPTURE_GROUP_NAME: return QStringLiteral("グループの名前が正しくありません。");
    case U_REGEX_UNIMPLEMENTED: return QStringLiteral("この書き方には対応していません。");
    case U_REGEX_RULE_SYNTAX: return QStringLiteral("書き方が正しくありません。");
    // A code without a wording of its own still shows ICU's name for it, so that the message can
    // be traced.
    default: return QStringLiteral("書き方が正しくありません（%1）。").arg(QLatin1String(u_errorName(code)));
    }
}

QString syntaxError(UErrorCode code, const UParseError &where)
{
    // ICU's offset is where the fault came to light, just past the character that shows it.
    if (where.offset < 1)
        return QStringLiteral("正規表現に誤りがあります：") + syntaxReason(code);
    return QStringLiteral("正規表現の %1 文字目に誤りがあります：").arg(where.offset) + syntaxReason(code);
}

QString runProblem(UErrorCode code)
{
    // A stop by the step callback arrives here as U_REGEX_STOPPED_BY_CALLER, whether the steps or
    // the time ran out, so both share one message.
    switch (code) {
    case U_REGEX_STOPPED_BY_CALLER:
    case U_REGEX_TIME_OUT:
        return QStringLiteral("正規表現の照合に時間がかかりすぎるため、途中で止めました。"
                              "繰り返しを重ねた書き方（(a+)+ など）を見直してください。");
    case U_REGEX_STACK_OVERFLOW:
        return QStringLiteral("正規表現の照合が深くなりすぎたため、途中で止めました。");
    default:
        return QStringLiteral("正規表現で検索できませんでした（%1）。").arg(QLatin1String(u_errorName(code)));
    }
}

// ICU's lengths and indexes are 32-bit. The callers compare the size with that limit before they
// cast, because a larger size would be cut off by the cast.
const QString &textTooLong()
{
    static const QString message = QStringLiteral("文章が長すぎるため、正規表現では検索できません。");
    return message;
}

// Characters with no other case: a case-blind match of them is an exact one.
bool isUncased(QStringView text)
{
    // Goes by code points, not units: some letters with case lie beyond the BMP, and half a
    // surrogate pair would show none.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLower(c) || QChar::isUpper(c) || QChar::isTitleCase(c) || QChar::toCaseFolded(c) != c
            || QChar::toLower(c) != c || QChar::toUpper(c) != c)
            return false;
    }
    return true;
}

// ASCII digits only: a full-width ４ in a replacement is text.
int digitAt(QStringView text, qsizetype at)
{
    // Also gives -1 past the end, so callers may ask about at + 1 without a check of their own.
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9' ? text[at].unicode() - u'0' : -1;
}

qsizetype nextCharacter(const QString &text, qsizetype at)
{
    // A surrogate pair counts as one step. At the end of the text the result is size + 1, which
    // the caller has to rule out before searching from it.
    if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate())
        return at + 2;
    return at + 1;
}

} // namespace

// One search over one text: the text handed to the engine without a copy (the caller's
// string outlives the run), and the step budget counted down by ICU's callback.
struct RegexSearch::Run
{
    Run(URegularExpression *regex, const QString &text)
        : regex(regex), stepsLeft(stepBudget(text.size())), deadline(kTimeLimitMs)
    {
        uregex_setText(regex, utf16(text), int32_t(text.size()), &status);
        uregex_setMatchCallback(regex, &Run::step, this, &status);
    }
    ~Run()
    {
        // A fresh status, because ICU's functions return at once when handed one that already
        // holds a failure; with the run's own, a failed search would skip this cleanup.
        UErrorCode ignored = U_ZERO_ERROR;
        uregex_setMatchCallback(regex, nullptr, nullptr, &ignored);
        static const UChar none = 0;
        uregex_setText(regex, &none, 0, &ignored); // no pointer into the caller's text is kept
    }
    // The engine holds this object's address as the callback's context, so a copy would neither
    // receive the steps nor be the one to unhook.
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    static UBool step(const void *context, int32_t)
    {
        auto *run = static_cast<Run *>(const_cast<void *>(context));
        // Returning false makes ICU give up the match. With a budget of 2,000 the first 1,999
        // calls may go on and the 2,000th stops the search.
        return --run->stepsLeft > 0 && !run->deadline.hasExpired();
    }
    bool failed() const { return U_FAILURE(status); }
    qsizetype start(int group = 0) { return uregex_start(regex, group, &status); }
    qsizetype end(int group = 0) { return uregex_end(regex, group, &status); }

    URegularExpression *regex;
    qint64 stepsLeft;
    QDeadlineTimer deadline;
    // Shared by all calls of the run: after the first failure the later ones do nothing, so one
    // check at the end covers them.
    UErrorCode status = U_ZERO_ERROR;
};

ReplacementTemplate::ReplacementTemplate(const QString &replacement, const RegexSearch &search)
{
    // Stops at the first error. The pieces then cover only part of the replacement, so error()
    // must be empty before the template is used.
    for (qsizetype at = 0; at < replacement.size() && m_error.isEmpty();) {
        const QChar c = replacement[at];
        const QChar next = at + 1 < replacement.size() ? replacement[at + 1] : QChar();
        if (c == u'$') {
            at = addDollarReference(replacement, at, search);
        } else if (c == u'\\' && digitAt(replacement, at + 1) >= 0) {
            // A backslash takes one digit only: \12 is group 1 followed by the text 2.
            const int group = digitAt(replacement, at + 1);
            if (group > search.groupCount())
                m_error = QStringLiteral("置換文字列の \\%1 に当たるグループがありません。").arg(group);
            m_pieces.emplace_back(group);
            at += 2;
        } else if (c == u'\\' && (next == u'\\' || next == u'$')) {
            addLiteral(QStringView(replacement).sliced(at + 1, 1));
            at += 2;
        } else {
            // Goes unit by unit; the halves of a surrogate pair meet again because addLiteral()
            // appends to the same piece.
            addLiteral(QStringView(replacement).sliced(at, 1));
            ++at;
        }
    }
}

qsizetype ReplacementTemplate::addDollarReference(const QString &replacement, qsizetype at, const RegexSearch &search)
{
    const qsizetype after = at + 1;
    if (after < replacement.size() && replacement[after] == u'{') {
        const qsizetype close = replacement.indexOf(u'}', after + 1);
        if (close < 0) {
            // Without a closing brace the $ is plain text, and parsing resumes at the { as
            // ordinary characters.
            addLiteral(u"$");
            return after;
        }
        const QString name = replacement.sliced(after + 1, close - after - 1);
        bool numeric = false;
        const int number = name.toInt(&numeric);
        const int group = numeric ? (number <= search.groupCount() ? number : -1) : search.groupNumber(name);
        if (group < 0)
            m_error = QStringLiteral("置換文字列の ${%1} に当たるグループがありません。").arg(name);
        m_pieces.emplace_back(group);
        return close + 1;
    }
    // $ and digits: as many of them as still name a group, as ICU reads them.
    int group = -1;
    qsizetype end = after;
    while (digitAt(replacement, end) >= 0) {
        const int longer = (group < 0 ? 0 : group * 10) + digitAt(replacement, end);
        // The first digit is taken unchecked, later ones only while the group exists. With 5
        // groups $12 is group 1 and the text 2, with 12 groups it is group 12; $7 with 5 groups
        // leaves the loop as 7 and is reported below.
        if (group >= 0 && longer > search.groupCount())
            break;
        group = longer;
        ++end;
    }
    if (group < 0) {
        addLiteral(u"$");
        return after;
    }
    if (group > search.groupCount())
        m_error = QStringLiteral("置換文字列の $%1 に当たるグループがありません（$ そのものは \\$ と書きます）。").arg(group);
    m_pieces.emplace_back(group);
    return end;
}

void ReplacementTemplate::addLiteral(QStringView text)
{
    // Extends a literal that is already last, so two literals never stand side by side: a\$b
    // becomes the single piece a$b. isConstant() relies on this when it accepts one piece at most.
    if (m_pieces.empty() || !std::holds_alternative<QString>(m_pieces.back()))
        m_pieces.emplace_back(QString());
    std::get<QString>(m_pieces.back()).append(text);
}

bool ReplacementTemplate::isConstant() const
{
    return m_pieces.size() <= 1 && (m_pieces.empty() || std::holds_alternative<QString>(m_pieces.front()));
}

QString ReplacementTemplate::constantText() const
{
    // Call only when isConstant() holds: std::get throws if the first piece is a group number.
    return m_pieces.empty() ? QString() : std::get<QString>(m_pieces.front());
}

RegexSearch::RegexSearch(const QString &pattern, CompareMode mode) : m_pattern(pattern), m_mode(mode)
{
    // An empty pattern is no error: m_regex stays null, and every search then finds nothing.
    if (pattern.isEmpty())
        return;
    if (pattern.size() > std::numeric_limits<int32_t>::max()) {
        m_error = textTooLong();
        return;
    }
    // ^ and $ stand at every line's start and end, as in every editor's pattern search.
    const uint32_t flags = UREGEX_MULTILINE | (mode == CompareMode::Text ? UREGEX_CASE_INSENSITIVE : 0);
    UParseError where{};
    where.offset = -1;
    UErrorCode status = U_ZERO_ERROR;
    m_regex = uregex_open(utf16(pattern), int32_t(pattern.size()), flags, &where, &status);
    if (U_FAILURE(status)) {
        m_error = syntaxError(status, where);
        uregex_close(m_regex);
        m_regex = nullptr;
    }
}

RegexSearch::~RegexSearch()
{
    uregex_close(m_regex);
}

int RegexSearch::groupCount() const
{
    UErrorCode status = U_ZERO_ERROR;
    return m_regex ? uregex_groupCount(m_regex, &status) : 0;
}

int RegexSearch::groupNumber(const QString &name) const
{
    if (!m_regex)
        return -1;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t number = uregex_groupNumberFromName(m_regex, utf16(name), int32_t(name.size()), &status);
    return U_SUCCESS(status) ? number : -1;
}

qint64 RegexSearch::stepBudget(qsizetype units)
{
    // For example, 1,000,000 units allow 2,000 + 10,000 = 12,000 steps.
    return kFloorSteps + units / kUnitsPerStep;
}

RegexFindResult RegexSearch::find(const QString &text, qsizetype from, bool skipEmptyAtFrom)
{
    if (!m_regex || from > text.size())
        return {};
    if (text.size() > std::numeric_limits<int32_t>::max())
        return {{}, textTooLong()};
    Run run(m_regex, text);
    bool found = uregex_find(m_regex, int32_t(from), &run.status);
    // The second search stays in the same Run, so both draw on one budget and one deadline. From
    // the end of the text there is no next position, and the result is no match.
    if (found && skipEmptyAtFrom && run.start() == from && run.end() == from) {
        const qsizetype next = nextCharacter(text, from);
        found = next <= text.size() && uregex_find(m_regex, int32_t(next), &run.status);
    }
    if (run.failed())
        return {{}, runProblem(run.status)};
    if (!found)
        return {};
    const qsizetype start = run.start();
    // A match over the indexes 3 to 5, end excluded, is returned as start 4 and length 2.
    return {{start + 1, run.end() - start}, {}};
}

std::optional<QString> RegexSearch::replacementIfMatched(const QString &text, qsizetype start, qsizetype length,
                                                         const ReplacementTemplate &replacement)
{
    // std::nullopt stands for no match and for a run that was stopped alike; the caller gets no
    // message from here.
    if (!m_regex || start < 0 || start + length > text.size() || text.size() > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    Run run(m_regex, text);
    uregex_setRegion(m_regex, int32_t(start), int32_t(start + length), &run.status);
    // Transparent bounds let look-arounds see past the region, and without anchoring bounds ^ and
    // $ do not take its edges for line edges. In xab, the pattern ^ab must not match a selected
    // ab.
    uregex_useTransparentBounds(m_regex, true, &run.status);
    uregex_useAnchoringBounds(m_regex, false, &run.status);
    // The index -1 keeps the region and demands a match of all of it; an index of 0 or more would
    // reset the region.
    const bool whole = uregex_matches(m_regex, -1, &run.status);
    if (run.failed() || !whole)
        return std::nullopt;
    return expansion(replacement, text, run);
}

RegexReplaceResult RegexSearch::replaceAll(QString &text, const ReplacementTemplate &replacement)
{
    if (!m_regex)
        return {};
    // ReplaceAll compares exactly, so in Text mode only a pattern without case may go this way: 東京
    // does, abc needs the engine.
    if (isLiteral() && replacement.isConstant() && (m_mode == CompareMode::Exact || isUncased(m_pattern)))
        return {ReplaceAll(text, m_pattern, replacement.constantText()), {}};
    if (text.size() > std::numeric_limits<int32_t>::max())
        return {0, textTooLong()};
    QString result;
    qint32 count = 0;
    {
        Run run(m_regex, text); // ends before text is written: the engine points into it
        qsizetype copied = 0;
        // ICU moves on by itself after an empty match, so the loop ends. With x* replaced by - in
        // ab, matches at 0, 1 and 2 give -a-b- and a count of 3.
        while (uregex_findNext(m_regex, &run.status)) {
            const qsizetype start = run.start();
            if (result.isNull())
                result.reserve(text.size());
            result.append(QStringView(text).sliced(copied, start - copied));
            result.append(expansion(replacement, text, run));
            copied = run.end();
            ++count;
        }
        // A failure also ends the loop above like a last match would. Returning here drops the
        // partial result and leaves text as it was.
        if (run.failed())
            return {0, runProblem(run.status)};
        if (count > 0)
            result.append(QStringView(text).sliced(copied));
    }
    if (count > 0)
        text = std::move(result);
    return {count, {}};
}

bool RegexSearch::isLiteral() const
{
    // The engine matches characters, the plain search units: they agree unless the pattern
    // holds half a pair (which the engine never finds inside a whole one).
    if (!QStringView(m_pattern).isValidUtf16())
        return false;
    // A character listed needlessly only costs the fast path; a missing operator would be searched
    // for as plain text.
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    for (const QChar c : m_pattern) {
        if (special.contains(c))
            return false;
    }
    return true;
}

QString RegexSearch::expansion(const ReplacementTemplate &replacement, const QString &text, Run &run) const
{
    QString expanded;
    // With (\w+) (\w+) on ab cd, $2-$1 has the pieces 2, - and 1: the units 3 to 5, the hyphen,
    // then 0 to 2 give cd-ab.
    for (const ReplacementTemplate::Piece &piece : replacement.m_pieces) {
        if (const QString *literal = std::get_if<QString>(&piece)) {
            expanded += *literal;
            continue;
        }
        const int group = std::get<int>(piece);
        const qsizetype start = run.start(group);
        if (start >= 0) // a group that took no part in the match gives nothing
            expanded += QStringView(text).sliced(start, run.end(group) - start);
    }
    return expanded;
}
