#pragma once

#include <QIcon>
#include <QStringList>

// An icon of our own PNG pictures, read by the PNG reader built into QtGui. Given a file
// name, QIcon asks every image plug-in whether it reads the file, which loads each of them
// (GIF, ICO, JPEG and the libraries behind them) at start.
QIcon pngIcon(const QStringList &files);
