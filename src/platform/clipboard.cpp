#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
QClipboard *systemClipboard() { return QGuiApplication::clipboard(); }
}

void QtClipboard::clear()
{
    systemClipboard()->clear();
}

void QtClipboard::setText(const QString &text)
{
    // QClipboard::setText() would drop every other format; copy them over instead.
    auto *data = new QMimeData;
    if (const QMimeData *held = systemClipboard()->mimeData()) {
        const QStringList formats = held->formats();
        for (const QString &format : formats) {
            if (!format.startsWith(QLatin1String("text/plain")))
                data->setData(format, held->data(format));
        }
        if (held->hasImage())
            data->setImageData(held->imageData());
    }
    data->setText(text);
    systemClipboard()->setMimeData(data);
}

QString QtClipboard::text() const
{
    return systemClipboard()->text();
}

bool QtClipboard::hasText() const
{
    const QMimeData *held = systemClipboard()->mimeData();
    return held && held->hasText();
}
