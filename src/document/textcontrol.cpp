/*
 * Edits, measures and paints a document held in m_buffer, turning keys, mouse, input method and
 * drops into changes of it. The selection runs between two buffer positions: m_anchor, which stays
 * put while a selection is extended, and m_caret, which moves. An edit changes the buffer first,
 * then tells assistive technology, the undo history and the layouts, then sets both positions, and
 * ends in afterTextChange, which measures the caret in the updated layouts. Moves without an edit
 * go through setSelection. Vertical scrolling counts lines, not pixels, and a line is one
 * unwrapped row. Text still being composed lives in m_preedit and the layouts, and enters the
 * buffer on commit.
 */
#include "document/textcontrol.h"

#include "document/textcontrolaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontInfo>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {
constexpr qreal kMargin = 4; // between the frame and the text, as Qt's own editors keep
constexpr QStringView kCrLf = u"\r\n";

// Cut, copy and paste keys belong to the frame's Edit menu, whose commands go through
// the clipboard service and its availability rule.
bool isClipboardKey(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy)
        || event->matches(QKeySequence::Paste);
}

// Text a key press types: printable characters, a tab, never a control character or
// a key held with Ctrl (those are commands).
bool isTypedText(const QKeyEvent *event)
{
    // Enter gives a control character as its text and so does not count as typed here;
    // keyPressEvent and event test for it by key.
    const QString text = event->text();
    if (text.isEmpty() || event->key() == Qt::Key_Backtab)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) // Ctrl+Alt is AltGr
        return false;
    const QChar first = text.front();
    // isPrint() is false for format characters (a zero-width joiner), for private-use ones and for
    // half of a surrogate pair, so these are let in one by one. A character beyond U+FFFF arrives
    // as two units: U+20BB7 is D842 DFB7, and passes by the last test.
    return first == u'\t' || first.isPrint() || first.category() == QChar::Other_Format
        || first.category() == QChar::Other_PrivateUse
        || (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

bool isEditingKey(const QKeyEvent *event)
{
    static constexpr QKeySequence::StandardKey keys[] = {
        QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::Delete,
        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::Backspace,
    };
    // Backspace is also tested by key, because the standard sequences need not match it when Shift
    // is held, and keyPressEvent deletes with Shift too.
    return std::any_of(std::begin(keys), std::end(keys), [event](auto key) { return event->matches(key); })
        || event->key() == Qt::Key_Backspace;
}
}

