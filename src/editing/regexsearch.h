#pragma once

#include "editing/find.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

struct URegularExpression;
class RegexSearch;

// A search that ran into a problem the user must be told of: a pattern that would run
// for too long, or one the engine gave up on. problem is the message.
struct RegexFindResult
{
    FindMatch match; // 1-based, as the plain search gives it
    QString problem;
};

struct RegexReplaceResult
{
    qint32 count = 0;
    QString problem; // non-empty: nothing was replaced
};

// The replacement of a regular-expression replace: text with $1 or \1 (the group's text),
// $0 or \0 (the whole match), ${12} and ${name}; \\ and \$ stand for \ and $ themselves.
// Any other character, a lone $ or a backslash before another character included, is
// kept as it is.
class ReplacementTemplate
{
public:
    // error() tells of a reference to a group the pattern does not have.
    ReplacementTemplate(const QString &replacement, const RegexSearch &search);

    const QString &error() const { return m_error; }
    // No reference to the match: the replacement is the same text for every occurrence.
    bool isConstant() const;
    QString constantText() const;

private:
    friend class RegexSearch;
    using Piece = std::variant<QString, int>; // literal text, or a group number
    void addLiteral(QStringView text);
    // Parses the reference after '$' at position at; returns the position after it.
    qsizetype addDollarReference(const QString &replacement, qsizetype at, const RegexSearch &search);

    std::vector<Piece> m_pieces;
    QString m_error;
};

// A regular expression of ICU's syntax over a document's text, for find and replace; ^ and
// $ match at the start and end of each line.
// The Exact comparison matches letters as written; the Text comparison ignores their case
// (width and kana type stay apart: they belong to the plain search's fold).
//
// Every search runs on a budget of engine steps in proportion to the text and a time limit
// of a few seconds, so a pattern that backtracks without end ((a+)+b on a line of a) stops
// with a message instead of holding the editor; so does one the engine cannot finish (a
// stack too deep).
class RegexSearch
{
public:
    RegexSearch(const QString &pattern, CompareMode mode);
    ~RegexSearch();
    RegexSearch(const RegexSearch &) = delete;
    RegexSearch &operator=(const RegexSearch &) = delete;

    // "" when the pattern compiled; otherwise what is wrong with it and where, for the user.
    const QString &error() const { return m_error; }
    int groupCount() const;
    // The number of the named group, or -1 when there is none of that name.
    int groupNumber(const QString &name) const;

    // The first match at or after the 0-based index from. With skipEmptyAtFrom, an empty
    // match at from does not count (find next from a caret that already stands on it).
    RegexFindResult find(const QString &text, qsizetype from, bool skipEmptyAtFrom);
    // Whether the run at the 0-based start is one whole match, seen in its context (^, $
    // and look-arounds see the text around it); if so, its replacement.
    std::optional<QString> replacementIfMatched(const QString &text, qsizetype start, qsizetype length,
                                                const ReplacementTemplate &replacement);
    // Replaces every match from the start of text, left to right; text is left unchanged
    // when a problem stops the run. Literal patterns with a constant replacement take the
    // plain ReplaceAll, at its speed.
    RegexReplaceResult replaceAll(QString &text, const ReplacementTemplate &replacement);

    // How many engine steps of 10,000 operations a search over units of text may take.
    static qint64 stepBudget(qsizetype units);

private:
    struct Run;
    bool isLiteral() const;
    QString expansion(const ReplacementTemplate &replacement, const QString &text, Run &run) const;

    QString m_pattern;
    CompareMode m_mode;
    URegularExpression *m_regex = nullptr;
    QString m_error;
};
