#pragma once

#include <QByteArray>

// The launcher's startup notice (the busy pointer a desktop shows from a click on the
// program until its window appears) ends when the program's first window maps. A start
// that hands its files to the running frame maps none: it ends the notice itself, with the
// "remove" message of the startup-notification protocol for DESKTOP_STARTUP_ID. Nothing
// happens without that variable or off X11.
void endStartupNotice();

// "remove: ID=<id>" as the protocol writes it, the value quoted where it needs to be.
QByteArray startupRemoveMessage(const QByteArray &id);
