#include "document/textcontrol.h"

#include "document/crlfview.h"
#include "document/linebreaks.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <vector>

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

namespace {

void insertWithBreaks(QTextCursor &cursor, const SplitText &split)
{
    // The paragraph that ends after the inserted text keeps the break it had.
    const int trailingCode = cursor.document()->findBlock(cursor.selectionEnd()).userState();
    cursor.insertText(split.joined);
    QTextBlock block = cursor.block();
    block.setUserState(trailingCode);
    for (qsizetype i = split.breaks.size() - 1; i >= 0; --i) {
        block = block.previous();
        block.setUserState(LineBreak::code(split.breaks[i]));
    }
}

// Whether the new text has the document's line breaks, each where it is.
bool keepsBreaks(const QTextDocument &document, const CrLfView &view, const SplitText &split)
{
    if (split.breaks.size() != document.blockCount() - 1)
        return false;
    QTextBlock block = document.begin();
    for (const QStringView lineBreak : split.breaks) {
        if (view.breakOf(block) != lineBreak)
            return false;
        block = block.next();
    }
    return true;
}

// A line of the new text that differs from its block. The whole line is written: an
// edit that ends where the block's text ends splits none of the document's pieces, and
// that costs less than the characters a narrower edit would save.
struct LineEdit
{
    int position;
    int removed;
    QStringView inserted;
};

// The edits that turn the document's lines into the new text's, whose breaks are the
// same. The lines as they were are read from previous, the text as the view gave it.
std::vector<LineEdit> lineEdits(const QTextDocument &document, const CrLfView &view, QStringView previous,
                                const SplitText &split)
{
    std::vector<LineEdit> edits;
    qsizetype oldStart = 0, newStart = 0;
    int position = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int oldLength = block.length() - 1;
        qsizetype newEnd = split.joined.indexOf(u'\n', newStart);
        if (newEnd < 0)
            newEnd = split.joined.size();
        const QStringView before = previous.mid(oldStart, oldLength);
        const QStringView after = QStringView(split.joined).mid(newStart, newEnd - newStart);
        if (before != after)
            edits.push_back({position, oldLength, after});
        oldStart += oldLength + view.breakOf(block).size();
        newStart = newEnd + 1;
        position += block.length();
    }
    return edits;
}

// Where the new text keeps every line break (a conversion, a replacement throughout),
// only the lines that differ are rewritten: the paragraphs stay, so their breaks
// survive an undo too, and replacing a rare word in a large text rebuilds nothing else.
// Even with every line changed this is no slower than rebuilding the whole document.
bool rewriteChangedLines(QTextCursor &cursor, const CrLfView &view, QStringView previous, const SplitText &split)
{
    const QTextDocument &document = *cursor.document();
    if (!keepsBreaks(document, view, split))
        return false;
    const std::vector<LineEdit> edits = lineEdits(document, view, previous, split);
    // From the end, so that the positions of the edits still to come stay as they were.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        cursor.setPosition(edit->position);
        cursor.setPosition(edit->position + edit->removed, QTextCursor::KeepAnchor);
        if (edit->inserted.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(edit->inserted.toString()); // in place of the selection
    }
    return true;
}
}

TextControl::TextControl(QWidget *parent)
    : QPlainTextEdit(parent), m_view(std::make_unique<CrLfView>(*document()))
{
    setObjectName(QStringLiteral("Text1"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFont(documentFont());
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        m_view->contentsChanged(position, removed, added);
    });
    connect(this, &QPlainTextEdit::textChanged, this, &TextControl::Change);
}

TextControl::~TextControl() = default;

QString TextControl::Text() const
{
    return m_view->text();
}

void TextControl::setText(const QString &text)
{
    // Filling an empty document (a file just read) is nothing the user can undo, and
    // recording it would cost a third of the time on a large file.
    const bool undoable = !document()->isEmpty();
    document()->setUndoRedoEnabled(undoable);
    const QString previous = undoable ? m_view->text() : QString();
    m_view->invalidateText(); // no use patching the old text: all of it is new
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    const SplitText split = LineBreak::split(text);
    if (!undoable)
        m_view->setUsualCode(LineBreak::usualCode(split));
    if (!undoable || !rewriteChangedLines(cursor, *m_view, previous, split)) {
        cursor.select(QTextCursor::Document);
        insertWithBreaks(cursor, split);
    }
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

QString TextControl::SelText() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return QString();
    return m_view->text(cursor.selectionStart(), cursor.selectionEnd());
}

void TextControl::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    insertWithBreaks(cursor, LineBreak::split(text));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

int TextControl::SelStart() const
{
    return m_view->toTextPosition(textCursor().selectionStart());
}

void TextControl::setSelStart(int start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(m_view->toDocumentPosition(std::max(start, 0)));
    setTextCursor(cursor);
}

int TextControl::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return m_view->toTextPosition(cursor.selectionEnd()) - m_view->toTextPosition(cursor.selectionStart());
}

void TextControl::setSelLength(int length)
{
    const int start = SelStart();
    QTextCursor cursor = textCursor();
    cursor.setPosition(m_view->toDocumentPosition(start));
    cursor.setPosition(m_view->toDocumentPosition(start + std::max(length, 0)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TextControl::SetFocus()
{
    // From a dialog's button the focus has to come back to the document's window too.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

bool TextControl::canUndo() const
{
    return document()->isUndoAvailable();
}

void TextControl::undo()
{
    QPlainTextEdit::undo();
}

QFont TextControl::Font() const
{
    const QFontInfo used(font());
    QFont face(used.family());
    face.setPointSizeF(used.pointSizeF());
    return face;
}

namespace {
// Cut, copy and paste keys belong to the frame's Edit menu, whose commands go through
// the clipboard service and its availability rule.
bool isClipboardKey(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy)
        || event->matches(QKeySequence::Paste);
}
}

bool TextControl::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && isClipboardKey(static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    return QPlainTextEdit::event(event);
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
        requestPopup(QCursor::pos());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A typed break is CR LF, also with Shift (which would insert U+2028 here).
        setSelText(LineBreak::CrLf.toString());
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        requestPopup(event->globalPosition().toPoint());
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TextControl::requestPopup(const QPoint &globalPos)
{
    // Disabling and enabling at once drops any menu of the control's own; text, selection
    // and caret stay as they are.
    setEnabled(false);
    setEnabled(true);
    SetFocus();
    Q_EMIT popupRequested(globalPos);
}

void TextControl::contextMenuEvent(QContextMenuEvent *event)
{
    // The frame's popup replaces the control's own menu; it opens from the press above.
    event->accept();
}

bool TextControl::canInsertFromMimeData(const QMimeData *source) const
{
    // Dropped files are for the frame to open, not their names for the text.
    if (source && source->hasUrls()) {
        const QList<QUrl> urls = source->urls();
        if (std::all_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); }))
            return false;
    }
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void TextControl::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        setSelText(source->text());
}
