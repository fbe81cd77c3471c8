/*
 * Loads the print module on first use and forwards print calls to the backend it creates. The
 * calls go through backend(), which keeps that one backend for later use and throws PrintFailure
 * when the module's entry cannot be resolved. createPrinter lets the exception reach the job,
 * while dialogs() turns it into a warning box and a null pointer.
 */
#include "platform/loadedprinting.h"

#include "platform/messagebox.h"

#include <QLibrary>

LoadedPrintServices::LoadedPrintServices(MessageBoxService &messages, QString modulePath)
    : m_messages(messages), m_modulePath(std::move(modulePath))
{
}

LoadedPrintServices::~LoadedPrintServices() = default;

void LoadedPrintServices::setOwner(QWidget *owner)
{
    // Kept even while there is no backend, because backend() passes it on at creation.
    m_owner = owner;
    if (m_backend)
        m_backend->setOwner(owner);
}

PrintBackend &LoadedPrintServices::backend()
{
    if (m_backend)
        return *m_backend;
    // Never unloaded: Qt's print support keeps its printer plug-ins to the end.
    QLibrary module(m_modulePath);
    const auto create = reinterpret_cast<CreatePrintBackend>(module.resolve(MIZUHANE_PRINT_BACKEND_ENTRY));
    // m_backend stays empty on this path, so the next print command tries to load again.
    if (!create)
        throw PrintFailure(QStringLiteral("印刷の機能を読み込めません（%1）。").arg(module.errorString()));
    m_backend.reset(create());
    m_backend->setOwner(m_owner);
    return *m_backend;
}

PrintDialogService *LoadedPrintServices::dialogs()
{
    try {
        return &backend().dialogs();
    } catch (const PrintFailure &failure) {
        m_messages.show(failure.reason(), QString(), MessageStyle::Warning);
        return nullptr;
    }
}

std::unique_ptr<Printer> LoadedPrintServices::createPrinter(const QString &jobName, const JobControl &control)
{
    return backend().printers().createPrinter(jobName, control);
}

void LoadedPrintServices::showPageSetup()
{
    if (PrintDialogService *shown = dialogs())
        shown->showPageSetup();
}

bool LoadedPrintServices::showPrint(const PrintDialogRequest &request)
{
    PrintDialogService *shown = dialogs();
    // false covers a module that could not be loaded as well as a dialog not accepted.
    return shown && shown->showPrint(request);
}

bool LoadedPrintServices::showPreview(const std::function<void(Printer &)> &drawPages)
{
    PrintDialogService *shown = dialogs();
    return shown && shown->showPreview(drawPages);
}
