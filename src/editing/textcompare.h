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
// Each character folds on its own: to lower case (full-width Latin, Greek and Cyrillic
// included), to one width, and from katakana to hiragana. Voiced and small kana stay
// apart (か≠が, あ≠ぁ). A half-width katakana joins a following half-width sound mark
// (ｶﾞ folds like ガ), and any character joins a following combining mark it composes
// with, so one folded unit may stand for several original units.
class FoldedText
{
public:
    explicit FoldedText(QStringView original);
    // Folds another text, reusing the memory of the last fold.
    void assign(QStringView original);

    const QString &text() const { return m_folded; }
    // The original index where the folded unit at foldedIndex begins;
    // foldedIndex == text().size() gives the original's length.
    qsizetype originalIndex(qsizetype foldedIndex) const;
    // The first folded unit that begins at or after originalIndex.
    qsizetype foldedIndex(qsizetype originalIndex) const;

private:
    // A folded unit made of more than one original unit, with the extra original
    // units of every join up to and including this one.
    struct Join
    {
        qsizetype folded;
        qsizetype extraThrough;
    };
    class Writer;

    QString m_folded;
    std::vector<Join> m_joins;
};

// The whole strings a and b are equal under mode.
bool textEquals(QStringView a, QStringView b, CompareMode mode);
