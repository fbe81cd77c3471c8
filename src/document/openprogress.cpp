/*
 * Shows the reading's progress in an application-modal QProgressDialog of 1000 steps, and tells
 * through update whether the user has cancelled.
 */
#include "document/openprogress.h"

#include <QApplication>

namespace {
constexpr int kSteps = 1000;
}

OpenProgress::OpenProgress(const QString &path)
    : m_dialog(u'「' + path + QStringLiteral("」を読み込んでいます…"), QStringLiteral("キャンセル"), 0, kSteps,
               QApplication::activeWindow())
{
    m_dialog.setObjectName(QStringLiteral("frmOpenProgress"));
    m_dialog.setWindowTitle(QStringLiteral("読み込み中"));
    // Modal, so that setValue lets the window paint and the button be pressed.
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setMinimumDuration(0);
    // Without these two settings, reaching the last step would reset and hide the dialog.
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
}

bool OpenProgress::update(qint64 done, qint64 total)
{
    // 8 MiB of 32 gives step 250; a total of 0 shows as full.
    m_dialog.setValue(total > 0 ? int(qMin(done, total) * kSteps / total) : kSteps);
    return !m_dialog.wasCanceled();
}