QFont TextControl::documentFont()
{
    // "FixedSys" is asked for first; where it is missing, a Japanese monospace face in
    // which a full-width character is exactly two half-width ones keeps the grid.
    QFont font(QStringLiteral("FixedSys"));
    font.setFamilies({QStringLiteral("FixedSys"), QStringLiteral("Noto Sans Mono CJK JP"),
                      QStringLiteral("IPAGothic"), QStringLiteral("monospace")});
    font.setPointSizeF(13.5);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

TextControl::TextControl(QWidget *parent) : QAbstractScrollArea(parent), m_layouts(m_buffer)
{
    installTextControlAccessibility();
    setObjectName(QStringLiteral("Text1"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    // The mouse is over the viewport, a child widget, so the cursor shape is set there and not on
    // the control.
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    setFont(documentFont());
    // The layouts need their font before updateScrollBars, which divides by their line height.
    m_layouts.setFont(font());
    updateScrollBars();
}

TextControl::~TextControl() = default;

QString TextControl::Text() const
{
    return m_buffer.text();
}

// Replaces the whole text, puts the caret at 0 and emits Change, even when the new text equals the
// old. Only the differing middle goes to the history: "abcd" to "abXd" is recorded as position 2,
// removed "c", inserted length 1.
void TextControl::setText(const QString &text)
{
    // Filling an empty document (a file just read) is nothing the user can undo.
    const bool undoable = m_buffer.size() > 0;
    // The selection is read before the edit because undo puts it back.
    const qsizetype anchor = m_anchor, caret = m_caret;
    TextBuffer::Replaced replaced = m_buffer.assign(text);
    // This has to come before record, which is given replaced by move.
    notifyAssistiveTechnology(replaced);
    m_layouts.linesChanged(m_buffer.lastChange());
    if (!undoable)
        m_history.clear();
    else if (!replaced.removed.isEmpty() || replaced.insertedLength > 0)
        m_history.record(std::move(replaced), EditHistory::Kind::Other, anchor, caret);
    // Closed here so that typing after a whole-text write is kept apart from it in the history.
    m_history.closeEntry();
    m_anchor = m_caret = 0;
    afterTextChange();
}

QString TextControl::SelText() const
{
    return m_buffer.text().mid(selectionStart(), selectionEnd() - selectionStart());
}

// With nothing selected this inserts at the caret. The caret ends behind the new text with nothing
// selected, and Change is emitted even when text is empty.
void TextControl::setSelText(const QString &text)
{
    replaceRange(selectionStart(), selectionEnd(), text, EditHistory::Kind::Other);
}

int TextControl::SelStart() const
{
    return int(selectionStart());
}

// Collapses the selection, so a caller that wants a range sets the start first and the length
// after. A start inside a CR LF moves before it: in "ab\r\ncd", 3 becomes 2.
void TextControl::setSelStart(int start)
{
    const qsizetype position = m_buffer.validPosition(start);
    setSelection(position, position);
}

int TextControl::SelLength() const
{
    return int(selectionEnd() - selectionStart());
}

// Keeps the start and moves the end; the caret goes to the end. A negative length counts as 0, one
// past the text stops at its end, and one that would split a CR LF stops before it: in "ab\r\ncd"
// from 0, length 3 selects 2.
void TextControl::setSelLength(int length)
{
    const qsizetype start = selectionStart();
    setSelection(start, m_buffer.validPosition(start + std::max(length, 0)));
}

void TextControl::SetFocus()
{
    // From a dialog's button the focus has to come back to the document's window too.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

bool TextControl::canUndo() const
{
    return m_history.canUndo();
}

void TextControl::undo()
{
    if (m_history.canUndo())
        applyHistoryEntry(m_history.takeUndo(), true);
}

void TextControl::redo()
{
    if (m_history.canRedo())
        applyHistoryEntry(m_history.takeRedo(), false);
}

// Gives the family and size actually in use, which can differ from the families asked for when the
// first is missing. Other attributes, such as weight, are not carried over.
QFont TextControl::Font() const
{
    const QFontInfo used(font());
    QFont face(used.family());
    face.setPointSizeF(used.pointSizeF());
    return face;
}

// The box of one character in the control's own coordinates; caretRect works in the viewport's,
// hence the shift at the end. It reaches from the caret's place before the character to its place
// after it.
QRect TextControl::characterRect(int position) const
{
    const qsizetype at = m_buffer.validPosition(position);
    const qsizetype next = at < m_buffer.size() ? nextPosition(at, QTextLayout::SkipCharacters) : at;
    // At a line's end the next position is on the following line, where its x says nothing about
    // this one; the box is then just as wide as the caret.
    const bool sameLine = m_buffer.lineOf(next) == m_buffer.lineOf(at);
    const QRect left = caretRect(at, xOf(at));
    const int right = sameLine && next > at ? caretRect(next, xOf(next)).left() : left.right();
    return QRect(left.topLeft(), QPoint(right, left.bottom())).translated(viewport()->pos());
}

// Takes a point in the control's coordinates, as characterRect gives them, and shifts it into the
// viewport's.
int TextControl::positionAtPoint(const QPoint &point) const
{
    return int(positionAt(point - viewport()->pos()));
}

// Editing

void TextControl::replaceRange(qsizetype from, qsizetype to, QStringView text, EditHistory::Kind kind)
{
    // Expects from <= to, both valid positions. The old selection goes into the history with the
    // edit, so it must be read before anything changes.
    const qsizetype anchor = m_anchor, caret = m_caret;
    TextBuffer::Replaced replaced = m_buffer.replace(from, to - from, text);
    notifyAssistiveTechnology(replaced);
    m_history.record(std::move(replaced), kind, anchor, caret);
    // The layouts must learn of the change before afterTextChange, which asks them for the caret's
    // x and the widest line.
    m_layouts.linesChanged(m_buffer.lastChange());
    // The inserted text can join what follows it: a CR put at 5 before an LF makes 6 the inside of
    // a CR LF, so the caret goes to 5.
    m_anchor = m_caret = m_buffer.validPosition(from + text.size());
    afterTextChange();
}

// Undo and redo are the same step: replace what was inserted by what was removed, and keep the
// result as the step for the other direction. Typing "x" at 3 is {3, "", 1}; undoing it takes one
// unit out and yields {3, "x", 0}; redoing that puts "x" back and yields {3, "", 1} again.
void TextControl::applyHistoryEntry(EditHistory::Entry entry, bool undoing)
{
    const TextBuffer::Replaced &step = entry.replaced;
    TextBuffer::Replaced inverse = m_buffer.replace(step.position, step.insertedLength, step.removed);
    notifyAssistiveTechnology(inverse);
    m_layouts.linesChanged(m_buffer.lastChange());
    // Takes the selection as it is before the lines below move it.
    EditHistory::Entry opposite{std::move(inverse), m_anchor, m_caret, EditHistory::Kind::Other};
    if (undoing) {
        m_history.pushRedo(std::move(opposite));
        // Undo restores the selection from before the edit, while redo puts the caret behind the
        // text it brought back.
        m_anchor = m_buffer.validPosition(entry.anchor);
        m_caret = m_buffer.validPosition(entry.caret);
    } else {
        m_history.pushUndo(std::move(opposite));
        m_anchor = m_caret = m_buffer.validPosition(step.position + step.removed.size());
    }
    afterTextChange();
}

// Call it after the buffer has changed, since the inserted text is read from there, and before
// replaced is moved into the history.
void TextControl::notifyAssistiveTechnology(const TextBuffer::Replaced &replaced)
{
    // Without a listening client the copy of the inserted text is spared.
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent update(this, int(replaced.position), replaced.removed,
                                      m_buffer.text().mid(replaced.position, replaced.insertedLength));
    QAccessible::updateAccessibility(&update);
}

// The common end of an edit. Buffer, layouts, m_anchor and m_caret must be up to date by now.
// Change is emitted last, so that its handlers find the scroll bars and the caret already settled.
void TextControl::afterTextChange()
{
    // The text has moved, so the x kept for moving up and down no longer applies; -1 makes the
    // next vertical move take it afresh.
    m_wantedX = -1;
    updateScrollBars();
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    Q_EMIT Change();
}

void TextControl::deleteBack(bool word)
{
    // A selection goes whole, whatever the key, and as Kind::Other it is not recorded as a run of
    // single deletions.
    if (hasSelection())
        return replaceRange(selectionStart(), selectionEnd(), {}, EditHistory::Kind::Other);
    if (m_caret == 0)
        return;
    qsizetype from;
    if (word) {
        // At the start of a line this is the end of the line before, so only the break is deleted.
        from = previousPosition(m_caret, QTextLayout::SkipWords);
    } else {
        // One code point at a time, so that a mark typed onto a letter goes alone; a
        // line break goes whole.
        from = m_buffer.validPosition(m_caret - 1);
        if (from == m_caret)
            from = m_caret - 1;
        const qsizetype line = m_buffer.lineOf(m_caret);
        if (m_caret == m_buffer.lineStart(line) && line > 0)
            from = m_buffer.lineEnd(line - 1);
    }
    replaceRange(from, m_caret, {}, EditHistory::Kind::DeletingBack);
}

// Unlike deleteBack, this takes a whole character as the layout sees it, with its combining marks.
// At a line's end it takes the break.
void TextControl::deleteForward(bool word)
{
    if (hasSelection())
        return replaceRange(selectionStart(), selectionEnd(), {}, EditHistory::Kind::Other);
    const qsizetype to = nextPosition(m_caret, word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    // At the end of the text nextPosition returns the caret itself; nothing is then recorded and
    // Change is not emitted.
    if (to != m_caret)
        replaceRange(m_caret, to, {}, EditHistory::Kind::DeletingForward);
}

// Caret and selection

void TextControl::setSelection(qsizetype anchor, qsizetype caret)
{
    // Moving the caret ends the open undo entry. Edits set m_anchor and m_caret directly instead
    // of coming here, or each typed letter would close the entry it belongs to. Both arguments
    // must already be valid positions.
    m_history.closeEntry();
    m_anchor = anchor;
    m_caret = caret;
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, int(caret));
        QAccessible::updateAccessibility(&moved);
    }
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
}

// With extend the anchor stays and the selection stretches to position. m_wantedX is left as it
// was, so callers that move sideways reset it themselves.
void TextControl::moveCaret(qsizetype position, bool extend)
{
    const qreal wantedX = m_wantedX;
    setSelection(extend ? m_anchor : position, position);
    m_wantedX = wantedX;
}

// The layout covers one line, so the step over a break is made here: in "ab\r\ncd", 1 goes to 2
// and 2 goes to 4, never to 3. At the end of the text the position comes back unchanged.
qsizetype TextControl::nextPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype start = m_buffer.lineStart(line), end = m_buffer.lineEnd(line);
    if (position >= end)
        return line + 1 < m_buffer.lineCount() ? m_buffer.lineStart(line + 1) : position;
    const int column = m_layouts.layout(line).nextCursorPosition(int(position - start), mode);
    return std::min(start + column, end);
}

// The mirror of nextPosition: in "ab\r\ncd", 4 goes to 2, the end of the line before. At 0 it
// returns 0.
qsizetype TextControl::previousPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype start = m_buffer.lineStart(line);
    if (position <= start)
        return line > 0 ? m_buffer.lineEnd(line - 1) : position;
    return start + m_layouts.layout(line).previousCursorPosition(int(position - start), mode);
}

// x is measured from the line's own origin, without margin or scrolling. The layout's column may
// count composed text that the buffer does not hold, so it is converted back before it is added to
// the line's start.
qsizetype TextControl::positionOnLine(qsizetype line, qreal x) const
{
    const QTextLayout &layout = m_layouts.layout(line);
    const int column = layout.lineAt(0).xToCursor(x);
    const qsizetype start = m_buffer.lineStart(line);
    return std::min(start + m_layouts.fromLayoutColumn(line, column), m_buffer.lineEnd(line));
}

qsizetype TextControl::positionAt(const QPoint &viewportPoint) const
{
    const qsizetype row = qsizetype(std::floor(viewportPoint.y() / m_layouts.lineHeight()));
    // Points above the first line or below the last count as on that line.
    const qsizetype line = std::clamp<qsizetype>(firstVisibleLine() + row, 0, m_buffer.lineCount() - 1);
    return positionOnLine(line, viewportPoint.x() - lineOrigin(line).x());
}

// Looks for the word in the line's text without its break, so a double click never selects a line
// break.
void TextControl::selectWordAt(qsizetype position)
{
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype start = m_buffer.lineStart(line);
    const QString text = m_buffer.lineText(line).toString();
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(int(position - start));
    // At the start of a word the position itself is the beginning; inside a word, or just behind
    // one, the search goes back to the boundary before.
    qsizetype from = words.isAtBoundary() && words.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem)
        ? words.position()
        : words.toPreviousBoundary();
    words.setPosition(int(std::max<qsizetype>(from, 0)));
    const qsizetype to = words.toNextBoundary();
    // The finder answers -1 when there is no boundary, as on an empty line; then the caret is only
    // placed.
    if (from < 0 || to < 0)
        return setSelection(position, position);
    setSelection(start + from, start + to);
}

