/*
 * Drives a whole frame through opening, typing, reopening and saving, and checks the text, the
 * encoding shown in the panel, the questions asked and the bytes left on disk. Each test builds
 * its own frame, queues the answers its dialogs and messages will need, and then triggers a menu
 * item by name. The answers have to be queued first, because the item asks for them while it runs.
 * What the tests share is one temporary directory, which holds the files they open and write.
 * Saved bytes are decoded again strictly, so a character stored in the wrong encoding fails the
 * comparison instead of passing as odd text.
 */
#include "app/encodingpanel.h"
#include "encoding/textcodec.h"
#include "textmodel/linebreaks.h"
#include "fixturefiles.h"
#include "framefixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>

// The test tables have columns of this type, and QTest keeps column values by their meta-type.
Q_DECLARE_METATYPE(TextEncoding)

namespace {
QByteArray fixtureBytes(const QString &name)
{
    return bytesOf(fixture(name));
}

// The UTF-8 fixture of a stem is the reference for the same text in the other encodings, so
// expected text is never taken from the file under test. The stem comes without its suffix.
QString fixtureText(const QString &stem)
{
    return QString::fromUtf8(fixtureBytes(stem + QStringLiteral(".utf8")));
}

// The whole file in one encoding: no byte that the encoding cannot read.
QString strictlyDecoded(const QByteArray &bytes, TextEncoding encoding)
{
    const DecodedText decoded = TextCodec(encoding).decode(bytes);
    // The marker text equals no expected text, so a comparison fails and its output shows the
    // number of the encoding that could not read the bytes.
    return decoded.invalid.isEmpty() ? decoded.text : QStringLiteral("<not all %1>").arg(int(encoding));
}

// The order matters: the tables name a choice by its position here, for example 1 for Shift_JIS
// and 5 for UTF-16LE. Position 0 leaves the encoding to detection.
const QStringList kOpenChoices{u"自動判別"_qs, u"Shift_JIS"_qs, u"EUC-JP"_qs, u"JIS"_qs,
                               u"UTF-8"_qs,    u"UTF-16LE"_qs,  u"UTF-16BE"_qs};
// Saving has no detection entry and lists the forms with and without a mark separately, so the
// positions differ from those for opening: EUC-JP is 2 when opening but 1 here, and UTF-16BE with
// its mark is 7.
const QStringList kSaveChoices{u"Shift_JIS"_qs,          u"EUC-JP"_qs,   u"JIS"_qs,
                               u"UTF-8"_qs,              u"UTF-8 (BOM)"_qs, u"UTF-16LE"_qs,
                               u"UTF-16LE (BOMなし)"_qs, u"UTF-16BE"_qs, u"UTF-16BE (BOMなし)"_qs};
}

// The user's choice of encoding: in the Open dialog, in reopening a document, in Save As,
// and from the encoding panel, each driven through the frame's real menus and panel.
class TestEncodings : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole run and goes with the test object. The tests save over the
    // files they open, so they work on copies here and the fixtures stay as they are.
    QTemporaryDir m_dir;

    QString copyOf(const QString &name) { return copyOfFixture(m_dir, name); }

    static QString panel(const FrameFixture &f) { return f.frame.formatPanel()->text(); }

    // Without an encoding nothing is queued for the list, and the dialog's preset, detection,
    // stands.
    static void open(FrameFixture &f, const QString &path, std::optional<int> encoding = std::nullopt)
    {
        f.platform.fileDialogs.answers.enqueue(path);
        if (encoding)
            f.platform.fileDialogs.encodingAnswers.enqueue(*encoding);
        f.trigger(QStringLiteral("mnuFileOpen"));
    }

    // Types at the end as an input method commits Japanese text.
    static void typeAtEnd(FrameFixture &f, const QString &typed)
    {
        // The caret has to go to the end first, since committed text goes in at the caret.
        f.text()->setSelStart(int(f.text()->Text().size()));
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        // An input method event carries characters that no single key press gives. sendEvent
        // delivers it before returning, so the text can be checked at once.
        QApplication::sendEvent(f.text(), &commit);
        QVERIFY(f.active()->IsChanged());
    }

