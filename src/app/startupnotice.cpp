#include "app/startupnotice.h"

#include <QGuiApplication>

namespace {
void sendToRoot(const QByteArray &message);
}

QByteArray startupRemoveMessage(const QByteArray &id)
{
    QByteArray value;
    for (const char c : id) {
        if (c == ' ' || c == '"' || c == '\\')
            value += '\\';
        value += c;
    }
    return "remove: ID=" + value;
}

void endStartupNotice()
{
    const QByteArray id = qgetenv("DESKTOP_STARTUP_ID");
    if (id.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    sendToRoot(startupRemoveMessage(id));
    qunsetenv("DESKTOP_STARTUP_ID");
}

// Last in the file: X11's headers define macros (None, Bool, Status) that clash with Qt's names.
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

namespace {
// In client messages of 20 bytes, the first of type _NET_STARTUP_INFO_BEGIN, the others
// _NET_STARTUP_INFO, the whole ending with its NUL; from a window of the sender's own.
void sendToRoot(const QByteArray &message)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    const Window root = DefaultRootWindow(display);
    const Window sender = XCreateSimpleWindow(display, root, -100, -100, 1, 1, 0, 0, 0);
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    const QByteArray bytes = message + '\0';
    for (qsizetype at = 0; at < bytes.size(); at += 20) {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = sender;
        event.xclient.message_type = at == 0 ? begin : more;
        event.xclient.format = 8;
        std::memcpy(event.xclient.data.b, bytes.constData() + at, size_t(std::min<qsizetype>(20, bytes.size() - at)));
        XSendEvent(display, root, False, PropertyChangeMask, &event);
    }
    XDestroyWindow(display, sender);
    XFlush(display);
}
}
#else
namespace {
void sendToRoot(const QByteArray &)
{
}
}
#endif