// Returns false for a key that moves nothing, so that keyPressEvent can go on to try it as text.
bool TextControl::handleMovementKey(QKeyEvent *event)
{
    struct Move
    {
        // The same motion without and with selecting; the switch below looks at move alone.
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
    const qsizetype line = m_buffer.lineOf(m_caret);
    const auto lineBy = [&](qsizetype lines) {
        // The x is taken at the first of a run of vertical moves and kept for the rest. Going down
        // from x = 80 through a short line thus comes back to 80 on the next long one.
        if (m_wantedX < 0)
            m_wantedX = caretX();
        const qsizetype target = std::clamp<qsizetype>(line + lines, 0, m_buffer.lineCount() - 1);
        // Already on the first or last line: up goes to the start of the text, down to its end.
        // The callers pass at least 1 or at most -1, so an equal target means the clamp held it.
        if (target == line)
            return lines < 0 ? qsizetype(0) : m_buffer.size();
        return positionOnLine(target, m_wantedX);
    };
    qsizetype to = m_caret;
    switch (found->move) {
    case QKeySequence::MoveToNextChar:
        // Without Shift an existing selection collapses to its far edge instead of the caret
        // stepping on; Left does the same with the near edge.
        to = hasSelection() && !extend ? selectionEnd() : nextPosition(m_caret, QTextLayout::SkipCharacters);
        break;
    case QKeySequence::MoveToPreviousChar:
        to = hasSelection() && !extend ? selectionStart() : previousPosition(m_caret, QTextLayout::SkipCharacters);
        break;
    case QKeySequence::MoveToNextWord:
        to = nextPosition(m_caret, QTextLayout::SkipWords);
        break;
    case QKeySequence::MoveToPreviousWord:
        to = previousPosition(m_caret, QTextLayout::SkipWords);
        break;
    case QKeySequence::MoveToNextLine:
        to = lineBy(1);
        break;
    case QKeySequence::MoveToPreviousLine:
        to = lineBy(-1);
        break;
    case QKeySequence::MoveToNextPage:
        // The view scrolls by the same number of lines as the caret, so that the caret keeps its
        // row in the window where there is room to scroll.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + visibleLines());
        to = lineBy(visibleLines());
        break;
    case QKeySequence::MoveToPreviousPage:
        verticalScrollBar()->setValue(verticalScrollBar()->value() - visibleLines());
        to = lineBy(-visibleLines());
        break;
    case QKeySequence::MoveToStartOfLine:
        to = m_buffer.lineStart(line);
        break;
    case QKeySequence::MoveToEndOfLine:
        to = m_buffer.lineEnd(line);
        break;
    case QKeySequence::MoveToStartOfDocument:
        to = 0;
        break;
    // Of the moves in the table only MoveToEndOfDocument is left for this case.
    default:
        to = m_buffer.size();
        break;
    }
    const bool vertical = found->move == QKeySequence::MoveToNextLine || found->move == QKeySequence::MoveToPreviousLine
        || found->move == QKeySequence::MoveToNextPage || found->move == QKeySequence::MoveToPreviousPage;
    if (!vertical)
        m_wantedX = -1;
    moveCaret(to, extend);
    return true;
}

// View

int TextControl::visibleLines() const
{
    // Counts whole lines: 205 pixels of 20-pixel lines are 10. At least 1, or Page Up and Page
    // Down would not move in a very low window.
    return std::max(1, int(viewport()->height() / m_layouts.lineHeight()));
}

qsizetype TextControl::firstVisibleLine() const
{
    // The scroll bar's value is a line number, as updateScrollBars sets its range in lines.
    return verticalScrollBar()->value();
}

QPointF TextControl::lineOrigin(qsizetype line) const
{
    const qreal top = (line - firstVisibleLine()) * m_layouts.lineHeight();
    const qreal ascent = m_layouts.layout(line).lineAt(0).ascent();
    // Lines are aligned by baseline. A line whose fallback font rises higher is drawn further up:
    // with a common ascent of 15 and 18 for this line, it starts 3 above its row.
    return QPointF(kMargin - horizontalScrollBar()->value(), top + m_layouts.ascent() - ascent);
}

// The x within the line's layout; margin and horizontal scrolling are added by lineOrigin.
qreal TextControl::xOf(qsizetype position) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const int column = m_layouts.toLayoutColumn(line, position - m_buffer.lineStart(line));
    return m_layouts.layout(line).lineAt(0).cursorToX(column);
}

