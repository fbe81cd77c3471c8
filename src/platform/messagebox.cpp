/*
 * Shows a modal QMessageBox described by a numeric style and translates the pressed button into a
 * MessageAnswer code. The style holds three four-bit fields: the buttons lowest, then the icon,
 * then the default button. show() has a helper decode each field, and sets up the whole box before
 * it waits in exec().
 */
#include "platform/messagebox.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

namespace {

QMessageBox::StandardButtons buttonsOf(int style)
{
    // YesNoCancelQuestion is 35, or 0x23: the 3 selects these three buttons and the 0x20 the
    // question icon.
    switch (style & 0x0F) {
    case 3: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageStyle::YesNoButtons: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0xF0) {
    case 32: return QMessageBox::Question;
    case MessageStyle::Warning: return QMessageBox::Warning;
    case MessageStyle::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton defaultOf(int style)
{
    const QMessageBox::StandardButton order[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    if (!MessageStyle::asksQuestion(style))
        return QMessageBox::Ok;
    // YesNoCancelQuestionCancelDefault is 547, or 0x223, so the index is 2 and Cancel is the
    // default.
    const int index = (style & 0xF00) >> 8;
    return index < 3 ? order[index] : QMessageBox::Yes;
}

// A short text makes a narrow box, and the window manager then cuts its title to make
// room for the title bar's icon and buttons ("すべ… 終了"): the box is made as wide as the
// title with about six title-bar heights beside it.
void makeRoomForTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle())
        + 6 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    // A spacer of no height in a new last row, across every column, widens the box without moving
    // its contents.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

int QtMessageBox::show(const QString &text, const QString &title, int style)
{
    QMessageBox box(m_owner);
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setText(text);
    box.setIcon(iconOf(style));
    box.setStandardButtons(buttonsOf(style));
    box.setDefaultButton(defaultOf(style));
    // Has to follow setWindowTitle, since it measures the title already set.
    makeRoomForTitle(box);
    // Escape gives the answer that declines: Cancel where offered, otherwise No.
    if (buttonsOf(style) & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttonsOf(style) & QMessageBox::No)
        box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}
