// The print commands and the job driver, on real document windows, with a test printer
// (characters 2 mm wide, lines 5 mm: 50 body lines a page) and scripted dialogs.
#include "support/testworkspace.h"

#include "platform/testing/fakes.h"
#include "platform/testing/printfakes.h"
#include "print/form4.h"
#include "print/printcommands.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// The lines are joined by CR LF with none after the last: a count of 3 gives 1, 2 and 3 with two
// breaks between them.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QString::number(i));
    return lines.join(QStringLiteral("\r\n"));
}

QString bodyPrint(int line, int y)
{
    return QStringLiteral("Print(10,%1) %2").arg(y).arg(line);
}
} // namespace

// Every test starts from new fakes and a new PrintCommands made in init. A print runs to its end
// before the call returns, so whatever must happen in the middle of a job is hung on an operation
// the printer records, through onOperation. What the job leaves behind is then read from the
// record, the dialogs and the messages.
class TestPrintCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void dialogOffersPagesOneToTenAndCancelPrintsNothing();
    void finishedJobRunsInOrderAndEnds();
    void progressWindowWhileAJobRuns();
    void cancelStopsBeforeTheNextLine_data();
    void cancelStopsBeforeTheNextLine();
    void cancelJobStopsTheRunningJob_data();
    void cancelJobStopsTheRunningJob();
    void failureAbortsClosesAndTells_data();
    void failureAbortsClosesAndTells();
    void headerKeepsTheJobsDocument_data();
    void headerKeepsTheJobsDocument();
    void oneJobAtATime();
    void emptyDocumentPrintsOneDecoratedPage();
    void previewDrawsTheSamePagesWithoutAJob();
    void previewPrintButtonIsThePrintCommand();
    void pageSetupOnlyShowsTheDialog();
    void nothingWithoutADocument();

private:
    // Looked up anew on each call, since the window deletes itself when closed; null means there
    // is none at the moment.
    Form4 *progressWindow() const { return m_workspace->window().findChild<Form4 *>(QStringLiteral("Form4")); }
    // Returns a copy, so a test can keep the list of one run while a later one records.
    QStringList operations() const { return m_printers->record.operations; }
    // Runs `action` once, when the printer records `operation`.
    void onOperation(const QString &operation, std::function<void()> action);
    void print(const QString &text);

    std::unique_ptr<TestWorkspace> m_workspace;
    std::unique_ptr<FakePrintDialogs> m_dialogs;
    std::unique_ptr<FakePrinterFactory> m_printers;
    std::unique_ptr<FakeMessageBox> m_messages;
    FixedClock m_clock;
    std::unique_ptr<PrintCommands> m_commands;
};

void TestPrintCommands::init()
{
    m_workspace = std::make_unique<TestWorkspace>();
    m_dialogs = std::make_unique<FakePrintDialogs>();
    m_printers = std::make_unique<FakePrinterFactory>();
    m_messages = std::make_unique<FakeMessageBox>();
    // Made last, because it is handed all the other objects by reference.
    m_commands = std::make_unique<PrintCommands>(*m_workspace, *m_dialogs, *m_printers, *m_messages, m_clock,
                                                 &m_workspace->window());
}

void TestPrintCommands::cleanup()
{
    QCOMPARE(m_dialogs->unexpected, 0);
    // The commands go before the workspace they were given, whose window is also passed to them.
    m_commands.reset();
    m_workspace.reset();
}

void TestPrintCommands::onOperation(const QString &operation, std::function<void()> action)
{
    // The flag lives in the closure, hence mutable. It is set before the action runs, since the
    // action may throw or lead to the same operation being recorded again; the page header, for
    // one, comes once a page. Setting a new hook replaces the last.
    m_printers->record.onOperation = [operation, action, done = false](const QString &recorded) mutable {
        if (!done && recorded == operation) {
            done = true;
            action();
        }
    };
}

void TestPrintCommands::print(const QString &text)
{
    m_workspace->openDocument(text);
    // The answer has to be waiting before print is called, as the dialog takes it during that
    // call; true accepts, false cancels.
    m_dialogs->answers.enqueue(true);
    m_commands->print();
}

