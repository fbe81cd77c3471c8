#pragma once

#include <QProgressDialog>
#include <QString>

// The window that shows how far the reading of a large file has come, with a button that
// stops it. It keeps the other windows from input while it is up, as a modal dialog would.
class OpenProgress
{
public:
    // Files smaller than this open too fast to need one.
    static constexpr qint64 ShownFrom = qint64(16) << 20;

    explicit OpenProgress(const QString &path);
    // Shows done of total; false once the user has stopped the reading.
    bool update(qint64 done, qint64 total);

private:
    QProgressDialog m_dialog;
};
