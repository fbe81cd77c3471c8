#include "textview/linechunks.h"

#include "textview/chunkedges.h"

#include <QFontMetricsF>
#include <QPainter>

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Whether a unit may start a character that orders text right to left: the blocks of
// such scripts, of the basic plane and past it, and the right-to-left mark, embedding,
// override and isolate. A few more than need it pass (Arabic digits alone); ubidi then
// finds the line in one run.
bool reorders(char16_t u)
{
    return char16_t(u - 0x0590) < 0x0370 || char16_t(u - 0xfb1d) < 0x03e3 || (u & 0xfffe) == 0xd802
        || (u & 0xfffe) == 0xd83a || u == 0x200f || u == 0x202b || u == 0x202e || u == 0x2067;
}

bool mayReorder(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return reorders(c.unicode()); });
}

// Where the first strong character of the text is when it goes left to right and nothing
// before it reorders; -1 where the paragraph may go right to left.
qsizetype leftToRightStart(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (reorders(text[at].unicode()))
            return -1;
        const char32_t c = codePointAt(text, at);
        if (u_charDirection(UChar32(c)) == U_LEFT_TO_RIGHT)
            return at;
        at += c > 0xffff ? 1 : 0;
    }
    return text.size();
}

struct CloseBidi
{
    void operator()(UBiDi *bidi) const { ubidi_close(bidi); }
};

// The cursor position nearest to x. QTextLine::xToCursor misplaces points beside a
// cluster whose marks come from a fallback face, even inside the cluster; where its
// answer is no cursor position or not strictly nearer than its neighbours (a neighbour
// of no width shares its x, and the nearest may lie past it), a search over the cursor
// positions by cursorToX, which places them right, takes over.
int nearestCursor(const QTextLayout &layout, qreal x)
{
    const QTextLine row = layout.lineAt(0);
    const auto distance = [&row, x](int position) { return qAbs(row.cursorToX(position) - x); };
    const int guess = row.xToCursor(x);
    if (layout.isValidCursorPosition(guess) && distance(guess) < distance(layout.previousCursorPosition(guess))
        && distance(guess) < distance(layout.nextCursorPosition(guess)))
        return guess;
    std::vector<int> stops{0};
    while (stops.back() < layout.text().size())
        stops.push_back(layout.nextCursorPosition(stops.back()));
    if (row.cursorToX(stops.front()) > row.cursorToX(stops.back()))
        std::reverse(stops.begin(), stops.end()); // right to left: from the left edge on
    const auto after = std::partition_point(stops.begin(), stops.end(), [&row, x](int at) { return row.cursorToX(at) <= x; });
    if (after == stops.begin())
        return stops.front();
    if (after == stops.end() || distance(*(after - 1)) <= distance(*after))
        return *(after - 1);
    return *after;
}

} // namespace

BmpAdvances::BmpAdvances() : m_bits(static_cast<quint32 *>(std::calloc(0x10000, sizeof(quint32))))
{
    if (!m_bits)
        throw std::bad_alloc();
}

void BmpAdvances::store(char16_t unit, float advance)
{
    m_bits[unit] = std::bit_cast<quint32>(advance == 0 ? -0.0f : advance);
}

// Four sums, so that no addition waits for the one before: a long line sums millions.
qsizetype BmpAdvances::sumMeasured(QStringView text, qsizetype at, qreal &x) const
{
    const char16_t *units = text.utf16();
    const quint32 *bits = m_bits.get();
    qreal sums[4] = {};
    for (; at + 4 <= text.size(); at += 4) {
        const quint32 b0 = bits[units[at]], b1 = bits[units[at + 1]], b2 = bits[units[at + 2]], b3 = bits[units[at + 3]];
        if ((b0 == 0) | (b1 == 0) | (b2 == 0) | (b3 == 0))
            break;
        sums[0] += std::bit_cast<float>(b0);
        sums[1] += std::bit_cast<float>(b1);
        sums[2] += std::bit_cast<float>(b2);
        sums[3] += std::bit_cast<float>(b3);
    }
    for (; at < text.size() && bits[units[at]] != 0; ++at)
        sums[0] += std::bit_cast<float>(bits[units[at]]);
    x += (sums[0] + sums[1]) + (sums[2] + sums[3]);
    return at;
}

// Style

