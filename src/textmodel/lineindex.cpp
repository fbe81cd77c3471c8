#include "textmodel/lineindex.h"

#include <algorithm>
#include <iterator>

// At least 1, because appendBlocks() advances by this number. The index begins with one line at 0,
// as an empty text has.
LineIndex::LineIndex(size_t blockLines) : m_blockLines(std::max<size_t>(blockLines, 1))
{
    const qsizetype first = 0;
    reset(std::span(&first, 1));
}

void LineIndex::reset(std::span<const qsizetype> starts)
{
    m_blocks.clear();
    appendBlocks(m_blocks, starts, 0);
    m_count = qsizetype(starts.size());
}

void LineIndex::appendBlocks(std::vector<Block> &blocks, std::span<const qsizetype> starts, qsizetype firstLine) const
{
    // A block of up to twice the size is kept whole, so that typing in one does not
    // split it again and again.
    const size_t step = starts.size() <= 2 * m_blockLines ? std::max<size_t>(starts.size(), 1) : m_blockLines;
    // With blocks of 512, 1024 starts stay in one block, while 1025 become blocks of 512, 512 and
    // 1.
    for (size_t from = 0; from < starts.size(); from += step) {
        const auto part = starts.subspan(from, std::min(step, starts.size() - from));
        Block block{firstLine + qsizetype(from), part.front(), {}};
        block.starts.reserve(part.size());
        for (const qsizetype start : part)
            block.starts.push_back(start - block.base);
        blocks.push_back(std::move(block));
    }
}

size_t LineIndex::blockOfLine(qsizetype line) const
{
    // Finds the first block that begins past line; the one before it holds line. A negative line
    // would have no such block.
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), line,
                                        [](qsizetype value, const Block &block) { return value < block.firstLine; });
    return size_t(after - m_blocks.begin()) - 1;
}

qsizetype LineIndex::start(qsizetype line) const
{
    const Block &block = m_blocks[blockOfLine(line)];
    return block.base + block.starts[size_t(line - block.firstLine)];
}

qsizetype LineIndex::lineOf(qsizetype position) const
{
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), position,
                                        [](qsizetype value, const Block &block) { return value < block.base; });
    const Block &block = *std::prev(after);
    const auto within = std::upper_bound(block.starts.begin(), block.starts.end(), position - block.base);
    return block.firstLine + qsizetype(within - block.starts.begin()) - 1;
}

// The blocks that hold the rewritten lines are made again from their starts; the
// later ones only move.
void LineIndex::replace(qsizetype first, qsizetype removed, std::span<const qsizetype> starts, qsizetype delta)
{
    if (removed == 0 && starts.empty())
        return move(first, delta);
    // Begins at the line before first, which exists even when first equals count(), as when lines
    // are added at the end. That line survives the edit, so rebuilt is never empty.
    const size_t firstBlock = blockOfLine(first - 1);
    const size_t lastBlock = blockOfLine(std::max(first + removed - 1, first - 1));
    std::vector<Block> rebuilt;
    appendBlocks(rebuilt, editedStarts(firstBlock, lastBlock, first, removed, starts, delta), m_blocks[firstBlock].firstLine);
    // Moved into the old blocks' places, so that the thousands after them stay put.
    const size_t kept = std::min(rebuilt.size(), lastBlock - firstBlock + 1);
    std::move(rebuilt.begin(), rebuilt.begin() + qsizetype(kept), m_blocks.begin() + qsizetype(firstBlock));
    const auto rest = m_blocks.begin() + qsizetype(firstBlock + kept);
    if (kept < rebuilt.size())
        m_blocks.insert(rest, std::make_move_iterator(rebuilt.begin() + qsizetype(kept)), std::make_move_iterator(rebuilt.end()));
    else
        m_blocks.erase(rest, m_blocks.begin() + qsizetype(lastBlock) + 1);
    const qsizetype lineShift = qsizetype(starts.size()) - removed;
    // The rebuilt blocks already have their new numbers and positions, so only those after them
    // shift. Three lines giving way to one make lineShift -2.
    moveBlocks(firstBlock + rebuilt.size(), lineShift, delta);
    m_count += lineShift;
}

// The starts of blocks [firstBlock, lastBlock] after the edit, in the new text.
std::vector<qsizetype> LineIndex::editedStarts(size_t firstBlock, size_t lastBlock, qsizetype first, qsizetype removed,
                                               std::span<const qsizetype> starts, qsizetype delta) const
{
    std::vector<qsizetype> lines;
    bool placed = false;
    for (size_t b = firstBlock; b <= lastBlock; ++b) {
        const Block &block = m_blocks[b];
        for (size_t i = 0; i < block.starts.size(); ++i) {
            const qsizetype line = block.firstLine + qsizetype(i);
            // The new starts go in where the first removed line stood. They are already positions
            // in the new text, so delta is not added to them.
            if (line == first) {
                lines.insert(lines.end(), starts.begin(), starts.end());
                placed = true;
            }
            if (line < first)
                lines.push_back(block.base + block.starts[i]);
            else if (line >= first + removed)
                lines.push_back(block.base + block.starts[i] + delta);
        }
    }
    // Happens when nothing is removed and first - 1 is the last line of its block: line first then
    // belongs to the next block, or does not exist yet.
    if (!placed) // after the last line of these blocks
        lines.insert(lines.end(), starts.begin(), starts.end());
    return lines;
}

// Typing within a line: the starts after it in its block and the later blocks move.
void LineIndex::move(qsizetype first, qsizetype delta)
{
    const size_t index = blockOfLine(first - 1);
    Block &block = m_blocks[index];
    // The block holds line first - 1, so i begins at 1 or more and the block's leading 0 and its
    // base stay untouched. If first lies past the block, the loop does nothing.
    for (size_t i = size_t(first - block.firstLine); i < block.starts.size(); ++i)
        block.starts[i] += delta;
    moveBlocks(index + 1, 0, delta);
}

void LineIndex::moveBlocks(size_t from, qsizetype lineShift, qsizetype delta)
{
    // The starts inside a block are relative to its base, so two additions move the whole block,
    // however many lines it holds.
    for (auto block = m_blocks.begin() + qsizetype(from); block != m_blocks.end(); ++block) {
        block->firstLine += lineShift;
        block->base += delta;
    }
}