void TestPrintCommands::dialogOffersPagesOneToTenAndCancelPrintsNothing()
{
    m_workspace->openDocument(QStringLiteral("abc"));
    m_dialogs->answers.enqueue(false);
    m_commands->print();
    QCOMPARE(m_dialogs->printRequests.size(), 1);
    const PrintDialogRequest request = m_dialogs->printRequests.constFirst();
    QCOMPARE(request.minPage, 1);
    QCOMPARE(request.maxPage, 10);
    QCOMPARE(request.fromPage, 1);
    QCOMPARE(request.toPage, 10);
    QVERIFY(!request.printToFileOffered);
    QVERIFY(!request.selectionOffered);
    QCOMPARE(m_printers->jobNames.size(), 0);
    QVERIFY(!progressWindow());
    QCOMPARE(m_messages->shown.size(), 0);
}

void TestPrintCommands::finishedJobRunsInOrderAndEnds()
{
    print(QStringLiteral("a\r\nb"));
    const QFont face = m_workspace->activeDocument()->Text1()->Font();
    // Font and scale are set before anything is drawn.
    QCOMPARE(operations().mid(0, 3), QStringList({QStringLiteral("FontName ") + face.family(),
                                                  QStringLiteral("FontSize ") + QString::number(face.pointSizeF()),
                                                  QStringLiteral("ScaleMode 6")}));
    QCOMPARE(operations().at(6), QStringLiteral("Print(10,5,BI) 無題0"));
    // The body starts at y 20, four lines of 5 down, and EndDoc closes the job after its last
    // line.
    QCOMPARE(operations().mid(operations().size() - 3),
             QStringList({QStringLiteral("Print(10,20) a"), QStringLiteral("Print(10,25) b"), QStringLiteral("EndDoc")}));
    QVERIFY(!operations().contains(QStringLiteral("KillDoc")));
    QCOMPARE(m_printers->jobNames, QStringList{QStringLiteral("無題0")}); // the queue's name for the job
    QCOMPARE(m_commands->state().PageNumber, 1);
    QVERIFY(!m_commands->isPrinting());
    // The closed window is deleted by the event loop and may outlive print for a moment, so this
    // waits instead of checking once.
    QTRY_VERIFY(!progressWindow());
    QCOMPARE(m_messages->shown.size(), 0);
}

void TestPrintCommands::progressWindowWhileAJobRuns()
{
    bool checked = false;
    // Runs inside the job while "b" is being printed, before the progress is moved on for it; the
    // bar still shows the state after "a".
    onOperation(QStringLiteral("Print(10,25) b"), [&] {
        Form4 *window = progressWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(window->windowTitle(), QStringLiteral("印刷状況"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("現在印刷しています・・・。"));
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("キャンセル"));
        auto *progress = window->findChild<QLineEdit *>(QStringLiteral("Progress"));
        QVERIFY(progress->isReadOnly());
        QCOMPARE(progress->cursor().shape(), Qt::ArrowCursor);
        // After "a" and its CR LF, 3 of the 4 characters: the whole part of 18.75.
        QCOMPARE(progress->text(), QString(18, QChar(0x25A0)));
        QVERIFY(m_commands->isPrinting());
        checked = true;
    });
    print(QStringLiteral("a\r\nb"));
    // A failed QVERIFY in the hook only leaves the hook, and a hook that never fires checks
    // nothing, so the flag proves it ran to its end.
    QVERIFY(checked);
}

void TestPrintCommands::cancelStopsBeforeTheNextLine_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("cancel_button") << false;
    // Closing the window used to hide the job, which then printed to the end.
    QTest::newRow("close_box") << true;
}

void TestPrintCommands::cancelStopsBeforeTheNextLine()
{
    QFETCH(bool, closeBox);
    bool hidden = false;
    onOperation(bodyPrint(1, 20), [&] {
        if (closeBox)
            progressWindow()->close();
        else
            progressWindow()->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        // Closing may only hide the window at first and delete it later, so either state will do.
        hidden = !progressWindow() || !progressWindow()->isVisible();
    });
    print(numberedLines(80));
    QVERIFY(hidden);
    QCOMPARE(operations().constLast(), QStringLiteral("KillDoc"));
    QVERIFY(!operations().contains(bodyPrint(2, 25)));
    QVERIFY(!operations().contains(QStringLiteral("EndDoc")));
    QVERIFY(m_commands->state().PrintCancelled);
    QCOMPARE(m_messages->shown.size(), 0);
    QTRY_VERIFY(!progressWindow());
}

