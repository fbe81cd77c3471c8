#pragma once

#include "fuzzinput.h"

#include <QString>

// Characters that Japanese text and the editor's own code treat specially: breaks, ASCII
// with its full-width forms, kana of both kinds and widths with sound marks, code page
// 932's duplicated and disputed characters, characters outside the BMP (whose halves
// also come alone), the byte escapes and other surrogates.
inline QString japaneseAlphabet()
{
    return QStringLiteral("aAzZ09 \t\r\n\r\n~\\!?.,'\"-_"
                          "ａＡ０　！？＼～￥"
                          "あいうかがぱぁゃっゔゝゞをん"
                          "アイウカガパァャッヴヵヶヰヱヲンー"
                          "ｱｲｳｶｯｬｰﾞﾟ｡｢｣､･"
                          "゛゜ヽヾ・"
                          "漢字日本語髙﨑①Ⅰ≒∵纊〜－−‖∥￢¬‾¦"
                          "ΑαДд¥ÄäßẞİŉǅΣς"
                          "\u0301\u3099\u309A\u00A0\u2028\u2029\uFEFF\uFFFD\uFDD0\uE000"
                          "😀𠮷🇯🇵")
           + QChar(0xDC80) + QChar(0xDCFF) + QChar(0xD800) + QChar(0xDFFF) + QChar(u'\0');
}

// The first byte chooses: a few characters, which make many overlapping matches, or the
// whole alphabet.
inline QString fewOrJapaneseAlphabet(FuzzInput &input, const QString &few)
{
    return input.byte() % 2 ? few : japaneseAlphabet();
}
