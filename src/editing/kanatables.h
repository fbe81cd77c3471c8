#pragma once

#include <QString>
#include <QStringView>

// Hiragana and katakana lie 0x60 apart, row for row.
namespace kanatables {

inline constexpr char16_t katakanaOffset = u'ア' - u'あ';

// Maps every UTF-16 unit on its own; for mappings that keep the length.
template <typename UnitMap>
QString mapEachUnit(QStringView text, UnitMap map)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (const QChar c : text)
        *out++ = map(c.unicode());
    return result;
}

} // namespace kanatables