private Q_SLOTS:
    // Every fixture, short and long, in every encoding: opened as Open reads it, given a
    // Japanese character at the end and saved, the file is still wholly in its own encoding.
    void everyFixtureIsSavedInItsOwnEncoding_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<int>("markLength");
        using E = TextEncoding;
        // Suffix, encoding and length of the byte order mark. Two suffixes can share an encoding
        // and differ only in the mark, as utf16le (2 bytes) and utf16lenobom (0) do, so the length
        // is what tells them apart.
        const QList<std::tuple<QString, E, int>> kinds{
            {u"sjis"_qs, E::Cp932, 0},         {u"eucjp"_qs, E::EucJp, 0},        {u"jis"_qs, E::Iso2022Jp, 0},
            {u"utf8"_qs, E::Utf8, 0},          {u"utf8bom"_qs, E::Utf8, 3},       {u"utf16le"_qs, E::Utf16LE, 2},
            {u"utf16be"_qs, E::Utf16BE, 2},    {u"utf16lenobom"_qs, E::Utf16LE, 0}, {u"utf16benobom"_qs, E::Utf16BE, 0},
        };
        // Only the directory part of the path is used, so no fixture called x has to exist.
        const QDir dir(QFileInfo(fixture(u"x"_qs)).path());
        int rows = 0;
        // The pattern has to match the whole name, so letter_short.utf8bom is not listed and each
        // text comes up once.
        for (const QString &text : dir.entryList({u"*.utf8"_qs})) {
            // Takes off the five characters of ".utf8".
            const QString stem = text.chopped(5);
            if (stem.startsWith(u"cp932_every"))
                continue; // every code once: no text to type into
            for (const auto &[suffix, encoding, mark] : kinds) {
                const QString file = stem + u'.' + suffix;
                // A text without a file in some encoding gets no row for it instead of a failing
                // one.
                if (dir.exists(file)) {
                    QTest::newRow(qPrintable(file)) << file << encoding << mark;
                    ++rows;
                }
            }
        }
        QVERIFY(rows > 150); // the table cannot pass empty
    }
    void everyFixtureIsSavedInItsOwnEncoding()
    {
        QFETCH(QString, file);
        QFETCH(TextEncoding, encoding);
        QFETCH(int, markLength);
        const QString path = copyOf(file);
        // The mark is taken from the untouched fixture. With a length of 0 it is empty, and the
        // startsWith below then holds for any file.
        const QByteArray mark = fixtureBytes(file).left(markLength);
        FrameFixture f;
        open(f, path);
        typeAtEnd(f, u"あ"_qs);
        f.trigger(QStringLiteral("mnuFileSave"));
        // A message here would mean that the save asked or warned about something, which a
        // character each of these encodings can write must not cause.
        QCOMPARE(f.platform.messages.shown.size(), 0);
        const QByteArray saved = bytesOf(path);
        QVERIFY(saved.startsWith(mark));
        // The text no longer ends with a break: it is given the one its lines use.
        const QString text = fixtureText(file.section(u'.', 0, 0));
        // The mark is cut off before decoding, so only text is compared. A text whose lines end in
        // LF thus has to end in "あ" and LF, not CRLF. The stem is what stands before the first dot
        // of the file name.
        QCOMPARE(strictlyDecoded(saved.mid(markLength), encoding), text + u"あ"_qs + LineBreaks::dominant(text).toString());
    }

    void openDialogOffersTheEncodings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<TextEncoding>("written");
        using E = TextEncoding;
        // Left at 自動判別, the close call is shown; named, the encoding is taken as given.
        QTest::newRow("detected_close_call") << "halfwidth_aiueo.eucjp" << 0 << u"ｱｲｳｴｵ"_qs << "EUC-JP?" << E::EucJp;
        // The same bytes as the row above. The EUC-JP pairs 8E B1 to 8E B5 are ｱ to ｵ, but read as
        // Shift_JIS each pair is one kanji, so the row can only pass if the choice overrules
        // detection.
        QTest::newRow("chosen_over_detection") << "halfwidth_aiueo.eucjp" << 1 << u"竺軸宍雫七"_qs << "Shift_JIS" << E::Cp932;
        // The list has one UTF-16LE entry for opening; that the panel adds BOMなし comes from the
        // file, which has no mark.
        QTest::newRow("chosen_utf16_without_mark")
            << "letter_short.utf16lenobom" << 5 << fixtureText(u"letter_short"_qs) << "UTF-16LE (BOMなし)" << E::Utf16LE;
        QTest::newRow("chosen_utf8_mark_taken_off")
            << "letter_short.utf8bom" << 4 << fixtureText(u"letter_short"_qs) << "UTF-8 (BOM)" << E::Utf8;
        QTest::newRow("detected_cyrillic") << "cyrillic_short.utf8" << 0 << fixtureText(u"cyrillic_short"_qs) << "UTF-8" << E::Utf8;
    }
    void openDialogOffersTheEncodings()
    {
        QFETCH(QString, file);
        QFETCH(int, choice);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(TextEncoding, written);
        const QString path = copyOf(file);
        FrameFixture f;
        open(f, path, choice);
        const FileDialogRequest &request = f.platform.fileDialogs.openRequests.last();
        QCOMPARE(request.encodingChoices, kOpenChoices);
        // The request holds what the dialog offered, not what was answered: detection is the
        // preset, whichever choice the row then makes.
        QCOMPARE(request.encodingChoice, 0);
        QCOMPARE(f.text()->Text(), text);
        QCOMPARE(panel(f), shown);
        typeAtEnd(f, u"あ"_qs);
        f.trigger(QStringLiteral("mnuFileSave"));
        QCOMPARE(f.platform.messages.shown.size(), 0);
        QByteArray bytes = bytesOf(path);
        // The mark has to be kept by the save but is no part of the text, so its three bytes are
        // left out of the comparison.
        if (file.endsWith(u"utf8bom"))
            bytes = bytes.mid(3);
        // A text without any break, such as ｱｲｳｴｵ, gets CRLF at its end.
        QCOMPARE(strictlyDecoded(bytes, written), text + u"あ\r\n"_qs);
    }

    // Reopening reads the file again in the encoding named; unsaved changes are asked about.
    void reopenReadsTheFileAgain_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("edited");
        // The message answer to queue, or -1 where no question may come up.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString kanji = u"竺軸宍雫七"_qs;
        QTest::newRow("unchanged_no_question") << "mnuFileReopenShiftJis" << false << -1 << kanji << "Shift_JIS";
        QTest::newRow("from_the_popup") << "ReopenFileShiftJis" << false << -1 << kanji << "Shift_JIS";
        // The save writes ｱｲｳｴｵｶ and a break in EUC-JP, and the file is then read as Shift_JIS.
        // The typed ｶ therefore comes back as 叱, which shows that the save came before the
        // reading.
        QTest::newRow("yes_saves_first") << "mnuFileReopenShiftJis" << true << int(MessageAnswer::Yes)
                                         << kanji + u"叱\r\n"_qs << "Shift_JIS"; // ｶ is 8E B6 in EUC-JP
        QTest::newRow("no_drops_the_change") << "mnuFileReopenShiftJis" << true << int(MessageAnswer::No) << kanji << "Shift_JIS";
        QTest::newRow("cancel_keeps_the_change")
            << "mnuFileReopenShiftJis" << true << int(MessageAnswer::Cancel) << u"ｱｲｳｴｵｶ"_qs << "EUC-JP?";
    }
    void reopenReadsTheFileAgain()
    {
        QFETCH(QString, item);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const QString path = copyOf(u"halfwidth_aiueo.eucjp"_qs);
        FrameFixture f;
        open(f, path);
        if (edited)
            typeAtEnd(f, u"ｶ"_qs);
        if (answer >= 0)
            f.platform.messages.answers.enqueue(answer);
        f.trigger(item);
        // Exactly one question for a changed document and none for an unchanged one.
        QCOMPARE(f.platform.messages.shown.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(f.platform.messages.shown[0].title, u"開き直す"_qs);
            QVERIFY(f.platform.messages.shown[0].text.startsWith(path + u"は保存されていません。"_qs));
        }
        QCOMPARE(f.text()->Text(), text);
        QCOMPARE(panel(f), shown);
        // Only Cancel leaves the change pending. After Yes it is in the file, after No it is gone,
        // and in both cases the text is fresh from the file.
        QCOMPARE(f.active()->IsChanged(), answer == int(MessageAnswer::Cancel));
        // The frame's first untitled document and the opened one: reopening fills the same window
        // and adds no third.
        QCOMPARE(f.frame.documents().size(), 2);
    }

    // A click on the panel offers the same lists; an untitled document has nothing to reopen.
    void encodingPanelOffersTheChoices()
    {
        const QString path = copyOf(u"halfwidth_aiueo.eucjp"_qs);
        FrameFixture f;
        QVERIFY(f.activateFrame());
        QMenu *menu = f.frame.encodingMenu();
        QTest::mouseClick(f.frame.formatPanel(), Qt::LeftButton);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!f.action(u"PanelReopen"_qs)->isEnabled());
        // The menu has to be down again, or the second wait for it would succeed without the
        // second click.
        menu->hide();

        open(f, path);
        // The tooltip names the other likely encoding while the detection is a close call. Once
        // the user has named the encoding the doubt is gone, which the check after reopening
        // shows.
        QVERIFY(f.frame.formatPanel()->toolTip().contains(u"Shift_JIS の可能性"_qs));
        QTest::mouseClick(f.frame.formatPanel(), Qt::LeftButton);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(f.action(u"PanelReopen"_qs)->isEnabled());
        f.trigger(u"PanelReopenShiftJis"_qs);
        QCOMPARE(f.text()->Text(), u"竺軸宍雫七"_qs);
        QCOMPARE(panel(f), u"Shift_JIS"_qs);
        QVERIFY(!f.frame.formatPanel()->toolTip().contains(u"可能性"_qs));

        f.platform.fileDialogs.answers.enqueue(m_dir.filePath(u"panel.txt"_qs));
        f.trigger(u"PanelSaveInUtf16BE"_qs);
        // The item of the panel presets UTF-16BE with its mark, position 7 of the choices for
        // saving.
        QCOMPARE(f.platform.fileDialogs.saveRequests.last().encodingChoice, 7);
        // Two bytes of mark, five kanji of two bytes each and a four-byte CRLF make 16. The length
        // is given because the text holds zero bytes, at the first of which the constructor would
        // otherwise stop.
        QCOMPARE(bytesOf(m_dir.filePath(u"panel.txt"_qs)), QByteArray("\xFE\xFF\x7A\xFA\x8E\xF8\x5B\x8D\x96\xEB\x4E\x03\0\r\0\n", 16));
    }

    void saveAsOffersTheEncodingToWrite_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("item");
        // The position the dialog must preset, followed by the position to answer with; -1 takes
        // the preset as it is.
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("shown");
        // The document's own encoding is offered; the file written is the fixture of the
        // encoding chosen, which ends with its break.
        QTest::newRow("own_kept") << "letter_short.eucjp" << "mnuFileSaveAs" << 1 << -1 << "letter_short.eucjp" << "EUC-JP";
        QTest::newRow("sjis_to_utf8_with_mark") << "letter_short.sjis" << "mnuFileSaveAs" << 0 << 4 << "letter_short.utf8bom" << "UTF-8 (BOM)";
        QTest::newRow("utf8_mark_dropped") << "letter_short.utf8bom" << "SaveAs" << 4 << 3 << "letter_short.utf8" << "UTF-8";
        QTest::newRow("unmarked_utf16_offered_as_it_is")
            << "letter_short.utf16benobom" << "mnuFileSaveAs" << 8 << -1 << "letter_short.utf16benobom" << "UTF-16BE (BOMなし)";
        // The document's own encoding would be position 0. The menu item's encoding takes its
        // place as the preset, and accepting it is enough to convert.
        QTest::newRow("save_in_item_presets_the_list")
            << "letter_short.sjis" << "mnuFileSaveInUtf16LE" << 5 << -1 << "letter_short.utf16le" << "UTF-16LE";
        QTest::newRow("popup_save_in_to_jis") << "letter_short.utf8" << "SaveInJis" << 2 << -1 << "letter_short.jis" << "JIS";
    }
    void saveAsOffersTheEncodingToWrite()
    {
        QFETCH(QString, from);
        QFETCH(QString, item);
        QFETCH(int, offered);
        QFETCH(int, choice);
        QFETCH(QString, to);
        QFETCH(QString, shown);
        FrameFixture f;
        open(f, copyOf(from));
        // The prefix keeps the target apart from the copy that was opened, also in the rows where
        // both have the same fixture name.
        const QString target = m_dir.filePath(u"saved-"_qs + to);
        f.platform.fileDialogs.answers.enqueue(target);
        if (choice >= 0)
            f.platform.fileDialogs.encodingAnswers.enqueue(choice);
        f.trigger(item);
        const FileDialogRequest &request = f.platform.fileDialogs.saveRequests.last();
        QCOMPARE(request.encodingChoices, kSaveChoices);
        QCOMPARE(request.encodingChoice, offered);
        // Compared byte for byte, so the mark, the escape sequences and the breaks have to be
        // right as well as the characters.
        QCOMPARE(bytesOf(target), fixtureBytes(to));
        QCOMPARE(f.active()->caption(), target);
        QCOMPARE(panel(f), shown);
        QVERIFY(!f.active()->IsChanged());
    }

    void cancelledSaveAsKeepsTheEncoding()
    {
        FrameFixture f;
        open(f, copyOf(u"letter_short.eucjp"_qs));
        // An empty answer is the user's Cancel.
        f.platform.fileDialogs.answers.enqueue(std::nullopt);
        f.trigger(u"mnuFileSaveInUtf8"_qs);
        QCOMPARE(panel(f), u"EUC-JP"_qs);
        // The panel and the document's format are checked separately, so neither may have taken
        // over UTF-8 from the item.
        QCOMPARE(f.active()->fileFormat().encoding, TextEncoding::EucJp);
        // The next Save As offers the document's own encoding again, not the cancelled one.
        f.platform.fileDialogs.answers.enqueue(std::nullopt);
        f.trigger(u"mnuFileSaveAs"_qs);
        QCOMPARE(f.platform.fileDialogs.saveRequests.last().encodingChoice, 1);
    }

    void jisRomanPricesKeepTheirLines_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("firstLine"); // as the save writes it
        // The edited line is written anew: the kanji now close with ASCII, ESC ( B, and JIS Roman,
        // ESC ( J, begins only at the yen sign. The typed 0 follows in JIS Roman, and the line
        // ends without going back to ASCII.
        QTest::newRow("digit") << u"0"_qs << QByteArray("\x1b$B$j$s$4\x1b(B \x1b(J\\1000\r");
        QTest::newRow("yen_sign") << u"¥"_qs << QByteArray("\x1b$B$j$s$4\x1b(B \x1b(J\\100\\\r");
        // In JIS Roman the byte 0x7E is the overline, so the typed character is written as what
        // ASCII shows as a tilde.
        QTest::newRow("overline") << u"‾"_qs << QByteArray("\x1b$B$j$s$4\x1b(B \x1b(J\\100~\r");
    }

    // Old-style JIS closes kanji with JIS Roman, whose 0x5C is ¥: typed at the end of the first
    // line, the save asks nothing and the other lines keep their bytes.
    void jisRomanPricesKeepTheirLines()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, firstLine);
        // Begins with the LF of the first line's CRLF, because the first line is given only up to
        // its CR. Each line here still closes its kanji straight into JIS Roman, and these bytes
        // must come back unchanged.
        const QByteArray rest("\n\x1b$B$_$+$s\x1b(J \\80\r\n\x1b$B$V$I$&\x1b(J \\300\r\n");
        const QString path = m_dir.filePath(u"jis_yen.txt"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("\x1b$B$j$s$4\x1b(J \\100\r") + rest);
        file.close();
        FrameFixture f;
        open(f, path);
        QCOMPARE(panel(f), u"JIS"_qs);
        QCOMPARE(f.text()->Text(), u"りんご ¥100\r\nみかん ¥80\r\nぶどう ¥300\r\n"_qs);
        // The caret goes before the first CR, so the typed character joins the first line and the
        // following lines stay untouched.
        f.text()->setSelStart(int(f.text()->Text().indexOf(u'\r')));
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(f.text(), &commit);
        f.trigger(QStringLiteral("mnuFileSave"));
        QCOMPARE(f.platform.messages.shown.size(), 0);
        QVERIFY(!f.active()->IsChanged());
        const QByteArray saved = bytesOf(path);
        // Escape sequences are hard to read as text, so a failure shows the saved bytes in hex.
        QVERIFY2(saved.startsWith(firstLine + rest), saved.toHex(' ').constData());
        QVERIFY(strictlyDecoded(saved, TextEncoding::Iso2022Jp).startsWith(f.text()->Text()));
    }

    void strictReadersAreToldOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("openChoice");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("listed"); // what the note lists, or nothing for no note
        // Looked up by name, so these rows do not depend on the order of the list.
        const int eucJp = int(kOpenChoices.indexOf(u"EUC-JP"_qs));
        const int jis = int(kOpenChoices.indexOf(u"JIS"_qs));
        const int shiftJis = int(kOpenChoices.indexOf(u"Shift_JIS"_qs));
        // ① ㈱ № in NEC's row 13, kept on lines the user left alone.
        QTest::newRow("euc_jp_nec_row_13_kept") << QByteArray("\xAD\xA1\xAD\xEA\xAD\xE2\r\n") << eucJp << u"x"_qs
                                               << u"① ㈱ №"_qs;
        // ⅰ typed: an IBM extension, written as code 0xFCF1.
        QTest::newRow("euc_jp_ibm_extension_typed") << QByteArray("\xA4\xA2\r\n") << eucJp << u"ⅰ纊"_qs << u"ⅰ 纊"_qs;
        // The bytes 2D 21 are row 13, cell 1, counted from 0x20. In EUC-JP the same character is
        // AD A1, counted from 0xA0.
        QTest::newRow("jis_row_13") << QByteArray("\x1b$B-!\x1b(B\r\n") << jis << u"x"_qs << u"①"_qs;
        QTest::newRow("jis_row_13_typed") << QByteArray("a\r\n") << jis << u"㈱"_qs << u"㈱"_qs;
        QTest::newRow("jis_halfwidth_katakana_kept") << QByteArray("\x1b(I12\x1b(B\r\n") << jis << u"x"_qs << u"ｱ ｲ"_qs;
        // The lead byte 8F opens a three-byte JIS X 0212 character. Characters of that set belong
        // to EUC-JP itself, so neither the kept one nor the typed one is listed.
        QTest::newRow("euc_jp_jis_x_0212_is_strict") << QByteArray("\x8F\xB0\xA1\r\n") << eucJp << u"鷗"_qs << QString();
        QTest::newRow("euc_jp_plain") << QByteArray("\xA4\xA2\r\n") << eucJp << u"い"_qs << QString();
        // 87 40 is ① in Shift_JIS. The same kind of character that is noted for EUC-JP and JIS
        // goes without a note here.
        QTest::newRow("shift_jis_takes_nec_codes") << QByteArray("\x87\x40\r\n") << shiftJis << u"㈱"_qs << QString();
    }

    // NEC's and IBM's codes stay as the user has them; a save that writes them says once, in
    // the status bar and without a question, which characters strict readers refuse.
    void strictReadersAreToldOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, openChoice);
        QFETCH(QString, typed);
        QFETCH(QString, listed);
        const QString path = m_dir.filePath(u"strict.txt"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
        file.close();
        FrameFixture f;
        open(f, path, openChoice);
        // Taken before typing, so that the expected file can be put together from it.
        const QString text = f.text()->Text();
        QStatusBar *statusBar = f.frame.findChild<QStatusBar *>(u"StatusBar1"_qs);
        typeAtEnd(f, typed);
        f.trigger(QStringLiteral("mnuFileSave"));
        QCOMPARE(f.platform.messages.shown.size(), 0);
        // The user's first line has to keep its exact bytes, even where strict readers refuse its
        // codes.
        QVERIFY(bytesOf(path).startsWith(bytes));
        QCOMPARE(strictlyDecoded(bytesOf(path), f.active()->fileFormat().encoding), text + typed + u"\r\n"_qs);
        if (listed.isEmpty()) {
            QCOMPARE(statusBar->currentMessage(), QString());
            return;
        }
        QVERIFY2(statusBar->currentMessage().startsWith(listed + u" は、"_qs), qPrintable(statusBar->currentMessage()));
        QVERIFY(statusBar->currentMessage().contains(encodingDisplayName(f.active()->fileFormat().encoding)));
        // Once per document.
        statusBar->clearMessage();
        typeAtEnd(f, typed);
        f.trigger(QStringLiteral("mnuFileSave"));
        // Shows that the second save took place, so the empty status bar is not just the result of
        // a save that never ran.
        QVERIFY(!f.active()->IsChanged());
        QCOMPARE(statusBar->currentMessage(), QString());
    }
};

// Gives the tests a QApplication, which the frame's widgets need. The moc output is included here
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestEncodings)
#include "test_encodings.moc"
