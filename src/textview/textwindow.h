#pragma once

#include <QAccessibleTextInterface>
#include <QString>

// A part of a text from start on, searched for lines, words and sentences as Qt searches a
// whole text it is given (QAccessibleTextInterface's own textAtOffset and the others),
// with the offsets of the whole text.
class TextWindow final : public QAccessibleTextInterface
{
public:
    TextWindow(QString text, int start) : m_text(std::move(text)), m_start(start) {}
    using Search = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;

    QString find(Search search, int offset, QAccessible::TextBoundaryType boundary, int *startOffset, int *endOffset) const
    {
        const QString found = (this->*search)(offset - m_start, boundary, startOffset, endOffset);
        *startOffset += m_start;
        *endOffset += m_start;
        return found;
    }

    QString text(int startOffset, int endOffset) const override { return m_text.mid(startOffset, endOffset - startOffset); }
    int characterCount() const override { return int(m_text.size()); }
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return {};
    }

private:
    QString m_text;
    int m_start;
};

