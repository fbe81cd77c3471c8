#pragma once

#include <QStringView>
#include <functional>

// Cuts the body text into printed lines. A line ends at the first CR LF (never printed)
// or before the first character whose prefix no longer fits; a lone CR or LF is an
// ordinary character. The result is the break of measuring every prefix in turn, found
// with a few measurements: a gallop from the previous line's length, then a bisection.
// That relies on the width of a prefix never shrinking as the prefix grows.
class BodyLineBreaker
{
public:
    // Whether the first characters of the remaining text fit the column.
    using Fits = std::function<bool(QStringView prefix)>;

    explicit BodyLineBreaker(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_position >= m_text.size(); }
    // Characters taken so far, line breaks included.
    qsizetype position() const { return m_position; }

    // Takes the next line off the remaining text. At least one character goes every
    // time: one too wide for the column is printed alone, and a surrogate pair is
    // never split.
    QStringView takeLine(const Fits &fits);

private:
    qsizetype nextCrLf();
    qsizetype fittingLength(qsizetype room, const Fits &fits) const;
    qsizetype adjustBreak(qsizetype length, qsizetype room) const;

    QStringView m_text;
    qsizetype m_position = 0;
    qsizetype m_crLf = -1; // the first CR LF at or after m_position, once looked up
    qsizetype m_guess = 1; // the previous line's length, where the next search starts
};
