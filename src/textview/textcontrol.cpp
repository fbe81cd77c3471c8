#include "textview/textcontrol.h"

#include "textmodel/linebreaks.h"
#include "textview/linenumbermargin.h"
#include "textview/sparingscrollbar.h"
#include "textview/textboundaries.h"
#include "textview/textcontrolaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QInputMethod>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
// The most steps the horizontal bar counts (its values are int): past it a step is more
// than a pixel.
constexpr qreal kMostScrollSteps = 1 << 30;
// How far outside the view a rectangle is placed at most: x of a caret far along a long
// line must fit the int of a QRect.
constexpr qreal kFarOutside = 1 << 24;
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

TextControl::TextControl(QWidget *parent) : TextControl(*new TextDocument, parent)
{
    m_document.setParent(this);
}

TextControl::TextControl(TextDocument &document, QWidget *parent)
    : QAbstractScrollArea(parent), m_document(document), m_buffer(document.buffer()), m_layouts(m_buffer),
      m_rows(m_buffer, m_layouts.style()), m_rowLayouts(m_layouts.style()),
      m_numberMargin(new LineNumberMargin(this, [this](QPainter &painter, const QRect &area) { paintLineNumbers(painter, area); }))
{
    connect(&m_document, &TextDocument::textAboutToChange, this, &TextControl::textAboutToChange);
    connect(&m_document, &TextDocument::textChanged, this, &TextControl::textChanged);
    installTextControlAccessibility();
    setObjectName(QStringLiteral("Text1"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true); // a drag finds the viewport, which hands it to the control
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    setFont(documentFont());
    m_face = font();
    m_layouts.setFont(font());
    setVerticalScrollBar(new SparingScrollBar(Qt::Vertical, this));
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &TextControl::rowBarAction);
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, &TextControl::updateScrollBars);
    verticalScrollBar()->installEventFilter(this); // its wheel scrolls rows too
    updateScrollBars();
}

TextControl::~TextControl() = default;

QString TextControl::Text() const
{
    return m_document.text();
}

QString TextControl::textMid(qsizetype position, qsizetype length) const
{
    return m_document.mid(position, length);
}

void TextControl::setText(const QString &text)
{
    endComposition();
    m_document.assign(text, selection());
}

QString TextControl::SelText() const
{
    return m_buffer.mid(selectionStart(), selectionEnd() - selectionStart());
}

void TextControl::setSelText(const QString &text)
{
    endComposition();
    replaceRange(selectionStart(), selectionEnd(), text, EditHistory::Kind::Other);
}

void TextControl::insertText(const QString &text)
{
    setSelText(LineBreaks::withBreaks(text, lineBreak()));
}

QStringView TextControl::lineBreak() const
{
    return m_document.lineBreak();
}

qsizetype TextControl::SelStart() const
{
    return selectionStart();
}

void TextControl::setSelStart(qsizetype start)
{
    const qsizetype position = m_buffer.validPosition(start);
    setSelection(position, position);
}

qsizetype TextControl::SelLength() const
{
    return selectionEnd() - selectionStart();
}

void TextControl::setSelLength(qsizetype length)
{
    const qsizetype start = selectionStart();
    setSelection(start, m_buffer.validPosition(start + std::max<qsizetype>(length, 0)));
}

