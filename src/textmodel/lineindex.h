#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

// Where each line of a text starts, kept in blocks of a few hundred lines. Each block
// counts its starts from its own base, so an edit rewrites the starts of its own block
// and only moves the base and first line number of each later block.
class LineIndex
{
public:
    // Lines per block: an edit rewrites up to twice this many starts and moves every
    // later block, so neither cost dominates on files of millions of lines.
    static constexpr size_t kBlockLines = 512;

    explicit LineIndex(size_t blockLines = kBlockLines);

    // starts[0] is 0 and the rest ascend.
    void reset(std::span<const qsizetype> starts);
    qsizetype count() const { return m_count; }
    qsizetype start(qsizetype line) const;
    // The last line that starts at or before position.
    qsizetype lineOf(qsizetype position) const;
    // Lines [first, first + removed) give way to lines starting at `starts` (in the new
    // text), and every later line start moves by delta. first is at least 1.
    void replace(qsizetype first, qsizetype removed, std::span<const qsizetype> starts, qsizetype delta);

private:
    struct Block
    {
        qsizetype firstLine = 0;
        qsizetype base = 0; // the start of its first line
        std::vector<qsizetype> starts; // from base; the first is 0
    };

    size_t blockOfLine(qsizetype line) const;
    std::vector<qsizetype> editedStarts(size_t firstBlock, size_t lastBlock, qsizetype first, qsizetype removed,
                                        std::span<const qsizetype> starts, qsizetype delta) const;
    void move(qsizetype first, qsizetype delta);
    void moveBlocks(size_t from, qsizetype lineShift, qsizetype delta);
    void appendBlocks(std::vector<Block> &blocks, std::span<const qsizetype> starts, qsizetype firstLine) const;

    size_t m_blockLines;
    std::vector<Block> m_blocks;
    qsizetype m_count = 1;
};
