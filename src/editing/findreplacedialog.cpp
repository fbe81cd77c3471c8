#include "editing/findreplacedialog.h"

#include "platform/screenplacement.h"
#include "platform/twips.h"

#include "document/documenthost.h"
#include "document/form1.h"
#include "editing/regexsearch.h"
#include "platform/messagebox.h"
#include "textview/textcontrol.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace {

// Where the design's first row of check boxes starts inside a frame.
constexpr int kFirstRowTop = 240;

// The lowest pixel row of the frame's top line, as the style draws it under its caption.
int frameLineBottom(const QGroupBox &frame)
{
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect line = frame.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &frame);
    return line.top() + option.lineWidth;
}

QFont dialogFont()
{
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSize(9);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace

FindReplaceDialog::FindReplaceDialog(DocumentWorkspace &workspace, MessageBoxService &messages, QWidget *owner,
                                     const QString &caption, QSize clientTwips)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_workspace(workspace), m_messages(messages)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(caption);
    setFont(dialogFont());
    m_designSize = QSize(pixels(clientTwips.width()), pixels(clientTwips.height()));
    setFixedSize(m_designSize);
    centreOnScreen(*this);
}

void FindReplaceDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible && !m_shown) {
        m_shown = true;
        centreOnScreen(*this); // now with the window frame known
        firstShown();
    }
}

TextControl *FindReplaceDialog::activeText() const
{
    Form1 *document = m_workspace.activeDocument();
    return document ? document->Text1() : nullptr;
}

QLabel *FindReplaceDialog::addLabel(const QString &name, const QString &caption, QPoint twips, QWidget *buddy)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(name);
    label->move(pixels(twips.x()), pixels(twips.y()));
    label->setBuddy(buddy);  // before sizing: with a buddy the "&" is not shown
    label->ensurePolished(); // the style may change the font the size depends on
    label->adjustSize();     // sized to its text
    return label;
}

QLineEdit *FindReplaceDialog::addLineEdit(const QString &name, QRect twips)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setGeometry(pixels(twips));
    return edit;
}

QGroupBox *FindReplaceDialog::addFrame(const QString &name, const QString &caption, QRect twips)
{
    auto *frame = new QGroupBox(caption, this);
    frame->setObjectName(name);
    // The caption across the frame's top line, as the design draws it: styles that put it
    // above the frame (Fusion) would leave it outside and run the line through the boxes
    // placed under it.
    frame->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                                        " margin-top: 0.5em; }"
                                        "QGroupBox::title { subcontrol-origin: margin; left: 0.5em; padding: 0 2px; }"));
    frame->setGeometry(pixels(twips));
    return frame;
}

QCheckBox *FindReplaceDialog::addCheckBox(QGroupBox *frame, const QString &name, const QString &caption,
                                          QRect twips)
{
    auto *box = new QCheckBox(caption, frame);
    box->setObjectName(name);
    // The design's first row sits just under a caption drawn across the frame's top line;
    // where the style draws the line lower, the boxes move down to clear it. A caption
    // longer than the design's width in the face really used widens its box.
    QRect geometry = pixels(twips).translated(0, std::max(0, frameLineBottom(*frame) - pixels(kFirstRowTop)));
    geometry.setWidth(std::max(geometry.width(), box->sizeHint().width()));
    box->setGeometry(geometry);
    return box;
}

QPushButton *FindReplaceDialog::addButton(const QString &name, const QString &caption, QRect twips)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(pixels(twips));
    button->setAutoDefault(false); // Enter presses no button
    button->setDefault(false);
    return button;
}

void FindReplaceDialog::setTabOrderChain(const QList<QWidget *> &widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        setTabOrder(widgets[i - 1], widgets[i]);
}

QCheckBox *FindReplaceDialog::addPatternControls(QGroupBox *frame, const QString &boxName, QRect boxTwips,
                                                 QLineEdit *search, const QString &labelName, QRect labelTwips)
{
    m_pattern = addCheckBox(frame, boxName, QStringLiteral("正規表現"), boxTwips);
    m_patternSearch = search;
    m_patternMessage = new QLabel(this);
    m_patternMessage->setObjectName(labelName);
    m_patternMessage->setGeometry(pixels(labelTwips));
    m_patternMessageHeight = m_patternMessage->height();
    m_patternMessage->setWordWrap(true);
    m_patternMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_pattern, &QCheckBox::toggled, this, &FindReplaceDialog::checkPattern);
    connect(search, &QLineEdit::textChanged, this, &FindReplaceDialog::checkPattern);
    return m_pattern;
}

