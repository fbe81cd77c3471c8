/*
 * Decodes each listed picture strictly as PNG and gathers the pixmaps, in list order, into one
 * icon.
 */
#include "app/pngicon.h"

#include <QImageReader>
#include <QPixmap>

QIcon pngIcon(const QStringList &files)
{
    QIcon icon;
    for (const QString &file : files) {
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
