/*
 * Wires the platform services together and gives the message boxes, file dialogs and print dialogs
 * one owner window.
 */
#include "app/qtplatform.h"

QtPlatform::QtPlatform()
    : m_settings(m_messages),
      m_printDialogs(m_printers),
      m_services{m_messages, m_fileDialogs, m_clipboard, m_settings, m_clock, m_printDialogs, m_printers, m_browser}
{
}

void QtPlatform::setOwner(QWidget *owner)
{
    m_messages.setOwner(owner);
    m_fileDialogs.setOwner(owner);
    m_printDialogs.setOwner(owner);
}
