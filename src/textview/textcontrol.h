#pragma once

#include "textmodel/textdocument.h"
#include "textview/charactercount.h"
#include "textview/linelayouts.h"
#include "textview/linerows.h"
#include "textview/rowlayouts.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QString>

#include <optional>
#include <vector>

class ClipboardService;
class LineNumberMargin;
class QPainter;

// The document's multi-line edit control (objectName "Text1"): a view of a TextDocument
// and the input that edits it.
//
// Text() is the whole content with the line breaks as they came: each line keeps its
// own break (CR LF, LF alone or CR alone) through reads and writes; breaks typed,
// pasted, dropped or inserted by a command (insertText) take the document's own break. SelStart()/SelLength() count UTF-16 units of that string, so a CR LF counts
// two. Change is emitted after every change of the text, before the write returns.
//
// The text lives in a gap buffer with a line index in blocks, and only the parts of lines
// in view are laid out: no edit costs more than the lines it touches, reading the whole
// text costs one pass after each change, and a key or a caret move repaints only what it
// changed.
class TextControl : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Over a document of its own.
    explicit TextControl(QWidget *parent = nullptr);
    explicit TextControl(TextDocument &document, QWidget *parent = nullptr);
    ~TextControl() override;

    TextDocument &document() const { return m_document; }

    QString Text() const;
    void setText(const QString &text);
    // Of the text, without making the whole of it.
    qsizetype textLength() const { return m_document.length(); }
    QString textMid(qsizetype position, qsizetype length) const;

    QString SelText() const;
    // Replaces the selection (or inserts at the caret); the caret ends after the text.
    void setSelText(const QString &text);
    // Text entering the document (typed, pasted, dropped, a stamp or a block): its breaks
    // become lineBreak(), then it replaces the selection as setSelText() does.
    void insertText(const QString &text);
    // The break most lines end with; CR LF for a document without breaks.
    QStringView lineBreak() const;
    // Writes between the two, each where the one before ended, undo in one step.
    void beginEditBlock() { m_document.beginEditBlock(); }
    void endEditBlock() { m_document.endEditBlock(); }

    qsizetype SelStart() const;
    void setSelStart(qsizetype start); // collapses the selection to a caret at start
    qsizetype SelLength() const;
    void setSelLength(qsizetype length); // selects length units from SelStart()
    // Where the caret is: the start of a selection made backwards, its end otherwise.
    qsizetype caretPosition() const { return m_caret; }
    // Where the caret is for the writer, from 0: its line, and its column in characters
    // (a cluster counts once). Kept from the last answer, so asking after each key costs
    // the characters the caret passed.
    qsizetype caretLine() const { return m_buffer.lineOf(m_caret); }
    qsizetype caretColumn() const;
    // Characters of the text and of the selection; line breaks do not count.
    qsizetype characterCount() const { return m_characters.total(m_buffer); }
    // Whether characterCount() is known without counting the whole text (it is not after
    // a whole-text write until asked for).
    bool characterCountKnown() const { return m_characters.known(); }
    qsizetype selectedCharacterCount() const;

    void SetFocus();
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // The clock that tells a pause in typing, which ends an undo step (for tests).
    void setTypingClock(EditHistory::Clock clock) { m_document.setTypingClock(std::move(clock)); }

    // The face really used to draw the text (after font fallback), for printing.
    QFont Font() const;
    // The face every document asks for, "FixedSys" 13.5 points with its fallbacks.
    static QFont documentFont();
    // The view's magnification in points over the face (Ctrl+wheel, Ctrl++, Ctrl+-,
    // Ctrl+0); Font() and the printed face do not change with it.
    int zoom() const { return m_zoom; }
    void setZoom(int points);

    // Where the selection made becomes the primary selection and the middle button
    // pastes from; none leaves both out.
    void setClipboard(ClipboardService *clipboard) { m_clipboard = clipboard; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // For assistive technology, in the control's own coordinates.
    QRect characterRect(qsizetype position) const;
    qsizetype positionAtPoint(const QPoint &point) const;
    // Long lines are laid out in chunks of about this many units (for tests); setting it
    // lets go of every line's layout.
    void setLineChunkSize(qsizetype units);
    qsizetype lineChunkSize() const;
    // Whether the widths of long lines not yet in view are still being measured, a slice
    // at a time whenever the event loop has nothing else to do.
    bool measuringAhead() const { return m_layouts.measuringAhead(); }

    // Lines wrapped into rows at the view's width, or at a number of half-width columns
    // (0: the view's width), by the Japanese rules of line breaking.
    void setWrapping(bool wraps, int columns = 0);
    bool wraps() const { return m_rows.wraps(); }
    // Line numbers in a margin left of the text: each line's, on its first row.
    void setLineNumbersShown(bool shown);
    bool lineNumbersShown() const;

Q_SIGNALS:
    void Change();
    // The caret moved or the selection changed (also by an edit).
    void caretMoved();
    // Right button (at the pointer), the Menu key or Shift+F10 (under the caret): the
    // frame's popup belongs at globalPos.
    void popupRequested(const QPoint &globalPos);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Editing
    void replaceRange(qsizetype from, qsizetype to, QStringView text, EditHistory::Kind kind);
    struct LineSpan
    {
        qsizetype first, last;
    };
    LineSpan selectedLines() const;
    TextDocument::Selection selection() const { return {m_anchor, m_caret}; }
    void textAboutToChange(const TextDocument::Replacing &change);
    void textChanged(const TextDocument::Change &change);
    // A row of a wrapped line.
    struct VisualRow
    {
        qsizetype line = 0, row = 0;
        friend auto operator<=>(const VisualRow &, const VisualRow &) = default;
    };
    // Of a wrapping view, the rows in view of the line an edit rewrote as they were drawn
    // before it, their edges moved to the text after it (-1: the line's end).
    struct DrawnRows
    {
        VisualRow top; // of the view they were drawn in
        qsizetype firstInView = 0; // the view's row the first of them is on
        std::vector<std::pair<qsizetype, qsizetype>> rows;
        bool toLineEnd = false; // the last of them ended the line
    };
    struct Edit
    {
        TextBuffer::LinesChanged lines; // the lines it rewrote
        LineSpan selectedBefore; // the lines of the selection it replaced
        qsizetype position = 0; // where it began
        qsizetype removed = 0, inserted = 0; // of a one-span edit
        qsizetype caretBefore = 0; // in the text after it
        bool selectionBefore = false;
        std::optional<DrawnRows> drawnRows;
    };
    // None for a whole-text write.
    void afterTextChange(std::optional<Edit> edit);
    void notifyAssistiveTechnology(const TextEdit &edit);
    void deleteBack(bool word);
    void deleteForward(bool word);
    void commitInput(const QInputMethodEvent &event);
    bool startsWord(const QString &typed) const; // typed after a space
    void endComposition();
    void dropPreedit();
    void showPreedit(const QInputMethodEvent &event);

    // Caret and selection
    qsizetype selectionStart() const { return std::min(m_anchor, m_caret); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    void setSelection(qsizetype anchor, qsizetype caret);
    void announceCaret(qsizetype oldAnchor, qsizetype oldCaret);
    void moveCaret(qsizetype position, bool extend, qreal wantedX = -1);
    bool handleEditingKey(QKeyEvent *event);
    bool handleMovementKey(QKeyEvent *event);
    bool handleZoomKey(QKeyEvent *event);
    void publishSelection();
    void pastePrimaryAt(const QPoint &viewportPoint);
    void startDrag();
    void dropMoving(qsizetype position, const QString &text);
    struct CaretTarget
    {
        qsizetype position;
        qreal wantedX = -1; // the column Up and Down keep, when the move is one of them
        bool endOfRow = false; // the caret stands at its row's end, not at the next row's start
    };
    CaretTarget caretTarget(QKeySequence::StandardKey move, bool extend);
    CaretTarget positionLinesAway(qsizetype lines) const;
    qsizetype nextPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype previousPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype positionOnLine(qsizetype line, qreal x) const;
    qsizetype positionAt(const QPoint &viewportPoint) const;
    qsizetype characterAt(const QPoint &viewportPoint) const;
    void selectWordAt(qsizetype position);

    // Rows of wrapped lines
    VisualRow rowOfPosition(qsizetype position) const; // the caret's, at a row's end, on that row
    VisualRow rowHolding(qsizetype position) const;
    qsizetype rowStart(VisualRow row) const;
    bool nextRow(VisualRow &row) const;
    bool previousRow(VisualRow &row) const;
    // Rows from the top of the view to row, at most cap; -1 above it.
    qsizetype rowsFromTop(VisualRow row, qsizetype cap) const;
    qreal rowX(VisualRow row) const; // where the row starts in its line's layout
    const RowLayouts::Row *ownLayout(VisualRow row) const; // of a row of a line with right-to-left text
    // x of a caret stop from its row's left edge; lineX is its x in its line's layout.
    qreal xInRow(VisualRow row, qsizetype position, qreal lineX) const;
    void paintOwnRow(QPainter &painter, VisualRow row, const RowLayouts::Row &own, qreal top) const;
    CaretTarget targetInRow(VisualRow row, qreal x) const;
    qsizetype positionInRow(VisualRow row, qreal x) const;
    CaretTarget caretTargetAt(const QPoint &viewportPoint) const; // a click's
    VisualRow rowAt(int viewportY) const;
    void placeTop(VisualRow row);
    VisualRow topWithinText(VisualRow top) const;
    void keepTopInText();
    void showCaretRow();
    void updateRowBar();
    void rowBarAction(int action);
    void standAtRowEnd();
    void scrollRows(qsizetype rows);
    void rowsEdited(Edit &edit);
    std::optional<DrawnRows> drawnRowsOf(qsizetype line, const Edit &edit);
    bool repaintRowsOfEdit(const Edit &edit);
    bool drawnAsBefore(VisualRow row, std::pair<qsizetype, qsizetype> drawn, const Edit &edit) const;
    void moveRowsBelow(qsizetype from, qsizetype rows, bool wereInView);
    qreal wrapWidth() const;
    void setRowWidth(qreal width);
    qsizetype topPosition() const; // where the text at the top of the view starts
    bool caretInView() const;

    // View
    int visibleLines() const;
    qsizetype firstVisibleLine() const;
    qreal textLeft() const; // where x 0 of every line is, in the viewport
    qreal xInView(qsizetype position, qreal lineX) const; // of a caret stop; lineX as for xInRow
    // How far the view is scrolled to the right, in pixels.
    qreal scrollX() const;
    void setScrollX(qreal x);
    qreal lineTop(qsizetype line) const;
    qreal xOf(qsizetype position) const; // in its line's layout
    qreal caretX() const;
    // In viewport coordinates.
    QRect caretRect(qsizetype position, qreal x) const;
    QRect caretRect() const;
    void paintLine(QPainter &painter, qsizetype line, QPointF topLeft, qreal fromX, qreal toX) const;
    void paintRows(QPainter &painter, const QRect &area) const;
    QTextCharFormat selectedFormat() const;
    bool breakSelected(qsizetype line) const;
    void paintSelectedBreak(QPainter &painter, QPointF textEnd, bool leftOfIt) const;
    // Calls visit(row, top) for each row in view from the top, while it gives true.
    template <typename Visit>
    void forRowsInView(Visit visit) const;
    void repaintLines(qsizetype first, qsizetype last);
    void repaintRange(qsizetype from, qsizetype to);
    void repaintEdit(const Edit &edit);
    void repaintRowsFrom(VisualRow row);
    void repaintRowsBetween(qsizetype from, qsizetype to);
    void repaintSelectionChange(qsizetype oldAnchor, qsizetype oldCaret);
    void repaintCaretAt(qsizetype position);
    void updateScrollBars();
    void updateNumberMargin();
    void paintLineNumbers(QPainter &painter, const QRect &area) const;
    void ensureCaretVisible();
    void restartBlink();
    void measureAheadLater();
    void measureAheadSlice();
    void requestPopup(const QPoint &globalPos);
    QPoint caretPopupPoint() const;
    bool acceptsDrop(const QMimeData *source) const;

    static constexpr qreal kMargin = 4; // between the frame and the text, as Qt's own editors keep

    TextDocument &m_document;
    const TextBuffer &m_buffer; // of m_document
    mutable CharacterTally m_characters; // of m_buffer
    mutable RangeCount m_caretColumn;
    mutable RangeCount m_selectedCharacters;
    mutable LineLayouts m_layouts;
    mutable LineRows m_rows;
    mutable RowLayouts m_rowLayouts;
    int m_wrapColumns = 0;
    VisualRow m_top; // of a wrapping view, the row at its top
    bool m_caretAtRowEnd = false; // at the edge of two rows, the caret stands on the first
    bool m_placingTop = false; // the vertical bar follows m_top
    qreal m_xStep = 1; // the pixels of one step of the horizontal bar
    bool m_xStepChanging = false;
    LineSpan m_selectedBeforeChange{0, 0};
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    qreal m_wantedX = -1; // kept through Up and Down, so the caret keeps its column
    int m_preeditCaret = 0;
    bool m_preeditCaretShown = true;
    bool m_caretShown = false;
    bool m_selectingWithMouse = false;
    bool m_pressedInSelection = false; // a press there may start dragging the selection
    QPoint m_pressPoint;
    bool m_zooming = false;
    int m_zoom = 0;
    int m_zoomDelta = 0; // of the wheel, short of a whole step
    int m_scrollDelta = 0; // the same, of a wrapping view's scrolling
    QFont m_face; // the face asked for, without the view's zoom
    ClipboardService *m_clipboard = nullptr;
    qsizetype m_dropCaret = -1;
    QBasicTimer m_blink;
    QBasicTimer m_dragScroll;
    QBasicTimer m_measureAhead;
    LineNumberMargin *m_numberMargin;
};

template <typename Visit>
void TextControl::forRowsInView(Visit visit) const
{
    const qreal height = m_layouts.lineHeight();
    VisualRow row = m_top;
    for (qsizetype k = 0; k <= visibleLines(); ++k) {
        if (!visit(row, qreal(k) * height) || !nextRow(row))
            return;
    }
}