void TextControl::SetFocus()
{
    // From a dialog's button the focus has to come back to the document's window too.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

bool TextControl::canUndo() const
{
    return m_document.canUndo();
}

bool TextControl::canRedo() const
{
    return m_document.canRedo();
}

void TextControl::undo()
{
    endComposition();
    m_document.undo(selection());
}

void TextControl::redo()
{
    endComposition();
    m_document.redo(selection());
}

QFont TextControl::Font() const
{
    const QFontInfo used(m_face);
    QFont face(used.family());
    face.setPointSizeF(used.pointSizeF());
    return face;
}

QRect TextControl::characterRect(qsizetype position) const
{
    const qsizetype at = m_buffer.validPosition(position);
    const qsizetype next = at < m_buffer.size() ? nextPosition(at, QTextLayout::SkipCharacters) : at;
    const bool sameLine = rowOfPosition(next) == rowOfPosition(at);
    const QRect left = caretRect(at, xOf(at));
    const int right = sameLine && next > at ? caretRect(next, xOf(next)).left() : left.right();
    // A right-to-left character's caret stands at its right edge.
    return QRect(QPoint(std::min(left.left(), right), left.top()), QPoint(std::max(left.left(), right), left.bottom()))
        .translated(viewport()->pos());
}

qsizetype TextControl::positionAtPoint(const QPoint &point) const
{
    return positionAt(point - viewport()->pos());
}

void TextControl::setLineChunkSize(qsizetype units)
{
    m_layouts.setChunkSize(units);
    viewport()->update();
    measureAheadLater();
}

qsizetype TextControl::lineChunkSize() const
{
    return m_layouts.chunkSize();
}

void TextControl::setLineNumbersShown(bool shown)
{
    m_numberMargin->setVisible(shown);
    updateNumberMargin();
}

bool TextControl::lineNumbersShown() const
{
    return !m_numberMargin->isHidden();
}

// Editing

void TextControl::replaceRange(qsizetype from, qsizetype to, QStringView text, EditHistory::Kind kind)
{
    m_document.replace(from, to, text, kind, selection());
}

// The character counts are kept from the part about to change, while it is still as it was.
void TextControl::textAboutToChange(const TextDocument::Replacing &change)
{
    m_selectedBeforeChange = selectedLines();
    if (change.whole)
        return;
    m_characters.beforeEdit(m_buffer, change.position, change.removed);
    for (RangeCount *range : {&m_caretColumn, &m_selectedCharacters})
        range->beforeEdit(m_buffer, m_characters);
}

// Every write, from this control or not, takes the selection it leaves; a whole-text write
// lays every line out again.
void TextControl::textChanged(const TextDocument::Change &change)
{
    notifyAssistiveTechnology(change.edit);
    std::optional<Edit> repainted;
    if (change.whole) {
        endComposition();
        m_characters.recount();
        m_layouts.clear(); // the widest line is measured again
        m_rows.clear();
    } else {
        const qsizetype position = change.edit.spans.front().position;
        m_characters.afterEdit(m_buffer, change.edit.spans.front().inserted);
        for (RangeCount *range : {&m_caretColumn, &m_selectedCharacters})
            range->afterEdit(m_characters);
        const TextBuffer::LinesChanged lines = m_layouts.textReplaced(change.lines, position, change.edit.removed, change.inserted);
        Edit edit;
        edit.lines = lines;
        edit.selectedBefore = m_selectedBeforeChange;
        edit.position = position;
        if (change.edit.spans.size() == 1) {
            edit.removed = change.edit.spans.front().removed;
            edit.inserted = change.edit.spans.front().inserted;
        }
        edit.caretBefore = m_caret <= position ? m_caret : std::max(position, m_caret - edit.removed) + edit.inserted;
        edit.selectionBefore = hasSelection();
        rowsEdited(edit);
        repainted = std::move(edit);
    }
    const qsizetype oldAnchor = m_anchor, oldCaret = m_caret;
    m_anchor = change.selection.anchor;
    m_caret = change.selection.caret;
    announceCaret(oldAnchor, oldCaret);
    afterTextChange(repainted);
}

qsizetype TextControl::caretColumn() const
{
    return m_caretColumn.of(m_buffer, m_characters, m_buffer.lineStart(caretLine()), m_caret);
}

qsizetype TextControl::selectedCharacterCount() const
{
    return m_selectedCharacters.of(m_buffer, m_characters, selectionStart(), selectionEnd());
}

// Each span of the edit, in the text as it is now: a span's place moves by what the
// spans before it changed.
void TextControl::notifyAssistiveTechnology(const TextEdit &edit)
{
    if (!TextControlEvents::wanted())
        return;
    qsizetype shift = 0, removedAt = 0;
    for (const TextEdit::Span &span : edit.spans) {
        const qsizetype position = span.position + shift;
        QAccessibleTextUpdateEvent update(this, int(position), edit.removed.mid(removedAt, span.removed),
                                          m_buffer.mid(position, span.inserted));
        TextControlEvents::send(update);
        shift += span.inserted - span.removed;
        removedAt += span.removed;
    }
}

// A write from a command ends what the input method is composing: it was placed in a
// line that may no longer be where it was.
void TextControl::endComposition()
{
    if (!m_layouts.hasPreedit())
        return;
    dropPreedit();
    QGuiApplication::inputMethod()->reset();
}

void TextControl::dropPreedit()
{
    const qsizetype line = m_layouts.preeditLine();
    m_layouts.clearPreedit();
    repaintLines(line, line);
}

TextControl::LineSpan TextControl::selectedLines() const
{
    return {m_buffer.lineOf(selectionStart()), m_buffer.lineOf(selectionEnd())};
}

void TextControl::afterTextChange(std::optional<Edit> edit)
{
    m_wantedX = -1;
    ensureCaretVisible(); // first: what is repainted is placed where the view now stands
    if (edit) {
        repaintEdit(*edit);
    } else {
        viewport()->update();
        m_numberMargin->update();
    }
    restartBlink();
    measureAheadLater();
    Q_EMIT Change();
}

void TextControl::deleteBack(bool word)
{
    if (hasSelection())
        return replaceRange(selectionStart(), selectionEnd(), {}, EditHistory::Kind::Other);
    if (m_caret == 0)
        return;
    // A word goes whole, and so does a cluster, but for a letter's marks before the last.
    const qsizetype before = previousPosition(m_caret, word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    const qsizetype from = word ? before : before + TextBoundaries::keptByBackspace(m_buffer.mid(before, m_caret - before));
    replaceRange(from, m_caret, {}, EditHistory::Kind::DeletingBack);
}

void TextControl::deleteForward(bool word)
{
    if (hasSelection())
        return replaceRange(selectionStart(), selectionEnd(), {}, EditHistory::Kind::Other);
    const qsizetype to = nextPosition(m_caret, word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    if (to != m_caret)
        replaceRange(m_caret, to, {}, EditHistory::Kind::DeletingForward);
}

// Caret and selection

void TextControl::setSelection(qsizetype anchor, qsizetype caret)
{
    m_document.closeEditStep();
    m_wantedX = -1;
    const qsizetype oldAnchor = m_anchor, oldCaret = m_caret;
    m_anchor = anchor;
    m_caret = caret;
    announceCaret(oldAnchor, oldCaret);
    ensureCaretVisible();
    repaintCaretAt(oldCaret);
    repaintSelectionChange(oldAnchor, oldCaret);
    restartBlink();
    publishSelection();
}

// As Qt's own editors tell a screen reader: the selection when it changed, then the
// caret, also when an edit moved it.
void TextControl::announceCaret(qsizetype oldAnchor, qsizetype oldCaret)
{
    m_caretAtRowEnd = false;
    Q_EMIT caretMoved();
    if (!TextControlEvents::wanted())
        return;
    const auto [oldFrom, oldTo] = std::minmax(oldAnchor, oldCaret);
    if ((oldFrom != oldTo || hasSelection()) && (oldFrom != selectionStart() || oldTo != selectionEnd())) {
        QAccessibleTextSelectionEvent selected(this, int(selectionStart()), int(selectionEnd()));
        selected.setCursorPosition(int(m_caret));
        TextControlEvents::send(selected);
    }
    QAccessibleTextCursorEvent moved(this, int(m_caret));
    TextControlEvents::send(moved);
}

void TextControl::moveCaret(qsizetype position, bool extend, qreal wantedX)
{
    setSelection(extend ? m_anchor : position, position);
    m_wantedX = wantedX;
}

qsizetype TextControl::nextPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype start = m_buffer.lineStart(line), end = m_buffer.lineEnd(line);
    if (position >= end)
        return line + 1 < m_buffer.lineCount() ? m_buffer.lineStart(line + 1) : position;
    if (mode == QTextLayout::SkipWords)
        return start + TextBoundaries::nextWord(m_buffer.lineText(line), position - start);
    return std::min(start + m_layouts.nextColumn(line, position - start), end);
}

qsizetype TextControl::previousPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype start = m_buffer.lineStart(line);
    if (position <= start)
        return line > 0 ? m_buffer.lineEnd(line - 1) : position;
    if (mode == QTextLayout::SkipWords)
        return start + TextBoundaries::previousWord(m_buffer.lineText(line), position - start);
    return start + m_layouts.previousColumn(line, position - start);
}

qsizetype TextControl::positionOnLine(qsizetype line, qreal x) const
{
    const qsizetype start = m_buffer.lineStart(line);
    return std::min(start + m_layouts.columnAt(line, x), m_buffer.lineEnd(line));
}

qsizetype TextControl::positionAt(const QPoint &viewportPoint) const
{
    if (wraps())
        return positionInRow(rowAt(viewportPoint.y()), viewportPoint.x() - textLeft());
    const qsizetype row = qsizetype(std::floor(viewportPoint.y() / m_layouts.lineHeight()));
    const qsizetype line = std::clamp<qsizetype>(firstVisibleLine() + row, 0, m_buffer.lineCount() - 1);
    return positionOnLine(line, viewportPoint.x() - textLeft());
}

// The cluster whose drawn extent holds the point, of the two beside the nearest caret stop.
qsizetype TextControl::characterAt(const QPoint &viewportPoint) const
{
    const qsizetype stop = positionAt(viewportPoint);
    const qsizetype line = m_buffer.lineOf(stop);
    if (stop == m_buffer.lineStart(line))
        return stop;
    const qsizetype before = previousPosition(stop, QTextLayout::SkipCharacters);
    const qreal x = viewportPoint.x(), from = xInView(before, xOf(before)), to = xInView(stop, xOf(stop));
    const bool inBefore = std::min(from, to) <= x && x <= std::max(from, to);
    return inBefore || stop == m_buffer.lineEnd(line) ? before : stop;
}

void TextControl::selectWordAt(qsizetype position)
{
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype start = m_buffer.lineStart(line);
    const auto [from, to] = TextBoundaries::wordAt(m_buffer.lineText(line), position - start);
    setSelection(start + from, start + to);
}

// View

int TextControl::visibleLines() const
{
    return std::max(1, int(viewport()->height() / m_layouts.lineHeight()));
}

qsizetype TextControl::firstVisibleLine() const
{
    return wraps() ? m_top.line : verticalScrollBar()->value();
}

qreal TextControl::textLeft() const
{
    return kMargin - scrollX();
}

qreal TextControl::scrollX() const
{
    return horizontalScrollBar()->value() * m_xStep;
}

void TextControl::setScrollX(qreal x)
{
    horizontalScrollBar()->setValue(int(std::lround(x / m_xStep)));
}

qreal TextControl::xInView(qsizetype position, qreal lineX) const
{
    return textLeft() + (wraps() ? xInRow(rowOfPosition(position), position, lineX) : lineX);
}

qreal TextControl::lineTop(qsizetype line) const
{
    return qreal(line - firstVisibleLine()) * m_layouts.lineHeight();
}

qreal TextControl::xOf(qsizetype position) const
{
    const qsizetype line = m_buffer.lineOf(position);
    return m_layouts.xAt(line, position - m_buffer.lineStart(line));
}

qreal TextControl::caretX() const
{
    // Inside a composition, where the input method puts its own caret.
    return m_layouts.hasPreedit() ? m_layouts.preeditX(m_preeditCaret) : xOf(m_caret);
}

QRect TextControl::caretRect(qsizetype position, qreal x) const
{
    qreal top = lineTop(m_buffer.lineOf(position));
    if (wraps())
        top = qreal(rowsFromTop(rowOfPosition(position), visibleLines() + 1)) * m_layouts.lineHeight();
    const qreal left = std::clamp(xInView(position, x) - 1, -kFarOutside, kFarOutside);
    return QRectF(left, std::clamp(top, -kFarOutside, kFarOutside), 3, m_layouts.lineHeight()).toAlignedRect();
}

QRect TextControl::caretRect() const
{
    return caretRect(m_caret, caretX());
}

void TextControl::updateScrollBars()
{
    const int lines = visibleLines();
    if (wraps()) {
        keepTopInText();
        if (m_rows.width() != wrapWidth())
            return setRowWidth(wrapWidth()); // the rows fit the width
        updateRowBar();
        horizontalScrollBar()->setRange(0, 0);
        updateNumberMargin();
        return;
    }
    verticalScrollBar()->setRange(0, int(std::max<qsizetype>(0, m_buffer.lineCount() - lines)));
    verticalScrollBar()->setPageStep(lines);
    verticalScrollBar()->setSingleStep(1);
    const qreal x = scrollX();
    // The range moves a page at a time: exact, it would change (and the bar be painted
    // again) at every key typed on the widest line.
    const qreal page = std::max(1, viewport()->width());
    const qreal overflow = std::ceil(m_layouts.widestLine() + 2 * kMargin + 2) - page;
    const qreal range = overflow <= 0 ? 0 : std::ceil(overflow / page) * page;
    const qreal step = std::max<qreal>(1, std::ceil(range / kMostScrollSteps));
    QScrollBar *horizontal = horizontalScrollBar();
    m_xStepChanging = step != m_xStep;
    m_xStep = step;
    horizontal->setRange(0, int(std::ceil(range / step)));
    horizontal->setPageStep(std::max(1, int(viewport()->width() / step)));
    horizontal->setSingleStep(std::max(1, int(m_layouts.lineHeight() / step)));
    if (m_xStepChanging)
        setScrollX(x);
    m_xStepChanging = false;
    updateNumberMargin();
}

// Wide enough for the last line's number, two digits at least.
void TextControl::updateNumberMargin()
{
    int width = 0;
    if (lineNumbersShown()) {
        const qsizetype digits = std::max<qsizetype>(2, QString::number(m_buffer.lineCount()).size());
        width = int(std::ceil(qreal(digits) * QFontMetricsF(font()).horizontalAdvance(u'0') + 2 * kMargin));
    }
    if (viewportMargins().left() != width)
        setViewportMargins(width, 0, 0, 0);
    const QRect inside = contentsRect();
    m_numberMargin->setGeometry(inside.left(), inside.top(), width, inside.height());
}

void TextControl::paintLineNumbers(QPainter &painter, const QRect &area) const
{
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QFontMetricsF metrics(font());
    const qreal lineHeight = m_layouts.lineHeight(), right = m_numberMargin->width() - kMargin;
    auto paintNumber = [&](qsizetype line, qreal top) {
        const QString number = QString::number(line + 1);
        painter.drawText(QPointF(right - metrics.horizontalAdvance(number), top + m_layouts.ascent()), number);
    };
    if (wraps()) {
        forRowsInView([&](VisualRow row, qreal top) {
            if (row.row == 0 && top + lineHeight > area.top())
                paintNumber(row.line, top); // a line's number on its first row only
            return top <= area.bottom();
        });
        return;
    }
    const qsizetype first = firstVisibleLine();
    const qsizetype from = first + qsizetype(std::max(0, area.top()) / lineHeight);
    const qsizetype last = std::min(m_buffer.lineCount() - 1, first + qsizetype(area.bottom() / lineHeight));
    for (qsizetype line = from; line <= last; ++line)
        paintNumber(line, lineTop(line));
}

void TextControl::ensureCaretVisible()
{
    const qreal x = caretX() + kMargin; // lays the caret's line out: it may be the widest
    updateScrollBars();
    if (wraps())
        return showCaretRow();
    const qsizetype line = m_buffer.lineOf(m_caret);
    QScrollBar *vertical = verticalScrollBar();
    if (line < vertical->value())
        vertical->setValue(int(line));
    else if (line >= vertical->value() + visibleLines())
        vertical->setValue(int(line - visibleLines() + 1));
    const qreal width = viewport()->width();
    if (x < scrollX() + kMargin)
        setScrollX(std::max<qreal>(0, x - width / 4));
    else if (x > scrollX() + width - kMargin)
        setScrollX(x - width * 3 / 4);
}

void TextControl::restartBlink()
{
    m_caretShown = true;
    const int flash = QApplication::cursorFlashTime();
    if (flash >= 2 && hasFocus())
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    viewport()->update(caretRect());
}

// Rows [first, last] as far as they are in view; last past the end reaches the bottom.
void TextControl::repaintLines(qsizetype first, qsizetype last)
{
    if (wraps()) {
        qreal top = -1, bottom = -1;
        forRowsInView([&](VisualRow row, qreal y) {
            if (row.line >= first && row.line <= last) {
                if (top < 0)
                    top = y;
                bottom = y + m_layouts.lineHeight();
            }
            return row.line <= last;
        });
        if (top >= 0)
            viewport()->update(QRectF(0, top, viewport()->width(), bottom - top).toAlignedRect());
        return;
    }
    const qsizetype top = firstVisibleLine();
    first = std::max(first, top);
    last = std::min(last, top + visibleLines()); // the row cut by the bottom edge too
    if (first > last)
        return;
    const qreal height = m_layouts.lineHeight();
    viewport()->update(QRectF(0, lineTop(first), viewport()->width(), qreal(last - first + 1) * height).toAlignedRect());
}

void TextControl::repaintRange(qsizetype from, qsizetype to)
{
    if (from != to && wraps())
        repaintRowsBetween(from, to);
    else if (from != to)
        repaintLines(m_buffer.lineOf(from), m_buffer.lineOf(to));
}

// The rows the edit rewrote (all below it when lines came or went), where the selection
// and the caret were before it, and the selection an undo brings back.
void TextControl::repaintEdit(const Edit &edit)
{
    const TextBuffer::LinesChanged &change = edit.lines;
    const LineSpan before = edit.selectedBefore;
    if (wraps()) {
        if (repaintRowsOfEdit(edit))
            return;
        // Every row from the one before the edit on may have moved; the rows above it in
        // its line did not (the line before is not measured for it).
        VisualRow from = rowOfPosition(edit.position);
        from.row = std::max<qsizetype>(0, from.row - 1);
        repaintRowsFrom(from);
        m_numberMargin->update();
        if (before.first < change.firstLine)
            repaintLines(before.first, std::min(before.last, change.firstLine - 1));
        if (hasSelection())
            repaintRowsBetween(selectionStart(), selectionEnd());
        return;
    }
    const bool linesMoved = change.newLines != change.oldLines;
    repaintLines(change.firstLine, linesMoved ? m_buffer.lineCount() : change.firstLine + change.newLines - 1);
    if (linesMoved)
        m_numberMargin->update();
    repaintLines(before.first, before.last);
    const LineSpan after = selectedLines();
    repaintLines(after.first, after.last);
}

// What changed lies between the two selections' starts and between their ends.
void TextControl::repaintSelectionChange(qsizetype oldAnchor, qsizetype oldCaret)
{
    const qsizetype oldFrom = std::min(oldAnchor, oldCaret), oldTo = std::max(oldAnchor, oldCaret);
    if (oldFrom == oldTo && !hasSelection())
        return;
    repaintRange(std::min(oldFrom, selectionStart()), std::max(oldFrom, selectionStart()));
    repaintRange(std::min(oldTo, selectionEnd()), std::max(oldTo, selectionEnd()));
}

void TextControl::repaintCaretAt(qsizetype position)
{
    if (wraps())
        return viewport()->update(caretRect(position, xOf(position)));
    const qsizetype line = m_buffer.lineOf(position);
    if (line >= firstVisibleLine() && line <= firstVisibleLine() + visibleLines())
        viewport()->update(caretRect(position, xOf(position)));
}

void TextControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const qreal lineHeight = m_layouts.lineHeight();
    const qsizetype first = firstVisibleLine();
    const qsizetype from = first + qsizetype(std::max(0, event->rect().top()) / lineHeight);
    const qsizetype last = std::min(m_buffer.lineCount() - 1, first + qsizetype(event->rect().bottom() / lineHeight));
    const qreal widest = m_layouts.widestLine();
    const QRect area = event->rect();
    if (wraps()) {
        for (const QRect &part : event->region()) // an edit may repaint rows apart
            paintRows(painter, part);
    } else {
        for (qsizetype line = from; line <= last; ++line)
            paintLine(painter, line, QPointF(textLeft(), lineTop(line)), area.left() - textLeft(), area.right() + 1 - textLeft());
    }
    if (m_layouts.widestLine() > widest) // lines seen for the first time may be wider
        QMetaObject::invokeMethod(this, &TextControl::updateScrollBars, Qt::QueuedConnection);
    const QBrush caretBrush = palette().brush(QPalette::Text);
    if (hasFocus() && m_caretShown && (!m_layouts.hasPreedit() || m_preeditCaretShown))
        painter.fillRect(caretRect().adjusted(1, 0, -1, 0), caretBrush);
    if (m_dropCaret >= 0)
        painter.fillRect(caretRect(m_dropCaret, xOf(m_dropCaret)).adjusted(1, 0, -1, 0), caretBrush);
}

