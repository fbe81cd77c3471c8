#include "app/recovery.h"

#include "app/encodingpanel.h"
#include "app/frmmdi.h"
#include "app/recoverydialog.h"
#include "document/form1.h"
#include "platform/services.h"

#include <QStatusBar>

namespace {
constexpr int kFailureShownMs = 15000;
}

Recovery::Recovery(frmMDI &frame, const QString &root, Autosaver::Delays delays)
    : m_frame(frame), m_session(root), m_autosaver(m_session, delays)
{
    connect(&frame, &frmMDI::documentLoaded, this, [this](Form1 *document) { m_autosaver.watch(*document); });
    connect(&m_autosaver, &Autosaver::writeFailed, this, &Recovery::showWriteFailure);
}

void Recovery::offerRecovered()
{
    const QList<RecoveredFile> files = m_session.claimOrphans();
    if (files.isEmpty())
        return;
    RecoveryDialog::Actions actions{[this](const RecoveredFile &file) { restore(file); },
                                    [this](const RecoveredFile &file) { m_session.discard(file); }};
    auto *dialog = new RecoveryDialog(files, std::move(actions), m_frame.platform().messages, &m_frame);
    dialog->show();
}

void Recovery::restore(const RecoveredFile &file)
{
    const RecoveryRecord &record = *file.record;
    Form1 *document = m_frame.createDocument();
    document->setCaption(record.caption);
    document->document().assign(record.text);
    document->setFileFormat(record.format);
    document->setIsChanged(true);
    const QString adopted = m_session.adopt(file);
    if (!adopted.isEmpty())
        m_autosaver.watchRestored(*document, adopted);
}

void Recovery::end()
{
    m_autosaver.waitUntilWritten();
    m_session.end();
}

void Recovery::keepUnsavedWork()
{
    for (Form1 *document : m_frame.documents()) {
        if (document->IsChanged())
            m_autosaver.saveNow(*document);
    }
    m_autosaver.waitUntilWritten();
}

void Recovery::showWriteFailure(const QString &error)
{
    m_frame.statusBar()->showMessage(
        QStringLiteral("復元用の控えを書き込めません（%1）。編集はそのまま続けられます。").arg(error),
        kFailureShownMs);
}
