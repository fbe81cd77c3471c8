#include "framefixture.h"
#include "document/textwindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {
bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const TextControl *>(widget)
        || qobject_cast<const QListWidget *>(widget);
}

// Controls a screen reader could not name: "window/objectName".
QStringList unnamedControls(const QWidget &window)
{
    QStringList unnamed;
    const auto widgets = window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!isControl(widget) || widget->window() != &window || !widget->isVisibleTo(&window) || widget->objectName().startsWith(u"qt_"))
            continue;
        // A combo box's own line edit is named through the combo box.
        if (qobject_cast<QLineEdit *>(widget) && qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << window.objectName() + QLatin1Char('/') + widget->objectName();
    }
    return unnamed;
}

QStringList unnamedActions(const QWidget &window)
{
    QStringList unnamed;
    const auto actions = window.findChildren<QAction *>();
    for (const QAction *action : actions) {
        if (!action->isSeparator() && action->text().isEmpty() && !action->objectName().isEmpty())
            unnamed << action->objectName();
    }
    return unnamed;
}
}

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyActionAndControlHasAName()
    {
        FrameFixture f;
        QCOMPARE(unnamedActions(f.frame), QStringList());
        for (const char *command : {"EditFind", "EditReprace", "TanbunTouroku", "EditorFacePlus", "EditorReadme"})
            f.frame.commands().run(QLatin1String(command));
        QStringList unnamed = unnamedControls(f.frame);
        const auto dialogs = f.frame.findChildren<QDialog *>();
        QVERIFY(dialogs.size() >= 5);
        for (const QDialog *dialog : dialogs)
            unnamed << unnamedControls(*dialog);
        // The modal ones, looked at while they are open.
        for (const char *command : {"editorDiaryWizard", "HelpVersion"}) {
            QString seen;
            QTimer::singleShot(0, [&unnamed, &seen] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    seen = modal->objectName();
                    unnamed << unnamedControls(*modal);
                    modal->close();
                }
            });
            f.frame.commands().run(QLatin1String(command));
            QVERIFY2(!seen.isEmpty(), command); // the dialog was really open and walked
        }
        qDebug() << unnamed;
        QCOMPARE(unnamed, QStringList());
    }

    // A file with NULs, controls and undecodable bytes, opened as a user would: a screen
    // reader gets every character, each at the offset the control counts.
    void screenReaderGetsTheWholeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("heard");
        QTest::newRow("nul_in_the_middle") << QByteArray("ab\0cd\r\nef", 9) << u"ab\u2400cd\r\nef"_qs;
        QTest::newRow("nul_first_and_last") << QByteArray("\0x\0", 3) << u"\u2400x\u2400"_qs;
        QTest::newRow("controls_and_tab") << QByteArray("\x01\tq\x1b\x1f") << u"\u2401\tq\u241b\u241f"_qs;
        // The stray byte is kept in the text as a lone surrogate, which no UTF-8 can carry.
        QTest::newRow("undecodable_byte_after_nul") << QByteArray("\x82\xa0\0\x80z", 5) << u"あ\u2400\uFFFDz"_qs;
    }
    void screenReaderGetsTheWholeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, heard);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("controls.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        FrameFixture f;
        f.platform.fileDialogs.answers.enqueue(file.fileName());
        f.trigger(QStringLiteral("mnuFileOpen"));
        QCOMPARE(f.active()->caption(), file.fileName());
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(f.text());
        QVERIFY(face && face->textInterface());
        QAccessibleTextInterface *text = face->textInterface();
        QCOMPARE(face->text(QAccessible::Value), heard);
        QCOMPARE(text->characterCount(), int(f.text()->Text().size()));
        QCOMPARE(text->text(0, text->characterCount()), heard);
        // Offsets past a NUL are the control's own: select the last character through the
        // interface and the control selects the same one.
        const int last = text->characterCount() - 1;
        QCOMPARE(text->text(last, last + 1), heard.right(1));
        text->setSelection(0, last, last + 1);
        QCOMPARE(f.text()->SelStart(), last);
        QCOMPARE(f.text()->SelText(), f.text()->Text().right(1));
    }

    // A document far longer than one call may carry (a screen reader's GetText(0, -1) on
    // 200 MB once cut the editor off the accessibility bus): the whole text comes in a
    // bounded part, and lines and words anywhere as Qt would find them in the whole text.
    void largeDocumentIsReadInParts_data()
    {
        QTest::addColumn<int>("search"); // 0 before, 1 at, 2 after the offset
        QTest::addColumn<int>("boundary");
        QTest::addColumn<double>("where"); // of the text
        using B = QAccessible::TextBoundaryType;
        QTest::newRow("line_at_the_start") << 1 << int(B::LineBoundary) << 0.0;
        QTest::newRow("line_at_the_middle") << 1 << int(B::LineBoundary) << 0.5;
        QTest::newRow("line_before_the_end") << 0 << int(B::LineBoundary) << 0.999;
        QTest::newRow("line_after_the_middle") << 2 << int(B::LineBoundary) << 0.5;
        QTest::newRow("word_at_the_end") << 1 << int(B::WordBoundary) << 0.9999;
        QTest::newRow("sentence_in_the_middle") << 1 << int(B::SentenceBoundary) << 0.6;
    }
    void largeDocumentIsReadInParts()
    {
        QFETCH(int, search);
        QFETCH(int, boundary);
        QFETCH(double, where);
        QString text;
        for (int line = 0; line < 200000; ++line)
            text += u"行 %1 の文です。 word\r\n"_qs.arg(line, 7, 10, QLatin1Char('0'));
        FrameFixture f;
        f.text()->setText(text);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(f.text());
        QAccessibleTextInterface *reader = face->textInterface();
        QCOMPARE(reader->characterCount(), int(text.size()));
        const QString whole = reader->text(0, reader->characterCount());
        QVERIFY(whole.size() >= 1 << 16 && whole.size() < text.size() / 2);
        QVERIFY(QStringView(text).startsWith(whole));
        QCOMPARE(face->text(QAccessible::Value), whole);

        const TextWindow reference(text, 0); // Qt's searches over the whole text
        using Search = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;
        const Search searches[] = {&QAccessibleTextInterface::textBeforeOffset, &QAccessibleTextInterface::textAtOffset,
                                   &QAccessibleTextInterface::textAfterOffset};
        const int offset = int(where * (text.size() - 1));
        int start = -1, end = -1, expectedStart = -2, expectedEnd = -2;
        const auto type = QAccessible::TextBoundaryType(boundary);
        const QString heard = (reader->*searches[search])(offset, type, &start, &end);
        const QString expected = reference.find(searches[search], offset, type, &expectedStart, &expectedEnd);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(heard, expected);
        QCOMPARE(start, expectedStart);
        QCOMPARE(end, expectedEnd);
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