bool FindReplaceDialog::usesPattern() const
{
    return m_pattern && m_pattern->isChecked();
}

std::unique_ptr<RegexSearch> FindReplaceDialog::compiledPattern(const QString &pattern, CompareMode mode)
{
    auto search = std::make_unique<RegexSearch>(pattern, mode);
    showPatternMessage(search->error());
    if (!search->error().isEmpty())
        return nullptr;
    return search;
}

void FindReplaceDialog::showPatternMessage(const QString &message)
{
    if (!m_patternMessage)
        return;
    m_patternMessage->setText(message);
    fitPatternMessage();
}

// The design's line holds two lines of text in its face; a longer message (or a face with
// taller lines) makes the line and the dialog below it taller, until the message is gone.
void FindReplaceDialog::fitPatternMessage()
{
    const int height = std::max(m_patternMessageHeight, m_patternMessage->heightForWidth(m_patternMessage->width()));
    m_patternMessage->resize(m_patternMessage->width(), height);
    const int designFoot = m_designSize.height() - (m_patternMessage->y() + m_patternMessageHeight);
    setFixedSize(m_designSize.width(), std::max(m_designSize.height(), m_patternMessage->y() + height + designFoot));
}

void FindReplaceDialog::checkPattern()
{
    // Told while typing, so the user need not press a button to learn of a missing ")".
    showPatternMessage(usesPattern() ? RegexSearch(m_patternSearch->text(), CompareMode::Exact).error() : QString());
}

void FindReplaceDialog::findNext(const QString &search, QCheckBox *fromTop, const QCheckBox *exact,
                                 const QString &endMessage)
{
    TextControl *text = activeText();
    if (!text)
        return;
    const qsizetype start = fromTop->isChecked() ? 1 : text->SelStart() + text->SelLength() + 1;
    // After the selection, an empty match at the caret is the one already found.
    if (!findAndSelect(*text, start, search, modeOf(exact), endMessage, fromTop->isChecked()))
        return;
    fromTop->setChecked(false);
    focusText(*text);
}

std::optional<FindMatch> FindReplaceDialog::occurrence(const QString &text, qsizetype start, const QString &search,
                                                      CompareMode mode, bool emptyAtStart)
{
    if (!usesPattern())
        return m_finder.find(start, text, search, mode);
    const std::unique_ptr<RegexSearch> pattern = compiledPattern(search, mode);
    if (!pattern)
        return std::nullopt;
    const RegexFindResult result = pattern->find(text, std::max<qsizetype>(start, 1) - 1, !emptyAtStart);
    showPatternMessage(result.problem);
    if (!result.problem.isEmpty())
        return std::nullopt;
    return result.match;
}

bool FindReplaceDialog::findAndSelect(TextControl &text, qsizetype start, const QString &search, CompareMode mode,
                                      const QString &endMessage, bool emptyAtStart)
{
    const std::optional<FindMatch> found = occurrence(text.Text(), start, search, mode, emptyAtStart);
    if (!found)
        return false;
    const FindMatch match = *found;
    if (!match.found()) {
        m_messages.show(endMessage, QString(), MessageStyle::Information);
        return true;
    }
    // The run that matched, which under the Text comparison may be longer or shorter
    // than the search text: selecting the search text's length instead would cut ｶﾞ in
    // two, and Replace could then never take the occurrence.
    text.setSelStart(match.position - 1);
    text.setSelLength(match.length);
    moveClearOf(*this, selectionArea(text));
    return true;
}

// Where the selection shows on the screen, from its first character to its last.
QRect FindReplaceDialog::selectionArea(const TextControl &text)
{
    const QRect first = text.characterRect(text.SelStart());
    const QRect last = text.characterRect(text.SelStart() + std::max<qsizetype>(text.SelLength() - 1, 0));
    const QRect area = first.united(last);
    return QRect(text.mapToGlobal(area.topLeft()), area.size());
}

void FindReplaceDialog::focusText(TextControl &text)
{
    text.SetFocus();
}

CompareMode FindReplaceDialog::modeOf(const QCheckBox *exact)
{
    return exact->isChecked() ? CompareMode::Exact : CompareMode::Text;
}

void FindReplaceDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc would reject the dialog; here it presses nothing and leaves the dialog open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QRect FindReplaceDialog::pixels(QRect twips) const
{
    return {pixels(twips.x()), pixels(twips.y()), pixels(twips.width()), pixels(twips.height())};
}

int FindReplaceDialog::pixels(int twips) const
{
    return Twips::toPixels(twips, this);
}
