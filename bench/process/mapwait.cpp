// Starts a program and tells how long it took until a top-level window whose title
// contains the given text was mapped:
//   bench_mapwait <title> <program> [arguments...]
// prints "<milliseconds> <pid> <window id>" and leaves the program running. It listens on
// the root window before the program starts, so no poll interval blurs the figure.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string property(Display *display, Window window, Atom name, Atom type)
{
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &actualType, &format, &count,
                           &after, &data) != Success || !data)
        return {};
    std::string value(reinterpret_cast<char *>(data), count);
    XFree(data);
    return value;
}

std::string title(Display *display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const std::string name = property(display, window, netName, utf8);
    return name.empty() ? property(display, window, XA_WM_NAME, AnyPropertyType) : name;
}

bool isViewable(Display *display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <title> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    alarm(60); // a program that never shows its window ends the wait

    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own chatter must not mix with the figures on standard output.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        Window window = 0;
        if (event.type == CreateNotify) // a title set after mapping arrives as a property change
            XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
        else if (event.type == MapNotify)
            window = event.xmap.window;
        else if (event.type == PropertyNotify && isViewable(display, event.xproperty.window))
            window = event.xproperty.window;
        if (window && title(display, window).find(argv[1]) != std::string::npos) {
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
            std::printf("%.1f %d %lu\n", elapsed.count(), int(pid), window);
            return 0;
        }
    }
}
