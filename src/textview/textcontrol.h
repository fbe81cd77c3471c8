#pragma once

#include "textmodel/textdocument.h"
#include "textview/linelayouts.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QString>

#include <optional>

class ClipboardService;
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

Q_SIGNALS:
    void Change();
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
    void textAboutToChange();
    void textChanged(const TextDocument::Change &change);
    struct Edit
    {
        TextBuffer::LinesChanged lines; // the lines it rewrote
        LineSpan selectedBefore; // the lines of the selection it replaced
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
    };
    CaretTarget caretTarget(QKeySequence::StandardKey move, bool extend);
    CaretTarget positionLinesAway(qsizetype lines) const;
    qsizetype nextPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype previousPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype positionOnLine(qsizetype line, qreal x) const;
    qsizetype positionAt(const QPoint &viewportPoint) const;
    qsizetype characterAt(const QPoint &viewportPoint) const;
    void selectWordAt(qsizetype position);

    // View
    int visibleLines() const;
    qsizetype firstVisibleLine() const;
    qreal textLeft() const; // where x 0 of every line is, in the viewport
    // How far the view is scrolled to the right, in pixels.
    qreal scrollX() const;
    void setScrollX(qreal x);
    qreal lineTop(qsizetype line) const;
    qreal xOf(qsizetype position) const; // in its line's layout
    qreal caretX() const;
    // In viewport coordinates.
    QRect caretRect(qsizetype position, qreal x) const;
    QRect caretRect() const;
    void paintLine(QPainter &painter, qsizetype line, const QRect &area) const;
    void repaintLines(qsizetype first, qsizetype last);
    void repaintRange(qsizetype from, qsizetype to);
    void repaintEdit(const TextBuffer::LinesChanged &change, LineSpan before);
    void repaintSelectionChange(qsizetype oldAnchor, qsizetype oldCaret);
    void repaintCaretAt(qsizetype position);
    void updateScrollBars();
    void ensureCaretVisible();
    void restartBlink();
    void requestPopup(const QPoint &globalPos);
    QPoint caretPopupPoint() const;
    bool acceptsDrop(const QMimeData *source) const;

    TextDocument &m_document;
    const TextBuffer &m_buffer; // of m_document
    mutable LineLayouts m_layouts;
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
    QFont m_face; // the face asked for, without the view's zoom
    ClipboardService *m_clipboard = nullptr;
    qsizetype m_dropCaret = -1;
    QBasicTimer m_blink;
    QBasicTimer m_dragScroll;
};
