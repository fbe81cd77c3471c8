// Long lines in the text control: cut into chunks (small ones here, so that edges are
// everywhere), every caret move, x position, hit, character rectangle and edit must be
// what one layout of the whole line gives.
#include "support/testworkspace.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <unicode/ubrk.h>

namespace {

constexpr int kSmallChunks = 8;

// One layout of the whole line with the control's font and a tab stop every eight
// half-width columns: the reference the chunked control is checked against.
class WholeLine
{
public:
    WholeLine(const QString &text, const QFont &font) : m_layout(text, font)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(u'a'));
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        m_layout.createLine();
        m_layout.endLayout();
    }
    qreal x(int column) const { return m_layout.lineAt(0).cursorToX(column); }

    // Every place a caret stops at going right (or left) through the whole line.
    QList<int> walk(QTextLayout::CursorMode mode, bool forward) const
    {
        const int end = int(m_layout.text().size());
        QList<int> stops{forward ? 0 : end};
        while (stops.last() != (forward ? end : 0)) {
            stops << (forward ? m_layout.nextCursorPosition(stops.last(), mode)
                              : m_layout.previousCursorPosition(stops.last(), mode));
        }
        return stops;
    }

private:
    QTextLayout m_layout;
};

// Where Ctrl+Right and Ctrl+Left stop on a line: ICU's word boundaries over the whole
// line, those before a space left out.
QList<int> wordStops(const QString &line)
{
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator *words = ubrk_open(UBRK_WORD, "ja", reinterpret_cast<const UChar *>(line.utf16()), int32_t(line.size()), &status);
    QList<int> stops;
    for (int32_t at = ubrk_first(words); U_SUCCESS(status) && at != UBRK_DONE; at = ubrk_next(words)) {
        if (at == line.size() || !line[at].isSpace())
            stops << at;
    }
    ubrk_close(words);
    return stops;
}

// Text without a space or a mark for `units` units, as a long run of kana is.
QString run(const QString &words, int units)
{
    return words.repeated(units / words.size() + 1).left(units);
}

// Arabic words with spaces for about `units` units.
QString arabic(int units)
{
    return run(QStringLiteral("مرحبا بالعالم العربي، كتاب جميل "), units);
}

QString hebrew(int units)
{
    return run(QStringLiteral("שלום עולם 123 ספר טוב "), units);
}

// Texts whose clusters land on every kind of chunk edge.
void addLineRows()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii_words") << QStringLiteral("the quick brown fox jumps over the lazy dog again and again");
    QTest::newRow("japanese") << QStringLiteral("今日は朝から雨が降っていたので、傘を持って駅まで歩いた。電車は少し遅れていた。");
    QTest::newRow("surrogate_pairs") << QStringLiteral("a😀b😀😀cd𠮷𠮷𠮷e😀f😀g𠮷hijk😀😀😀😀😀😀lm");
    QTest::newRow("combining_marks") << QStringLiteral("cafe\u0301 nai\u0308ve e\u0301e\u0301e\u0301e\u0301e\u0301 a\u0300\u0301\u0302\u0303\u0304b");
    QTest::newRow("flags_and_joined_emoji") << QStringLiteral("ab🇯🇵🇯🇵🇯🇵cd👨‍👩‍👧‍👦ef👍🏽👍🏽gh🇯🇵🇺🇸ij");
    QTest::newRow("tabs_after_edges") << QStringLiteral("abcdefg\tx\tyz abcdefgh\t漢字\tc\t\t\td abcdefghi\t\te");
}

} // namespace

class TestLongLines : public QObject
{
    Q_OBJECT

private:
    TestWorkspace m_workspace;
    TextControl *control() { return m_workspace.activeDocument()->Text1(); }
    QAccessibleTextInterface *accessibleText()
    {
        return QAccessible::queryAccessibleInterface(control())->textInterface();
    }

    void load(const QString &text, int chunkSize = kSmallChunks)
    {
        control()->setLineChunkSize(chunkSize);
        control()->setText(text);
        control()->setSelStart(0);
    }

    QList<int> walk(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QList<int> stops{control()->SelStart()};
        for (;;) {
            QTest::keyClick(control(), key, modifiers);
            if (control()->SelStart() == stops.last())
                return stops;
            stops << control()->SelStart();
        }
    }

