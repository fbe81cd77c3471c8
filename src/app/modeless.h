#pragma once

#include <QPointer>
#include <QWidget>

// A modeless dialog of which at most one is open: the first command opens it, later
// ones only bring it to the front. Closing it deletes it, so the next opening starts afresh.
template <typename Dialog>
class ModelessDialog
{
public:
    template <typename Make>
    void show(Make make)
    {
        if (!m_dialog) {
            m_dialog = make();
            m_dialog->setAttribute(Qt::WA_DeleteOnClose);
            m_dialog->show();
        }
        m_dialog->raise();
        m_dialog->activateWindow();
    }
    Dialog *get() const { return m_dialog; }

private:
    QPointer<Dialog> m_dialog;
};
