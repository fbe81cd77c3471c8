// The text control's input: keys, the input method, the mouse and dropped text.
#include "textview/textcontrol.h"

#include "platform/clipboard.h"
#include "textmodel/linebreaks.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// How much of a line around the caret the input method sees either side.
constexpr qsizetype kSurroundingUnits = 1024;

// Cut, copy and paste keys belong to the frame's Edit menu, whose commands go through
// the clipboard service and its availability rule.
bool isClipboardKey(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy)
        || event->matches(QKeySequence::Paste);
}

// Text a key press types: printable characters, a tab, never a control character or
// a key held with Ctrl or Alt alone (those are commands and menu access keys). AltGr
// comes as Ctrl+Alt on Windows and as a group switch on X11; both type.
bool isTypedText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty() || event->key() == Qt::Key_Backtab)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier || mods == Qt::AltModifier)
        return false;
    const QChar first = text.front();
    return first == u'\t' || first.isPrint() || first.category() == QChar::Other_Format
        || first.category() == QChar::Other_PrivateUse
        || (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

// Ctrl+Y, the habit of the editors our users come from, beside the desktop's own keys.
bool isRedoKey(const QKeyEvent *event)
{
    const QKeyCombination pressed = event->keyCombination();
    return event->matches(QKeySequence::Redo) || pressed == (Qt::CTRL | Qt::Key_Y)
        || pressed == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

bool isEditingKey(const QKeyEvent *event)
{
    static constexpr QKeySequence::StandardKey keys[] = {
        QKeySequence::Undo, QKeySequence::SelectAll, QKeySequence::Delete,
        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::Backspace,
    };
    return std::any_of(std::begin(keys), std::end(keys), [event](auto key) { return event->matches(key); })
        || event->key() == Qt::Key_Backspace || isRedoKey(event);
}

// Ctrl+0 as well as the platform's zoom keys; Ctrl+= is Ctrl++ without Shift.
int zoomStep(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::ControlModifier)
        return 0;
    if (event->matches(QKeySequence::ZoomIn) || event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)
        return 1;
    if (event->matches(QKeySequence::ZoomOut) || event->key() == Qt::Key_Minus)
        return -1;
    return 0;
}

bool isZoomKey(const QKeyEvent *event)
{
    const bool resetKey = event->key() == Qt::Key_0
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    return resetKey || zoomStep(event) != 0;
}
}

bool TextControl::handleZoomKey(QKeyEvent *event)
{
    if (!isZoomKey(event))
        return false;
    const int step = zoomStep(event);
    setZoom(step == 0 ? 0 : m_zoom + step);
    return true;
}

bool TextControl::handleMovementKey(QKeyEvent *event)
{
    struct Move
    {
        QKeySequence::StandardKey move, select;
    };
    static constexpr Move moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
    };
    const auto found = std::find_if(std::begin(moves), std::end(moves), [event](const Move &m) {
        return event->matches(m.move) || event->matches(m.select);
    });
    if (found == std::end(moves))
        return false;
    const bool extend = event->matches(found->select);
    const CaretTarget target = caretTarget(found->move, extend);
    moveCaret(target.position, extend, target.wantedX);
    if (target.endOfRow)
        standAtRowEnd();
    return true;
}

TextControl::CaretTarget TextControl::caretTarget(QKeySequence::StandardKey move, bool extend)
{
    const qsizetype line = m_buffer.lineOf(m_caret);
    const bool collapse = hasSelection() && !extend; // an arrow ends a selection at its side
    switch (move) {
    case QKeySequence::MoveToNextChar:
        return {collapse ? selectionEnd() : nextPosition(m_caret, QTextLayout::SkipCharacters)};
    case QKeySequence::MoveToPreviousChar:
        return {collapse ? selectionStart() : previousPosition(m_caret, QTextLayout::SkipCharacters)};
    case QKeySequence::MoveToNextWord:
        return {nextPosition(m_caret, QTextLayout::SkipWords)};
    case QKeySequence::MoveToPreviousWord:
        return {previousPosition(m_caret, QTextLayout::SkipWords)};
    case QKeySequence::MoveToNextLine:
        return positionLinesAway(1);
    case QKeySequence::MoveToPreviousLine:
        return positionLinesAway(-1);
    case QKeySequence::MoveToNextPage:
        scrollRows(visibleLines());
        return positionLinesAway(visibleLines());
    case QKeySequence::MoveToPreviousPage:
        scrollRows(-visibleLines());
        return positionLinesAway(-visibleLines());
    case QKeySequence::MoveToStartOfLine: // of the row, where lines wrap
        return {m_buffer.lineStart(line) + m_rows.row(line, rowOfPosition(m_caret).row).first};
    case QKeySequence::MoveToEndOfLine: {
        const qsizetype row = rowOfPosition(m_caret).row;
        return {m_buffer.lineStart(line) + m_rows.row(line, row).second, -1, !m_rows.isLastRow(line, row)};
    }
    case QKeySequence::MoveToStartOfDocument:
        return {0};
    default:
        return {m_buffer.size()};
    }
}

