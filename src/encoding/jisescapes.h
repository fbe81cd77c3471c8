#pragma once

#include <QByteArray>
#include <QByteArrayView>

// ISO-2022-JP's single-byte set in force at a point of its bytes, as ICU reads them: each
// escape sequence chooses a set, and a line break ends a double-byte or kana set (Other)
// while JIS Roman goes on past it.
namespace Jis {

enum class Set : quint8 { Ascii, Roman, Other };

// The length of the escape sequence that starts at bytes[index] (ESC ( x, ESC $ x or
// ESC $ ( x), 0 when none does; set, when given, receives the set it chooses.
qsizetype escapeLength(QByteArrayView bytes, qsizetype index, Set *set = nullptr);

// The set in force after bytes read from start on.
Set after(QByteArrayView bytes, Set start);

// The set in force after one byte, ch, at bytes[index], with set before it.
inline Set afterByte(QByteArrayView bytes, qsizetype index, Set set)
{
    const char ch = bytes[index];
    if (ch == '\x1b')
        escapeLength(bytes, index, &set);
    else if ((ch == '\r' || ch == '\n') && set == Set::Other)
        set = Set::Ascii;
    return set;
}

// Puts ISO-2022-JP bytes together from pieces, each written to be read from a known set:
// an escape sequence goes before a piece that starts in another set than the one in force,
// and where the bytes so far end with an escape sequence, that one is dropped or replaced
// rather than followed by another (ICU's ISO-2022-JP, as strict readers, takes an escape
// sequence right after another as an error).
class Joiner
{
public:
    explicit Joiner(QByteArray &bytes) : m_bytes(bytes) {}

    // Appends piece, to be read from start on; end is the set in force after it. Bytes
    // written here may end in an escape sequence that gives way to the next piece's; kept
    // bytes (a line as it was read) stay as they are.
    void appendWritten(QByteArrayView piece, Set start, Set end) { append(piece, start, end, true); }
    void appendKept(QByteArrayView piece, Set start, Set end) { append(piece, start, end, false); }
    // Ends in ASCII, as a whole text does.
    void finish() { choose(Set::Ascii); }

private:
    void append(QByteArrayView piece, Set start, Set end, bool written);
    void choose(Set set);
    void dropTrailingEscape();
    Set setBeforeEscape() const;

    QByteArray &m_bytes;
    Set m_set = Set::Ascii;
    qsizetype m_escape = -1; // where an escape sequence that ends the bytes starts
    // The set that one replaced: known when the joiner put it, found in the piece it ends
    // only when needed (a scan of the whole piece, which may be the whole text).
    Set m_setBeforeEscape = Set::Ascii;
    struct Piece
    {
        qsizetype start = -1;
        Set set = Set::Ascii;
    } m_escapedPiece;
};

} // namespace Jis
