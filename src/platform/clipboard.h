#pragma once

#include <QString>

// The clipboard operations the editing commands rely on.
class ClipboardService
{
public:
    virtual ~ClipboardService() = default;
    // Empties the clipboard of every format.
    virtual void clear() = 0;
    // Puts text in the plain-text format, keeping the data held in other formats.
    virtual void setText(const QString &text) = 0;
    // The plain text held, or "" when the clipboard holds none.
    virtual QString text() const = 0;
    virtual bool hasText() const = 0;
};

class QtClipboard final : public ClipboardService
{
public:
    void clear() override;
    void setText(const QString &text) override;
    QString text() const override;
    bool hasText() const override;
};
