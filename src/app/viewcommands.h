#pragma once

#include "app/viewoptions.h"

#include <QPointer>
#include <QString>

class QActionGroup;
class TextControl;
class WrapColumnsDialog;
class frmMDI;

// The Option menu's items of how documents are shown: each a check mark that the
// settings store keeps, so that the next start shows documents the same way.
class ViewCommands
{
public:
    explicit ViewCommands(frmMDI &frame);

    const ViewOptions &options() const { return m_options; }

private:
    void wireToggle(const QString &item, bool ViewOptions::*option);
    void wireWrapColumns();
    void chooseWrapColumns(int columns);
    void showWrapColumns();
    void apply();
    void applyTo(TextControl &text) const;

    frmMDI &m_frame;
    ViewOptions m_options;
    QActionGroup *m_wrapColumns = nullptr;
    QPointer<WrapColumnsDialog> m_wrapDialog;
};
