/*
 * Keeps one set of view options and carries each change to the settings store, the menu marks, the
 * writing panel and the open documents. The constructor reads the stored options, ties the menu
 * items to them and applies them once; after that a menu command changes one field, writes the
 * whole set and calls apply. Documents loaded later get the same options through documentLoaded.
 * The commands capture this object's address, so it must live as long as they can run.
 */
#include "app/viewcommands.h"

#include "aids/dialogframe.h"
#include "app/frmmdi.h"
#include "app/menutree.h"
#include "app/wrapcolumnsdialog.h"
#include "app/writingpanel.h"
#include "document/form1.h"
#include "textview/textcontrol.h"
#include "platform/services.h"

#include <QAction>
#include <QActionGroup>

// The frame must already have its actions, its command table and its writing panel: the body uses
// them all.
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

// The width lines wrap at is checked: the window's, one of the choices, or the one asked for.
void ViewCommands::wireWrapColumns()
{
    m_wrapColumns = new QActionGroup(&m_frame);
    // Under this policy a click on the marked width clears its mark; chooseWrapColumns sets it
    // again through showWrapColumns.
    m_wrapColumns->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QList<int> widths = MenuTree::wrapColumnChoices();
    widths.prepend(0);
    for (const int columns : std::as_const(widths)) {
        QAction *choice = m_frame.action(columns ? QStringLiteral("OptionWrap%1").arg(columns) : QStringLiteral("OptionWrapWindow"));
        choice->setData(columns);
        m_wrapColumns->addAction(choice);
        m_frame.commands().add(MenuTree::wrapColumnsCommand(columns), [this, columns] { chooseWrapColumns(columns); });
    }
    QAction *other = m_frame.action(QStringLiteral("OptionWrapOther"));
    // -1 is no width: it tells showWrapColumns which entry stands for a width outside the list.
    other->setData(-1);
    m_wrapColumns->addAction(other);
    m_frame.commands().add(QStringLiteral("OptionWrapOther"), [this] {
        showWrapColumns(); // the mark stays where it was until a number is chosen
        showSingleInstance(m_wrapDialog, [this] {
            auto *dialog = new WrapColumnsDialog(m_options.wrapColumns, &m_frame);
            QObject::connect(dialog, &WrapColumnsDialog::chosen, &m_frame, [this](int columns) { chooseWrapColumns(columns); });
            return dialog;
        });
    });
    for (QAction *choice : m_wrapColumns->actions())
        choice->setCheckable(true);
    showWrapColumns();
}

// Leaves the wrap flag alone: a width chosen while wrapping is off is stored and handed on with
// the flag still off.
void ViewCommands::chooseWrapColumns(int columns)
{
    m_options.wrapColumns = columns;
    m_options.write(m_frame.platform().settings);
    showWrapColumns();
    apply();
}

// For 0 or a listed width the entry holding that number is marked. For 37, if that is not among
// the choices, listed is false, no number matches and the -1 entry takes the mark.
void ViewCommands::showWrapColumns()
{
    const QList<int> choices = MenuTree::wrapColumnChoices();
    const bool listed = m_options.wrapColumns == 0 || choices.contains(m_options.wrapColumns);
    for (QAction *choice : m_wrapColumns->actions()) {
        const int columns = choice->data().toInt();
        choice->setChecked(columns < 0 ? !listed : columns == m_options.wrapColumns);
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
