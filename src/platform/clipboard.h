#pragma once

#include <QString>

// The clipboard operations the editing commands rely on.
class ClipboardService
{
public:
    virtual ~ClipboardService() = default;
    // Empties the clipboard of every format.
    virtual void clear() = 0;
    // Puts text in the plain-text format. Of what the clipboard held only a picture
    // stays: text in other formats (rich text) would be stale beside the new text.
    virtual void setText(const QString &text) = 0;
    // The plain text held, or "" when the clipboard holds none.
    virtual QString text() const = 0;
    virtual bool hasText() const = 0;

    // The selection mode (X11's primary selection: the text last selected, pasted with
    // the middle button); where the platform has none, set does nothing and text is "".
    virtual void setSelectionText(const QString &text) = 0;
    virtual QString selectionText() const = 0;
    // Gives the selection up when it still offers text (that text is gone from here);
    // a selection another program has taken since stays.
    virtual void releaseSelectionText(const QString &text) = 0;
};

class QtClipboard final : public ClipboardService
{
public:
    void clear() override;
    void setText(const QString &text) override;
    QString text() const override;
    bool hasText() const override;
    void setSelectionText(const QString &text) override;
    QString selectionText() const override;
    void releaseSelectionText(const QString &text) override;
};