qreal TextControl::caretX() const
{
    if (m_preedit.isEmpty())
        return xOf(m_caret);
    // Inside the composition, where the input method puts its own caret.
    const qsizetype line = m_buffer.lineOf(m_caret);
    const int column = int(m_layouts.preeditColumn()) + m_preeditCaret;
    return m_layouts.layout(line).lineAt(0).cursorToX(column);
}

QRect TextControl::caretRect(qsizetype position, qreal x) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const qreal top = (line - firstVisibleLine()) * m_layouts.lineHeight();
    // One pixel wider on both sides than the bar that is painted, so repainting this rectangle
    // also clears its edges. With no scrolling and x = 40 it covers 43 to 45, and paintEvent trims
    // it to 44.
    return QRectF(lineOrigin(line).x() + x - 1, top, 3, m_layouts.lineHeight()).toAlignedRect();
}

QRect TextControl::caretRect() const
{
    return caretRect(m_caret, caretX());
}

void TextControl::updateScrollBars()
{
    const int lines = visibleLines();
    // The largest value puts the last line at the bottom: 100 lines with 30 visible give 0 to 70.
    verticalScrollBar()->setRange(0, int(std::max<qsizetype>(0, m_buffer.lineCount() - lines)));
    verticalScrollBar()->setPageStep(lines);
    verticalScrollBar()->setSingleStep(1);
    // With a widest line of 500.3 this is 511; in a viewport 400 wide the range is then 0 to 111.
    const int width = int(std::ceil(m_layouts.widestLine() + 2 * kMargin + 2));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(int(m_layouts.lineHeight()));
}

