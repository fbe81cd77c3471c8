#pragma once

#include "app/editor.h"
#include "app/frmmdi.h"
#include "app/recovery.h"
#include "document/form1.h"
#include "recovery/recoveryrecord.h"
#include "support/fakeplatform.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The real frame with its commands and its recovery, over the platform doubles, with a
// state folder of its own and a short autosave delay; started as the application starts.
struct RecoveryFixture
{
    static constexpr std::chrono::milliseconds kDelay{300};

    explicit RecoveryFixture(const QString &root = QString(), std::chrono::milliseconds delay = kDelay)
        : recovery(frame, root.isEmpty() ? state.filePath(QStringLiteral("recovery")) : root, delay)
    {
        frame.show();
        frame.createDocument();
    }

    void trigger(const QString &name) { frame.findChild<QAction *>(name)->trigger(); }
    Form1 *active() const { return frame.activeDocument(); }
    QString recoveryFile() { return recovery.autosaver().recoveryFile(*active()); }

    static std::optional<RecoveryRecord> read(const QString &path)
    {
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return decodeRecoveryRecord(file.readAll());
    }
    // The text of the recovery file, "" while there is none.
    static QString textIn(const QString &path)
    {
        const auto record = read(path);
        return record ? record->text : QString();
    }

    QTemporaryDir state;
    FakePlatform platform;
    frmMDI frame{platform.services};
    Editor editor{frame};
    Recovery recovery;
};
