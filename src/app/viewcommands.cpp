#include "app/viewcommands.h"

#include "app/frmmdi.h"
#include "app/menutree.h"
#include "app/writingpanel.h"
#include "document/form1.h"
#include "document/textcontrol.h"
#include "platform/services.h"

#include <QAction>
#include <QActionGroup>

ViewCommands::ViewCommands(frmMDI &frame) : m_frame(frame), m_options(ViewOptions::read(frame.platform().settings))
{
    wireToggle(QStringLiteral("OptionWrap"), &ViewOptions::wrap);
    wireWrapColumns();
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

// One of the widths is checked, the one lines wrap at.
void ViewCommands::wireWrapColumns()
{
    auto *choices = new QActionGroup(&m_frame);
    QList<int> widths = MenuTree::wrapColumnChoices();
    widths.prepend(0);
    for (const int columns : std::as_const(widths)) {
        QAction *choice = m_frame.action(columns ? QStringLiteral("OptionWrap%1").arg(columns) : QStringLiteral("OptionWrapWindow"));
        choice->setCheckable(true);
        choice->setChecked(m_options.wrapColumns == columns);
        choices->addAction(choice);
        m_frame.commands().add(MenuTree::wrapColumnsCommand(columns), [this, columns] {
            m_options.wrapColumns = columns;
            m_options.write(m_frame.platform().settings);
            apply();
        });
    }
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
    text.setWrapping(m_options.wrap, m_options.wrapColumns);
    text.setLineNumbersShown(m_options.lineNumbers);
}
