// The preview's own buttons: its page buttons and label, its 印刷 and 閉じる.
#include "qtprint/printpreviewdialog.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QtTest>

class TestPrintPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buttons_data();
    void buttons();
};

void TestPrintPreview::buttons_data()
{
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("printRequested");
    QTest::newRow("opened") << QStringList{} << " 1 / 3 " << false;
    QTest::newRow("next_twice") << QStringList{"actNextPage", "actNextPage"} << " 3 / 3 " << false;
    // The third press has no page to go to, so the label stays at the last one.
    QTest::newRow("next_past_the_last") << QStringList{"actNextPage", "actNextPage", "actNextPage"} << " 3 / 3 " << false;
    QTest::newRow("back_again") << QStringList{"actNextPage", "actPreviousPage"} << " 1 / 3 " << false;
    QTest::newRow("print") << QStringList{"actPreviewPrint"} << " 1 / 3 " << true;
    QTest::newRow("close") << QStringList{"actPreviewClose"} << " 1 / 3 " << false;
}

void TestPrintPreview::buttons()
{
    QFETCH(QStringList, pressed);
    QFETCH(QString, page);
    QFETCH(bool, printRequested);
    QPrinter printer(QPrinter::HighResolution);
    // Output as PDF lets the pages be laid out without a printer being installed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    PrintPreviewDialog dialog(printer, [](QPrinter *device) {
        QPainter painter(device);
        for (int number = 1; number <= 3; ++number) {
            painter.drawText(100, 100, QString::number(number));
            // The break goes between pages only: after 1 and 2, but not after 3, which would add
            // an empty fourth page and make the label read "/ 3" no longer.
            if (number < 3)
                device->newPage();
        }
    });
    QString shown;
    bool closed = false;
    // Queued before exec, so it runs inside the dialog's event loop once the dialog is up.
    QTimer::singleShot(0, &dialog, [&] {
        for (const QString &name : std::as_const(pressed))
            dialog.findChild<QAction *>(name)->trigger();
        // Read before the reject below, which would hide the dialog in every row.
        closed = !dialog.isVisible();
        shown = dialog.findChild<QLabel *>(QStringLiteral("lblPage"))->text();
        // Ends exec for the rows whose buttons leave the dialog open.
        dialog.reject();
    });
    dialog.exec();
    QCOMPARE(dialog.preview()->pageCount(), 3);
    QCOMPARE(shown, page);
    QCOMPARE(dialog.printRequested(), printRequested);
    // The print button closes the preview as well as asking for the print, so both it and the
    // close button count here.
    QCOMPARE(closed, printRequested || pressed.contains(QStringLiteral("actPreviewClose")));
}

QTEST_MAIN(TestPrintPreview)
#include "test_printpreview.moc"
