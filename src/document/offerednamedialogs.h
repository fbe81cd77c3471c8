#pragma once

#include "platform/filedialog.h"

#include <utility>

// The platform's file dialogs, able to offer a chosen name at their next showing in place
// of the name the dialog remembers (Save of a document that must not overwrite its file
// offers that file's name, so that the overwrite prompt guards it).
class OfferedNameDialogs final : public FileDialogService
{
public:
    explicit OfferedNameDialogs(FileDialogService &dialogs) : m_dialogs(dialogs) {}

    void offerAtNextShowing(const QString &name) { m_offer = name; }

    std::optional<QString> showOpen(const FileDialogRequest &request) override
    {
        return m_dialogs.showOpen(withOffer(request));
    }
    std::optional<QString> showSave(const FileDialogRequest &request) override
    {
        return m_dialogs.showSave(withOffer(request));
    }

private:
    FileDialogRequest withOffer(FileDialogRequest request)
    {
        if (!m_offer.isEmpty())
            request.initialName = std::exchange(m_offer, QString());
        return request;
    }

    FileDialogService &m_dialogs;
    QString m_offer;
};
