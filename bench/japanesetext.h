#pragma once

#include <QByteArray>
#include <QString>

#include <span>

// A deterministic Japanese diary of about `utf8Bytes` bytes in UTF-8: kana, kanji, digits
// and punctuation in CR LF lines of about 40 characters, as a real 20 MB file would be.
inline QString japaneseDiary(qsizetype utf8Bytes)
{
    static const char16_t *const words[] = {u"今日は", u"朝から", u"雨が", u"降っていた。", u"駅前の", u"喫茶店で",
                                            u"コーヒーを", u"飲みながら", u"日記を", u"書く。", u"、", u"明日",
                                            u"１２時に", u"ソフトウェアの", u"リリース", u"ノートを", u"まとめる。"};
    QString text;
    text.reserve(utf8Bytes / 3 + 64);
    quint32 state = 2024;
    qsizetype bytes = 0;
    qsizetype column = 0;
    while (bytes < utf8Bytes) {
        state = state * 1664525u + 1013904223u;
        const QString word = QString::fromUtf16(words[(state >> 16) % std::size(words)]);
        text += word;
        bytes += word.size() * 3;
        column += word.size();
        if (column >= 40) {
            text += u"\r\n";
            bytes += 2;
            column = 0;
        }
    }
    return text;
}

// Exactly `units` UTF-16 units of the pieces in a fixed pseudo-random order, in CR LF lines
// of about 40 characters.
inline QString shuffledLines(qsizetype units, std::span<const QString> pieces)
{
    QString text;
    text.reserve(units + 16);
    quint32 state = 12345;
    qsizetype column = 0;
    while (text.size() < units) {
        state = state * 1103515245u + 12345u;
        const QString &piece = pieces[(state >> 16) % pieces.size()];
        text += piece;
        column += piece.size();
        if (column >= 40) {
            text += u"\r\n";
            column = 0;
        }
    }
    text.truncate(units);
    return text;
}

inline constexpr qsizetype kTwentyMegabytes = 20 * 1000 * 1000;
