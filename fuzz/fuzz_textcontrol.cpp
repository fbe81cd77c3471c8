// The text control against a plain string: whatever is written, selected, typed or undone,
// Text() is the text rebuilt afresh from the editor's paragraphs, the positions it reports
// are those of that text, and writes do to it what they do to a string.
#include "fuzzinput.h"
#include "japanesealphabet.h"

#include "document/linebreaks.h"
#include "document/textcontrol.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>

#include <cstdlib>

namespace {

// The break code of a paragraph; one without its own takes the text's usual break, the
// break most lines had when the text was first written into the empty control.
int breakCode(const QTextBlock &block, int usualCode)
{
    return block.userState() == LineBreak::UnsetCode ? usualCode : block.userState();
}

QString rebuiltText(const QTextDocument &document, int usualCode)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        text += block.text();
        if (block.next().isValid())
            text += LineBreak::fromCode(breakCode(block, usualCode));
    }
    return text;
}

// A document position in the text: one more unit for each CR LF break before its line.
int textPosition(const QTextDocument &document, int usualCode, int documentPosition)
{
    const QTextBlock target = document.findBlock(documentPosition);
    int crLfs = 0;
    for (QTextBlock block = document.begin(); block != target; block = block.next())
        crLfs += breakCode(block, usualCode) == LineBreak::CrLfCode ? 1 : 0;
    return documentPosition + crLfs;
}

void checkConsistent(TextControl &control, int usualCode)
{
    const QString text = control.Text();
    FUZZ_CHECK(text == rebuiltText(*control.document(), usualCode));
    const QTextCursor cursor = control.textCursor();
    FUZZ_CHECK(control.SelStart() == textPosition(*control.document(), usualCode, cursor.selectionStart()));
    FUZZ_CHECK(control.SelStart() + control.SelLength()
               == textPosition(*control.document(), usualCode, cursor.selectionEnd()));
    FUZZ_CHECK(control.SelText() == text.mid(control.SelStart(), control.SelLength()));
}

// Where a position asked for may land: the same place, or before the CR of a CR LF.
bool landsNear(const QString &text, int asked, int landed)
{
    const int clamped = std::clamp(asked, 0, int(text.size()));
    return landed == clamped
        || (landed == clamped - 1 && text[landed] == u'\r' && text[clamped] == u'\n');
}

void select(TextControl &control, int start, int length)
{
    const QString text = control.Text();
    control.setSelStart(start);
    FUZZ_CHECK(landsNear(text, start, control.SelStart()));
    control.setSelLength(length);
    FUZZ_CHECK(control.SelStart() == std::clamp(control.SelStart(), 0, int(text.size())));
    const int end = control.SelStart() + std::max(length, 0);
    FUZZ_CHECK(landsNear(text, end, control.SelStart() + control.SelLength()));
}

void writeSelText(TextControl &control, const QString &inserted)
{
    const QString before = control.Text();
    const int start = control.SelStart();
    const int length = control.SelLength();
    control.setSelText(inserted);
    FUZZ_CHECK(control.Text() == before.left(start) + inserted + before.mid(start + length));
    FUZZ_CHECK(control.SelStart() == start + inserted.size());
    FUZZ_CHECK(control.SelLength() == 0);
}

void pressKey(TextControl &control, FuzzInput &input, const QString &alphabet)
{
    static const int keys[] = {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                               Qt::Key_Right,  Qt::Key_Home,      Qt::Key_End,    Qt::Key_Up,
                               Qt::Key_Down,   0,                 0,              0};
    const int key = keys[input.below(int(std::size(keys)))];
    const Qt::KeyboardModifiers modifiers = input.byte() % 3 == 0 ? Qt::ShiftModifier : Qt::NoModifier;
    const QString typed = key ? QString() : QString(alphabet[input.below(int(alphabet.size()))]);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, typed);
    QApplication::sendEvent(&control, &press);
}

} // namespace

// Made once for all inputs. Left to the end of the process it would be destroyed after
// Qt's own statics, so the replay frees it in time and a fuzzing run leaves it.
static QApplication *application = nullptr;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application = new QApplication(*argc, *argv);
    return 0;
}

extern "C" void fuzzReplayFinished()
{
    delete application;
    application = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString alphabet = fewOrJapaneseAlphabet(input, QStringLiteral("a\r\n\r\n\r\n\u2029"));
    TextControl control;
    int usualCode = LineBreak::CrLfCode;
    for (int step = 0; step < 40 && !input.atEnd(); ++step) {
        switch (input.byte() % 6) {
        case 0: {
            const QString text = input.text(60, alphabet);
            if (control.document()->isEmpty())
                usualCode = LineBreak::usualCode(LineBreak::split(text));
            control.setText(text);
            FUZZ_CHECK(control.Text() == text);
            break;
        }
        case 1:
        case 2: {
            const int bound = int(control.Text().size()) + 6;
            const int start = input.below(bound) - 2;
            select(control, start, input.below(bound) - 2);
            break;
        }
        case 3:
            writeSelText(control, input.text(8, alphabet));
            break;
        case 4:
            pressKey(control, input, alphabet);
            break;
        case 5:
            control.undo();
            break;
        }
        checkConsistent(control, usualCode);
    }
    return 0;
}
