#pragma once

#include "app/editor.h"
#include "app/frmmdi.h"
#include "document/form1.h"
#include "support/fakeplatform.h"

#include <QAction>
#include <QTest>

// The real frame with every command wired, over the platform doubles, started as the
// application starts: the frame, then the first document "無題0".
struct FrameFixture
{
    FakePlatform platform;
    // The settings a start finds, in place before the frame reads them.
    const QMap<QString, QString> &startSettings;
    frmMDI frame{platform.services};
    Editor editor{frame};

    explicit FrameFixture(const QMap<QString, QString> &settings = {})
        : startSettings(platform.settings.values = settings)
    {
        frame.show();
        frame.createDocument();
    }

    QAction *action(const QString &name) const
    {
        QAction *found = frame.findChild<QAction *>(name);
        if (!found)
            qFatal("no action %s", qPrintable(name));
        return found;
    }
    void trigger(const QString &name) { action(name)->trigger(); }
    // Shortcuts act only in the active window.
    bool activateFrame()
    {
        frame.activateWindow();
        return QTest::qWaitForWindowActive(&frame);
    }
    Form1 *active() const { return frame.activeDocument(); }
    TextControl *text() const { return active()->Text1(); }
};
