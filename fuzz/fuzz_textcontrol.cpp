// The text control against a plain string. The line index of the text under any edit,
// and after taking it back, is the one a fresh scan gives, and the gap never shows;
// whatever is written, selected, typed, composed, undone or redone, Text() is what the
// same writes do to a string, the selection stays inside it and off the middle of a
// CR LF, and undo goes back to a text the control held before. Lines are cut into
// chunks of a few units, so that every edge between chunks is reached: the caret's
// stops, x positions and hits on the caret's line are those of one layout of the whole
// line, and a click anywhere on a cluster finds one of its edges.
#include "fuzzinput.h"
#include "japanesealphabet.h"

#include "textmodel/textbuffer.h"
#include "textview/textcontrol.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSet>
#include <QTextLayout>

#include <unicode/uchar.h>

#include <cstdlib>

namespace {

std::vector<qsizetype> scannedLineStarts(const QString &text)
{
    std::vector<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (text[i] == u'\r' || text[i] == u'\n')
            starts.push_back(i + 1);
    }
    return starts;
}

void checkIndex(const TextBuffer &buffer)
{
    const QString whole = buffer.mid(0, buffer.size());
    const std::vector<qsizetype> starts = scannedLineStarts(whole);
    FUZZ_CHECK(buffer.lineCount() == qsizetype(starts.size()));
    // Every line's view is taken before any is read: asking for one keeps the others valid.
    std::vector<QStringView> views;
    for (qsizetype line = 0; line < buffer.lineCount(); ++line)
        views.push_back(buffer.lineText(line));
    for (qsizetype line = 0; line < buffer.lineCount(); ++line) {
        const qsizetype start = starts[size_t(line)];
        FUZZ_CHECK(buffer.lineStart(line) == start);
        const qsizetype next = line + 1 < buffer.lineCount() ? starts[size_t(line) + 1] : whole.size() + 1;
        for (qsizetype at = start; at < next; ++at)
            FUZZ_CHECK(buffer.lineOf(at) == line);
        FUZZ_CHECK(views[size_t(line)] == QStringView(whole).sliced(start, buffer.lineEnd(line) - start));
        FUZZ_CHECK(!views[size_t(line)].contains(u'\r') && !views[size_t(line)].contains(u'\n'));
    }
    FUZZ_CHECK(buffer.text() == whole);
}

// A text that differs from before at a few places, as a replace all or a conversion
// makes it, or one that keeps only some of before around a new middle.
QString rewritten(const QString &before, FuzzInput &input, const QString &alphabet)
{
    QString text = before;
    if (input.byte() % 2 == 0) {
        const int keepFront = input.below(int(before.size()) + 1);
        const int keepBack = input.below(int(before.size()) - keepFront + 1);
        return before.left(keepFront) + input.text(20, alphabet) + before.right(keepBack);
    }
    for (int places = input.below(6); places >= 0; --places) {
        const int position = input.below(int(text.size()) + 1);
        text.replace(position, input.below(4), input.text(3, alphabet));
    }
    return text;
}

// Every edit is taken back and made again: the gap and the index move back and forth.
void checkRevert(TextBuffer &buffer, const TextEdit &edit, const QString &before, const QString &after)
{
    const TextEdit redo = buffer.revert(edit);
    FUZZ_CHECK(buffer.text() == before);
    checkIndex(buffer);
    buffer.revert(redo);
    FUZZ_CHECK(buffer.text() == after);
}

void editBuffer(TextBuffer &buffer, FuzzInput &input, const QString &alphabet)
{
    const QString before = buffer.text();
    if (input.byte() % 4 == 0) {
        const QString text = rewritten(before, input, alphabet);
        const TextEdit edit = buffer.assign(text);
        FUZZ_CHECK(buffer.text() == text);
        checkIndex(buffer);
        checkRevert(buffer, edit, before, text);
    } else {
        const int position = input.below(int(before.size()) + 1);
        const int removed = input.below(int(before.size()) - position + 1);
        const QString inserted = input.text(12, alphabet);
        const TextEdit edit = buffer.replace(position, removed, inserted);
        FUZZ_CHECK(edit.removed == before.mid(position, removed));
        const QString after = before.left(position) + inserted + before.mid(position + removed);
        FUZZ_CHECK(buffer.mid(0, buffer.size()) == after);
        checkIndex(buffer);
        if (input.byte() % 3 == 0)
            checkRevert(buffer, edit, before, after);
    }
}

// Whether a position falls inside a CR LF or a surrogate pair, where no caret may stand.
bool splitsAPair(const QString &text, int at)
{
    if (at <= 0 || at >= text.size())
        return false;
    return (text[at - 1] == u'\r' && text[at] == u'\n') || (text[at - 1].isHighSurrogate() && text[at].isLowSurrogate());
}