void ChunkStyle::setFont(const QFont &font)
{
    m_font = font;
    m_tabStop = 0; // measured when first needed: an empty window shapes nothing
    m_bmpAdvances.reset();
    m_otherAdvances.clear();
}

qreal ChunkStyle::tabStop() const
{
    if (m_tabStop <= 0)
        m_tabStop = 8 * QFontMetricsF(m_font).horizontalAdvance(u'a');
    return m_tabStop;
}

qreal ChunkStyle::nextTabStop(qreal x) const
{
    const qreal stop = tabStop();
    return (std::floor(x / stop) + 1) * stop;
}

qreal ChunkStyle::advance(char32_t c) const
{
    // Right-to-left characters stay out of the table, so that every estimate meets them.
    if (c > 0xffff || reorders(char16_t(c))) {
        auto found = m_otherAdvances.find(c);
        if (found == m_otherAdvances.end())
            found = m_otherAdvances.emplace(c, QFontMetricsF(m_font).horizontalAdvance(QString::fromUcs4(&c, 1))).first;
        return found->second;
    }
    BmpAdvances &table = advanceTable();
    float known = table.known(char16_t(c));
    if (known < 0) {
        known = float(QFontMetricsF(m_font).horizontalAdvance(QString(QChar(char16_t(c)))));
        if (c != u'\t' && !QChar::isSurrogate(c))
            table.store(char16_t(c), known);
    }
    return known;
}

BmpAdvances &ChunkStyle::advanceTable() const
{
    // Documents in one face share a table rather than each measuring its characters again.
    static std::unordered_map<QString, std::weak_ptr<BmpAdvances>> tables;
    if (!m_bmpAdvances) {
        std::weak_ptr<BmpAdvances> &shared = tables[m_font.key()];
        m_bmpAdvances = shared.lock();
        if (!m_bmpAdvances) {
            m_bmpAdvances = std::make_shared<BmpAdvances>();
            shared = m_bmpAdvances;
        }
    }
    return *m_bmpAdvances;
}

// The chunks

LineChunks::LineChunks(ChunkStyle &style, const TextBuffer &buffer, qsizetype line)
    : m_style(style), m_buffer(buffer), m_line(line)
{
    build();
}

LineChunks::~LineChunks()
{
    dropLayoutsUsedBefore(std::numeric_limits<quint64>::max());
}

// The whole line cut into chunks, and put in visual order where its text asks for it.
void LineChunks::build()
{
    dropLayoutsUsedBefore(std::numeric_limits<quint64>::max());
    m_chunks.clear();
    m_logical.clear();
    m_chunks.emplace_back(0, text().size());
    if (m_chunks[0].length > m_style.chunkSize)
        cut(0);
    m_x.assign(m_chunks.size() + 1, 0);
    m_xValid = 1;
    m_reorderFound = false;
    m_firstStrong = leftToRightStart(text());
    if (m_firstStrong < 0)
        orderVisually();
}

// In logical order a chunk stays where it is whatever follows it: once the chunks
// through k are estimated, the line is put in visual order if any of them asks for it,
// the composition kept where it was.
void LineChunks::settleThrough(size_t k)
{
    if (!m_logical.empty())
        return;
    x(k + 1);
    if (!m_reorderFound)
        return;
    const bool composing = m_preeditChunk != kNone;
    const qsizetype preeditColumn = composing ? m_chunks[m_preeditChunk].start + m_preeditColumn : 0;
    QList<QTextLayout::FormatRange> formats = m_preeditFormats;
    for (QTextLayout::FormatRange &range : formats)
        range.start -= int(m_preeditColumn);
    const QString preedit = m_preedit;
    clearPreedit();
    orderVisually();
    if (composing)
        setPreedit(preeditColumn, preedit, formats);
}

