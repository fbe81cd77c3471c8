#include "app/application.h"

#include "app/qtplatform.h"
#include "app/translations.h"
#include "platform/filenames.h"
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

QStringList commandLineFiles(int argc, char *argv[])
{
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files.append(FileNames::fromNative(QByteArray(argv[i])));
    return files;
}

void startFrame(frmMDI &frame, Editor &editor, const QStringList &files)
{
    frame.show();
    frame.createDocument();
    editor.files().settleInterruptedSaves();
    for (const QString &file : files)
        editor.files().openPath(file);
}

MizuhaneInstance::MizuhaneInstance(PlatformServices &platform)
    : m_frame(platform), m_editor(m_frame), m_recovery(m_frame)
{
}

void MizuhaneInstance::start(const QStringList &files)
{
    startFrame(m_frame, m_editor, files);
    // Once the event loop runs, so that the frame and its documents are on screen below
    // the dialog.
    QTimer::singleShot(0, &m_recovery, &Recovery::offerRecovered);
}

void MizuhaneInstance::end()
{
    m_recovery.end();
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
    MizuhaneInstance instance(platform.services());
    frmMDI &frame = instance.frame();
    platform.setOwner(&frame);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame, [&frame](QSessionManager &manager) {
        if (!frame.shutdown())
            manager.cancel();
    });
    // The desktop entry passes the files chosen in a file manager (Exec=mizuhane %F). Their
    // names are taken as bytes: QApplication::arguments() loses those that are not UTF-8.
    instance.start(commandLineFiles(argc, argv));
    // Start-up parses font and icon tables and then drops them; their pages go back as
    // soon as the event loop runs.
    QTimer::singleShot(0, &frame, returnFreedMemory);
    const int status = app.exec();
    instance.end();
    return status;
}
