#pragma once

#include "textmodel/textbuffer.h"

#include <QDeadlineTimer>
#include <QFont>
#include <QTextLayout>

#include <bit>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

// The advances of the basic plane by code unit. The table starts zero-filled by the
// system, so a page of it takes memory only once a character of the page is measured:
// an empty window measures nothing, and a Japanese text touches a few dozen of its 64
// pages. Zero means not yet measured; a zero advance is kept as -0.0.
class BmpAdvances
{
public:
    BmpAdvances();
    // Negative where not yet measured; a tab, a surrogate and a right-to-left character
    // never are.
    float known(char16_t unit) const
    {
        const quint32 bits = m_bits[unit];
        return bits ? std::bit_cast<float>(bits) : -1.0f;
    }
    void store(char16_t unit, float advance);
    // Adds the advances of the units from `at` on to x for as long as each is measured;
    // gives where it stopped.
    qsizetype sumMeasured(QStringView text, qsizetype at, qreal &x) const;

private:
    struct Free
    {
        void operator()(quint32 *bits) const { std::free(bits); }
    };
    std::unique_ptr<quint32[], Free> m_bits;
};

// What every line of a document is laid out with, shared by its lines.
class ChunkStyle
{
public:
    void setFont(const QFont &font);
    const QFont &font() const { return m_font; }
    qreal tabStop() const;
    // The next tab stop after x, as the layouts place it; x counts from the line's start.
    qreal nextTabStop(qreal x) const;
    // The advance of a character drawn alone, for a part of a line not yet shaped.
    qreal advance(char32_t c) const;
    const BmpAdvances &bmpAdvances() const { return advanceTable(); }

    // A few view widths of Japanese: a line in view shapes and draws a chunk or two.
    qsizetype chunkSize = 128;
    // Counts layout uses, so that the least recently used can be let go.
    quint64 clock = 0;
    qsizetype shapedUnits = 0;

private:
    BmpAdvances &advanceTable() const;

    QFont m_font;
    mutable qreal m_tabStop = 0;
    // One table for every document drawn in the same face and size.
    mutable std::shared_ptr<BmpAdvances> m_bmpAdvances;
    mutable std::unordered_map<char32_t, qreal> m_otherAdvances;
};

// One line of text cut into chunks of about chunkSize units at places where no grapheme
// cluster can span, each shaped into its own layout only when it is drawn or a position
// inside it is asked for. A chunk's x is the sum of the widths before it: estimated
// from the characters' advances until the chunk is shaped, then exact, kept until the
// chunk changes. So a key, a caret move or a click costs a chunk or two and a walk over
// the chunk list, however long the line.
//
// Columns count UTF-16 units from the line's start. A column on an edge between two
// chunks belongs to the one before it, where typed text goes, so that a mark typed after
// a letter is shaped with it.
//
// A line with right-to-left text has its bidirectional runs resolved once for the whole
// line (ICU's ubidi); its chunks are cut again at the runs' edges and kept in visual
// order, each laid out in its run's direction, so that x still sums the chunks' widths
// from the left. Any edit of such a line resolves it again. A line whose first strong
// character goes left to right finds such text as its widths are estimated, which reads
// the line as far as it is laid out: nothing after a place moves what comes before it.
class LineChunks
{
public:
    LineChunks(ChunkStyle &style, const TextBuffer &buffer, qsizetype line);
    ~LineChunks();
    void moveTo(qsizetype line) { m_line = line; }

    // The line's text changed in place: [column, column + removed) became inserted units.
    void edit(qsizetype column, qsizetype removed, qsizetype inserted);
    void setPreedit(qsizetype column, const QString &text, const QList<QTextLayout::FormatRange> &formats);
    void clearPreedit();

    qreal xAt(qsizetype column);
    qreal preeditX(int preeditCursor);
    qsizetype columnAt(qreal x);
    // How far the line is known to reach; the whole width once every chunk was measured.
    qreal knownWidth() const { return m_x[m_xValid - 1]; }
    // Measures the widths of the chunks not yet measured while time is left, ahead of any
    // view of them; gives whether the whole line is measured.
    bool measureAhead(const QDeadlineTimer &deadline);
    // Whether the line has right-to-left text, its chunks kept in visual order.
    bool inVisualOrder() const { return !m_logical.empty(); }