void TextControl::ensureCaretVisible()
{
    const qsizetype line = m_buffer.lineOf(m_caret);
    QScrollBar *vertical = verticalScrollBar();
    if (line < vertical->value())
        vertical->setValue(int(line));
    else if (line >= vertical->value() + visibleLines())
        vertical->setValue(int(line - visibleLines() + 1));
    // The range has to grow before setValue below, because a scroll bar cuts a value down to its
    // range.
    updateScrollBars(); // the caret's line is laid out now and may be the widest
    QScrollBar *horizontal = horizontalScrollBar();
    const qreal x = caretX() + kMargin;
    const int width = viewport()->width();
    // Sideways the view jumps, so that typing at the edge does not scroll at each letter. In a
    // width of 400, a caret at 500 with value 0 sets the value to 200, which shows it three
    // quarters across; to the left it lands a quarter in.
    if (x < horizontal->value() + kMargin)
        horizontal->setValue(int(std::max<qreal>(0, x - width / 4)));
    else if (x > horizontal->value() + width - kMargin)
        horizontal->setValue(int(x - width * 3 / 4));
}

void TextControl::restartBlink()
{
    // The caret shows at once after a move or an edit instead of waiting for its next phase.
    m_caretShown = true;
    const int flash = QApplication::cursorFlashTime();
    // cursorFlashTime covers shown and hidden together, so 1000 toggles each 500 ms. Zero or less
    // means no blinking; the caret then stays shown.
    if (flash >= 2 && hasFocus())
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    viewport()->update(caretRect());
}

void TextControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const qreal lineHeight = m_layouts.lineHeight();
    const qsizetype first = firstVisibleLine();
    // Only the lines that touch the rectangle to be repainted are drawn, counted down from the
    // first visible one.
    const qsizetype last = std::min(m_buffer.lineCount() - 1,
                                    first + qsizetype(std::ceil(event->rect().bottom() / lineHeight)));
    const qsizetype from = std::max<qsizetype>(first, first + qsizetype(event->rect().top() / lineHeight));
    const qsizetype selStart = selectionStart(), selEnd = selectionEnd();
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    for (qsizetype line = from; line <= last; ++line) {
        QTextLayout &layout = m_layouts.layout(line);
        const QPointF origin = lineOrigin(line);
        const qsizetype start = m_buffer.lineStart(line), end = m_buffer.lineEnd(line);
        QList<QTextLayout::FormatRange> selections;
        if (selStart < end && selEnd > start) {
            const int a = m_layouts.toLayoutColumn(line, std::max(selStart, start) - start);
            const int b = m_layouts.toLayoutColumn(line, std::min(selEnd, end) - start);
            selections.append({a, b - a, selected});
        }
        layout.draw(&painter, origin, selections);
        // The break is selected when the selection goes on past the line's end, as in that example
        // with 4 > 2. The last line has no break to show.
        if (selStart <= end && selEnd > end && line + 1 < m_buffer.lineCount()) {
            // A selected line break shows as a selected space after the line.
            const QTextLine row = layout.lineAt(0);
            const qreal top = (line - first) * lineHeight;
            painter.fillRect(QRectF(origin.x() + row.naturalTextWidth(), top, QFontMetricsF(font()).horizontalAdvance(u' '),
                                    lineHeight),
                             palette().brush(QPalette::Highlight));
        }
    }
    // The input method can ask for the caret to be hidden while it composes.
    const bool showCaret = hasFocus() && m_caretShown && (m_preedit.isEmpty() || m_preeditCaretShown);
    const QBrush caretBrush = palette().brush(QPalette::Text);
    if (showCaret)
        painter.fillRect(caretRect().adjusted(1, 0, -1, 0), caretBrush);
    // The place where a drop would land is marked even without focus, since a drag may come from
    // another window.
    if (m_dropCaret >= 0)
        painter.fillRect(caretRect(m_dropCaret, xOf(m_dropCaret)).adjusted(1, 0, -1, 0), caretBrush);
}

void TextControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TextControl::scrollContentsBy(int, int)
{
    // Lines are placed from the scroll bars' values while painting, so a repaint is all that
    // scrolling needs.
    viewport()->update();
}

void TextControl::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_layouts.setFont(font());
        updateScrollBars();
        viewport()->update();
    }
}

void TextControl::timerEvent(QTimerEvent *event)
{
    // Two timers end up here: the caret's blinking and the scrolling of a drag that has left the
    // viewport.
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update(caretRect());
    } else if (event->timerId() == m_dragScroll.timerId()) {
        // Selecting with the mouse held outside the text scrolls towards it.
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        // The pointer's place is asked for on each tick, because a mouse held still sends no move
        // events.
        const QRect inside = viewport()->rect();
        if (point.y() < inside.top())
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (point.y() > inside.bottom())
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // Moving the caret also scrolls sideways, through ensureCaretVisible.
        moveCaret(positionAt(point), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TextControl::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void TextControl::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    m_caretShown = false;
    viewport()->update();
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
            // Left ignored, the key goes on to the shortcuts; returning true keeps the base class
            // from deciding otherwise.
            event->ignore();
            return true;
        }
        if (isTypedText(key) || isEditingKey(key) || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // An accepted override makes Qt send the key as an ordinary key press, which arrives
            // in keyPressEvent.
            event->accept();
            return true;
        }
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
    // Keys of the numeric pad carry a modifier of their own, which would spoil the comparisons
    // below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        requestPopup(QCursor::pos());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A typed break is CR LF, also with Shift.
        replaceRange(selectionStart(), selectionEnd(), kCrLf, EditHistory::Kind::Typing);
        return;
    }
    if (event->matches(QKeySequence::Undo))
        return undo();
    if (event->matches(QKeySequence::Redo))
        return redo();
    // The caret ends up at the end of the text, so the view scrolls there.
    if (event->matches(QKeySequence::SelectAll))
        return setSelection(0, m_buffer.size());
    if (event->matches(QKeySequence::DeleteStartOfWord))
        return deleteBack(true);
    if (event->matches(QKeySequence::DeleteEndOfWord))
        return deleteForward(true);
    // Comes after the undo and word tests, so that a combination with Backspace bound to one of
    // those wins.
    if (event->key() == Qt::Key_Backspace && !(mods & ~Qt::ShiftModifier))
        return deleteBack(false);
    if (event->matches(QKeySequence::Delete))
        return deleteForward(false);
    if (handleMovementKey(event))
        return;
    if (isTypedText(event)) {
        replaceRange(selectionStart(), selectionEnd(), event->text(), EditHistory::Kind::Typing);
        return;
    }
    // Ignored keys can go on to the parent widget.
    event->ignore();
}

