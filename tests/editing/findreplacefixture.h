/*
 * Gives find and replace tests a workspace, a fake message box and one tracked dialog. A test
 * calls setUp first, opens a dialog, works its controls by object name, and ends with tearDown.
 * Messages a test expects are checked and cleared by expectMessage, while tearDown checks the
 * fake's count of unexpected ones.
 */
#pragma once

#include "editing/form2.h"
#include "editing/form3.h"
#include "platform/testing/fakes.h"
#include "support/testworkspace.h"
#include "textview/textcontrol.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using Selection = QPair<int, int>;

// Real documents in a bare frame, the find and replace dialogs on them, and a fake
// message box; the tests drive the dialogs through their controls.
class FindReplaceFixture : public QObject
{
protected:
    void setUp()
    {
        m_workspace = std::make_unique<TestWorkspace>();
        m_messages = std::make_unique<FakeMessageBox>();
    }

    void tearDown()
    {
        // The dialog goes before the workspace it was built on. The QPointer is null if the dialog
        // has already been destroyed, and deleting null does nothing.
        delete m_dialog;
        m_workspace.reset();
        QCOMPARE(m_messages->unexpected, 0);
    }

    Form2 *openFind() { return shown(new Form2(*m_workspace, *m_messages, &m_workspace->window())); }
    Form3 *openReplace() { return shown(new Form3(*m_workspace, *m_messages, &m_workspace->window())); }

    template <typename T> static T *control(QWidget *dialog, const char *name)
    {
        T *found = dialog->findChild<T *>(QLatin1String(name));
        // qFatal ends the process, so a wrong name or widget type stops the whole run and callers
        // never receive null.
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    static void press(QWidget *dialog, const char *name)
    {
        QTest::mouseClick(control<QPushButton>(dialog, name), Qt::LeftButton);
    }

    static Selection selection(const Form1 *document)
    {
        return {document->Text1()->SelStart(), document->Text1()->SelLength()};
    }

    static void select(Form1 *document, int start, int length)
    {
        document->Text1()->setSelStart(start);
        document->Text1()->setSelLength(length);
    }

    // The one message shown since the last check.
    void expectMessage(const QString &text, const QString &title, int style)
    {
        // A failing QCOMPARE returns from this helper alone: the calling test goes on, and the
        // messages stay in the list.
        QCOMPARE(m_messages->shown.size(), 1);
        QCOMPARE(m_messages->shown.first().text, text);
        QCOMPARE(m_messages->shown.first().title, title);
        QCOMPARE(m_messages->shown.first().style, style);
        m_messages->shown.clear();
    }

    std::unique_ptr<TestWorkspace> m_workspace;
    std::unique_ptr<FakeMessageBox> m_messages;
    QPointer<QDialog> m_dialog;

private:
    template <typename Dialog> Dialog *shown(Dialog *dialog)
    {
        dialog->show();
        // Only the latest dialog is tracked; opening a second one leaves the first out of reach of
        // the delete in tearDown.
        m_dialog = dialog;
        return dialog;
    }
};
