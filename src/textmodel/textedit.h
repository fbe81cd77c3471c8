#pragma once

#include <QString>

#include <vector>

// What an edit changed, so that it can be taken back: the spans it replaced, in order,
// each at its place in the text before the edit, and what they held one after another.
// A keystroke is one span; a whole-text write is one span per place that differs.
struct TextEdit
{
    struct Span
    {
        qsizetype position = 0;
        qsizetype removed = 0;
        qsizetype inserted = 0;
    };

    std::vector<Span> spans;
    QString removed;

    static TextEdit single(qsizetype position, QString removed, qsizetype inserted)
    {
        const qsizetype removedLength = removed.size();
        return {{{position, removedLength, inserted}}, std::move(removed)};
    }
    bool isEmpty() const { return spans.empty(); }
    // The memory the edit keeps, in bytes.
    qsizetype footprint() const
    {
        return qsizetype(sizeof(TextEdit) + spans.capacity() * sizeof(Span) + size_t(removed.capacity()) * sizeof(QChar));
    }
};
