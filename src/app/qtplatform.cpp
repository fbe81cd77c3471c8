/*
 * Builds the platform services and bundles them into one PlatformServices. setOwner passes the
 * window on to the message boxes, file dialogs and printing.
 */
#include "app/qtplatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// Beside the program in the build tree, in its library folder once installed.
QString printModulePath()
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString beside = program.filePath(QStringLiteral(MIZUHANE_PRINT_MODULE));
    return QFileInfo::exists(beside) ? beside : program.filePath(QStringLiteral(MIZUHANE_PRINT_MODULE_INSTALLED));
}
}

// Members initialise in declaration order, so m_messages must stay declared before m_settings and
// m_printing, which receive it.
QtPlatform::QtPlatform()
    : m_settings(m_messages),
      m_printing(m_messages, printModulePath()),
      m_services{m_messages, m_fileDialogs, m_clipboard, m_settings, m_clock, m_printing, m_printing, m_browser}
{
}

void QtPlatform::setOwner(QWidget *owner)
{
    m_messages.setOwner(owner);
    m_fileDialogs.setOwner(owner);
    m_printing.setOwner(owner);
}
