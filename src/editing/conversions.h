#pragma once

#include <QString>
#include <QStringView>

#include <span>

// The character-class conversions of the whole text. Each maps a string as a Japanese
// system's locale mappings do, leaving every character outside its class (kanji, CR, LF
// among them) as it is.

// ASCII, ¥ and half-width katakana and punctuation → full-width; ｶﾞ becomes ガ.
QString toFullWidth(QStringView text);
// Full-width Latin, digits, punctuation, katakana → half-width; ガ becomes ｶﾞ.
QString toHalfWidth(QStringView text);
// Full-width katakana → hiragana; half-width katakana, ヴ, ヵ and ヶ stay.
QString toHiragana(QStringView text);
// Hiragana → katakana, small kana included.
QString toKatakana(QStringView text);
QString toUpperCase(QStringView text);
QString toLowerCase(QStringView text);

using TextMapping = QString (*)(QStringView text);

// One conversion command: the objectName of its menu item and its mapping.
struct ConversionCommand
{
    const char *objectName;
    TextMapping mapping;
};

// The six conversion commands in menu order.
std::span<const ConversionCommand> conversionCommands();
