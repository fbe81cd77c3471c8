#include "document/crlfview.h"

#include "document/linebreaks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

CrLfView::CrLfView(QTextDocument &document) : m_document(document), m_usualCode(LineBreak::CrLfCode)
{
    rebuildMap();
}

void CrLfView::setUsualCode(int code)
{
    m_usualCode = code;
    breaksChanged();
}

int CrLfView::codeOf(const QTextBlock &block) const
{
    const int code = block.userState();
    return code == LineBreak::UnsetCode ? m_usualCode : code;
}

QStringView CrLfView::breakOf(const QTextBlock &block) const
{
    return LineBreak::fromCode(codeOf(block));
}

const QString &CrLfView::text()
{
    if (!m_textValid) {
        rebuildText();
        m_textValid = true;
    }
    return m_text;
}

void CrLfView::appendBlock(QString &out, const QTextBlock &block, bool withBreak) const
{
    out.append(block.text());
    if (withBreak && block.next().isValid())
        out.append(breakOf(block));
}

QString CrLfView::text(int documentStart, int documentEnd)
{
    if (documentEnd <= documentStart)
        return QString();
    if (m_textValid) {
        const int start = toTextPosition(documentStart);
        return m_text.mid(start, toTextPosition(documentEnd) - start);
    }
    QString out;
    appendRange(out, documentStart, documentEnd);
    return out;
}

int CrLfView::toTextPosition(int documentPosition)
{
    const QTextBlock block = m_document.findBlock(documentPosition);
    return documentPosition + crlfBefore(block.blockNumber());
}

int CrLfView::toDocumentPosition(int textPosition)
{
    int low = 0, high = m_document.blockCount() - 1;
    while (low < high) { // the last block whose start in the text is <= textPosition
        const int mid = (low + high + 1) / 2;
        if (textStart(mid) <= textPosition)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = m_document.findBlockByNumber(low);
    // A position between CR and LF, or past the end, falls at the end of the line.
    const int offset = std::clamp(textPosition - textStart(low), 0, block.length() - 1);
    return block.position() + offset;
}

void CrLfView::contentsChanged(int position, int removed, int added)
{
    // Everything before the first changed line is as it was, so that line's number and the
    // map up to it hold for the old and the new document alike. The changed lines are read
    // again whole, breaks included: Qt may move a line's code to another block when it
    // splits or joins paragraphs.
    const QTextBlock first = m_document.findBlock(position);
    const QTextBlock last = m_document.findBlock(position + added);
    const int firstNumber = first.blockNumber();
    const int addedBreaks = last.blockNumber() - firstNumber;
    const int removedBreaks = m_blockCount - m_document.blockCount() + addedBreaks;
    const int oldLast = firstNumber + removedBreaks;
    if (!first.isValid() || !last.isValid() || removedBreaks < 0 || oldLast >= int(m_crlfBefore.size())) {
        breaksChanged();
        return;
    }
    const int oldCrLfs = crlfBeforeOld(oldLast + 1) - m_crlfBefore[firstNumber];
    std::vector<int> begun; // the CR LF count before each line the edit began
    int crLfs = 0;
    for (QTextBlock block = first;; block = block.next()) {
        crLfs += crlfOf(block);
        if (block == last)
            break;
        begun.push_back(m_crlfBefore[firstNumber] + crLfs);
    }
    if (m_textValid) {
        const int lastEnd = last.position() + last.length() - (last.next().isValid() ? 0 : 1);
        const int oldLinesLength = lastEnd - first.position() - added + removed + oldCrLfs;
        QString lines;
        appendRange(lines, first.position(), lastEnd);
        m_text.replace(first.position() + m_crlfBefore[firstNumber], oldLinesLength, lines);
    }
    const auto from = m_crlfBefore.begin() + firstNumber + 1;
    const auto after = m_crlfBefore.insert(m_crlfBefore.erase(from, from + removedBreaks), begun.begin(), begun.end())
                     + qsizetype(begun.size());
    const int shift = crLfs - oldCrLfs;
    if (shift != 0)
        std::for_each(after, m_crlfBefore.end(), [shift](int &before) { before += shift; });
    m_crlfTotal += shift;
    m_blockCount = m_document.blockCount();
}

int CrLfView::crlfOf(const QTextBlock &block) const
{
    return block.next().isValid() ? LineBreak::width(codeOf(block)) - 1 : 0;
}

int CrLfView::crlfBeforeOld(int blockNumber) const
{
    // Past the last line: every CR LF break of the old text.
    return blockNumber < int(m_crlfBefore.size()) ? m_crlfBefore[blockNumber] : m_crlfTotal;
}

void CrLfView::appendRange(QString &out, int documentStart, int documentEnd) const
{
    if (documentEnd <= documentStart)
        return;
    const QTextBlock firstBlock = m_document.findBlock(documentStart);
    const QTextBlock lastBlock = m_document.findBlock(documentEnd);
    QString lines;
    for (QTextBlock block = firstBlock;; block = block.next()) {
        appendBlock(lines, block, block != lastBlock);
        if (block == lastBlock)
            break;
    }
    const int head = documentStart - firstBlock.position();
    const int tail = lastBlock.position() + lastBlock.length() - 1 - documentEnd;
    out.append(QStringView(lines).mid(head, lines.size() - head - tail));
}

void CrLfView::breaksChanged()
{
    m_textValid = false;
    rebuildMap();
}

void CrLfView::invalidateText()
{
    m_textValid = false;
}

int CrLfView::textStart(int blockNumber) const
{
    return m_document.findBlockByNumber(blockNumber).position() + crlfBefore(blockNumber);
}

int CrLfView::crlfBefore(int blockNumber) const
{
    return m_crlfBefore[std::clamp<std::size_t>(blockNumber, 0, m_crlfBefore.size() - 1)];
}

// The map is kept valid at all times: an edit can only be patched in from the map as it
// was before it.
void CrLfView::rebuildMap()
{
    m_crlfBefore.clear();
    m_crlfBefore.reserve(m_document.blockCount());
    int count = 0;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        m_crlfBefore.push_back(count);
        count += crlfOf(block);
    }
    m_crlfTotal = count;
    m_blockCount = m_document.blockCount();
}

void CrLfView::rebuildText()
{
    // toRawText() gives every character with U+2029 between paragraphs, in one copy.
    const QString raw = m_document.toRawText();
    m_text.clear();
    m_text.reserve(raw.size() + m_document.blockCount());
    QTextBlock block = m_document.begin();
    qsizetype lineStart = 0;
    for (qsizetype i = raw.indexOf(QChar::ParagraphSeparator); i >= 0;
         i = raw.indexOf(QChar::ParagraphSeparator, lineStart)) {
        m_text.append(QStringView(raw).mid(lineStart, i - lineStart));
        m_text.append(breakOf(block));
        block = block.next();
        lineStart = i + 1;
    }
    m_text.append(QStringView(raw).mid(lineStart));
}
