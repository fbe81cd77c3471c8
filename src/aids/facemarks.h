#pragma once

#include <QStringList>

// The rows of the face-mark picker, in their order.
const QStringList &faceMarks();