void checkSelection(const TextControl &control)
{
    const QString text = control.Text();
    const int start = control.SelStart(), end = start + control.SelLength();
    FUZZ_CHECK(0 <= start && start <= end && end <= text.size());
    for (const int at : {start, end})
        FUZZ_CHECK(!splitsAPair(text, at));
    FUZZ_CHECK(control.SelText() == text.mid(start, end - start));
}

void writeSelText(TextControl &control, const QString &inserted)
{
    const QString before = control.Text();
    const int start = control.SelStart();
    const int length = control.SelLength();
    control.setSelText(inserted);
    const QString expected = before.left(start) + inserted + before.mid(start + length);
    FUZZ_CHECK(control.Text() == expected);
    const int caret = start + int(inserted.size());
    FUZZ_CHECK(control.SelStart() == caret - (splitsAPair(expected, caret) ? 1 : 0));
    FUZZ_CHECK(control.SelLength() == 0);
}

void pressKey(TextControl &control, FuzzInput &input, const QString &alphabet)
{
    static const int keys[] = {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                               Qt::Key_Home,   Qt::Key_End,       Qt::Key_Up,     Qt::Key_Down, Qt::Key_PageDown,
                               0,              0,                 0};
    const int key = keys[input.below(int(std::size(keys)))];
    const uint8_t pick = input.byte();
    const Qt::KeyboardModifiers modifiers = (pick % 3 == 0 ? Qt::ShiftModifier : Qt::NoModifier)
        | (pick % 5 == 0 ? Qt::ControlModifier : Qt::NoModifier);
    const QString typed = key ? QString() : QString(alphabet[input.below(int(alphabet.size()))]);
    QKeyEvent press(QEvent::KeyPress, key, key ? modifiers : Qt::NoModifier, typed);
    QApplication::sendEvent(&control, &press);
}

// The caret's line as the control shows it, separators as spaces, and where it starts.
QString caretLine(const TextControl &control, int &start)
{
    const QString text = control.Text();
    const auto isBreak = [&text](int at) { return text[at] == u'\r' || text[at] == u'\n'; };
    start = control.SelStart() + control.SelLength();
    while (start > 0 && !isBreak(start - 1))
        --start;
    int end = start;
    while (end < text.size() && !isBreak(end))
        ++end;
    QString line = text.mid(start, end - start);
    line.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ');
    return line;
}

// Right-to-left text is drawn in the whole line's order, but a caret beside a change of
// direction stands at another run's end and faces chosen apart round apart there, so its
// x is checked by the long-line tests; logical moves are exact.
bool isLeftToRight(const QString &line)
{
    return std::none_of(line.begin(), line.end(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR: case QChar::DirAL: case QChar::DirAN: case QChar::DirRLE: case QChar::DirRLO:
        case QChar::DirLRE: case QChar::DirLRO: case QChar::DirRLI: case QChar::DirLRI: case QChar::DirFSI:
            return true;
        default:
            return false;
        }
    });
}

// A click at any pixel inside a cluster finds a caret stop of the whole line. A cluster
// split between two chunks keeps its caret steps, which come from the whole line, but
// each chunk's own layout puts a stop at the split, and a click there finds it.
void checkHits(const TextControl &control, qsizetype start, const QList<int> &stops)
{
    for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
        const QRect from = control.characterRect(start + stops[i]);
        const int to = control.characterRect(start + stops[i + 1]).left();
        for (int x = from.left() + 2; x < to - 2; ++x)
            FUZZ_CHECK(stops.contains(int(control.positionAtPoint(QPoint(x, from.center().y())) - start)));
    }
}