void TextControl::inputMethodEvent(QInputMethodEvent *event)
{
    // True when the event brings a commit, a replacement or a changed composition, and not merely
    // a new caret or format in the same one.
    const bool gettingInput = !event->commitString().isEmpty() || event->replacementLength() > 0
        || event->preeditString() != m_preedit;
    if (gettingInput && hasSelection() && !event->preeditString().isEmpty() && event->commitString().isEmpty())
        replaceRange(selectionStart(), selectionEnd(), {}, EditHistory::Kind::Other); // composing over a selection
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype from = selectionStart(), to = selectionEnd();
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            // The replacement is given relative to the caret: at caret 10, start -2 and length 2
            // replace 8 to 10. Otherwise the commit replaces the selection.
            from = m_buffer.validPosition(m_caret + event->replacementStart());
            to = m_buffer.validPosition(from + event->replacementLength());
        }
        // The composition must be gone before the edit, since replaceRange ends by measuring the
        // caret, and caretX would still look for it inside the composed text.
        m_preedit.clear();
        m_layouts.clearPreedit();
        replaceRange(from, to, event->commitString(), EditHistory::Kind::Typing);
    }
    m_preedit = event->preeditString();
    // Without a Cursor attribute the caret stands, shown, at the end of the composed text.
    m_preeditCaret = int(m_preedit.size());
    m_preeditCaretShown = true;
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCaret = std::clamp(attribute.start, 0, int(m_preedit.size()));
            // A cursor attribute of length 0 asks for a hidden caret.
            m_preeditCaretShown = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                formats.append({attribute.start, attribute.length, format});
        }
    }
    // Worked out only now, because the commit above may have moved the caret to another line.
    const qsizetype line = m_buffer.lineOf(m_caret);
    if (m_preedit.isEmpty())
        m_layouts.clearPreedit();
    else
        m_layouts.setPreedit(line, m_caret - m_buffer.lineStart(line), m_preedit, formats);
    ensureCaretVisible();
    viewport()->update();
    event->accept();
}

QVariant TextControl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The input method sees the caret's line, without its break, as the surrounding text; cursor
    // and anchor are counted from that line's start.
    const qsizetype line = m_buffer.lineOf(m_caret);
    const qsizetype lineStart = m_buffer.lineStart(line);
    const QStringView lineText = m_buffer.lineText(line);
    const QPoint offset = viewport()->pos();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle:
        // caretRect is in viewport coordinates, and the query is answered in the control's.
        return caretRect().translated(offset);
    case Qt::ImAnchorRectangle:
        return caretRect(m_anchor, xOf(m_anchor)).translated(offset);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret - lineStart);
    case Qt::ImAnchorPosition:
        // An anchor on another line is brought to the near end of this one: from a line above it
        // becomes 0.
        return int(std::clamp(m_anchor - lineStart, qsizetype(0), lineText.size()));
    case Qt::ImSurroundingText:
        return lineText.toString();
    case Qt::ImTextBeforeCursor:
        return lineText.left(m_caret - lineStart).toString();
    case Qt::ImTextAfterCursor:
        return lineText.mid(m_caret - lineStart).toString();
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
    if (event->button() != Qt::LeftButton)
        return;
    // The composition is committed where it stands before the caret moves away. That edits the
    // text, so the clicked position is worked out afterwards.
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->commit();
    const qsizetype position = positionAt(event->position().toPoint());
    m_wantedX = -1;
    moveCaret(position, event->modifiers() & Qt::ShiftModifier);
    m_selectingWithMouse = true;
}

void TextControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selectingWithMouse || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    // The anchor stays where the press put it.
    moveCaret(positionAt(point), true);
    // Outside the viewport a 50 ms timer takes over, and timerEvent goes on scrolling and
    // selecting until the mouse returns or the button is released.
    if (viewport()->rect().contains(point))
        m_dragScroll.stop();
    else if (!m_dragScroll.isActive())
        m_dragScroll.start(50, this);
}

void TextControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_selectingWithMouse = false;
        m_dragScroll.stop();
    }
}

void TextControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second right click still opens the popup this way.
    if (event->button() != Qt::LeftButton)
        return mousePressEvent(event);
    // m_selectingWithMouse is not set, so small movements before the release leave the word
    // selected.
    selectWordAt(positionAt(event->position().toPoint()));
}

void TextControl::requestPopup(const QPoint &globalPos)
{
    // Focus comes first, so that the popup's receiver finds the control already active.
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
    // Text is refused only when all of its URLs are local files; a web link dragged with its text
    // is taken as text.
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
    // Only a mark for painting; the real caret and selection stay until the drop.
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
    // Cleared before the test, so the mark goes away for a refused drop too.
    m_dropCaret = -1;
    if (!acceptsDrop(event->mimeData()))
        return event->ignore();
    const qsizetype position = positionAt(event->position().toPoint());
    // Collapsing the selection first makes setSelText insert at the drop point instead of
    // replacing what was selected.
    setSelection(position, position);
    setSelText(event->mimeData()->text());
    event->acceptProposedAction();
}
