#pragma once

#include <QString>
#include <vector>

class QTextBlock;
class QTextDocument;

// The document as the whole text with its own line breaks. Each paragraph's break code
// lives in its block's userState (-1, a new block's state, is CR LF; anything else the
// single break character). Maps positions between the document (one unit per break) and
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

    static void appendBlock(QString &out, const QTextBlock &block, bool withBreak);

private:
    int crlfBefore(int blockNumber);
    int textStart(int blockNumber);
    void rebuildText();

    QTextDocument &m_document;
    QString m_text;
    bool m_textValid = false;
    std::vector<int> m_crlfBefore; // CR LF breaks before each block; empty when stale
    int m_blockCount = 0;
};
