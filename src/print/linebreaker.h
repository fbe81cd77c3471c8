#pragma once

#include <QHash>
#include <QStringView>
#include <functional>

// The column the body is printed in, as the line breaker measures it.
struct BodyColumn
{
    // The printed width of a text in the body face.
    std::function<double(QStringView text)> width;
    // The test every prefix's width is put to: whether it still fits the column.
    std::function<bool(double width)> fits;
};

// Cuts the body text into printed lines. A line ends at the first CR LF (never printed)
// or before the first character whose prefix no longer fits; a lone CR or LF is an
// ordinary character. The result is the break of measuring every prefix in turn, found
// with about two measurements a line: the break the sum of single-character widths
// predicts is checked (it fits, one more character does not), and only when kerning or
// shaping moved it is it searched for by galloping and bisection. That relies on the
// width of a prefix never shrinking as the prefix grows.
class BodyLineBreaker
{
public:
    BodyLineBreaker(QStringView text, BodyColumn column) : m_text(text), m_column(std::move(column)) {}

    bool atEnd() const { return m_position >= m_text.size(); }
    // Characters taken so far, line breaks included.
    qsizetype position() const { return m_position; }

    // Takes the next line off the remaining text. At least one character goes every
    // time: one too wide for the column is printed alone, and a surrogate pair is
    // never split.
    QStringView takeLine();

private:
    qsizetype nextCrLf();
    bool prefixFits(qsizetype length) const;
    qsizetype predictedLength(qsizetype room);
    qsizetype fittingLength(qsizetype room, qsizetype start) const;
    qsizetype adjustBreak(qsizetype length, qsizetype room) const;

    QStringView m_text;
    BodyColumn m_column;
    qsizetype m_position = 0;
    qsizetype m_crLf = -1; // the first CR LF at or after m_position, once looked up
    QHash<char16_t, double> m_characterWidths;
};