void TestPrintCommands::cancelJobStopsTheRunningJob_data()
{
    QTest::addColumn<bool>("windowClosed");
    QTest::newRow("progress_window_open") << false;
    QTest::newRow("progress_window_closed_by_its_box") << true;
}

void TestPrintCommands::cancelJobStopsTheRunningJob()
{
    QFETCH(bool, windowClosed);
    onOperation(bodyPrint(1, 20), [&] {
        if (windowClosed) {
            progressWindow()->close();
            // Lets the event loop delete the window while the job is still held in this hook, so
            // that cancelJob has to work with no window left.
            QTRY_VERIFY(!progressWindow());
        }
        m_commands->cancelJob();
    });
    print(numberedLines(80));
    QCOMPARE(operations().constLast(), QStringLiteral("KillDoc"));
    QVERIFY(!operations().contains(bodyPrint(2, 25)));
    QTRY_VERIFY(!progressWindow());
}

void TestPrintCommands::failureAbortsClosesAndTells_data()
{
    QTest::addColumn<double>("textHeight");
    QTest::addColumn<QString>("failingOperation");
    QTest::addColumn<QString>("reason");
    QTest::newRow("printer_fails_at_the_page_break")
        << 5.0 << QStringLiteral("NewPage") << QStringLiteral("paper jam");
    QTest::newRow("printer_fails_at_the_first_drawing")
        << 5.0 << QStringLiteral("Print(10,5,BI) 無題0") << QStringLiteral("printer offline");
    // No operation is recorded under an empty name, so the hook stays idle. The text height of 0.3
    // is too small for a line, and the job itself must refuse it.
    QTest::newRow("line_height_0") << 0.3 << QString() << QStringLiteral("1 mm");
}

void TestPrintCommands::failureAbortsClosesAndTells()
{
    QFETCH(double, textHeight);
    QFETCH(QString, failingOperation);
    QFETCH(QString, reason);
    m_printers->metrics.textHeight = textHeight;
    // Thrown out of the printer's own call, so it passes up through the running job as a printer's
    // failure would.
    onOperation(failingOperation, [reason] { throw PrintFailure(reason); });
    print(numberedLines(80));
    QCOMPARE(operations().constLast(), QStringLiteral("KillDoc"));
    QVERIFY(!operations().contains(QStringLiteral("EndDoc")));
    QVERIFY(!m_commands->isPrinting());
    QTRY_VERIFY(!progressWindow());
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY(m_messages->shown.constFirst().text.startsWith(QStringLiteral("印刷できませんでした。")));
    QVERIFY(m_messages->shown.constFirst().text.contains(reason));
    QCOMPARE(m_messages->shown.constFirst().style, MessageStyle::Warning);

    // The failed job leaves nothing that stops the next one.
    m_printers->metrics.textHeight = 5;
    // Clears the hook along with the operations, as both belong to the record.
    m_printers->record = {};
    m_dialogs->answers.enqueue(true);
    // Called directly and not through the helper, which would open another document; this prints
    // the one that failed.
    m_commands->print();
    QCOMPARE(operations().constLast(), QStringLiteral("EndDoc"));
}

void TestPrintCommands::headerKeepsTheJobsDocument_data()
{
    QTest::addColumn<bool>("closeIt");
    QTest::newRow("another_document_activated") << false;
    QTest::newRow("printed_document_closed") << true;
}

void TestPrintCommands::headerKeepsTheJobsDocument()
{
    QFETCH(bool, closeIt);
    Form1 *printed = m_workspace->openDocument(numberedLines(80));
    printed->setCaption(QStringLiteral("/home/user/日記.txt"));
    onOperation(bodyPrint(1, 20), [&] {
        if (closeIt)
            delete printed;
        m_workspace->openDocument(QStringLiteral("other"))->setCaption(QStringLiteral("無題7"));
    });
    m_dialogs->answers.enqueue(true);
    m_commands->print();
    // 80 lines fill two pages, 50 and 30, and the header of each must carry the caption the job
    // began with.
    QCOMPARE(operations().count(QStringLiteral("Print(10,5,BI) /home/user/日記.txt")), 2);
    QCOMPARE(operations().constLast(), QStringLiteral("EndDoc"));
    QVERIFY(operations().contains(bodyPrint(80, 20 + 29 * 5)));
}

