#pragma once

#include <QPointer>
#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace DialogFrame {

enum class CloseBox { Shown, Hidden };

// A fixed dialog without minimise and maximise buttons, sized by its layout.
void makeFixed(QDialog &dialog, CloseBox closeBox);

// Places the dialog, already laid out, in the middle of its owner's screen.
void centreOnScreen(QDialog &dialog);

// A push button that Enter does not press unless it has the focus.
QPushButton *button(const QString &caption, const QString &objectName, QWidget *parent);

// A single-line text box that takes text of any length, at least widthInCharacters wide.
QLineEdit *textBox(const QString &objectName, int widthInCharacters, QWidget *parent);

} // namespace DialogFrame

// Shows the modeless dialog held in slot, creating it when none is open; an open one
// comes to the front with what is entered in it.
template <typename Dialog, typename Create>
Dialog *showSingleInstance(QPointer<Dialog> &slot, Create create)
{
    if (!slot)
        slot = create();
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}