void checkCaretLine(TextControl &control, FuzzInput &input)
{
    int start = 0;
    const QString line = caretLine(control, start);
    QTextLayout whole(line, control.font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(8 * QFontMetricsF(control.font()).horizontalAdvance(u'a'));
    whole.setTextOption(option);
    whole.beginLayout();
    const QTextLine row = whole.createLine();
    whole.endLayout();
    QList<int> stops{0};
    while (stops.last() < line.size())
        stops << whole.nextCursorPosition(stops.last());
    for (const int stop : stops)
        control.characterRect(start + stop); // every chunk shaped: no estimate left
    const int pick = input.below(int(stops.size()));
    const int x0 = control.characterRect(start).left();
    const QRect rect = control.characterRect(start + stops[pick]);
    const bool leftToRight = isLeftToRight(line);
    // Chunks shaped apart may round a fallback face's advances apart by a fraction of a
    // pixel; a tab turns such a fraction into a whole stop, so there only the stops count.
    // Compared with the whole line only where both are sure to draw alike: ASCII, kana
    // and kanji with no marks. Elsewhere Qt's caret stops inside a cluster spread its
    // width by the cluster's length, and some letters (Greek capitals) are shaped a
    // fraction of a pixel wider in a run of their own than after a kanji.
    const QList<uint> codePoints = line.toUcs4();
    const bool plainJapanese = std::all_of(codePoints.begin(), codePoints.end(), [](uint c) {
        const bool block = (c >= 0x20 && c < 0x7f) || (c >= 0x3000 && c < 0xa000) || (c >= 0xff00 && c < 0xffef);
        return block && u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
    });
    if (leftToRight && !line.contains(u'\t') && plainJapanese)
        FUZZ_CHECK(qAbs(rect.left() - x0 - (row.cursorToX(stops[pick]) - row.cursorToX(0))) <= 1 + pick / 8.0);
    const qreal tabStop = 8 * QFontMetricsF(control.font()).horizontalAdvance(u'a');
    for (qsizetype i = 1; leftToRight && i < stops.size(); ++i) {
        if (line[stops[i - 1]] == u'\t') {
            const qreal past = std::fmod(control.characterRect(start + stops[i]).left() - x0, tabStop);
            FUZZ_CHECK(past <= 1 || past >= tabStop - 1);
        }
    }
    // A point a quarter into a cluster finds it, unless a cluster of no width shares its x.
    const bool alone = pick == 0 || control.characterRect(start + stops[pick - 1]).left() < rect.left();
    if (leftToRight && pick + 1 < stops.size() && rect.width() >= 4 && alone)
        FUZZ_CHECK(control.positionAtPoint(QPoint(rect.left() + rect.width() / 4, rect.center().y())) == start + stops[pick]);
    // Qt clusters the marks of a script by the script it gives the characters before
    // them, which a chunk's text may settle otherwise than the whole line.
    const bool scriptMarks = std::any_of(codePoints.begin(), codePoints.end(), [](uint c) {
        const int kind = u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
        const QChar::Script script = QChar::script(c);
        return (kind == U_GCB_EXTEND || kind == U_GCB_SPACING_MARK) && script != QChar::Script_Common
            && script != QChar::Script_Inherited;
    });
    if (leftToRight && !scriptMarks)
        checkHits(control, start, stops);
    if (pick + 1 < stops.size() && !scriptMarks) {
        control.setSelStart(start + stops[pick]);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(&control, &right);
        FUZZ_CHECK(control.SelStart() == start + stops[pick + 1]);
    }
}

// A composition shown at the caret leaves the text alone until it is committed. Composing
// over a selection takes the selection out: that text is one undo can go back to.
void compose(TextControl &control, FuzzInput &input, const QString &alphabet, QSet<QString> &held)
{
    QString composed = input.text(6, alphabet);
    composed.remove(u'\r').remove(u'\n');
    const QString before = control.Text();
    const int start = control.SelStart(), length = control.SelLength();
    QInputMethodEvent preedit(composed, {});
    QApplication::sendEvent(&control, &preedit);
    FUZZ_CHECK(control.Text() == (composed.isEmpty() ? before : before.left(start) + before.mid(start + length)));
    control.inputMethodQuery(Qt::ImCursorRectangle);
    const QString shown = control.Text();
    held.insert(shown);
    const int caret = control.SelStart();
    QInputMethodEvent commit;
    if (input.byte() % 2)
        commit.setCommitString(composed);
    QApplication::sendEvent(&control, &commit);
    FUZZ_CHECK(control.Text() == shown.left(caret) + commit.commitString() + shown.mid(caret));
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
    const QString alphabet = fewOrJapaneseAlphabet(input, QStringLiteral("a\r\n\r\n\r\n\u2029😀\t\u0301\u200d🇯\u0628\u05d0"));
    TextBuffer buffer(1 + input.below(4)); // small blocks, so that edits split and empty them
    TextControl control;
    control.resize(200, 100);
    control.setLineChunkSize(2 + input.below(14));
    QSet<QString> held{QString()}; // every text the control has held
    for (int step = 0; step < 40 && !input.atEnd(); ++step) {
        switch (input.byte() % 10) {
        case 0:
            editBuffer(buffer, input, alphabet);
            continue;
        case 1: {
            const QString text = input.text(60, alphabet);
            control.setText(text);
            FUZZ_CHECK(control.Text() == text);
            break;
        }
        case 2:
        case 3: {
            const int bound = int(control.Text().size()) + 6;
            control.setSelStart(input.below(bound) - 2);
            control.setSelLength(input.below(bound) - 2);
            break;
        }
        case 4:
            writeSelText(control, input.text(8, alphabet));
            break;
        case 5:
            pressKey(control, input, alphabet);
            break;
        case 6: {
            const QString before = control.Text();
            const bool could = control.canUndo();
            control.undo();
            FUZZ_CHECK(held.contains(control.Text()));
            if (could) {
                control.redo();
                FUZZ_CHECK(control.Text() == before);
                control.undo();
            }
            break;
        }
        case 7:
            control.redo();
            break;
        case 8:
            checkCaretLine(control, input);
            break;
        case 9:
            compose(control, input, alphabet, held);
            break;
        }
        held.insert(control.Text());
        checkSelection(control);
    }
    return 0;
}