void TestPrintCommands::oneJobAtATime()
{
    // Calls the commands from within the running job; each must return without a dialog, a preview
    // or a second job.
    onOperation(bodyPrint(1, 20), [&] {
        m_commands->print();
        m_commands->preview();
        m_commands->pageSetup();
    });
    print(numberedLines(3));
    QCOMPARE(m_dialogs->printRequests.size(), 1);
    QCOMPARE(m_dialogs->pageSetups, 0);
    QVERIFY(m_dialogs->previewRecord.operations.isEmpty());
    QCOMPARE(m_printers->jobNames.size(), 1);
    QCOMPARE(operations().count(QStringLiteral("EndDoc")), 1);
}

void TestPrintCommands::emptyDocumentPrintsOneDecoratedPage()
{
    bool shown = false;
    // The header is drawn before any body text, so this shows that the window is up even for a job
    // with no lines.
    onOperation(QStringLiteral("Print(10,5,BI) 無題0"), [&] { shown = progressWindow() && progressWindow()->isVisible(); });
    print(QString());
    QVERIFY(shown);
    // Four texts and two lines are the page's decoration alone; an empty body adds no Print of its
    // own.
    QCOMPARE(operations().filter(QStringLiteral("Print(")).size(), 4);
    QCOMPARE(operations().filter(QStringLiteral("Line(")).size(), 2);
    QVERIFY(!operations().contains(QStringLiteral("NewPage")));
    QCOMPARE(operations().constLast(), QStringLiteral("EndDoc"));
    QTRY_VERIFY(!progressWindow());
}

void TestPrintCommands::previewDrawsTheSamePagesWithoutAJob()
{
    // 60 lines take two pages, 50 and 10, so the comparison covers a page break too.
    print(numberedLines(60));
    const QStringList printed = operations();
    m_commands->preview();
    QCOMPARE(m_dialogs->previewRecord.operations, printed);
    // The one job and the one print dialog are those of the print above; the preview adds neither.
    QCOMPARE(m_printers->jobNames.size(), 1);
    QCOMPARE(m_dialogs->printRequests.size(), 1);
    QTRY_VERIFY(!progressWindow());
}

void TestPrintCommands::previewPrintButtonIsThePrintCommand()
{
    m_workspace->openDocument(QStringLiteral("a\r\nb"));
    m_dialogs->previewPrints = true;
    // For the print dialog that follows the preview, not for the preview itself.
    m_dialogs->answers.enqueue(true);
    bool progressShown = false;
    // Hooked to the job's printer. The preview draws into a record of its own, so its "b" does not
    // set this off.
    onOperation(QStringLiteral("Print(10,25) b"), [&] { progressShown = progressWindow() && progressWindow()->isVisible(); });
    m_commands->preview();
    QCOMPARE(m_dialogs->printRequests.size(), 1); // the print dialog, as 印刷 shows it
    QCOMPARE(m_printers->jobNames, QStringList{QStringLiteral("無題0")});
    QVERIFY(progressShown);
    QCOMPARE(operations().constLast(), QStringLiteral("EndDoc"));
    QTRY_VERIFY(!progressWindow());
}

void TestPrintCommands::pageSetupOnlyShowsTheDialog()
{
    m_workspace->openDocument(QStringLiteral("abc"));
    m_commands->pageSetup();
    QCOMPARE(m_dialogs->pageSetups, 1);
    QCOMPARE(m_printers->jobNames.size(), 0);
    QCOMPARE(m_messages->shown.size(), 0);
}

void TestPrintCommands::nothingWithoutADocument()
{
    m_commands->print();
    m_commands->preview();
    m_commands->pageSetup();
    m_commands->cancelJob();
    QCOMPARE(m_dialogs->printRequests.size(), 0);
    QCOMPARE(m_dialogs->pageSetups, 0);
    QVERIFY(m_dialogs->previewRecord.operations.isEmpty());
    QCOMPARE(m_printers->jobNames.size(), 0);
    // With no job running, cancelJob must leave the flag unset.
    QVERIFY(!m_commands->state().PrintCancelled);
}

QTEST_MAIN(TestPrintCommands)
#include "test_printcommands.moc"