// Only the chunks of the line in [fromX, toX) of its own x are drawn.
void TextControl::paintLine(QPainter &painter, qsizetype line, QPointF topLeft, qreal fromX, qreal toX) const
{
    const qsizetype start = m_buffer.lineStart(line), end = m_buffer.lineEnd(line);
    const qsizetype selStart = selectionStart(), selEnd = selectionEnd();
    LineChunks::Paint paint;
    paint.topLeft = topLeft;
    paint.lineAscent = m_layouts.ascent();
    paint.fromX = fromX;
    paint.toX = toX;
    if (selStart < end && selEnd > start) {
        paint.selectedFrom = std::max(selStart, start) - start;
        paint.selectedTo = std::min(selEnd, end) - start;
        paint.selected = selectedFormat();
    }
    const qreal lineEnd = m_layouts.draw(painter, line, paint);
    if (lineEnd >= 0 && breakSelected(line))
        paintSelectedBreak(painter, QPointF(topLeft.x() + lineEnd, topLeft.y()), false);
}

QTextCharFormat TextControl::selectedFormat() const
{
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    return selected;
}

bool TextControl::breakSelected(qsizetype line) const
{
    const qsizetype end = m_buffer.lineEnd(line);
    return selectionStart() <= end && selectionEnd() > end && line + 1 < m_buffer.lineCount();
}

