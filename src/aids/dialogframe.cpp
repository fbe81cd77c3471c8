/*
 * Shared building blocks for the small dialogs: window frame, placement, buttons and text boxes. A
 * dialog builds its layout first, then calls makeFixed(), and centreOnScreen() last, when its size
 * can be worked out.
 */
#include "aids/dialogframe.h"

#include "platform/screenplacement.h"

#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace DialogFrame {

void makeFixed(QDialog &dialog, CloseBox closeBox)
{
    // CustomizeWindowHint drops the default title bar buttons, so only the hints named here apply.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox == CloseBox::Shown)
        flags |= Qt::WindowCloseButtonHint;
    dialog.setWindowFlags(flags);
    // Without a layout at this point the size is not fixed, so the call belongs after the layout
    // is set.
    if (QLayout *layout = dialog.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

void centreOnScreen(QDialog &dialog)
{
    dialog.adjustSize(); // laid out, so that its size is known
    ::centreOnScreen(dialog);
}

QPushButton *button(const QString &caption, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    // Room around the caption, so that it never touches the button's edges.
    button->setMinimumWidth(button->sizeHint().width() + button->fontMetrics().height());
    return button;
}

QLineEdit *textBox(const QString &objectName, int widthInCharacters, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    // QLineEdit stops at 32767 characters by default.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * widthInCharacters);
    return box;
}

} // namespace DialogFrame
