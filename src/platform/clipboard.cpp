/*
 * Implements the clipboard operations over Qt's application-wide clipboard, keeping no state of
 * its own. The selection methods first ask whether the platform has a selection, and do nothing or
 * return an empty string when it has none.
 */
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
    // QClipboard::setText() would drop the picture too; carry only image formats over
    // (never X11's own targets such as TARGETS or TIMESTAMP, which are no data).
    auto *data = new QMimeData;
    // The held data belongs to the clipboard, so what is kept must be copied out before
    // setMimeData() replaces it.
    if (const QMimeData *held = systemClipboard()->mimeData()) {
        const QStringList formats = held->formats();
        for (const QString &format : formats) {
            if (format.startsWith(QLatin1String("image/")))
                data->setData(format, held->data(format));
        }
        if (held->hasImage())
            data->setImageData(held->imageData());
    }
    data->setText(text);
    // The clipboard takes ownership of data, so it is not deleted here.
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

void QtClipboard::setSelectionText(const QString &text)
{
    if (systemClipboard()->supportsSelection())
        systemClipboard()->setText(text, QClipboard::Selection);
}

QString QtClipboard::selectionText() const
{
    return systemClipboard()->supportsSelection() ? systemClipboard()->text(QClipboard::Selection) : QString();
}

void QtClipboard::releaseSelectionText(const QString &text)
{
    QClipboard *clipboard = systemClipboard();
    // Equal text is not enough: another program may have selected the same words, and
    // ownsSelection() keeps its selection from being cleared.
    if (clipboard->supportsSelection() && clipboard->ownsSelection() && clipboard->text(QClipboard::Selection) == text)
        clipboard->clear(QClipboard::Selection);
}
