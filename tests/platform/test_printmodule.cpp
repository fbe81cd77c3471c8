#include "platform/loadedprinting.h"
#include "platform/messagebox.h"
#include "platform/testing/fakes.h"

#include <QFile>
#include <QTest>

namespace {
bool printSupportLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
}

const JobControl kNeverCancelled{[] { return false; }, [](const QString &) { return false; }};
}

class PrintModuleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first job loads the module, and with it Qt's print support; the job's printer
    // is the module's own, which measures with the document's face.
    void firstJobLoadsPrintSupport()
    {
        FakeMessageBox messages;
        LoadedPrintServices printing(messages, QStringLiteral(MIZUHANE_PRINT_MODULE_PATH));
        QVERIFY(!printSupportLoaded());
        const std::unique_ptr<Printer> printer = printing.createPrinter(QStringLiteral("無題0"), kNeverCancelled);
        QVERIFY(printSupportLoaded());
        printer->setFontName(QStringLiteral("Noto Sans Mono CJK JP"));
        printer->setFontSize(12);
        QVERIFY(printer->TextWidth(QStringLiteral("あああ")) > printer->TextWidth(QStringLiteral("あ")));
        QVERIFY(messages.shown.isEmpty());
    }

    // Every print command meets the missing module: a job fails with the reason, and a
    // dialog is not shown but told, as a cancel.
    void missingModuleIsTold()
    {
        FakeMessageBox messages;
        LoadedPrintServices printing(messages, QStringLiteral("/nonexistent/mizuhane-print.so"));
        QVERIFY_THROWS_EXCEPTION(PrintFailure, printing.createPrinter(QStringLiteral("無題0"), kNeverCancelled));
        QVERIFY(!printing.showPrint(PrintDialogRequest{}));
        printing.showPageSetup();
        QVERIFY(!printing.showPreview([](Printer &) {}));
        QCOMPARE(messages.shown.size(), 3);
        for (const FakeMessageBox::Shown &shown : std::as_const(messages.shown)) {
            QVERIFY2(shown.text.startsWith(QStringLiteral("印刷の機能を読み込めません")), qPrintable(shown.text));
            QVERIFY(shown.text.contains(QStringLiteral("/nonexistent/mizuhane-print.so")));
            QCOMPARE(shown.style, MessageStyle::Warning);
        }
    }
};

QTEST_MAIN(PrintModuleTest)
#include "test_printmodule.moc"