// The line's runs of one direction as ubidi resolves them, the paragraph's direction
// taken from its first strong character; each run's chunks, cut at its edges, from its
// left end.
void LineChunks::orderVisually()
{
    dropLayoutsUsedBefore(std::numeric_limits<quint64>::max());
    const QString shown = displayText(text());
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBiDi, CloseBidi> bidi(ubidi_openSized(int32_t(shown.size()), 0, &status));
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar *>(shown.utf16()), int32_t(shown.size()), UBIDI_DEFAULT_LTR,
                  nullptr, &status);
    const int32_t runs = ubidi_countRuns(bidi.get(), &status);
    if (U_FAILURE(status))
        return; // left in logical order
    std::vector<Chunk> pieces;
    for (int32_t run = 0; run < runs; ++run) {
        int32_t start = 0, length = 0;
        const bool rightToLeft = ubidi_getVisualRun(bidi.get(), run, &start, &length) == UBIDI_RTL;
        const quint8 level = ubidi_getLevelAt(bidi.get(), start);
        const size_t first = chunkContaining(start), last = chunkContaining(start + length - 1);
        for (size_t n = 0; n <= last - first; ++n) {
            const size_t k = rightToLeft ? last - n : first + n;
            const qsizetype from = std::max<qsizetype>(start, m_chunks[k].start);
            const qsizetype to = std::min<qsizetype>(start + length, end(k));
            pieces.emplace_back(from, to - from).level = level;
        }
    }
    m_paragraphLevel = ubidi_getParaLevel(bidi.get());
    m_chunks = std::move(pieces);
    m_logical.resize(m_chunks.size());
    std::iota(m_logical.begin(), m_logical.end(), size_t(0));
    std::sort(m_logical.begin(), m_logical.end(), [this](size_t a, size_t b) { return m_chunks[a].start < m_chunks[b].start; });
    m_x.assign(m_chunks.size() + 1, 0);
    m_xValid = 1;
    m_reorderFound = false;
}

QStringView LineChunks::text() const
{
    return m_buffer.lineText(m_line);
}

