#include "app/viewcommands.h"

#include "app/frmmdi.h"
#include "app/writingpanel.h"
#include "document/form1.h"
#include "document/textcontrol.h"
#include "platform/services.h"

#include <QAction>

ViewCommands::ViewCommands(frmMDI &frame) : m_frame(frame), m_options(ViewOptions::read(frame.platform().settings))
{
    wireToggle(QStringLiteral("OptionLineNumbers"), &ViewOptions::lineNumbers);
    wireToggle(QStringLiteral("OptionPageCount"), &ViewOptions::pageCount);
    QObject::connect(&frame, &frmMDI::documentLoaded, &frame, [this](Form1 *document) { applyTo(*document->Text1()); });
    apply();
}

void ViewCommands::wireToggle(const QString &item, bool ViewOptions::*option)
{
    QAction *action = m_frame.action(item);
    action->setCheckable(true);
    action->setChecked(m_options.*option);
    m_frame.commands().add(item, [this, action, option] {
        // The item is checkable, so its mark has already turned when this runs.
        m_options.*option = action->isChecked();
        m_options.write(m_frame.platform().settings);
        apply();
    });
}

void ViewCommands::apply()
{
    m_frame.writingPanel()->setShowsPages(m_options.pageCount);
    const QList<Form1 *> documents = m_frame.documents();
    for (Form1 *document : documents)
        applyTo(*document->Text1());
}

void ViewCommands::applyTo(TextControl &text) const
{
    text.setLineNumbersShown(m_options.lineNumbers);
}