// Up, Down and the page keys keep the caret at the column it had before the first of
// them; past the first or the last line they go to the start or the end.
TextControl::CaretTarget TextControl::positionLinesAway(qsizetype lines) const
{
    if (wraps()) {
        // By rows; the column is kept from the row's start.
        VisualRow row = rowOfPosition(m_caret);
        const qreal wantedX = m_wantedX >= 0 ? m_wantedX : xInRow(row, m_caret, caretX());
        const VisualRow from = row;
        for (qsizetype k = 0; k < lines && nextRow(row); ++k) {
        }
        for (qsizetype k = 0; k > lines && previousRow(row); --k) {
        }
        if (row == from)
            return {lines < 0 ? 0 : m_buffer.size(), wantedX};
        return targetInRow(row, wantedX);
    }
    const qsizetype line = m_buffer.lineOf(m_caret);
    const qreal wantedX = m_wantedX >= 0 ? m_wantedX : caretX();
    const qsizetype target = std::clamp<qsizetype>(line + lines, 0, m_buffer.lineCount() - 1);
    if (target == line)
        return {lines < 0 ? 0 : m_buffer.size(), wantedX};
    return {positionOnLine(target, wantedX), wantedX};
}

bool TextControl::focusNextPrevChild(bool)
{
    return false; // Tab types a tab
}

bool TextControl::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys the control handles itself come to it before any menu's shortcut;
        // the clipboard keys go to the menu.
        auto *key = static_cast<QKeyEvent *>(event);
        if (isClipboardKey(key)) {
            event->ignore();
            return true;
        }
        if (isTypedText(key) || isEditingKey(key) || isZoomKey(key) || key->key() == Qt::Key_Return
            || key->key() == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::Resize && wraps()) {
        // Asked before the viewport takes the new size: a caret in view stays in view in a
        // narrower or a shorter window.
        const bool caretShown = caretInView();
        const bool handled = QAbstractScrollArea::event(event);
        if (caretShown)
            showCaretRow();
        return handled;
    }
    return QAbstractScrollArea::event(event);
}

void TextControl::keyPressEvent(QKeyEvent *event)
{
    if (isClipboardKey(event)) {
        // Reaches the control only when the menu item is unavailable: nothing happens.
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        requestPopup(caretPopupPoint());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A typed break is the document's own, also with Shift; it is undone on its own.
        replaceRange(selectionStart(), selectionEnd(), lineBreak(), EditHistory::Kind::Other);
        return;
    }
    if (handleEditingKey(event) || handleMovementKey(event) || handleZoomKey(event))
        return;
    if (isTypedText(event)) {
        if (startsWord(event->text()))
            m_document.closeEditStep(); // typed words are undone one by one
        replaceRange(selectionStart(), selectionEnd(), event->text(), EditHistory::Kind::Typing);
        return;
    }
    event->ignore();
}

bool TextControl::handleEditingKey(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo))
        undo();
    else if (isRedoKey(event))
        redo();
    else if (event->matches(QKeySequence::SelectAll))
        setSelection(0, m_buffer.size());
    else if (event->matches(QKeySequence::DeleteStartOfWord))
        deleteBack(true);
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        deleteForward(true);
    else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        deleteBack(false);
    else if (event->matches(QKeySequence::Delete))
        deleteForward(false);
    else
        return false;
    return true;
}

void TextControl::inputMethodEvent(QInputMethodEvent *event)
{
    const bool composing = !event->preeditString().isEmpty();
    if (composing && hasSelection() && event->commitString().isEmpty())
        replaceRange(selectionStart(), selectionEnd(), {}, EditHistory::Kind::Other); // composing over a selection
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        commitInput(*event);
    showPreedit(*event);
    event->accept();
}

// A composition's result is one undo step, apart from what was typed before and after
// it; text an input method sends without composing (a key it passes on) is typing.
void TextControl::commitInput(const QInputMethodEvent &event)
{
    qsizetype from = selectionStart(), to = selectionEnd();
    if (event.replacementLength() > 0 || event.replacementStart() != 0) {
        from = m_buffer.validPosition(m_caret + event.replacementStart());
        to = m_buffer.validPosition(from + event.replacementLength());
    }
    const bool composed = m_layouts.hasPreedit();
    dropPreedit();
    replaceRange(from, to, event.commitString(), composed ? EditHistory::Kind::Other : EditHistory::Kind::Typing);
}

