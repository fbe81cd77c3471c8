#include "textview/textcontrolaccessible.h"

#include "textview/textcontrol.h"
#include "textview/textwindow.h"

#include <QAccessibleWidget>

#include <algorithm>
#include <limits>

namespace {

// Screen readers take the text through C strings and UTF-8: a NUL ends it there, and a
// lone surrogate (an undecodable byte kept in the text) cannot be converted. Each such
// unit is replaced by one that can pass, so offsets stay those of Text().
QString passableText(QString text)
{
    for (QChar &unit : text) {
        const char16_t c = unit.unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            unit = QChar(char16_t(0x2400 + c)); // the control picture: ␀, ␁, …
        else if (c == 0x7F)
            unit = QChar(char16_t(0x2421)); // ␡
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// The most one call hands a screen reader. A reader asks for lines and ranges; the whole
// text of a large document (AT-SPI's GetText(0, -1)) would be a message larger than the
// accessibility bus takes, and the bus would drop the editor.
constexpr int kMostUnitsPerCall = 1 << 20;
// Boundaries (lines, words, sentences) are looked for this far around the offset asked.
constexpr int kBoundaryReach = 1 << 16;

// Qt's accessible text counts in int: a text longer than that is told up to its limit.
int offset(qsizetype position)
{
    return int(std::min<qsizetype>(position, std::numeric_limits<int>::max()));
}

TextControlEvents::Recorder recorder = nullptr;

// Offsets are UTF-16 units of Text(), as SelStart counts them. What an assistive tool
// writes enters as typed text does (the document's breaks) and is undone like it.
class TextControlAccessible final : public QAccessibleWidget,
                                    public QAccessibleTextInterface,
                                    public QAccessibleEditableTextInterface
{
public:
    explicit TextControlAccessible(TextControl *control) : QAccessibleWidget(control, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // An end of -1 is the end of the text, as assistive tools send it.
        const int end = endOffset < 0 ? offset(control()->textLength()) : endOffset;
        setSelection(0, startOffset, end);
        control()->insertText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? text(0, characterCount()) : QAccessibleWidget::text(kind);
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && control()->SelLength() > 0) {
            *startOffset = offset(control()->SelStart());
            *endOffset = offset(control()->SelStart() + control()->SelLength());
        }
    }
    int selectionCount() const override { return control()->SelLength() > 0 ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { control()->setSelStart(control()->SelStart()); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        control()->setSelStart(startOffset);
        control()->setSelLength(endOffset - startOffset);
    }
    int cursorPosition() const override { return offset(control()->caretPosition()); }
    void setCursorPosition(int position) override { control()->setSelStart(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const int length = qMin(endOffset - startOffset, kMostUnitsPerCall);
        return passableText(control()->textMid(startOffset, length));
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        return around(offset).find(&QAccessibleTextInterface::textBeforeOffset, offset, boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        return around(offset).find(&QAccessibleTextInterface::textAfterOffset, offset, boundary, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        return around(offset).find(&QAccessibleTextInterface::textAtOffset, offset, boundary, startOffset, endOffset);
    }
    int characterCount() const override { return offset(control()->textLength()); }
    QRect characterRect(int offset) const override
    {
        const QRect local = control()->characterRect(offset);
        return QRect(control()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return offset(control()->positionAtPoint(control()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        setSelection(0, startIndex, endIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset; // plain text: no attributes anywhere
        return {};
    }

private:
    TextControl *control() const { return static_cast<TextControl *>(widget()); }
    TextWindow around(int offset) const
    {
        const int start = qMax(0, offset - kBoundaryReach);
        return TextWindow(text(start, qMin(characterCount(), offset + kBoundaryReach)), start);
    }
};

QAccessibleInterface *textControlAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TextControl") && object->isWidgetType())
        return new TextControlAccessible(static_cast<TextControl *>(object));
    return nullptr;
}

} // namespace

void installTextControlAccessibility()
{
    static const bool installed = (QAccessible::installFactory(textControlAccessible), true);
    Q_UNUSED(installed);
}

void TextControlEvents::setRecorder(Recorder events)
{
    recorder = events;
}

bool TextControlEvents::wanted()
{
    return recorder || QAccessible::isActive();
}

void TextControlEvents::send(QAccessibleEvent &event)
{
    if (recorder)
        recorder(&event);
    else
        QAccessible::updateAccessibility(&event);
}
