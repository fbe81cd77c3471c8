/*
 * Shows the caret's place and the character count of one text control at a time. The follow method
 * swaps the control and its two connections; each caret move then leads to refresh, which gathers
 * the numbers and lets describe word them. A text whose count is not yet known is first shown with
 * line and column alone, and counted from the event loop.
 */
#include "app/writingpanel.h"

#include "textview/textcontrol.h"

#include <QLocale>
#include <QTimer>

WritingPanel::WritingPanel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("PanelWriting"));
}

void WritingPanel::follow(TextControl *control)
{
    disconnect(m_following);
    disconnect(m_ending);
    m_control = control;
    if (control) {
        m_following = connect(control, &TextControl::caretMoved, this, &WritingPanel::refresh);
        // Empties the panel when the control is destroyed while still followed.
        m_ending = connect(control, &QObject::destroyed, this, [this] { follow(nullptr); });
    }
    refresh();
}

void WritingPanel::setShowsPages(bool shows)
{
    m_showsPages = shows;
    refresh();
}

QString WritingPanel::describe(qsizetype line, qsizetype column, qsizetype characters, bool selected, bool pages)
{
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    QString text = QStringLiteral("%1 行、%2 列").arg(numbers.toString(qlonglong(line)), numbers.toString(qlonglong(column)));
    if (characters < 0)
        return text;
    text += u'　';
    text += (selected ? QStringLiteral("選択 %1 文字") : QStringLiteral("%1 文字")).arg(numbers.toString(qlonglong(characters)));
    if (pages) {
        // Rounds up to whole sheets: 400 characters give 799 / 400 = 1, 401 give 800 / 400 = 2,
        // and none give 0.
        const qsizetype sheets = (characters + kPageCharacters - 1) / kPageCharacters;
        text += QStringLiteral("（原稿用紙 %1 枚）").arg(numbers.toString(qlonglong(sheets)));
    }
    return text;
}

void WritingPanel::refresh()
{
    if (!m_control) {
        clear();
        return;
    }
    const bool selected = m_control->SelLength() > 0;
    // After a whole-text write (a file opened) the text is counted once it is shown.
    const bool counting = !selected && !m_control->characterCountKnown() && !m_countPending;
    if (counting) {
        // A refresh that comes while this is set does not put the count off again: counting is
        // then false and characterCount() is called at once.
        m_countPending = true;
        QTimer::singleShot(0, this, [this] {
            m_countPending = false;
            // By now the control may be gone or another one followed; whichever is current is
            // counted.
            if (m_control)
                m_control->characterCount(); // counted now: the refresh finds it known
            refresh();
        });
    }
    const qsizetype characters = counting ? -1 : selected ? m_control->selectedCharacterCount() : m_control->characterCount();
    setText(describe(m_control->caretLine() + 1, m_control->caretColumn() + 1, characters, selected, m_showsPages));
}
