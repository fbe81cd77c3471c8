#pragma once

#include <cstdint>
#include <cstring>

// The first CR or LF byte (and, when asked, ESC) from begin on, or end: eight bytes at a time,
// as a line map walks its file's bytes line by line.
inline const char *findBreakByte(const char *begin, const char *end, bool escapes = false)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const auto has = [](std::uint64_t word, unsigned char byte) {
        const std::uint64_t x = word ^ (ones * byte);
        return (x - ones) & ~x & highs;
    };
    const char *at = begin;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        if (has(word, '\n') | has(word, '\r') | (escapes ? has(word, 0x1b) : 0))
            break;
    }
    for (; at < end; ++at) {
        if (*at == '\n' || *at == '\r' || (escapes && *at == '\x1b'))
            return at;
    }
    return end;
}
