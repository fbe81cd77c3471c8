#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A property a fuzz target holds the code to: on failure it says which, and aborts so that
// libFuzzer (or the corpus replay) keeps the input.
#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)

// Reads a fuzzer's bytes as a little program: numbers, choices and strings, each taken off
// the front. Once the bytes run out every read gives 0 or an empty string.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_at >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }
    uint16_t word() { return uint16_t(byte() | byte() << 8); }
    // A number in [0, bound).
    int below(int bound) { return bound <= 0 ? 0 : int(word() % unsigned(bound)); }

    QByteArray bytes(int maxLength)
    {
        const int length = std::min<int>(below(maxLength + 1), int(m_size - std::min(m_at, m_size)));
        QByteArray out(reinterpret_cast<const char *>(m_data + m_at), length);
        m_at += size_t(length);
        return out;
    }

    // A string of at most maxLength units. Most bytes pick a character from alphabet, so
    // that short inputs already meet the characters the code treats specially; a byte of
    // 0xF0 or more is followed by a raw UTF-16 unit, which reaches every other character
    // and lone surrogates.
    QString text(int maxLength, const QString &alphabet)
    {
        const int length = below(maxLength + 1);
        QString out;
        out.reserve(length);
        while (out.size() < length && !atEnd()) {
            const uint8_t pick = byte();
            if (pick >= 0xF0 || alphabet.isEmpty())
                out.append(QChar(char16_t(word())));
            else
                out.append(alphabet[pick % alphabet.size()]);
        }
        trace(out);
        return out;
    }

    // Everything not read yet.
    QByteArray rest()
    {
        const size_t from = std::min(m_at, m_size);
        m_at = m_size;
        return QByteArray(reinterpret_cast<const char *>(m_data + from), qsizetype(m_size - from));
    }

private:
    // With FUZZ_TRACE set, every string read is printed, to see what a kept input does.
    static void trace(const QString &text)
    {
        static const bool on = std::getenv("FUZZ_TRACE") != nullptr;
        if (!on)
            return;
        std::fputs("text:", stderr);
        for (const QChar c : text)
            std::fprintf(stderr, c.unicode() >= 0x20 && c.unicode() < 0x7F ? "%c" : "\\u%04X", c.unicode());
        std::fputs("\n", stderr);
    }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};
