#include "document/crlfview.h"

#include "document/linebreaks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

CrLfView::CrLfView(QTextDocument &document)
    : m_document(document), m_blockCount(document.blockCount()), m_usualCode(LineBreak::CrLfCode)
{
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
    const QTextBlock first = m_document.findBlock(documentStart);
    const QTextBlock last = m_document.findBlock(documentEnd);
    for (QTextBlock block = first;; block = block.next()) {
        appendBlock(out, block, block != last);
        if (block == last)
            break;
    }
    const int head = documentStart - first.position();
    const int tail = last.position() + last.length() - 1 - documentEnd;
    return out.mid(head, out.size() - head - tail);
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
    const bool sameBlocks = m_document.blockCount() == m_blockCount
                         && m_document.findBlock(position) == m_document.findBlock(position + added);
    if (!sameBlocks) {
        breaksChanged();
        return;
    }
    if (!m_textValid)
        return;
    // An edit inside one line: patch the cached text in place.
    QTextCursor inserted(&m_document);
    inserted.setPosition(position);
    inserted.setPosition(position + added, QTextCursor::KeepAnchor);
    m_text.replace(toTextPosition(position), removed, inserted.selectedText());
}

void CrLfView::breaksChanged()
{
    m_crlfBefore.clear();
    m_textValid = false;
    m_blockCount = m_document.blockCount();
}

int CrLfView::textStart(int blockNumber)
{
    return m_document.findBlockByNumber(blockNumber).position() + crlfBefore(blockNumber);
}

int CrLfView::crlfBefore(int blockNumber)
{
    if (m_crlfBefore.empty()) {
        m_crlfBefore.reserve(m_document.blockCount());
        int count = 0;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            m_crlfBefore.push_back(count);
            count += LineBreak::width(codeOf(block)) - 1;
        }
    }
    return m_crlfBefore[std::clamp<std::size_t>(blockNumber, 0, m_crlfBefore.size() - 1)];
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