    // Every caret stop's x through the accessible character rectangles, against the
    // whole line's; the first pass shapes every chunk, so that no estimate is left.
    void compareXs(const WholeLine &whole, const QList<int> &stops)
    {
        for (const int stop : stops)
            accessibleText()->characterRect(stop);
        const int left = accessibleText()->characterRect(0).left();
        for (const int stop : stops) {
            const qreal expected = whole.x(stop) - whole.x(0);
            QVERIFY2(qAbs(accessibleText()->characterRect(stop).left() - left - expected) <= 1,
                     qPrintable(QStringLiteral("x of %1").arg(stop)));
        }
    }

    // The caret's x along its line, the view's scrolling taken out.
    int caretX(int position)
    {
        control()->setSelStart(position);
        return control()->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() + control()->horizontalScrollBar()->value();
    }

    // The caret's stops and x on a line with right-to-left text against the whole line,
    // and a hit into each character.
    void compareBidiLineWithWholeLine()
    {
        const QString text = control()->Text();
        const WholeLine whole(text, control()->font());
        const QList<int> stops = whole.walk(QTextLayout::SkipCharacters, true);
        control()->setSelStart(0);
        QCOMPARE(walk(Qt::Key_Right, Qt::NoModifier), stops);
        for (const int stop : stops)
            caretX(stop); // every chunk shaped: no estimate left
        const int origin = caretX(0);
        // Faces chosen apart for a space beside a run's edge may round apart by a pixel.
        for (const int stop : stops) {
            const qreal expected = whole.x(stop) - whole.x(0);
            QVERIFY2(qAbs(caretX(stop) - origin - expected) <= 2,
                     qPrintable(QStringLiteral("x of %1: %2, whole line %3").arg(stop).arg(caretX(stop) - origin).arg(expected)));
        }
        // A point a third into each character from the edge where its caret stands finds
        // it, the caret and the hit agreeing; beside a change of direction a caret stands
        // at another run's end.
        const auto step = [&](qsizetype i) { return whole.x(stops[i + 1]) > whole.x(stops[i]); };
        int hits = 0;
        for (qsizetype i = 2; i + 3 < stops.size(); i += 5) {
            const qreal leading = whole.x(stops[i]), trailing = whole.x(stops[i + 1]);
            const bool insideRun = step(i - 2) == step(i) && step(i - 1) == step(i) && step(i + 1) == step(i) && step(i + 2) == step(i);
            if (!insideRun || qAbs(trailing - leading) < 9)
                continue;
            ++hits;
            const int next = caretX(stops[i + 1]), at = caretX(stops[i]);
            const qreal x = at + 1 - control()->horizontalScrollBar()->value() + (next - at) / 3.0;
            const int y = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().y();
            QCOMPARE(control()->positionAtPoint(QPoint(qRound(x), y)), stops[i]);
        }
        QVERIFY(hits > stops.size() / 50);
    }

    // The caret's stops and their x on the line after an edit, against the whole line,
    // and a click on each cluster.
    void compareWithWholeLine()
    {
        const WholeLine whole(control()->Text(), control()->font());
        control()->setSelStart(0);
        QCOMPARE(walk(Qt::Key_Right, Qt::NoModifier), whole.walk(QTextLayout::SkipCharacters, true));
        compareXs(whole, whole.walk(QTextLayout::SkipCharacters, true));
        compareHits(whole.walk(QTextLayout::SkipCharacters, true));
    }

    // A click at every pixel inside a cluster finds a caret stop of the whole line at one
    // of its two edges (a cluster of no width beside it shares that x; the pixels next to
    // an edge may round to either side). Caret steps do
    // not show a cluster split between two chunks (they come from the line's boundaries),
    // but each chunk's own layout puts a stop at the split, and a click finds it.
    void compareHits(const QList<int> &stops)
    {
        for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
            const QRect from = accessibleText()->characterRect(stops[i]);
            const int to = accessibleText()->characterRect(stops[i + 1]).left();
            for (int x = std::min(from.left(), to) + 2; x < std::max(from.left(), to) - 2; ++x) {
                const int hit = accessibleText()->offsetAtPoint(QPoint(x, from.center().y()));
                const int hitX = accessibleText()->characterRect(hit).left();
                QVERIFY2(stops.contains(hit) && (qAbs(hitX - from.left()) <= 1 || qAbs(hitX - to) <= 1),
                         qPrintable(QStringLiteral("a click at x %1 in [%2, %3) finds %4").arg(x).arg(stops[i]).arg(stops[i + 1]).arg(hit)));
            }
        }
    }

