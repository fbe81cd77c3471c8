#include "app/sessionframe.h"

#include "app/editor.h"
#include "app/frmmdi.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {
// Long enough for a frame busy with a page of work, short enough that a frame that hangs
// only delays the start of a frame of one's own.
constexpr int kHandOffTimeoutMs = 5000;
} // namespace

const QString SessionFrame::ServiceName = QStringLiteral("org.example.mizuhane.Mizuhane");
const QString SessionFrame::ObjectPath = QStringLiteral("/org/example/mizuhane/Frame");

SessionFrame::SessionFrame(frmMDI &frame, Editor &editor) : m_frame(frame), m_editor(editor) {}

SessionFrame::~SessionFrame()
{
    stopServing();
}

void SessionFrame::stopServing()
{
    if (!m_served)
        return;
    m_served = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(ServiceName);
    bus.unregisterObject(ObjectPath);
}

bool SessionFrame::handOff(const QStringList &files)
{
    // A name with bytes that are no part of UTF-8 cannot cross the bus as a string.
    if (std::any_of(files.cbegin(), files.cend(), [](const QString &file) { return !file.isValidUtf16(); }))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(ServiceName))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceName, ObjectPath, QStringLiteral("org.example.mizuhane.Frame"),
                                                      QStringLiteral("OpenFiles"));
    call << files;
    return bus.call(call, QDBus::Block, kHandOffTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

void SessionFrame::serve()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots))
        return;
    // The object first: once the name shows, a call finds it.
    m_served = bus.registerService(ServiceName);
    if (!m_served)
        bus.unregisterObject(ObjectPath); // another frame serves this session
}

void SessionFrame::OpenFiles(const QStringList &paths)
{
    // Answered at once; the files open after, so that a question about one of them (a long
    // file) does not hold the process that handed them over.
    QTimer::singleShot(0, this, [this, paths] { open(paths); });
}

void SessionFrame::open(const QStringList &paths)
{
    raiseFrame();
    if (paths.isEmpty()) {
        m_frame.commands().run(QStringLiteral("mnuFileNew"));
        return;
    }
    for (const QString &path : paths)
        m_editor.files().openPath(path);
}

void SessionFrame::raiseFrame()
{
    if (m_frame.isMinimized())
        m_frame.showNormal();
    m_frame.raise();
    m_frame.activateWindow();
}

StartRequest StartRequest::parse(const QStringList &arguments)
{
    StartRequest request;
    bool options = true;
    for (const QString &argument : arguments) {
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && argument == QLatin1String("--new-window")) {
            request.newWindow = true;
        } else {
            request.files << QFileInfo(argument).absoluteFilePath();
        }
    }
    return request;
}
