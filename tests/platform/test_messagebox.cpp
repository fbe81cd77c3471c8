/*
 * Shows the real message box and answers it from inside its own event loop. Each test queues a
 * zero timer, then calls show, which blocks; the timer finds the active modal box, copies what it
 * needs into the test's locals and presses Enter, which lets show return. The checks on those
 * locals come after that. One test compares buttons, icon and answer for each style, the other the
 * width of the box with that of its title.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

// The real message box, answered with Enter: the style decides the buttons, the icon and the
// answer that Enter gives.
class MessageBoxTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enterGivesTheStylesDefault_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("answer");
        const int yesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        // The int casts are needed because a test row accepts only the exact type its column was
        // declared with.
        QTest::newRow("ok") << MessageStyle::Ok << int(QMessageBox::Ok) << int(QMessageBox::NoIcon) << MessageAnswer::Ok;
        QTest::newRow("warning_ok") << MessageStyle::Warning << int(QMessageBox::Ok) << int(QMessageBox::Warning)
                                    << MessageAnswer::Ok;
        QTest::newRow("question_yes_first") << MessageStyle::YesNoCancelQuestion << yesNoCancel
                                            << int(QMessageBox::Question) << MessageAnswer::Yes;
        // Buttons and icon match the row above; only the answer to Enter tells the two styles
        // apart.
        QTest::newRow("question_cancel_default") << MessageStyle::YesNoCancelQuestionCancelDefault << yesNoCancel
                                                 << int(QMessageBox::Question) << MessageAnswer::Cancel;
        QTest::newRow("warning_yes_no_no_default") << MessageStyle::YesNoWarningNoDefault
                                                   << int(QMessageBox::Yes | QMessageBox::No)
                                                   << int(QMessageBox::Warning) << MessageAnswer::No;
    }
    void enterGivesTheStylesDefault()
    {
        QFETCH(int, style);
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, answer);
        int shownButtons = 0;
        // No icon has the value -1, whereas NoIcon is 0, so a callback that never ran cannot pass
        // for a box without an icon.
        int shownIcon = -1;
        // Must be queued before show, which does not return until the box is answered. The locals
        // captured by reference outlive the callback for the same reason.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownButtons = int(box->standardButtons());
            shownIcon = int(box->icon());
            QTest::keyClick(box, Qt::Key_Return);
        });
        QtMessageBox messages;
        QCOMPARE(messages.show(QStringLiteral("text"), QString(), style), answer);
        QCOMPARE(shownButtons, buttons);
        QCOMPARE(shownIcon, icon);
    }

    // Room for the whole title beside the title bar's icon and buttons, however short the
    // text: a narrow box has its title cut by the window manager.
    void boxIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("replace_all_done") << QStringLiteral("すべて置換終了") << QStringLiteral("0個の項目を置換しました。");
        // No title is passed here; the width is measured against whatever title the box then
        // carries.
        QTest::newRow("application_title") << QString() << QStringLiteral("文字列の検索が終了しました。");
    }
    void boxIsWideEnoughForItsTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        int width = 0, needed = 0;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            width = box->width();
            const int titleBar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            // Five title bar heights stand for the icon and buttons. A title 100 pixels wide with
            // a bar of 24 needs 100 + 5 * 24 = 220.
            needed = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 5 * titleBar;
            QTest::keyClick(box, Qt::Key_Return);
        });
        QtMessageBox messages;
        messages.show(text, title, MessageStyle::Ok);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }
};

QTEST_MAIN(MessageBoxTest)
#include "test_messagebox.moc"
