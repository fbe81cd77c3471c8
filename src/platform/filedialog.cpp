#include "platform/filedialog.h"

#include <QFileDialog>
#include <QStringList>

std::optional<QString> QtFileDialogs::showOpen(const FileDialogRequest &request)
{
    return show(request, false);
}

std::optional<QString> QtFileDialogs::showSave(const FileDialogRequest &request)
{
    return show(request, true);
}

std::optional<QString> QtFileDialogs::show(const FileDialogRequest &request, bool save)
{
    QFileDialog dialog(m_owner);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The file-must-exist flag is not set: the open dialog accepts any name too.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.qtFilter.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

CommonFileDialog::CommonFileDialog(FileDialogService &service, const QString &filter,
                                   const QString &defaultExt, int flags)
    : m_service(service), m_qtFilter(toQtFilter(filter)), m_defaultExt(defaultExt), m_flags(flags)
{
}

QString CommonFileDialog::toQtFilter(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            continue;
        entries << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

FileDialogRequest CommonFileDialog::request(Purpose purpose, const QString &offeredName) const
{
    FileDialogRequest r;
    r.qtFilter = m_qtFilter;
    // The default extension names a new file; a name typed to open is taken as typed, so
    // that files without an extension (README) can be opened by name.
    if (purpose == Purpose::Save)
        r.defaultSuffix = m_defaultExt;
    r.initialName = offeredName.isEmpty() ? m_fileName : offeredName;
    r.overwritePrompt = m_flags & FileDialogFlags::OverwritePrompt;
    r.pathMustExist = m_flags & FileDialogFlags::PathMustExist;
    return r;
}

CommonFileDialog::Result CommonFileDialog::accept(const std::optional<QString> &chosen)
{
    if (!chosen || chosen->isEmpty())
        return Result::Cancelled;
    m_fileName = *chosen;
    return Result::Chosen;
}

CommonFileDialog::Result CommonFileDialog::ShowOpen()
{
    return accept(m_service.showOpen(request(Purpose::Open)));
}

CommonFileDialog::Result CommonFileDialog::ShowSave(const QString &offeredName)
{
    return accept(m_service.showSave(request(Purpose::Save, offeredName)));
}
