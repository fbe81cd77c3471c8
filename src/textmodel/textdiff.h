#pragma once

#include "textmodel/textedit.h"

#include <QStringView>

// The places where after differs from before, as the edit that turns before into after.
// Equal stretches are found again after each difference within a short reach, so that
// a replace all of many short words yields one short span per occurrence; what differs
// past that reach is kept in spans of growing size.
TextEdit diffTexts(QStringView before, QStringView after);
