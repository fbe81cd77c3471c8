#pragma once

#include "platform/printbackend.h"

#include <QString>
#include <memory>

class MessageBoxService;

// The print services of Qt's print support, loaded from their module at the first print
// command: linked into the program, Qt's print support would be loaded at every start. A
// module that cannot be loaded is told: a job fails with the reason, a dialog tells it.
class LoadedPrintServices final : public PrinterFactory, public PrintDialogService
{
public:
    LoadedPrintServices(MessageBoxService &messages, QString modulePath);
    ~LoadedPrintServices() override;
    void setOwner(QWidget *owner);

    std::unique_ptr<Printer> createPrinter(const QString &jobName, const JobControl &control) override;
    void showPageSetup() override;
    bool showPrint(const PrintDialogRequest &request) override;
    bool showPreview(const std::function<void(Printer &)> &drawPages) override;

private:
    // Throws PrintFailure when the module cannot be loaded.
    PrintBackend &backend();
    PrintDialogService *dialogs();

    MessageBoxService &m_messages;
    QString m_modulePath;
    QWidget *m_owner = nullptr;
    std::unique_ptr<PrintBackend> m_backend;
};
