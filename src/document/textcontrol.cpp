#include "document/textcontrol.h"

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

// Each paragraph's break code lives in its block's userState: -1 (a new block) is CR LF,
// anything else the single break character. This class maps positions between the
// document (one unit per break) and the whole text (two units for CR LF) and caches
// the whole text, so that neither is rebuilt per keystroke.
class TextControl::LineBreaks
{
public:
    explicit LineBreaks(QTextDocument *document) : m_document(document) {}

    void invalidateText() { m_textValid = false; }
    void invalidatePositions() { m_crlfBefore.clear(); }

    const QString &text()
    {
        if (!m_textValid) {
            rebuildText();
            m_textValid = true;
        }
        return m_text;
    }

    int toTextPosition(int documentPosition)
    {
        const QTextBlock block = m_document->findBlock(documentPosition);
        return documentPosition + crlfBefore(block.blockNumber());
    }

    int toDocumentPosition(int textPosition)
    {
        const int count = m_document->blockCount();
        int low = 0, high = count - 1;
        while (low < high) { // last block whose start in the text is <= textPosition
            const int mid = (low + high + 1) / 2;
            if (textStart(mid) <= textPosition)
                low = mid;
            else
                high = mid - 1;
        }
        const QTextBlock block = m_document->findBlockByNumber(low);
        const int offset = std::clamp(textPosition - textStart(low), 0, block.length() - 1);
        return block.position() + offset;
    }

    static QStringView breakOf(const QTextBlock &block) { return LineBreak::fromCode(block.userState()); }

private:
    int textStart(int blockNumber)
    {
        return m_document->findBlockByNumber(blockNumber).position() + crlfBefore(blockNumber);
    }

    int crlfBefore(int blockNumber)
    {
        if (m_crlfBefore.empty()) {
            m_crlfBefore.reserve(m_document->blockCount());
            int count = 0;
            for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
                m_crlfBefore.push_back(count);
                count += LineBreak::width(b.userState()) - 1;
            }
        }
        return m_crlfBefore[std::clamp<std::size_t>(blockNumber, 0, m_crlfBefore.size() - 1)];
    }

    void rebuildText()
    {
        // toRawText() gives the characters with U+2029 between paragraphs, in one copy.
        const QString raw = m_document->toRawText();
        m_text.clear();
        m_text.reserve(raw.size() + m_document->blockCount());
        QTextBlock block = m_document->begin();
        qsizetype lineStart = 0;
        for (qsizetype i = raw.indexOf(QChar::ParagraphSeparator); i >= 0;
             i = raw.indexOf(QChar::ParagraphSeparator, lineStart)) {
            m_text.append(QStringView(raw).mid(lineStart, i - lineStart));
            m_text.append(breakOf(block));
            block = block.next();
            lineStart = i + 1;
        }
        m_text.append(QStringView(raw).mid(lineStart));
    }

    QTextDocument *m_document;
    QString m_text;
    bool m_textValid = false;
    std::vector<int> m_crlfBefore;
};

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

void insertWithBreaks(QTextCursor &cursor, const QString &text)
{
    const SplitText split = LineBreak::split(text);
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
}

TextControl::TextControl(QWidget *parent)
    : QPlainTextEdit(parent), m_breaks(new LineBreaks(document()))
{
    setObjectName(QStringLiteral("Text1"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFont(documentFont());
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        m_breaks->invalidateText();
        const bool blocksChanged = removed > 0 || document()->findBlock(position) != document()->findBlock(position + added);
        if (blocksChanged)
            m_breaks->invalidatePositions();
    });
    connect(this, &QPlainTextEdit::textChanged, this, &TextControl::Change);
}

TextControl::~TextControl()
{
    delete m_breaks;
}

QString TextControl::Text() const
{
    return m_breaks->text();
}

void TextControl::setText(const QString &text)
{
    const bool wasEmpty = document()->isEmpty();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    insertWithBreaks(cursor, text);
    cursor.endEditBlock();
    m_breaks->invalidatePositions();
    if (wasEmpty) {
        // Filling an empty document (a file just read) is nothing the user can undo.
        document()->clearUndoRedoStacks();
    }
    moveCursor(QTextCursor::Start);
}

QString TextControl::SelText() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return QString();
    const int start = m_breaks->toTextPosition(cursor.selectionStart());
    const int end = m_breaks->toTextPosition(cursor.selectionEnd());
    return m_breaks->text().mid(start, end - start);
}

void TextControl::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    insertWithBreaks(cursor, text);
    cursor.endEditBlock();
    m_breaks->invalidatePositions();
    setTextCursor(cursor);
}

int TextControl::SelStart() const
{
    return m_breaks->toTextPosition(textCursor().selectionStart());
}

void TextControl::setSelStart(int start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(m_breaks->toDocumentPosition(std::max(start, 0)));
    setTextCursor(cursor);
}

int TextControl::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return m_breaks->toTextPosition(cursor.selectionEnd()) - m_breaks->toTextPosition(cursor.selectionStart());
}

void TextControl::setSelLength(int length)
{
    const int start = SelStart();
    QTextCursor cursor = textCursor();
    cursor.setPosition(m_breaks->toDocumentPosition(start));
    cursor.setPosition(m_breaks->toDocumentPosition(start + std::max(length, 0)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TextControl::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

bool TextControl::canUndo() const
{
    return document()->isUndoAvailable();
}

void TextControl::undo()
{
    QPlainTextEdit::undo();
    m_breaks->invalidatePositions();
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

void TextControl::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        setSelText(source->text());
}
