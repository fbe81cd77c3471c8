#pragma once

#include "document/documenthost.h"
#include "document/form1.h"

#include <QMdiArea>
#include <QMainWindow>
#include <functional>

// A bare frame for tests of commands and dialogs: real Form1 windows in a QMdiArea,
// with the active document looked up the way the real frame does (the current
// sub-window, which stays while a dialog is the active window).
class TestWorkspace final : public DocumentWorkspace, public DocumentHost
{
public:
    TestWorkspace();
    ~TestWorkspace() override;

    Form1 *activeDocument() const override;
    Form1 *createDocument(const QString &caption) override;
    bool closeRequested(Form1 &document) override;

    // A shown document holding text, made active.
    Form1 *openDocument(const QString &text = QString());
    void closeAll();

    QMainWindow &window() { return m_window; }
    QMdiArea &area() { return *m_area; }

    // Decides each close request; by default every close goes on.
    std::function<bool(Form1 &)> onCloseRequested;

private:
    QMainWindow m_window;
    QMdiArea *m_area;
};
