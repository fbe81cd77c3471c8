#include "editing/conversions.h"

// Qt's full Unicode case mapping: Latin, full-width Latin, Greek, Cyrillic alike.

QString toUpperCase(QStringView text)
{
    return text.toString().toUpper();
}

QString toLowerCase(QStringView text)
{
    return text.toString().toLower();
}
