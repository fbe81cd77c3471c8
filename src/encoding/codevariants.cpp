/*
 * Finds the characters whose stored bytes mostly differ from what the codec would write for them.
 * The bytes are cut into slices, and if every slice survives decoding and encoding unchanged there
 * is nothing to report. Otherwise all slices are decoded again with offsets, and one
 * VariantCounter tallies the bytes behind each character across the whole input before the winners
 * are picked.
 */
#include "encoding/codevariants.h"

#include <algorithm>

namespace {

struct CodeUses
{
    int canonical = 0;
    QHash<QByteArray, int> variants;

    QByteArray preferred() const
    {
        QByteArray best;
        int bestCount = canonical;
        for (auto it = variants.cbegin(); it != variants.cend(); ++it) {
            // A variant must beat the codec's own code outright: with 3 uses each the result stays
            // empty, with 4 against 3 the variant wins. Between variants with equal counts, the
            // one the hash yields first is kept.
            if (it.value() > bestCount) {
                best = it.key();
                bestCount = it.value();
            }
        }
        return best;
    }
};

class VariantCounter
{
public:
    explicit VariantCounter(const TextCodec &codec) : m_codec(codec) {}

    void count(char32_t character, QByteArrayView stored)
    {
        if (character < 0x80)
            return; // ASCII has one code in every encoding counted here
        CodeUses &uses = m_uses[character];
        if (ownCode(character) == stored)
            ++uses.canonical;
        else
            ++uses.variants[stored.toByteArray()];
    }

    QHash<char32_t, QByteArray> preferredCodes() const
    {
        QHash<char32_t, QByteArray> preferred;
        for (auto it = m_uses.cbegin(); it != m_uses.cend(); ++it) {
            const QByteArray code = it->preferred();
            if (!code.isEmpty())
                preferred.insert(it.key(), code);
        }
        return preferred;
    }

private:
    const QByteArray &ownCode(char32_t character)
    {
        // Each character is encoded once and remembered. The reference returned points into the
        // hash, so use it before the next call, which may insert and move entries.
        auto it = m_ownCodes.find(character);
        if (it == m_ownCodes.end()) {
            const char32_t units[] = {character};
            it = m_ownCodes.insert(character, m_codec.encode(QString::fromUcs4(units, 1)).bytes);
        }
        return *it;
    }

    // Held by reference, so the codec must outlive the counter.
    const TextCodec &m_codec;
    QHash<char32_t, QByteArray> m_ownCodes;
    QHash<char32_t, CodeUses> m_uses;
};

// Slices of about a megabyte that end after a line feed, which no character of these
// encodings spans: each is decoded with offsets of its own, whatever the file's size.
QList<QByteArrayView> slicesOf(QByteArrayView bytes)
{
    constexpr qsizetype kSlice = qsizetype(1) << 20;
    QList<QByteArrayView> slices;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = qMin(start + kSlice, bytes.size());
        const qsizetype lineFeed = end < bytes.size() ? bytes.sliced(start, end - start).lastIndexOf('\n') : -1;
        if (lineFeed >= 0)
            end = start + lineFeed + 1;
        slices.append(bytes.sliced(start, end - start));
        // A slice holds at least one byte, even when it is a lone line feed, so the loop moves on.
        start = end;
    }
    return slices;
}

void countCodes(VariantCounter &counter, QByteArrayView bytes, const TextCodec &codec)
{
    QList<qint32> offsets;
    const QString text = codec.decode(bytes, TextCodec::Input::Complete, &offsets).text;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype next = i + width;
        if (!ByteEscape::isAt(text, i)) {
            // A character's bytes run up to where the next one begins, and the last one's to the
            // end of the slice. With offsets 4 and 6, ≒ stored as 0x8790 yields those two bytes.
            // Offsets count from the start of the slice, not of the file.
            const qsizetype end = next < text.size() ? offsets[next] : bytes.size();
            const char32_t character = width == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                                  : text[i].unicode();
            counter.count(character, bytes.sliced(offsets[i], end - offsets[i]));
        }
        i = next;
    }
}

} // namespace

QHash<char32_t, QByteArray> findPreferredCodes(QByteArrayView bytes, const TextCodec &codec)
{
    const QList<QByteArrayView> slices = slicesOf(bytes);
    const auto writtenAsRead = [&codec](QByteArrayView slice) {
        return codec.encode(codec.decode(slice).text).bytes == slice;
    };
    // Empty input has no slices and returns here too. One slice that differs sends them all to the
    // counter, since a majority needs the uses of the codec's own code as well.
    if (std::all_of(slices.cbegin(), slices.cend(), writtenAsRead))
        return {};
    VariantCounter counter(codec);
    for (QByteArrayView slice : slices)
        countCodes(counter, slice, codec);
    return counter.preferredCodes();
}
