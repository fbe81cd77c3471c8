#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// How two runs of text are compared by find and replace.
enum class CompareMode {
    Exact, // the same UTF-16 units
    Text,  // case, full-/half-width and katakana/hiragana ignored
};

// A text folded for the Text comparison, with the way back to the original's positions.
//
// Each character folds on its own: to the look-alike a save writes for it (〜 as ～, − as
// －), to one width, from katakana to hiragana, and by full case folding (ß as ss, so one
// original unit may fold to several). Voiced and small kana stay apart (か≠が, あ≠ぁ). A kana
// joins a following sound mark, combining, spacing or half-width (ｶﾞ and か゛ fold like ガ),
// and any character joins a following combining mark it composes with, so one folded unit
// may stand for several original units.
class FoldedText
{
public:
    explicit FoldedText(QStringView original);
    // Folds another text, reusing the memory of the last fold.
    void assign(QStringView original);

    const QString &text() const { return m_folded; }
    // The original index where the folded unit at foldedIndex begins (the character's own
    // inside the fold of one character); foldedIndex == text().size() gives the original's
    // length.
    qsizetype originalIndex(qsizetype foldedIndex) const;
    // The first folded unit that begins at or after originalIndex.
    qsizetype foldedIndex(qsizetype originalIndex) const;
    // Whether a match may begin or end at foldedIndex: not inside the fold of one character
    // (the s of ß is no character of the text).
    bool isBoundary(qsizetype foldedIndex) const;

private:
    // From `folded` up to the next step, folded units begin at original + (index - folded).
    struct Step
    {
        qsizetype folded;
        qsizetype original;
    };
    // Folded units [begin, end) lie inside the fold of one character, which begins at begin - 1.
    struct Inside
    {
        qsizetype begin;
        qsizetype end;
    };
    class Writer;

    const Inside *insideAt(qsizetype foldedIndex) const;

    QString m_folded;
    std::vector<Step> m_steps;
    std::vector<Inside> m_insides; // few: only characters such as ß
};

// The whole strings a and b are equal under mode.
bool textEquals(QStringView a, QStringView b, CompareMode mode);