// A selected line break shows as a selected space where its line's text ends: right of
// it, or left of a row of a right-to-left paragraph.
void TextControl::paintSelectedBreak(QPainter &painter, QPointF textEnd, bool leftOfIt) const
{
    const qreal width = QFontMetricsF(font()).horizontalAdvance(u' ');
    painter.fillRect(QRectF(textEnd.x() - (leftOfIt ? width : 0), textEnd.y(), width, m_layouts.lineHeight()),
                     palette().brush(QPalette::Highlight));
}

void TextControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TextControl::scrollContentsBy(int dx, int dy)
{
    if (wraps()) {
        // Rows are of any number a line: the view is drawn again from the row moved to.
        if (!m_placingTop)
            placeTop(rowHolding(verticalScrollBar()->value()));
        viewport()->update();
        m_numberMargin->update();
        return;
    }
    // The vertical bar counts lines; what stays in view is moved, not drawn again. Steps of
    // more than a pixel, or a change of step, draw the view again.
    if (dx != 0 && (m_xStep != 1 || m_xStepChanging))
        return viewport()->update();
    viewport()->scroll(dx, dy * int(m_layouts.lineHeight()));
    if (dy)
        m_numberMargin->scroll(0, dy * int(m_layouts.lineHeight()));
}

void TextControl::setZoom(int points)
{
    // Never below a readable size, and within what the face can be asked for.
    const qreal size = std::clamp(m_face.pointSizeF() + points, 4.0, 200.0);
    m_zoom = int(std::lround(size - m_face.pointSizeF()));
    QFont zoomed = m_face;
    zoomed.setPointSizeF(m_face.pointSizeF() + m_zoom);
    m_zooming = true;
    setFont(zoomed);
    m_zooming = false;
    ensureCaretVisible();
}

