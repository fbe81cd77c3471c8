/*
 * Pairs menu item names with text mappings in a constant table, whose static storage keeps the
 * returned span valid.
 */
#include "editing/conversions.h"

namespace {
constexpr ConversionCommand commands[] = {
    {"Edithiragana", toHiragana},
    {"Editkatakana", toKatakana},
    {"EditBigfont", toUpperCase},
    {"EditSmallfont", toLowerCase},
    {"EditorZenkaku", toFullWidth},
    {"EditorHankaku", toHalfWidth},
};
}

std::span<const ConversionCommand> conversionCommands()
{
    return commands;
}