bool TextControl::startsWord(const QString &typed) const
{
    return !hasSelection() && m_caret > 0 && !typed.front().isSpace() && m_buffer.mid(m_caret - 1, 1).front().isSpace();
}

// The composition is drawn inside the caret's line with the input method's formats and
// its own caret; it is not text until committed.
void TextControl::showPreedit(const QInputMethodEvent &event)
{
    const QString preedit = event.preeditString();
    m_preeditCaret = int(preedit.size());
    m_preeditCaretShown = true;
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCaret = std::clamp(attribute.start, 0, int(preedit.size()));
            m_preeditCaretShown = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                formats.append({attribute.start, attribute.length, format});
        }
    }
    const qsizetype line = m_buffer.lineOf(m_caret);
    const qsizetype shownBefore = m_layouts.preeditLine();
    if (preedit.isEmpty())
        m_layouts.clearPreedit();
    else
        m_layouts.setPreedit(line, m_caret - m_buffer.lineStart(line), preedit, formats);
    ensureCaretVisible();
    repaintLines(shownBefore, shownBefore);
    repaintLines(line, line);
}

QVariant TextControl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The caret's line, or of a long line the part around the caret.
    const qsizetype line = m_buffer.lineOf(m_caret);
    const qsizetype lineStart = std::max(m_buffer.lineStart(line), m_buffer.validPosition(m_caret - kSurroundingUnits));
    const qsizetype lineEnd = std::min(m_buffer.lineEnd(line), m_buffer.validPosition(m_caret + kSurroundingUnits));
    const QPoint offset = viewport()->pos();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle:
        return caretRect().translated(offset);
    case Qt::ImAnchorRectangle:
        return caretRect(m_anchor, xOf(m_anchor)).translated(offset);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret - lineStart);
    case Qt::ImAnchorPosition:
        return int(std::clamp(m_anchor - lineStart, qsizetype(0), lineEnd - lineStart));
    case Qt::ImSurroundingText:
        return m_buffer.mid(lineStart, lineEnd - lineStart);
    case Qt::ImTextBeforeCursor:
        return m_buffer.mid(lineStart, m_caret - lineStart);
    case Qt::ImTextAfterCursor:
        return m_buffer.mid(m_caret, lineEnd - m_caret);
    case Qt::ImCurrentSelection:
        return SelText();
    case Qt::ImAbsolutePosition:
        return int(m_caret);
    case Qt::ImReadOnly:
        return false;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TextControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        requestPopup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::MiddleButton)
        return pastePrimaryAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton)
        return;
    if (m_layouts.hasPreedit())
        QGuiApplication::inputMethod()->commit();
    const CaretTarget target = caretTargetAt(event->position().toPoint());
    const qsizetype position = target.position;
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    m_pressPoint = event->position().toPoint();
    // Inside the selection a press may start a drag; a click there still places the caret.
    m_pressedInSelection = !extend && hasSelection() && position > selectionStart() && position < selectionEnd();
    if (m_pressedInSelection)
        return;
    m_selectingWithMouse = true;
    moveCaret(position, extend);
    if (target.endOfRow)
        standAtRowEnd();
}

void TextControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_pressedInSelection && (event->buttons() & Qt::LeftButton)) {
        if ((point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressedInSelection = false;
            startDrag();
        }
        return;
    }
    if (!m_selectingWithMouse || !(event->buttons() & Qt::LeftButton))
        return;
    moveCaret(positionAt(point), true);
    if (viewport()->rect().contains(point))
        m_dragScroll.stop();
    else if (!m_dragScroll.isActive())
        m_dragScroll.start(50, this);
}

void TextControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_pressedInSelection) {
        m_pressedInSelection = false;
        moveCaret(positionAt(event->position().toPoint()), false);
    }
    if (m_selectingWithMouse) {
        m_selectingWithMouse = false;
        publishSelection();
    }
    m_dragScroll.stop();
}

void TextControl::publishSelection()
{
    if (m_clipboard && hasSelection() && !m_selectingWithMouse)
        m_clipboard->setSelectionText(LineBreaks::forOtherPrograms(SelText()));
}

