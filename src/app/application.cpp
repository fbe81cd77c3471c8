#include "app/application.h"

#include "app/editor.h"
#include "app/frmmdi.h"
#include "app/qtplatform.h"
#include "app/translations.h"
#include "platform/freedmemory.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <QTimer>

namespace {
// Window managers draw a window's own icon at 64 pixels at most; launchers and docks take
// the larger sizes from the installed theme through the desktop entry. Loading 128 and 256
// here would keep a third of a megabyte of pixels for nothing.
QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/mizuhane.png").arg(size), QSize(size, size));
    return icon;
}
}

void startFrame(frmMDI &frame, Editor &editor, const QStringList &files)
{
    frame.show();
    frame.createDocument();
    for (const QString &file : files)
        editor.files().openPath(file);
}

int runMizuhane(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mizuhane"));
    QApplication::setApplicationDisplayName(QString());
    Q_INIT_RESOURCE(icons);
    QApplication::setWindowIcon(programIcon());
    installJapaneseTranslations(app);

    QtPlatform platform;
    frmMDI frame(platform.services());
    platform.setOwner(&frame);
    Editor editor(frame);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame, [&frame](QSessionManager &manager) {
        if (!frame.shutdown())
            manager.cancel();
    });
    // The desktop entry passes the files chosen in a file manager (Exec=mizuhane %F).
    startFrame(frame, editor, QApplication::arguments().mid(1));
    // Start-up parses font and icon tables and then drops them; their pages go back as
    // soon as the event loop runs.
    QTimer::singleShot(0, &frame, returnFreedMemory);
    return app.exec();
}
