/*
 * Gives Qt an icon that holds only the request, and asks the base style for the real one when the
 * icon is first painted, measured or queried. The engine's overrides pass through icon(), which
 * makes the answer once and keeps it.
 */
#include "app/lazyiconstyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {
// Asks the style for its icon at the first use. The widget it was asked for is kept for
// the style's choices (its direction); the option is not, as the caller's goes.
class StandardIconEngine final : public QIconEngine
{
public:
    StandardIconEngine(const QStyle *style, QStyle::StandardPixmap which, const QWidget *widget)
        : m_style(const_cast<QStyle *>(style)), m_which(which), m_widget(const_cast<QWidget *>(widget)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Even this question makes the real icon, as only the style knows whether it has one.
    bool isNull() override { return icon().isNull(); }
    QIconEngine *clone() const override { return new StandardIconEngine(*this); }

private:
    const QIcon &icon()
    {
        // A flag and not a test of the icon, so a style that answers with a null icon is asked
        // just once.
        if (!m_made) {
            m_icon = m_style ? m_style->standardIcon(m_which, nullptr, m_widget) : QIcon();
            m_made = true;
        }
        return m_icon;
    }

    // An icon can outlive both objects. A deleted style then gives an empty icon, and a deleted
    // widget is passed on as null.
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<QWidget> m_widget;
    QIcon m_icon;
    bool m_made = false;
};
}

QIcon LazyIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    Q_UNUSED(option)
    return QIcon(new StandardIconEngine(baseStyle(), standardIcon, widget));
}
