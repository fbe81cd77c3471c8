#include "framefixture.h"

#include "app/writingpanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

// Characters counted afresh, as a writer counts them: each grapheme cluster that is not
// a line break.
qsizetype freshCount(const QString &text)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); at = clusters.toNextBoundary()) {
        if (text[at] != u'\r' && text[at] != u'\n')
            ++count;
    }
    return count;
}

// As the writer sees it, once the event loop has run.
QString panelText(const FrameFixture &f)
{
    QCoreApplication::processEvents();
    return f.frame.findChild<WritingPanel *>(u"PanelWriting"_qs)->text();
}

void press(TextControl *text, Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(text, key, modifiers);
}

// Typed in one key event, as an input method commits what it composed.
void type(TextControl *text, const QString &typed)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(text, &press);
}

// One step of a writer's edits, by the keys and commands a writer uses; Write puts its
// text in as it is (a command's write), WriteWhole replaces 鰻丼 everywhere.
enum class Step { Type, Write, Backspace, Delete, Left, Right, SelectLeft, Undo, Redo, WriteWhole };

} // namespace

Q_DECLARE_METATYPE(Step)

class TestWritingPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The caret put after `before` by the keys: its line and column in characters, a
    // surrogate pair, a letter with its marks, a flag and an emoji sequence counting once.
    void lineAndColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start") << u"あいう"_qs << 0 << u"1 行、1 列　3 文字"_qs;
        QTest::newRow("kana") << u"あいう"_qs << 2 << u"1 行、3 列　3 文字"_qs;
        QTest::newRow("surrogate_pairs") << u"𠮷野家の𩸽"_qs << 5 << u"1 行、6 列　5 文字"_qs;
        QTest::newRow("combining_marks") << u"e\u0301\u0323a"_qs << 1 << u"1 行、2 列　2 文字"_qs;
        QTest::newRow("kana_with_a_combining_sound_mark") << u"か\u3099き"_qs << 2 << u"1 行、3 列　2 文字"_qs;
        QTest::newRow("flag_and_family") << u"🇯🇵👨‍👩‍👧x"_qs << 2 << u"1 行、3 列　3 文字"_qs;
        QTest::newRow("second_line") << u"ab\r\n𠮷c"_qs << 4 << u"2 行、2 列　4 文字"_qs;
        QTest::newRow("breaks_do_not_count") << u"\r\n\n\r"_qs << 3 << u"4 行、1 列　0 文字"_qs;
    }
    void lineAndColumn()
    {
        QFETCH(QString, text);
        QFETCH(int, rights);
        QFETCH(QString, expected);
        FrameFixture f;
        f.text()->setText(text);
        press(f.text(), Qt::Key_Right, rights);
        QCOMPARE(panelText(f), expected);
    }

    // After every step the count kept from the edits is the count of the text as it is,
    // and the column the one of the text before the caret.
    void countFollowsEdits_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QStringList>("typed");
        using enum Step;
        QTest::newRow("typing_and_deleting") << u"今日は"_qs << QList<Step>{Type, Type, Backspace, Left, Delete, Type}
                                             << QStringList{u"良い"_qs, u"天気"_qs, u"𠮷"_qs};
        QTest::newRow("backspace_over_a_pair") << u"あ𠮷はい"_qs << QList<Step>{Left, Backspace, Type}
                                               << QStringList{u"𩸽"_qs};
        // A mark typed after a letter joins it: the count stays.
        QTest::newRow("mark_joins_the_letter_before") << u"ae"_qs << QList<Step>{Type, Type, Left, Backspace}
                                                      << QStringList{u"\u0301"_qs, u"\u0323"_qs};
        // Regional indicators pair from the start of their run: one typed before a lone
        // one makes a flag of the two, and the flags after it regroup.
        QTest::newRow("indicator_pairs_with_a_lone_one")
            << u"🇯🇵🇫"_qs << QList<Step>{Type, Backspace, Type} << QStringList{u"\U0001F1F7"_qs, u"\U0001F1F7"_qs};
        QTest::newRow("indicator_regroups_the_flags_after_it")
            << u"🇯🇵🇫🇷🇩🇪x"_qs << QList<Step>{Left, Left, Left, Type, Backspace}
            << QStringList{u"\U0001F1EF"_qs};
        QTest::newRow("joiner_joins_two_emoji") << u"👨👩"_qs << QList<Step>{Type, Backspace, Undo, Redo}
                                                << QStringList{u"\u200d"_qs};
        // A CR typed before an LF makes one break of the two; deleting it splits them.
        QTest::newRow("cr_before_lf") << u"a\nb"_qs << QList<Step>{Right, Write, Backspace, Write}
                                      << QStringList{u"\r"_qs, u"x"_qs};
        QTest::newRow("selection_replaced_and_undone")
            << u"一行目\r\n二行目\r\n三行目"_qs << QList<Step>{Right, SelectLeft, Type, Undo, Redo, Undo}
            << QStringList{u"か\u3099"_qs};
        QTest::newRow("whole_text_written_and_undone") << u"鰻丼。\r\n鰻丼"_qs << QList<Step>{WriteWhole, Undo, Redo}
                                                        << QStringList{u"天ぷら\r\n"_qs};
    }
    void countFollowsEdits()
    {
        QFETCH(QString, start);
        QFETCH(QList<Step>, steps);
        QFETCH(QStringList, typed);
        FrameFixture f;
        TextControl *text = f.text();
        text->setText(start);
        press(text, Qt::Key_End, 1, Qt::ControlModifier);
        press(text, Qt::Key_Left);
        for (const Step step : steps) {
            switch (step) {
            case Step::Type: type(text, typed.takeFirst()); break;
            case Step::Write: text->setSelText(typed.takeFirst()); break;
            case Step::Backspace: press(text, Qt::Key_Backspace); break;
            case Step::Delete: press(text, Qt::Key_Delete); break;
            case Step::Left: press(text, Qt::Key_Left); break;
            case Step::Right: press(text, Qt::Key_Right); break;
            case Step::SelectLeft: press(text, Qt::Key_Left, 5, Qt::ShiftModifier); break;
            case Step::Undo: text->undo(); break;
            case Step::Redo: text->redo(); break;
            case Step::WriteWhole: text->setText(text->Text().replace(u"鰻丼"_qs, typed.takeFirst())); break;
            }
            const QString now = text->Text();
            QCOMPARE(text->characterCount(), freshCount(now));
            const qsizetype lineStart = now.lastIndexOf(QRegularExpression(u"[\r\n]"_qs), text->caretPosition() - 1) + 1;
            QCOMPARE(text->caretColumn(), freshCount(now.mid(lineStart, text->caretPosition() - lineStart)));
            QCOMPARE(text->selectedCharacterCount(), freshCount(text->SelText()));
        }
    }

    // A selection grown and shrunk key by key is counted as the text it holds.
    void selectionCount_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("times");
        QTest::newRow("left_over_a_break") << Qt::Key_Left << 6;
        QTest::newRow("up") << Qt::Key_Up << 2;
        QTest::newRow("home") << Qt::Key_Home << 1;
    }
    void selectionCount()
    {
        QFETCH(Qt::Key, key);
        QFETCH(int, times);
        FrameFixture f;
        TextControl *text = f.text();
        text->setText(u"かな\u3099𠮷\r\n🇯🇵🇫🇷\r\ne\u0301nd"_qs);
        press(text, Qt::Key_End, 1, Qt::ControlModifier);
        for (int i = 0; i < times; ++i) {
            press(text, key, 1, Qt::ShiftModifier);
            QCOMPARE(text->selectedCharacterCount(), freshCount(text->SelText()));
            QVERIFY(panelText(f).endsWith(u"選択 %1 文字"_qs.arg(freshCount(text->SelText()))));
        }
        press(text, Qt::Key_Right, 1, Qt::ShiftModifier);
        QCOMPARE(text->selectedCharacterCount(), freshCount(text->SelText()));
    }

    // A whole-text write (a file opened) is counted once it is shown, not in the write.
    void wholeTextIsCountedAfterTheWrite()
    {
        FrameFixture f;
        WritingPanel *panel = f.frame.findChild<WritingPanel *>(u"PanelWriting"_qs);
        f.text()->setText(u"一二三\r\n四"_qs);
        QVERIFY(!f.text()->characterCountKnown());
        QCOMPARE(panel->text(), u"1 行、1 列"_qs);
        QCOMPARE(panelText(f), u"1 行、1 列　4 文字"_qs);
        QVERIFY(f.text()->characterCountKnown());
        QTest::keyClick(f.text(), Qt::Key_Delete);
        QCOMPARE(panel->text(), u"1 行、1 列　3 文字"_qs); // kept from the edit, at once
    }

    // The panel follows the document made active, and empties when the last one closes.
    void followsTheActiveDocument()
    {
        FrameFixture f;
        f.text()->setText(u"あいう"_qs);
        f.trigger(u"mnuFileNew"_qs);
        QCOMPARE(panelText(f), u"1 行、1 列　0 文字"_qs);
        QTest::keyClicks(f.text(), u"ab"_qs);
        QCOMPARE(panelText(f), u"1 行、3 列　2 文字"_qs);
        f.platform.messages.answers.enqueue(MessageAnswer::No); // not saved
        f.active()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // a closed window goes
        QTRY_COMPARE(panelText(f), u"1 行、1 列　3 文字"_qs); // counted once the first is active again
        f.platform.messages.answers.enqueue(MessageAnswer::No);
        f.active()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.frame.activeDocument(), nullptr);
        QCOMPARE(panelText(f), QString());
    }

    // Pages of 400 characters, shown on request; the choice is written in one change
    // set and is there at the next start.
    void pagesOnRequest_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("pages");
        QTest::newRow("none") << 0 << u"0 枚"_qs;
        QTest::newRow("one") << 1 << u"1 枚"_qs;
        QTest::newRow("full_page") << 400 << u"1 枚"_qs;
        QTest::newRow("one_more") << 401 << u"2 枚"_qs;
        QTest::newRow("thousands") << 400'001 << u"1,001 枚"_qs;
    }
    void pagesOnRequest()
    {
        QFETCH(int, characters);
        QFETCH(QString, pages);
        QMap<QString, QString> settings;
        {
            FrameFixture f;
            QVERIFY(!f.action(u"OptionPageCount"_qs)->isChecked());
            f.text()->setText(QString(characters, u'字'));
            QVERIFY(!panelText(f).contains(u"枚"_qs));
            f.trigger(u"OptionPageCount"_qs);
            QVERIFY(f.action(u"OptionPageCount"_qs)->isChecked());
            QVERIFY2(panelText(f).endsWith(u"文字（原稿用紙 "_qs + pages + u"）"_qs), qPrintable(panelText(f)));
            QCOMPARE(f.platform.settings.changeSets, 1);
            settings = f.platform.settings.values;
        }
        QCOMPARE(settings.value(u"Mizuhane/View/PageCount"_qs), u"1"_qs);
        FrameFixture restarted(settings);
        QVERIFY(restarted.action(u"OptionPageCount"_qs)->isChecked());
        restarted.text()->setText(QString(characters, u'字'));
        QVERIFY(panelText(restarted).endsWith(pages + u"）"_qs));
        restarted.trigger(u"OptionPageCount"_qs);
        QVERIFY(!panelText(restarted).contains(u"枚"_qs));
        QCOMPARE(restarted.platform.settings.values.value(u"Mizuhane/View/PageCount"_qs), u"0"_qs);
    }
};

QTEST_MAIN(TestWritingPanel)
#include "test_writingpanel.moc"
