/*
 * Shows the keyboard's lock state in two labels owned by others. An application-wide event filter
 * calls refresh(), which reads the whole state anew rather than toggling a remembered one, so a
 * missed key press cannot leave the labels wrong for good.
 */
#include "app/lockindicators.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {
struct LockState
{
    bool caps = false;
    bool num = false;
};
// Declared here, defined at the end, where the X11 headers can no longer disturb the code above.
LockState readLockState();
}

LockIndicators::LockIndicators(QLabel *caps, QLabel *num, QObject *parent)
    : QObject(parent), m_caps(caps), m_num(num)
{
    qApp->installEventFilter(this);
    refresh();
}

void LockIndicators::refresh()
{
    const LockState state = readLockState();
    m_caps->setText(state.caps ? QStringLiteral("CAPS") : QString());
    m_num->setText(state.num ? QStringLiteral("NUM") : QString());
}

bool LockIndicators::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            refresh();
    } else if (event->type() == QEvent::ApplicationActivate) {
        // Lock keys pressed while another application was active never arrived here.
        refresh();
    }
    return QObject::eventFilter(watched, event);
}

// Last in the file: X11's headers define macros (KeyRelease, None, Bool) that clash with Qt's names.
#if __has_include(<X11/XKBlib.h>)
#include <X11/XKBlib.h>

namespace {
LockState readLockState()
{
    // Null, or a platform other than xcb, leaves display null and both labels blank.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->display() : nullptr;
    if (display) {
        // Bit 0x1 is read as caps and 0x2 as num: a value of 2 shows NUM alone.
        unsigned int indicators = 0;
        if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) == Success)
            return {bool(indicators & 0x1), bool(indicators & 0x2)};
    }
    return {};
}
}
#else
namespace {
LockState readLockState()
{
    return {};
}
}
#endif