// X11's middle button: the primary selection goes in where the pointer is, as one edit.
void TextControl::pastePrimaryAt(const QPoint &viewportPoint)
{
    if (!m_clipboard)
        return;
    const QString text = m_clipboard->selectionText();
    if (text.isEmpty())
        return;
    const qsizetype position = positionAt(viewportPoint);
    setSelection(position, position);
    insertText(text);
}

void TextControl::wheelEvent(QWheelEvent *event)
{
    const bool zooming = event->modifiers() & Qt::ControlModifier;
    if (!zooming && !wraps())
        return QAbstractScrollArea::wheelEvent(event);
    // A touchpad sends small deltas; they add up to whole steps.
    int &delta = zooming ? m_zoomDelta : m_scrollDelta;
    delta += event->angleDelta().y();
    const int steps = delta / QWheelEvent::DefaultDeltasPerStep;
    delta -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (zooming && steps != 0)
        setZoom(m_zoom + steps);
    else if (steps != 0)
        scrollRows(-qsizetype(steps) * QApplication::wheelScrollLines()); // by rows, within a line too
    event->accept();
}

// The wheel over the vertical bar of a wrapping view scrolls rows, as over the text: the
// bar's own steps are units of the text, a row's fraction.
bool TextControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == verticalScrollBar() && event->type() == QEvent::Wheel && wraps()) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier)) {
            wheelEvent(wheel);
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void TextControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return mousePressEvent(event);
    selectWordAt(characterAt(event->position().toPoint()));
}

// Asked for from the keyboard, the popup opens under the caret, kept inside the view
// when the caret is scrolled out of it.
QPoint TextControl::caretPopupPoint() const
{
    const QRect caret = caretRect();
    const QRect view = viewport()->rect();
    return viewport()->mapToGlobal(QPoint(std::clamp(caret.left(), view.left(), view.right()),
                                          std::clamp(caret.bottom() + 1, view.top(), view.bottom())));
}

void TextControl::requestPopup(const QPoint &globalPos)
{
    SetFocus();
    Q_EMIT popupRequested(globalPos);
}

void TextControl::contextMenuEvent(QContextMenuEvent *event)
{
    // The frame's popup replaces any menu of the control's own; it opens from the press.
    event->accept();
}

bool TextControl::acceptsDrop(const QMimeData *source) const
{
    if (!source || !source->hasText())
        return false;
    // Dropped files are for the frame to open, not their names for the text.
    const QList<QUrl> urls = source->urls();
    return urls.isEmpty() || !std::all_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); });
}

void TextControl::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDrop(event->mimeData()))
        return event->ignore();
    event->acceptProposedAction();
}

void TextControl::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrop(event->mimeData()))
        return event->ignore();
    m_dropCaret = positionAt(event->position().toPoint());
    viewport()->update();
    event->acceptProposedAction();
}

void TextControl::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropCaret = -1;
    viewport()->update();
}

void TextControl::dropEvent(QDropEvent *event)
{
    m_dropCaret = -1;
    if (!acceptsDrop(event->mimeData()))
        return event->ignore();
    const qsizetype position = positionAt(event->position().toPoint());
    if (event->source() == this && event->dropAction() == Qt::MoveAction) {
        dropMoving(position, SelText());
        event->setDropAction(Qt::CopyAction); // moved here already: the drag removes nothing
        return event->accept();
    }
    const QString dropped = event->source() == this ? SelText() : event->mimeData()->text();
    setSelection(position, position);
    insertText(dropped);
    event->acceptProposedAction();
}

// Dragging the selection with the mouse: a move drops it where the pointer let go (as one
// edit, so one undo puts it back), a copy (Ctrl) leaves it where it was too.
void TextControl::startDrag()
{
    auto *data = new QMimeData;
    data->setText(LineBreaks::forOtherPrograms(SelText()));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const qsizetype from = selectionStart(), to = selectionEnd();
    const QString dragged = SelText();
    if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) != Qt::MoveAction)
        return;
    // Moved into another program: it goes from here.
    if (textMid(from, to - from) == dragged)
        replaceRange(from, to, {}, EditHistory::Kind::Other);
}

void TextControl::dropMoving(qsizetype position, const QString &text)
{
    const qsizetype from = selectionStart(), to = selectionEnd();
    if (position >= from && position <= to)
        return setSelection(position, position);
    m_document.closeEditStep();
    if (position < from) {
        replaceRange(position, to, text + m_buffer.mid(position, from - position), EditHistory::Kind::Other);
        setSelection(position, position + text.size());
    } else {
        const QString between = m_buffer.mid(to, position - to);
        replaceRange(from, position, between + text, EditHistory::Kind::Other);
        setSelection(from + between.size(), position);
    }
}
