#pragma once

#include <QString>
#include <vector>

class QTextBlock;
class QTextDocument;

// The document as the whole text with its own line breaks. Each paragraph's break code
// lives in its block's userState; a block the text layer made by itself (an undo that
// restores a deleted break) has none and takes the document's usual break. Maps positions between the document (one unit per break) and
// the text (two units for CR LF), and keeps the text and the map up to date by patching
// them on edits inside a line, so that no keystroke rebuilds either.
class CrLfView
{
public:
    explicit CrLfView(QTextDocument &document);

    const QString &text();
    // The text from one document position to another.
    QString text(int documentStart, int documentEnd);

    int toTextPosition(int documentPosition);
    int toDocumentPosition(int textPosition);

    // Call from QTextDocument::contentsChange.
    void contentsChanged(int position, int removed, int added);
    // Call after break codes were assigned to blocks.
    void breaksChanged();
    // Call before a write that replaces the whole text: no use patching it.
    void invalidateText();

    // The break most of the document's lines end with, for blocks without a code.
    void setUsualCode(int code);
    QStringView breakOf(const QTextBlock &block) const;

private:
    int codeOf(const QTextBlock &block) const;
    void appendBlock(QString &out, const QTextBlock &block, bool withBreak) const;
    void appendRange(QString &out, int documentStart, int documentEnd) const;
    // 1 when the block ends with a CR LF break, else 0 (the last block has no break).
    int crlfOf(const QTextBlock &block) const;
    int crlfBeforeOld(int blockNumber) const;
    int crlfBefore(int blockNumber) const;
    int textStart(int blockNumber) const;
    void rebuildMap();
    void rebuildText();

    QTextDocument &m_document;
    QString m_text;
    bool m_textValid = false;
    std::vector<int> m_crlfBefore; // CR LF breaks before each block
    int m_blockCount = 0;
    int m_crlfTotal = 0;
    int m_usualCode;
};
