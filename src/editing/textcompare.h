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
// original unit may fold to several). Voiced and semi-voiced kana fold decomposed, to the
// base and its mark (が as か and U+3099), and a sound mark of any form folds as that mark, so
// that が, ガ, ｶﾞ and か゛ fold alike, while the base of が, one character, is no match for か
// and the ｶ of ｶﾞ, a character of its own, is. Small kana stay apart (あ≠ぁ). A character joins
// a following combining mark it composes with (e and U+0301 as é; か and U+3099 as が), so a
// folded unit may stand for several original units.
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
    // (the s of ß, the mark of が are no characters of the text).
    bool isBoundary(qsizetype foldedIndex) const;

private:
    // From `folded` up to the next step, folded units begin at original + (index - folded).
    // The `inside` units just before `folded` lie inside the fold of one character, which
    // begins at folded - inside - 1; every such run ends at a step.
    struct Step
    {
        qsizetype folded;
        qsizetype original;
        qsizetype inside;
    };
    using Steps = std::vector<Step>;
    class Writer;

    // The first step after foldedIndex.
    Steps::const_iterator stepAfter(qsizetype foldedIndex) const;

    QString m_folded;
    Steps m_steps;
};

// The whole strings a and b are equal under mode.
bool textEquals(QStringView a, QStringView b, CompareMode mode);