private Q_SLOTS:
    void init() { m_workspace.openDocument(); }
    void cleanup() { m_workspace.closeAll(); }

    void caretStepsByClusterAcrossEdges_data() { addLineRows(); }
    void caretStepsByClusterAcrossEdges()
    {
        QFETCH(QString, text);
        load(text);
        const WholeLine whole(text, control()->font());
        QCOMPARE(walk(Qt::Key_Right, Qt::NoModifier), whole.walk(QTextLayout::SkipCharacters, true));
        QCOMPARE(walk(Qt::Key_Left, Qt::NoModifier), whole.walk(QTextLayout::SkipCharacters, false));
        QCOMPARE(control()->Text(), text);
    }

    // Word moves stop where the whole line's words start, however long the line and its
    // runs, at the control's own chunk size and at small chunks.
    // Where a line in visual order has a run's edge between joiners, the caret still
    // steps as the whole line does (found by fuzzing).
    void clusterStepsAcrossARunsEdge()
    {
        const QString text = QStringLiteral("\u05d0\u05d0\u05d0\u05d0\u05d0\u2235\u0d30\uff00\u200d\u200d\u200d");
        load(text, 3);
        const WholeLine whole(text, control()->font());
        QCOMPARE(walk(Qt::Key_Right, Qt::NoModifier), whole.walk(QTextLayout::SkipCharacters, true));
        QCOMPARE(walk(Qt::Key_Left, Qt::NoModifier), whole.walk(QTextLayout::SkipCharacters, false));
    }

    void wordStepsAcrossEdges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("chunkSize");
        const QString hiragana = QStringLiteral("きょうはあさからあめがふっていたのでかさをもってえきまであるいた");
        const QString katakana = QStringLiteral("ソフトウェアリリースノートコーヒーカップ");
        const QString mixed = QStringLiteral("今日は朝から雨が降っていたので、傘を持って駅まで歩いた。電車はabc少し遅れていた。");
        QTest::newRow("ascii") << QStringLiteral("the quick brown fox jumps over the lazy dog, again and again.") << kSmallChunks;
        QTest::newRow("japanese_spaced") << QStringLiteral("今日は　雨。　傘を持ち　駅へ。　電車は　遅れ。") << kSmallChunks;
        QTest::newRow("tabs_and_spaces") << QStringLiteral("ab\tcd  ef\t\tgh ij") << kSmallChunks;
        QTest::newRow("japanese_mixed") << mixed << kSmallChunks;
        // A run far longer than two chunks once stopped every 512 units.
        QTest::newRow("hiragana_run_1500") << run(hiragana, 1500) << 256;
        QTest::newRow("hiragana_run_1500_small_chunks") << run(hiragana, 1500) << kSmallChunks;
        QTest::newRow("katakana_run_1500") << run(katakana, 1500) << 256;
        QTest::newRow("kanji_run_1500") << run(QStringLiteral("漢字仮名交文章日本語"), 1500) << 256;
        QTest::newRow("mixed_sentences_3000") << run(mixed, 3000) << 256;
    }
    void wordStepsAcrossEdges()
    {
        QFETCH(QString, text);
        QFETCH(int, chunkSize);
        load(text, chunkSize);
        const QList<int> stops = wordStops(text);
        QVERIFY(stops.size() > text.size() / 20); // words, not the whole run
        QCOMPARE(walk(Qt::Key_Right, Qt::ControlModifier), stops);
        QList<int> back = walk(Qt::Key_Left, Qt::ControlModifier);
        std::reverse(back.begin(), back.end());
        QCOMPARE(back, stops);
    }

    // A line with right-to-left text is drawn in the whole line's order: every caret
    // stop's x, and a hit into each character, are those of one layout of the line.
    void rightToLeftInWholeLineOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("chunkSize");
        for (const int units : {100, 300, 600}) {
            const QString arabicRun = arabic(units);
            QTest::addRow("japanese_arabic_%d_japanese", units) << "日本語" + arabicRun + "終わり" << 256;
            QTest::addRow("arabic_%d_first_then_japanese", units) << arabicRun + "日本語と" + arabicRun << 256;
            QTest::addRow("hebrew_%d_with_digits_and_kana", units) << "かな" + hebrew(units) + "カナ。" + hebrew(units / 2) << 256;
            QTest::addRow("arabic_%d_small_chunks", units) << "今日は" + arabicRun + "abc" + arabicRun << 16;
        }
        // Found only as the caret goes further than the first view, and longer than the
        // reach of a chunk's cut, so that it spans chunks.
        QTest::newRow("japanese_600_then_arabic_1200") << run(QStringLiteral("今日は朝から雨。"), 600) + arabic(1200) + "終わり" << 256;
    }
    void rightToLeftInWholeLineOrder()
    {
        QFETCH(QString, text);
        QFETCH(int, chunkSize);
        load(text, chunkSize);
        compareBidiLineWithWholeLine();
    }

    // Right-to-left text typed into a long line of Japanese, more than a chunk takes, and
    // taken out again: each time the line is in the whole line's order.
    void typingRightToLeftIntoALongLine()
    {
        const QString japanese = run(QStringLiteral("今日は朝から雨が降っていた。"), 700);
        load(japanese, 256);
        control()->setSelStart(500);
        const QString typed = arabic(300);
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(control(), &press);
        }
        QCOMPARE(control()->Text(), japanese.left(500) + typed + japanese.mid(500));
        compareBidiLineWithWholeLine();
        control()->setSelStart(800);
        for (int n = 0; n < typed.size(); ++n)
            QTest::keyClick(control(), Qt::Key_Backspace);
        QCOMPARE(control()->Text(), japanese);
        compareBidiLineWithWholeLine();
    }

    // A selection inside a right-to-left run across a chunk's edge is painted on the
    // characters it holds, wherever the run puts them, and on no other.
    void rightToLeftSelectionIsPainted()
    {
        const QString text = "日本語" + arabic(600) + "終わり";
        load(text, 256);
        const int from = 250, to = 266;
        control()->setSelStart(258); // the view shows the selection's middle
        control()->setSelLength(0);
        control()->setSelStart(from);
        control()->setSelLength(to - from);
        const QImage shown = control()->viewport()->grab().toImage();
        const QColor highlight = control()->palette().color(QPalette::Highlight);
        const QPoint offset = control()->viewport()->pos();
        int checked = 0;
        for (int column = from - 8; column < to + 8; ++column) {
            const QRect cell = control()->characterRect(column).translated(-offset);
            if (cell.width() < 4 || !shown.rect().contains(cell.center()))
                continue;
            ++checked;
            const bool painted = shown.pixelColor(cell.center().x(), cell.top() + 1) == highlight;
            QVERIFY2(painted == (column >= from && column < to), qPrintable(QString::number(column)));
        }
        QVERIFY2(checked > (to - from) / 2, qPrintable(QString::number(checked)));
    }

    // A double-click anywhere in a long run selects the whole line's word there.
    void doubleClickInALongRun_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        const QString hiragana = run(QStringLiteral("きょうはあさからあめがふっていたのでかさをもってえきまであるいた"), 1500);
        for (const int column : {3, 255, 256, 511, 512, 700, 1024, 1499})
            QTest::addRow("hiragana_1500_at_%d", column) << hiragana << column;
        const QString mixed = run(QStringLiteral("今日は良い天気です。日本語と英語、二行目です。"), 1500);
        for (const int column : {2, 513, 1200})
            QTest::addRow("mixed_1500_at_%d", column) << mixed << column;
    }
    void doubleClickInALongRun()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        load(text, 256);
        control()->setSelStart(column); // the view follows it
        const QRect cell = control()->characterRect(column).translated(-control()->viewport()->pos());
        QTest::mouseDClick(control()->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + cell.width() * 3 / 4, cell.center().y()));
        const QList<int> stops = wordStops(text);
        const auto after = std::upper_bound(stops.begin(), stops.end(), column);
        QCOMPARE(control()->SelStart(), *(after - 1));
        QCOMPARE(control()->SelStart() + control()->SelLength(), *after);
    }

    void positionsAndHitsAcrossEdges_data() { addLineRows(); }
    void positionsAndHitsAcrossEdges()
    {
        QFETCH(QString, text);
        load(text);
        const WholeLine whole(text, control()->font());
        const QList<int> stops = whole.walk(QTextLayout::SkipCharacters, true);
        compareXs(whole, stops);
        // A point a quarter into each cluster finds it, and Shift+End from there
        // selects the rest of the line.
        for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
            const QRect rect = accessibleText()->characterRect(stops[i]);
            const QPoint inside(rect.left() + std::max(1, rect.width() / 4), rect.center().y());
            QCOMPARE(accessibleText()->offsetAtPoint(inside), stops[i]);
        }
        control()->setSelStart(stops[stops.size() / 2]);
        QTest::keyClick(control(), Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(control()->SelText(), text.mid(stops[stops.size() / 2]));
    }

    // Typed text lands in a chunk, a mark typed after a letter on an edge joins that
    // letter's cluster, and the chunks after the edit stay where they belong.
    void typingAtEveryEdge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        const QString mixed = QStringLiteral("abcdefgh漢字かなabcde😀fghij\tklmnopq");
        QTest::newRow("letter") << mixed << QStringLiteral("x");
        QTest::newRow("combining_mark") << mixed << QStringLiteral("\u0301");
        QTest::newRow("surrogate_pair") << mixed << QStringLiteral("😀");
        QTest::newRow("tab") << mixed << QStringLiteral("\t");
        QTest::newRow("regional_indicator") << QStringLiteral("abcdefgh🇯ijklmnop🇵") << QStringLiteral("🇯");
        // A joiner typed between two emoji makes one cluster of them, across an edge.
        QTest::newRow("joiner_between_emoji") << QString(QStringLiteral("😀")).repeated(12) << QStringLiteral("\u200d");
    }
    void typingAtEveryEdge()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        const QList<int> places = WholeLine(text, control()->font()).walk(QTextLayout::SkipCharacters, true);
        for (const int place : places) {
            load(text);
            control()->setSelStart(place);
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed); // a pair in one event
            QApplication::sendEvent(control(), &press);
            QCOMPARE(control()->Text(), text.left(place) + typed + text.mid(place));
            compareWithWholeLine();
        }
    }

    void deletingAtEveryEdge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        const QString mixed = QStringLiteral("abcdefgh漢字かな😀e\u0301fghij\tklmnopqrstuvwxyz0123");
        QTest::newRow("backspace") << mixed << int(Qt::Key_Backspace);
        QTest::newRow("delete") << mixed << int(Qt::Key_Delete);
        // Taking the letter out of "😀 joiner x 😀" joins the two emoji across an edge.
        QTest::newRow("backspace_joins_emoji") << QString(QStringLiteral("😀\u200dx😀")).repeated(6) << int(Qt::Key_Backspace);
    }
    void deletingAtEveryEdge()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        const QList<int> places = WholeLine(text, control()->font()).walk(QTextLayout::SkipCharacters, true);
        for (const int place : places) {
            load(text);
            control()->setSelStart(place);
            QTest::keyClick(control(), Qt::Key(key));
            compareWithWholeLine();
        }
    }

    // Every cell of the selection is painted selected, across two edges, and no cell
    // outside it is.
    void selectionAcrossEdgesIsPainted()
    {
        const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        load(text);
        control()->setSelStart(5);
        control()->setSelLength(14);
        const QImage shown = control()->viewport()->grab().toImage();
        const QColor highlight = control()->palette().color(QPalette::Highlight);
        const QPoint offset = control()->viewport()->pos();
        for (int column = 0; column < text.size(); ++column) {
            const QRect cell = control()->characterRect(column).translated(-offset);
            const bool painted = shown.pixelColor(cell.center().x(), cell.top() + 1) == highlight;
            QVERIFY2(painted == (column >= 5 && column < 19), qPrintable(QString::number(column)));
        }
    }

    // The composition shows inside the chunk of the caret, pushes what follows by its
    // width, and is committed as text.
    void compositionAtAnEdge()
    {
        const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        load(text);
        const int edge = 8;
        const int atEdge = control()->characterRect(edge).left();
        const int pastEdge = control()->characterRect(edge + 3).left();
        control()->setSelStart(edge);
        const QString composed = QStringLiteral("にほん");
        QInputMethodEvent preedit(composed, {});
        QApplication::sendEvent(control(), &preedit);
        const QFontMetricsF metrics(control()->font());
        const qreal width = metrics.horizontalAdvance(composed);
        QVERIFY(qAbs(control()->characterRect(edge + 3).left() - pastEdge - width) <= 1);
        const int caretX = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        QVERIFY(qAbs(caretX - atEdge - width) <= 1); // the input method's caret after it
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("日本"));
        QApplication::sendEvent(control(), &commit);
        QCOMPARE(control()->Text(), text.left(edge) + QStringLiteral("日本") + text.mid(edge));
        const qreal committed = metrics.horizontalAdvance(QStringLiteral("日本"));
        QVERIFY(qAbs(control()->characterRect(edge + 2 + 3).left() - pastEdge - committed) <= 1);
    }

    // At the control's own chunk size: End reaches the end of a long line and the view
    // follows it; positions far along the line are where the whole line puts them.
    void longLineAtFullSize()
    {
        QString text;
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("今日は雨\tabc😀 ");
        control()->setText(text + QStringLiteral("\r\n二行目"));
        control()->setSelStart(0);
        QTest::keyClick(control(), Qt::Key_End);
        QCOMPARE(control()->SelStart(), text.size());
        const QRect caret = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY(control()->viewport()->geometry().contains(caret.center()));
        QVERIFY(control()->horizontalScrollBar()->value() > 0);
        const WholeLine whole(text, control()->font());
        QList<int> samples;
        for (int column = 0; column < text.size(); column += 997)
            samples << (text[column].isLowSurrogate() ? column - 1 : column);
        compareXs(whole, samples << int(text.size()));
        QTest::keyClick(control(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(control()->horizontalScrollBar()->value(), 0);
    }

    // The widths of long lines below the view are measured in idle time, so the bar spans
    // the widest line before any view reaches it, also one that a paste brings.
    void longLinesAreMeasuredAhead()
    {
        const QString shortLines = QStringLiteral("短い行\r\n").repeated(3000);
        const QString longLine = run(QStringLiteral("今日は雨\tabc😀 かな漢字"), 20000);
        control()->setText(shortLines + longLine + QStringLiteral("\r\n") + shortLines);
        control()->setSelStart(0);
        const QScrollBar *bar = control()->horizontalScrollBar();
        const qreal width = WholeLine(longLine, control()->font()).x(int(longLine.size()));
        QTRY_VERIFY(!control()->measuringAhead());
        QVERIFY2(bar->maximum() + bar->pageStep() >= width, qPrintable(QString::number(bar->maximum())));

        const QString wider = longLine + longLine;
        control()->setSelStart(shortLines.size() / 2);
        control()->insertText(wider + QStringLiteral("\r\n"));
        QTRY_VERIFY(!control()->measuringAhead());
        QVERIFY2(bar->maximum() + bar->pageStep() >= 2 * width - 1, qPrintable(QString::number(bar->maximum())));
        QCOMPARE(control()->SelStart(), shortLines.size() / 2 + wider.size() + 2);
    }

    // A line far wider than an int counts pixels: End reaches its end with the caret drawn
    // just after its last character, and the bar's steps still span the whole line.
    void lineWiderThanAnIntScrollsToItsEnd()
    {
        constexpr qsizetype units = 300'000'000;
        control()->setText(QString(units, u'a') + QStringLiteral("\r\nb"));
        control()->setSelStart(0);
        QTest::keyClick(control(), Qt::Key_End);
        QCOMPARE(control()->SelStart(), units);
        const QRect caret = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY(control()->viewport()->geometry().contains(caret.center()));
        const QRect last = control()->characterRect(units - 1);
        QVERIFY(control()->viewport()->geometry().contains(last.center()));
        QVERIFY(qAbs(last.right() - caret.center().x()) <= 2);

        // The bar's range and page are in one unit, whatever it is: page / (range + page)
        // is the part of the line the view shows.
        const QScrollBar *bar = control()->horizontalScrollBar();
        const qreal lineWidth = qreal(units) * QFontMetricsF(control()->font()).horizontalAdvance(u'a');
        const qreal shown = qreal(bar->pageStep()) / (qreal(bar->maximum()) + bar->pageStep());
        const qreal expected = control()->viewport()->width() / lineWidth;
        QVERIFY2(qAbs(shown - expected) < expected / 100, qPrintable(QStringLiteral("%1 %2").arg(shown).arg(expected)));
        QVERIFY(bar->value() > bar->maximum() - bar->pageStep());

        QTest::keyClick(control(), Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QVERIFY(control()->viewport()->geometry().contains(control()->characterRect(0).center()));
    }
};

// What a key or a caret move repaints, caught at the viewport.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(QWidget *viewport) { viewport->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

class TestRepaints : public QObject
{
    Q_OBJECT

private:
    TestWorkspace m_workspace;
    TextControl *control() { return m_workspace.activeDocument()->Text1(); }

    // The rows [first, last] of the view, full width.
    QRect rows(int first, int last)
    {
        const int height = control()->characterRect(0).height();
        return QRect(0, first * height, control()->viewport()->width(), (last - first + 1) * height);
    }

    void typeText(const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(control(), &press);
    }

    // The viewport as its window shows it on the screen.
    QImage shownViewport()
    {
        QWidget *viewport = control()->viewport();
        const QPoint at = viewport->mapTo(viewport->window(), QPoint());
        return viewport->screen()
            ->grabWindow(viewport->window()->winId(), at.x(), at.y(), viewport->width(), viewport->height())
            .toImage();
    }

    QRegion paintedBy(const std::function<void()> &action)
    {
        QTest::qWait(1); // what the set-up scheduled is painted first
        PaintedArea painted(control()->viewport());
        action();
        QTest::qWait(1);
        return painted.region;
    }

private Q_SLOTS:
    void init()
    {
        m_workspace.openDocument();
        control()->setText(QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix"));
        control()->setSelStart(7); // "tw|o"
        control()->SetFocus();
    }
    void cleanup() { m_workspace.closeAll(); }

    void typedCharacterRepaintsItsLine()
    {
        const QRegion painted = paintedBy([this] { QTest::keyClicks(control(), QStringLiteral("x")); });
        QVERIFY(!painted.isEmpty());
        QVERIFY2(rows(1, 1).contains(painted.boundingRect()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(painted.boundingRect().x()).arg(painted.boundingRect().y()).arg(painted.boundingRect().width()).arg(painted.boundingRect().height())));
    }

    void typedBreakRepaintsTheLinesBelow()
    {
        const QRegion painted = paintedBy([this] { QTest::keyClick(control(), Qt::Key_Return); });
        QVERIFY(painted.contains(rows(1, 6)));
        QVERIFY(!painted.intersects(rows(0, 0)));
    }

    // Wrapped at ten half-width columns (rows of five kana), a key repaints the rows whose
    // text it changed, and none past the first row that kept its text; when the line gains
    // or loses a row, the rows below are moved by whole rows and only the row that comes
    // into view is drawn. What the window shows is what a whole repaint draws.
    void keyOnAWrappedLineRepaintsTheRowsItChanged_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("selected"); // units from at
        QTest::addColumn<int>("key"); // a Backspace, or none for ん typed
        QTest::addColumn<QList<bool>>("repainted"); // the view's first eight rows
        const QList<bool> first{true, false, false, false, false, false, false, false};
        const QList<bool> firstTwo{true, true, false, false, false, false, false, false};
        const QList<bool> firstThree{true, true, true, false, false, false, false, false};
        QTest::newRow("row_with_room") << u"あいう"_qs << 10 << 1 << 0 << 0 << first;
        QTest::newRow("into_the_next_row") << u"あいうえおかき"_qs << 10 << 1 << 0 << 0 << firstTwo;
        // The third row ends before そ, which its 。 keeps company; after the key it takes
        // そ back, and the rows after it hold what they held.
        QTest::newRow("rows_after_keep_their_text") << u"あいうえおかきくけこさしすせそ。たちつてと"_qs << 10 << 1 << 0 << 0 << firstThree;
        QTest::newRow("a_row_more") << u"あいうえおかきくけこ"_qs << 10 << 1 << 0 << 0 << firstThree;
        QTest::newRow("a_row_less") << u"あいうえおか"_qs << 10 << 2 << 0 << int(Qt::Key_Backspace) << first;
        // Typed over a selection, the rows are drawn again from the edit down.
        QTest::newRow("over_a_selection") << u"あいうえおかきくけこさしすせそ。たちつてと"_qs << 10 << 1 << 1 << 0
                                          << QList<bool>{true, true, true, true, true, true, true, true};
        // The second row keeps its text, but its tab stops where the row's new place in
        // the line says.
        QTest::newRow("tab_in_a_later_row") << u"aaaa bbbb cccc dddd eeeeeeeeee\tz"_qs << 20 << 2 << 0 << int(Qt::Key_Backspace) << firstTwo;
    }
    void keyOnAWrappedLineRepaintsTheRowsItChanged()
    {
        QFETCH(QString, line);
        QFETCH(int, columns);
        QFETCH(int, at);
        QFETCH(int, selected);
        QFETCH(int, key);
        QFETCH(QList<bool>, repainted);
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0); // the caret stays shown between the two pictures
        m_workspace.activeDocument()->showMaximized(); // rows enough below the line
        control()->setText(line + u"\r\n行二\r\n行三\r\n行四\r\n行五\r\n行六\r\n行七\r\n行八"_qs);
        control()->setWrapping(true, columns);
        control()->setSelStart(at);
        control()->setSelLength(selected);
        QVERIFY(control()->viewport()->height() >= 9 * rows(0, 0).height());
        const QRegion painted = paintedBy([this, key] {
            if (key)
                QTest::keyClick(control(), Qt::Key(key));
            else
                typeText(u"ん"_qs);
        });
        QList<bool> rowsPainted;
        for (int row = 0; row < repainted.size(); ++row)
            rowsPainted << painted.intersects(rows(row, row));
        const QImage shown = shownViewport();
        control()->viewport()->repaint();
        QTest::qWait(1);
        QApplication::setCursorFlashTime(flashTime);
        QCOMPARE(rowsPainted, repainted);
        QVERIFY(!shown.isNull());
        QVERIFY(shown == shownViewport());
    }

    void caretMoveRepaintsTheTwoCarets()
    {
        const QRect from = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRegion painted = paintedBy([this] { QTest::keyClick(control(), Qt::Key_Down); });
        const QRect to = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint offset = control()->viewport()->pos();
        QCOMPARE(painted, QRegion(from.translated(-offset)) + QRegion(to.translated(-offset)));
    }

    void selectionChangeRepaintsTheLinesItChanged()
    {
        QTest::keyClick(control(), Qt::Key_Down, Qt::ShiftModifier); // into "three"
        const QRegion painted = paintedBy([this] { QTest::keyClick(control(), Qt::Key_Down, Qt::ShiftModifier); });
        QVERIFY(painted.contains(rows(2, 3)));
        QVERIFY(!painted.intersects(rows(0, 1)));
        QVERIFY(!painted.intersects(rows(4, 5)));
    }

    void typingOnTheWidestLinePaintsTheBarOnlyWhenItChanges_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("half_width") << QStringLiteral("a").repeated(300);
        QTest::newRow("full_width") << QStringLiteral("日").repeated(150);
    }
    // Each key in an event-loop pass of its own, as a writer types: the bar's range steps
    // a page at a time and the view scrolls a quarter of a page at a time, and the bar is
    // painted for nothing else.
    void typingOnTheWidestLinePaintsTheBarOnlyWhenItChanges()
    {
        QFETCH(QString, typed);
        QScrollBar *bar = control()->horizontalScrollBar();
        QTest::keyClick(control(), Qt::Key_End);
        QTest::qWait(1);
        PaintedArea painted(bar);
        int ranges = 0, scrolls = 0, barPaints = 0;
        const QMetaObject::Connection ranged = connect(bar, &QScrollBar::rangeChanged, [&] { ++ranges; });
        const QMetaObject::Connection scrolled = connect(bar, &QScrollBar::valueChanged, [&] { ++scrolls; });
        for (const QChar character : typed) {
            painted.region = QRegion();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(control(), &key);
            QCoreApplication::processEvents();
            barPaints += painted.region.isEmpty() ? 0 : 1;
            const QRect caret = control()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            QVERIFY(control()->viewport()->geometry().contains(caret.center()));
        }
        disconnect(ranged);
        disconnect(scrolled);
        QCOMPARE(control()->Text().count(typed.front()), typed.size());
        const int page = control()->viewport()->width();
        const int grown = control()->characterRect(control()->SelStart()).left() + bar->value();
        const QString counts = QStringLiteral("%1 paints, %2 ranges, %3 scrolls of the bar for %4 keys over %5 px, page %6")
                                   .arg(barPaints).arg(ranges).arg(scrolls).arg(typed.size()).arg(grown).arg(page);
        QVERIFY2(ranges <= grown / page + 2, qPrintable(counts));
        QVERIFY2(barPaints <= ranges + scrolls, qPrintable(counts));
        QVERIFY(bar->maximum() + page >= grown);
    }
};

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TestLongLines longLines;
    TestRepaints repaints;
    return QTest::qExec(&longLines, argc, argv) | QTest::qExec(&repaints, argc, argv);
}

#include "test_longlines.moc"