    // Grapheme cluster boundaries, as the layouts step over them.
    qsizetype nextColumn(qsizetype column) const;
    qsizetype previousColumn(qsizetype column) const;

    struct Paint
    {
        QPointF topLeft; // of the line, x at its column 0
        qreal lineAscent = 0;
        qreal fromX = 0, toX = 0; // the part to draw, in the line's own x
        qsizetype selectedFrom = 0, selectedTo = 0;
        QTextCharFormat selected;
    };
    // Draws the chunks in [fromX, toX); gives the line's end x when it is in that part, or -1.
    qreal draw(QPainter &painter, const Paint &paint);

    // For the cache: when this line was last used, and letting go of its layouts.
    quint64 lastUse() const { return m_lastUse; }
    void collectLayoutUses(std::vector<quint64> &uses) const;
    void dropLayoutsUsedBefore(quint64 use);

private:
    struct Width
    {
        qreal lead = 0; // before the first tab, or the whole chunk
        qreal tail = 0; // after the stop the first tab reaches
        bool hasTab = false;
        bool known = false;
        bool exact = false;
        bool reorders = false; // holds a character that may order text right to left
    };
    struct Chunk
    {
        Chunk(qsizetype start, qsizetype length) : start(start), length(length) {}

        qsizetype start = 0;
        qsizetype length = 0;
        quint8 level = 0; // of a line in visual order: the run's bidirectional level
        bool rightToLeft() const { return level % 2; }
        Width width;
        std::unique_ptr<QTextLayout> layout;
        qreal layoutPhase = 0;
        quint64 used = 0;
    };

    QStringView text() const;
    qsizetype end(size_t k) const { return m_chunks[k].start + m_chunks[k].length; }
    // The chunk that is n-th from the line's start.
    size_t logical(size_t n) const { return m_logical.empty() ? n : m_logical[n]; }
    size_t rankContaining(qsizetype column) const;
    size_t chunkFor(qsizetype column) const;
    size_t chunkOfCaret(qsizetype column) const;
    size_t chunkContaining(qsizetype column) const;
    size_t chunkAtX(qreal x);
    void build();
    void orderVisually();
    void settleThrough(size_t k);
    void cut(size_t at);
    void joinUnsafeEdges(size_t &k);
    void join(size_t k);
    void changed(size_t k);

    qreal x(size_t k);
    qreal endX(qreal x, const Width &width) const;
    const Width &width(size_t k);
    Width estimate(QStringView text) const;
    void estimateWidth(size_t k);
    QTextLayout &layout(size_t k);
    std::unique_ptr<QTextLayout> shape(size_t k, qreal phase) const;
    void measure(size_t k);
    int toLayoutColumn(size_t k, qsizetype column) const;
    qsizetype fromLayoutColumn(size_t k, int layoutColumn) const;
    struct Window
    {
        qsizetype from;
        QString text;
    };
    Window window(size_t first, size_t last) const;

    ChunkStyle &m_style;
    const TextBuffer &m_buffer;
    qsizetype m_line;
    std::vector<Chunk> m_chunks; // in visual order: from the line's start unless m_logical says otherwise
    std::vector<size_t> m_logical; // of a line with right-to-left text, its chunks by start
    quint8 m_paragraphLevel = 0;
    // Of a line still in logical order: where its first strong character is, and whether
    // an estimate met a character that reorders it.
    qsizetype m_firstStrong = 0;
    bool m_reorderFound = false;
    // m_x[k] is where chunk k starts, m_x[size] where the line ends; valid below m_xValid.
    std::vector<qreal> m_x;
    size_t m_xValid = 1;
    quint64 m_lastUse = 0;

    static constexpr size_t kNone = size_t(-1);
    size_t m_preeditChunk = kNone;
    qsizetype m_preeditColumn = 0; // in its chunk
    QString m_preedit;
    QList<QTextLayout::FormatRange> m_preeditFormats;
};