// How many chunks start before the one holding column.
size_t LineChunks::rankContaining(qsizetype column) const
{
    size_t low = 1, high = m_chunks.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (m_chunks[logical(middle)].start <= column)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

size_t LineChunks::chunkContaining(qsizetype column) const
{
    return logical(rankContaining(column));
}

size_t LineChunks::chunkFor(qsizetype column) const
{
    return column > 0 ? chunkContaining(column - 1) : logical(0);
}

// Where the caret is drawn, as one layout of the whole line draws it: at the edge of the
// character after it, but where the direction changes there, beside the one before it
// when that one's run goes the paragraph's way.
size_t LineChunks::chunkOfCaret(qsizetype column) const
{
    if (m_logical.empty() || column == text().size())
        return chunkFor(column);
    const size_t after = chunkContaining(column);
    if (column == 0 || column != m_chunks[after].start || m_chunks[after].rightToLeft() == bool(m_paragraphLevel % 2))
        return after;
    const size_t before = chunkContaining(column - 1);
    return m_chunks[before].level != m_chunks[after].level ? before : after;
}

size_t LineChunks::chunkAtX(qreal x)
{
    if (x < m_x[m_xValid - 1]) {
        const auto after = std::upper_bound(m_x.begin() + 1, m_x.begin() + qsizetype(m_xValid), x);
        return size_t(after - m_x.begin()) - 1;
    }
    size_t k = m_xValid - 1;
    while (k + 1 < m_chunks.size() && this->x(k + 1) <= x)
        ++k;
    return std::min(k, m_chunks.size() - 1);
}

// Cuts chunk k, too long, into pieces of about chunkSize at safe edges.
void LineChunks::cut(size_t k)
{
    const QStringView line = text();
    const qsizetype start = m_chunks[k].start, end = start + m_chunks[k].length;
    std::vector<Chunk> pieces;
    qsizetype from = start;
    while (from < end) {
        const qsizetype to = nextSafeEdge(line, from + m_style.chunkSize, end, 3 * m_style.chunkSize);
        pieces.emplace_back(from, to - from);
        from = to;
    }
    changed(k);
    m_chunks.erase(m_chunks.begin() + qsizetype(k));
    m_chunks.insert(m_chunks.begin() + qsizetype(k), std::make_move_iterator(pieces.begin()),
                    std::make_move_iterator(pieces.end()));
}

void LineChunks::changed(size_t k)
{
    Chunk &chunk = m_chunks[k];
    if (chunk.layout)
        m_style.shapedUnits -= chunk.length;
    chunk.layout.reset();
    chunk.width = {};
    m_xValid = std::min(m_xValid, k + 1);
}

// Chunk k swallows the one after it.
void LineChunks::join(size_t k)
{
    changed(k);
    changed(k + 1);
    m_chunks[k].length += m_chunks[k + 1].length;
    m_chunks.erase(m_chunks.begin() + qsizetype(k) + 1);
}

// An edit next to an edge can make a cluster reach across it: then the edge goes.
void LineChunks::joinUnsafeEdges(size_t &k)
{
    const QStringView line = text();
    while (k > 0 && !isSafeEdge(line, m_chunks[k].start)) {
        join(k - 1);
        --k;
    }
    while (k + 1 < m_chunks.size() && !isSafeEdge(line, m_chunks[k + 1].start))
        join(k);
}

void LineChunks::edit(qsizetype column, qsizetype removed, qsizetype inserted)
{
    clearPreedit();
    // Right-to-left text in a line of it, or before the first strong character, may
    // change the runs of the whole line.
    const bool beforeDirection = column <= m_firstStrong
        && (column + removed > m_firstStrong || mayReorder(text().sliced(column, inserted)));
    if (!m_logical.empty() || beforeDirection)
        return build();
    if (column <= m_firstStrong)
        m_firstStrong += inserted - removed;
    size_t k = chunkFor(column);
    for (size_t last = removed > 0 ? chunkFor(column + removed) : k; last > k; --last)
        join(k);
    changed(k);
    const qsizetype delta = inserted - removed;
    m_chunks[k].length += delta;
    for (size_t after = k + 1; after < m_chunks.size(); ++after)
        m_chunks[after].start += delta;
    if (m_chunks[k].length == 0 && m_chunks.size() > 1) {
        m_chunks.erase(m_chunks.begin() + qsizetype(k));
        k = std::min(k, m_chunks.size() - 1);
    }
    // Deleting leaves small chunks; they go into a neighbour.
    if (m_chunks[k].length < m_style.chunkSize / 4 && m_chunks.size() > 1) {
        if (k + 1 < m_chunks.size())
            join(k);
        else
            join(--k);
    }
    joinUnsafeEdges(k);
    if (m_chunks[k].length > 2 * m_style.chunkSize)
        cut(k);
    m_x.resize(m_chunks.size() + 1);
    m_xValid = std::min(m_xValid, k + 1);
}

void LineChunks::setPreedit(qsizetype column, const QString &text, const QList<QTextLayout::FormatRange> &formats)
{
    clearPreedit();
    const size_t k = chunkFor(column);
    changed(k);
    m_preeditChunk = k;
    m_preeditColumn = column - m_chunks[k].start;
    m_preedit = text;
    for (QTextLayout::FormatRange range : formats) {
        range.start += int(m_preeditColumn); // the input method counts from the preedit's start
        m_preeditFormats.append(range);
    }
}

void LineChunks::clearPreedit()
{
    if (m_preeditChunk == kNone)
        return;
    const size_t k = m_preeditChunk;
    m_preeditChunk = kNone;
    m_preedit.clear();
    m_preeditFormats.clear();
    changed(k);
}

// Widths and positions

qreal LineChunks::x(size_t k)
{
    while (m_xValid <= k) {
        const size_t before = m_xValid - 1;
        const Width &measured = width(before); // may shape, which keeps m_xValid
        m_x[before + 1] = endX(m_x[before], measured);
        ++m_xValid;
    }
    return m_x[k];
}

bool LineChunks::measureAhead(const QDeadlineTimer &deadline)
{
    constexpr size_t kStep = 64; // chunks between looks at the clock
    m_lastUse = ++m_style.clock;
    while (m_xValid <= m_chunks.size() && !deadline.hasExpired())
        x(std::min(m_xValid - 1 + kStep, m_chunks.size()));
    return m_xValid > m_chunks.size();
}

qreal LineChunks::endX(qreal x, const Width &width) const
{
    return width.hasTab ? m_style.nextTabStop(x + width.lead) + width.tail : x + width.lead;
}

const LineChunks::Width &LineChunks::width(size_t k)
{
    Chunk &chunk = m_chunks[k];
    if (k == m_preeditChunk && !chunk.width.exact)
        layout(k); // only the layout knows how wide the composition is
    else if (!chunk.width.known)
        estimateWidth(k);
    return chunk.width;
}

void LineChunks::estimateWidth(size_t k)
{
    Chunk &chunk = m_chunks[k];
    chunk.width = estimate(text().mid(chunk.start, chunk.length));
    m_reorderFound = m_reorderFound || chunk.width.reorders;
}

// Advances summed as if each character stood alone; after the first tab x counts from
// the stop it reached, as every stop is a multiple of the tab distance. A character that
// may reorder the line is never in the table of advances, so each one is met here.
LineChunks::Width LineChunks::estimate(QStringView text) const
{
    Width width;
    width.known = true;
    qreal x = 0;
    const BmpAdvances &advances = m_style.bmpAdvances();
    for (qsizetype at = 0; (at = advances.sumMeasured(text, at, x)) < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        width.reorders = width.reorders || reorders(unit);
        if (unit == u'\t') {
            if (!width.hasTab) {
                width.lead = x;
                width.hasTab = true;
                x = 0;
            } else {
                x = m_style.nextTabStop(x);
            }
            continue;
        }
        const char32_t c = codePointAt(text, at);
        at += c > 0xffff ? 1 : 0;
        x += m_style.advance(c);
    }
    (width.hasTab ? width.tail : width.lead) = x;
    return width;
}

QTextLayout &LineChunks::layout(size_t k)
{
    m_lastUse = ++m_style.clock;
    m_chunks[k].used = m_lastUse;
    if (!m_chunks[k].width.known)
        estimateWidth(k);
    // Tab stops count from the line's start: a chunk with a tab is laid out for its x.
    const qreal phase = m_chunks[k].width.hasTab ? std::fmod(x(k), m_style.tabStop()) : 0;
    Chunk &chunk = m_chunks[k];
    if (chunk.layout && chunk.layoutPhase == phase)
        return *chunk.layout;
    if (!chunk.layout)
        m_style.shapedUnits += chunk.length;
    chunk.layout = shape(k, phase);
    chunk.layoutPhase = phase;
    measure(k);
    return *chunk.layout;
}

std::unique_ptr<QTextLayout> LineChunks::shape(size_t k, qreal phase) const
{
    const Chunk &chunk = m_chunks[k];
    auto layout = std::make_unique<QTextLayout>(displayText(text().mid(chunk.start, chunk.length)), m_style.font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    const qreal stop = m_style.tabStop();
    option.setTabStopDistance(stop);
    if (!m_logical.empty())
        option.setTextDirection(chunk.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    if (phase > 0) {
        // Every character advances less than a tab distance: one stop per unit reaches.
        QList<QTextOption::Tab> tabs;
        const qsizetype units = chunk.length + (k == m_preeditChunk ? m_preedit.size() : 0) + 2;
        for (qsizetype n = 0; n < units; ++n)
            tabs.append(QTextOption::Tab(stop - phase + qreal(n) * stop, QTextOption::LeftTab));
        option.setTabs(tabs);
    }
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (k == m_preeditChunk) {
        layout->setPreeditArea(int(m_preeditColumn), m_preedit);
        layout->setFormats(m_preeditFormats);
    }
    layout->beginLayout();
    QTextLine row = layout->createLine();
    row.setLeadingIncluded(true);
    row.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

// The shaped chunk's exact width replaces the estimate; what follows moves if it differs.
void LineChunks::measure(size_t k)
{
    Chunk &chunk = m_chunks[k];
    const QTextLine row = chunk.layout->lineAt(0);
    Width exact;
    exact.known = exact.exact = true;
    const qsizetype firstTab = text().mid(chunk.start, chunk.length).indexOf(u'\t');
    if (firstTab < 0 || chunk.rightToLeft()) { // a right-to-left run's tabs are its layout's
        exact.lead = row.naturalTextWidth();
    } else {
        exact.hasTab = true;
        exact.lead = row.cursorToX(toLayoutColumn(k, chunk.start + firstTab));
        exact.tail = row.naturalTextWidth() - row.cursorToX(toLayoutColumn(k, chunk.start + firstTab + 1));
    }
    const bool moved = exact.lead != chunk.width.lead || exact.tail != chunk.width.tail || exact.hasTab != chunk.width.hasTab;
    chunk.width = exact;
    if (moved)
        m_xValid = std::min(m_xValid, k + 1);
}

int LineChunks::toLayoutColumn(size_t k, qsizetype column) const
{
    qsizetype local = column - m_chunks[k].start;
    if (k == m_preeditChunk && local >= m_preeditColumn)
        local += m_preedit.size();
    return int(local);
}

qsizetype LineChunks::fromLayoutColumn(size_t k, int layoutColumn) const
{
    const qsizetype start = m_chunks[k].start;
    if (k != m_preeditChunk || layoutColumn <= m_preeditColumn)
        return start + layoutColumn;
    return start + std::max<qsizetype>(m_preeditColumn, layoutColumn - m_preedit.size());
}

qreal LineChunks::xAt(qsizetype column)
{
    settleThrough(chunkFor(column));
    const size_t k = chunkOfCaret(column);
    const qreal inChunk = layout(k).lineAt(0).cursorToX(toLayoutColumn(k, column));
    x(k + 1); // the line is known to reach past the caret's chunk
    return x(k) + inChunk;
}

qreal LineChunks::preeditX(int preeditCursor)
{
    if (m_preeditChunk == kNone)
        return 0;
    settleThrough(m_preeditChunk);
    const size_t k = m_preeditChunk;
    const qreal inChunk = layout(k).lineAt(0).cursorToX(int(m_preeditColumn) + preeditCursor);
    return x(k) + inChunk;
}

qsizetype LineChunks::columnAt(qreal x)
{
    settleThrough(chunkAtX(x));
    const size_t k = chunkAtX(x);
    const QTextLayout &shaped = layout(k);
    const int layoutColumn = nearestCursor(shaped, x - this->x(k));
    return std::min(fromLayoutColumn(k, layoutColumn), end(k));
}

// Moves

// The chunks of ranks [first, last] as shown, so that moves step over the clusters drawn,
// widened to edges that no cluster spans: a run's edge in a line in visual order may not be one.
LineChunks::Window LineChunks::window(size_t first, size_t last) const
{
    const QStringView line = text();
    while (first > 0 && !isSafeEdge(line, m_chunks[logical(first)].start))
        --first;
    while (last + 1 < m_chunks.size() && !isSafeEdge(line, end(logical(last))))
        ++last;
    const qsizetype from = m_chunks[logical(first)].start;
    return {from, displayText(line.sliced(from, end(logical(last)) - from))};
}

// A move looks at the caret's chunk and the neighbour it moves into, from the line's
// start: edges are cluster boundaries, so the move is exact.
qsizetype LineChunks::nextColumn(qsizetype column) const
{
    const size_t n = rankContaining(column);
    const Window moves = window(n, std::min(n + 1, m_chunks.size() - 1));
    return moves.from + QTextLayout(moves.text).nextCursorPosition(int(column - moves.from));
}

qsizetype LineChunks::previousColumn(qsizetype column) const
{
    const size_t n = column > 0 ? rankContaining(column - 1) : 0;
    const Window moves = window(n > 0 ? n - 1 : 0, n);
    return moves.from + QTextLayout(moves.text).previousCursorPosition(int(column - moves.from));
}

// Drawing

qreal LineChunks::draw(QPainter &painter, const Paint &paint)
{
    settleThrough(chunkAtX(paint.toX));
    size_t k = chunkAtX(paint.fromX);
    for (; k < m_chunks.size(); ++k) {
        const qreal left = x(k);
        if (left >= paint.toX)
            return -1; // before shaping: the chunk after the part in view is not drawn
        QTextLayout &shaped = layout(k);
        QList<QTextLayout::FormatRange> selections;
        const qsizetype from = std::max(paint.selectedFrom, m_chunks[k].start);
        const qsizetype to = std::min(paint.selectedTo, end(k));
        if (from < to) {
            const int layoutFrom = toLayoutColumn(k, from);
            selections.append({layoutFrom, toLayoutColumn(k, to) - layoutFrom, paint.selected});
        }
        // Chunks shaped with different fallback faces share the line's baseline.
        const qreal ascent = shaped.lineAt(0).ascent();
        shaped.draw(&painter, paint.topLeft + QPointF(left, paint.lineAscent - ascent), selections);
    }
    return x(m_chunks.size());
}

// The cache

void LineChunks::collectLayoutUses(std::vector<quint64> &uses) const
{
    for (const Chunk &chunk : m_chunks) {
        if (chunk.layout)
            uses.push_back(chunk.used);
    }
}

void LineChunks::dropLayoutsUsedBefore(quint64 use)
{
    for (Chunk &chunk : m_chunks) {
        if (chunk.layout && chunk.used < use) {
            m_style.shapedUnits -= chunk.length;
            chunk.layout.reset(); // the measured width stays
        }
    }
}
