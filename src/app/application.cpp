#include "app/application.h"

#include "app/lazyiconstyle.h"
#include "app/pngicon.h"
#include "app/qtplatform.h"
#include "app/startupnotice.h"
#include "app/translations.h"
#include "platform/filenames.h"
#include "platform/freedmemory.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

namespace {
// Window managers draw a window's own icon at 64 pixels at most; launchers and docks take
// the larger sizes from the installed theme through the desktop entry. Loading 128 and 256
// here would keep a third of a megabyte of pixels for nothing.
QIcon programIcon()
{
    QStringList files;
    for (int size : {16, 32, 48, 64})
        files.append(QStringLiteral(":/icons/hicolor/%1x%1/apps/mizuhane.png").arg(size));
    return pngIcon(files);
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
    // The first document before the frame is shown: the frame's first picture holds it,
    // and the document's face is loaded once, not after a first paint without it.
    frame.createDocument();
    frame.show();
    editor.files().settleInterruptedSaves();
    for (const QString &file : files)
        editor.files().openPath(file);
}

MizuhaneInstance::MizuhaneInstance(PlatformServices &platform)
    : m_frame(platform), m_editor(m_frame), m_recovery(m_frame), m_sessionFrame(m_frame, m_editor)
{
    QObject::connect(&m_signals, &TerminationSignals::received, &m_frame, [this] { terminate(); });
}

void MizuhaneInstance::start(const QStringList &files)
{
    startFrame(m_frame, m_editor, files);
    m_sessionFrame.serve();
    // Once the event loop runs, so that the frame and its documents are on screen below
    // the dialog.
    QTimer::singleShot(0, &m_recovery, &Recovery::offerRecovered);
}

void MizuhaneInstance::terminate()
{
    m_terminated = true;
    m_editor.cancelPrintJob();
    m_recovery.keepUnsavedWork();
    QCoreApplication::exit(0);
}

void MizuhaneInstance::end()
{
    m_sessionFrame.stopServing(); // before the wait for the last recovery write
    if (!m_terminated)
        m_recovery.end();
}

int runMizuhane(int argc, char *argv[])
{
    returnLargeBlocksWhenFreed();
    QApplication app(argc, argv);
    QApplication::setStyle(new LazyIconStyle);
    QApplication::setApplicationName(QStringLiteral("Mizuhane"));
    QApplication::setApplicationDisplayName(QString());
    Q_INIT_RESOURCE(icons);
    QApplication::setWindowIcon(programIcon());
    installJapaneseTranslations(app);

    // The desktop entry passes the files chosen in a file manager (Exec=mizuhane %F); a frame
    // already running in the session takes them, and this process ends before it has made a
    // window or touched the recovery folder. Their names are taken as bytes:
    // QApplication::arguments() loses those that are not UTF-8.
    const StartRequest request = StartRequest::parse(commandLineFiles(argc, argv));
    if (!request.newWindow && SessionFrame::handOff(request.files)) {
        endStartupNotice();
        return 0;
    }

    QtPlatform platform;
    MizuhaneInstance instance(platform.services());
    frmMDI &frame = instance.frame();
    platform.setOwner(&frame);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame, [&frame](QSessionManager &manager) {
        if (!frame.shutdown())
            manager.cancel();
    });
    instance.start(request.files);
    // Start-up parses font and icon tables and then drops them; their pages go back as
    // soon as the event loop runs.
    QTimer::singleShot(0, &frame, returnFreedMemory);
    const int status = app.exec();
    instance.end();
    return status;
}
