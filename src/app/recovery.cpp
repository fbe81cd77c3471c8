/*
 * Ties the frame's documents to autosaving and brings back work left by earlier sessions. Loaded
 * documents go to the autosaver; files claimed at start go to a RecoveryDialog, whose choices come
 * back as restore or the session's discard. Shutdown goes through end or keepUnsavedWork, and both
 * wait for the autosaver's writes.
 */
#include "app/recovery.h"

#include "app/encodingpanel.h"
#include "app/frmmdi.h"
#include "app/recoverydialog.h"
#include "document/form1.h"
#include "platform/messagebox.h"
#include "platform/services.h"
#include "recovery/restoredformat.h"

#include <QStatusBar>

namespace {
constexpr int kFailureShownMs = 15000;

QString changedSinceWarning(const QString &path)
{
    return QStringLiteral("「%1」は、この文書の復元用の控えが書かれた後に、ほかのプログラムによって変更されたか、置き換えられています。").arg(path)
           + QStringLiteral("\r\n復元した文書は、その変更を含んでいません。上書きして保存するときには確認します。");
}
} // namespace

Recovery::Recovery(frmMDI &frame, const QString &root, std::chrono::milliseconds autosaveDelay)
    : m_frame(frame), m_session(root), m_autosaver(m_session, autosaveDelay)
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
    // The record is dereferenced unchecked, so the file must be intact;
    // RecoveryDialog::restoreChecked skips damaged ones before calling here.
    const RecoveryRecord &record = *file.record;
    RestoredFormat restored = restoredFormat(record);
    // An untitled document gets a number of this run, so that no two share a caption.
    Form1 *document = m_frame.createDocument(record.path.isEmpty() ? m_frame.nextUntitledCaption() : record.caption);
    document->document().assign(record.text);
    document->setFileFormat(std::move(restored.format));
    // Set after the text is assigned: the restored text is not saved yet, and keepUnsavedWork
    // passes over documents that are not marked as changed.
    document->setIsChanged(true);
    const QString adopted = m_session.adopt(file);
    if (!adopted.isEmpty())
        m_autosaver.watchRestored(*document, adopted);
    // Last: a message box runs the event loop, where an autosave of the document must find
    // the recovery file it was restored from, not write one beside it.
    if (restored.changedSince)
        m_frame.platform().messages.show(changedSinceWarning(record.path), QString(), MessageStyle::Warning);
}

void Recovery::end()
{
    // Pending writes finish before the session ends, so none is still under way when it goes.
    m_autosaver.waitUntilWritten();
    m_session.end();
}

void Recovery::keepUnsavedWork()
{
    // saveNow is called for every changed document first, and a single wait afterwards covers all
    // the writes.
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
