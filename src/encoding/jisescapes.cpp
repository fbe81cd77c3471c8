#include "encoding/jisescapes.h"

namespace Jis {

qsizetype escapeLength(QByteArrayView bytes, qsizetype index, Set *set)
{
    if (bytes[index] != '\x1b' || index + 2 >= bytes.size())
        return 0;
    const char intermediate = bytes[index + 1];
    const char final = bytes[index + 2];
    qsizetype length = 0;
    if (intermediate == '(')
        length = 3;
    else if (intermediate == '$')
        length = final == '(' && index + 3 < bytes.size() ? 4 : 3;
    if (length && set)
        *set = intermediate == '(' && final == 'B' ? Set::Ascii : intermediate == '(' && final == 'J' ? Set::Roman : Set::Other;
    return length;
}

Set after(QByteArrayView bytes, Set start)
{
    Set set = start;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        set = afterByte(bytes, i, set);
    return set;
}

void Joiner::append(QByteArrayView piece, Set start, Set end, bool written)
{
    if (piece.isEmpty())
        return;
    // A piece that starts with an escape sequence (even one cut short, in a kept line)
    // chooses its own set.
    if (piece.size() >= 2 && piece[0] == '\x1b' && (piece[1] == '(' || piece[1] == '$'))
        dropTrailingEscape();
    else
        choose(start);
    const qsizetype pieceStart = m_bytes.size();
    m_bytes.append(piece);
    m_set = end;
    m_escape = -1;
    if (!written)
        return;
    // Only the last three or four bytes can be an escape sequence that ends the piece.
    for (qsizetype length : {3, 4}) {
        const qsizetype at = piece.size() - length;
        if (at >= 0 && escapeLength(piece, at) == length) {
            m_escape = m_bytes.size() - length;
            m_escapedPiece = {pieceStart, start};
            break;
        }
    }
}

Set Joiner::setBeforeEscape() const
{
    if (m_escapedPiece.start < 0)
        return m_setBeforeEscape;
    const qsizetype from = m_escapedPiece.start;
    return after(QByteArrayView(m_bytes).sliced(from, m_escape - from), m_escapedPiece.set);
}

void Joiner::choose(Set set)
{
    if (set == m_set)
        return;
    if (m_escape >= 0) {
        const Set before = setBeforeEscape();
        dropTrailingEscape();
        m_set = before;
        if (set == m_set)
            return;
    }
    Q_ASSERT(set != Set::Other); // only ASCII and JIS Roman are chosen from outside
    m_escape = m_bytes.size();
    m_setBeforeEscape = m_set;
    m_escapedPiece = {};
    m_bytes.append(set == Set::Roman ? "\x1b(J" : "\x1b(B");
    m_set = set;
}

void Joiner::dropTrailingEscape()
{
    if (m_escape < 0)
        return;
    m_bytes.truncate(m_escape);
    m_escape = -1;
}

} // namespace Jis