void TextControl::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        if (!m_zooming) {
            m_face = font();
            m_zoom = 0;
        }
        const qsizetype top = topPosition(); // from the rows of the face before
        m_layouts.setFont(font());
        m_rows.clear();
        m_rowLayouts.clear();
        if (wraps())
            m_top = rowHolding(top);
        measureAheadLater();
        updateScrollBars();
        viewport()->update();
        m_numberMargin->update();
    }
}

void TextControl::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update(caretRect());
    } else if (event->timerId() == m_measureAhead.timerId()) {
        measureAheadSlice();
    } else if (event->timerId() == m_dragScroll.timerId()) {
        // Selecting with the mouse held outside the text scrolls towards it.
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        const QRect inside = viewport()->rect();
        if (point.y() < inside.top())
            scrollRows(-1);
        else if (point.y() > inside.bottom())
            scrollRows(1);
        moveCaret(positionAt(point), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// Once the text has not changed for a moment: keys typed in a row are not slowed.
void TextControl::measureAheadLater()
{
    constexpr int kQuietMs = 25;
    if (m_layouts.measuringAhead())
        m_measureAhead.start(kQuietMs, this);
}

// Short enough that a key pressed meanwhile is not kept waiting.
void TextControl::measureAheadSlice()
{
    constexpr std::chrono::milliseconds kSlice(2);
    const qreal widest = m_layouts.widestLine();
    if (m_layouts.measureAhead(QDeadlineTimer(kSlice)))
        m_measureAhead.start(0, this);
    else
        m_measureAhead.stop();
    if (m_layouts.widestLine() > widest)
        updateScrollBars();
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

