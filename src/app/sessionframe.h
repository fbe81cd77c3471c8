#pragma once

#include <QObject>
#include <QStringList>

class Editor;
class frmMDI;

// One frame per desktop session: the first frame serves its name on the session bus, and a
// later `mizuhane FILE…` hands the files to it and ends, before it has made a window or a
// recovery session of its own. `--new-window` starts a frame whatever runs. Without a
// session bus every start makes its own frame, as before.
class SessionFrame final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.mizuhane.Frame")
public:
    static const QString ServiceName;
    static const QString ObjectPath;

    SessionFrame(frmMDI &frame, Editor &editor);
    ~SessionFrame() override;

    // Gives the files (absolute paths) to the frame that serves this session; false when
    // there is none or it did not answer, and this process must start its own.
    static bool handOff(const QStringList &files);
    // Serves the frame on the session bus, unless another frame already does.
    void serve();
    // The frame is ending: later starts make frames of their own.
    void stopServing();

public Q_SLOTS:
    // Opens each file in a document of the frame (none: a new document) and raises it.
    Q_SCRIPTABLE void OpenFiles(const QStringList &paths);

private:
    void open(const QStringList &paths);
    void raiseFrame();

    frmMDI &m_frame;
    Editor &m_editor;
    bool m_served = false;
};

// What the command line asks for: the files to open and whether to start a frame of one's
// own. "--new-window" before the files (or before "--") is the only option; anything else
// names a file, taken from the current folder when relative.
struct StartRequest
{
    QStringList files;
    bool newWindow = false;

    static StartRequest parse(const QStringList &arguments);
};
