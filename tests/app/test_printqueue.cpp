// Printing into a real CUPS queue: a private cupsd started here, whose queues write each
// job byte for byte to a file. The whole frame prints, its print dialog answered by the
// test double and the printer real; what reached the queue is read back with pdfinfo and
// pdftotext. A job must reach the queue whole at its end, or not at all.
#include "framefixture.h"

#include "print/form4.h"
#include "qtprint/printpreviewdialog.h"
#include "qtprint/printsetupdialog.h"
#include "qtprint/qtprintdialogs.h"
#include "qtprint/qtprinter.h"
#include "support/folderentries.h"
#include "support/privatecups.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <cups/ipp.h>

namespace {
// Fails its job when it starts the given page, as a printer that breaks down mid-job.
class FailingPrinter final : public Printer
{
public:
    // Takes over the printer that does the real work. failingPage counts from 1, but page 1 cannot
    // fail, since it is open before NewPage() is first called.
    FailingPrinter(std::unique_ptr<Printer> printer, int failingPage)
        : m_printer(std::move(printer)), m_failingPage(failingPage) {}

    // Apart from NewPage(), the calls go straight to the real printer, so the pages before the
    // failure are measured, drawn and spooled just as in a job that succeeds.
    void setFontName(const QString &name) override { m_printer->setFontName(name); }
    void setFontSize(double points) override { m_printer->setFontSize(points); }
    void setFontBold(bool bold) override { m_printer->setFontBold(bold); }
    void setFontItalic(bool italic) override { m_printer->setFontItalic(italic); }
    void setScaleMode(int mode) override { m_printer->setScaleMode(mode); }
    double ScaleHeight() override { return m_printer->ScaleHeight(); }
    double ScaleWidth() override { return m_printer->ScaleWidth(); }
    double TextHeight(const QString &text) override { return m_printer->TextHeight(text); }
    double TextWidth(const QString &text) override { return m_printer->TextWidth(text); }
    double CurrentX() const override { return m_printer->CurrentX(); }
    double CurrentY() const override { return m_printer->CurrentY(); }
    void setCurrentX(double x) override { m_printer->setCurrentX(x); }
    void setCurrentY(double y) override { m_printer->setCurrentY(y); }
    void Print(const QString &text) override { m_printer->Print(text); }
    void setDrawWidth(int dots) override { m_printer->setDrawWidth(dots); }
    void Line(double x1, double y1, double x2, double y2, int colour) override { m_printer->Line(x1, y1, x2, y2, colour); }
    void NewPage() override
    {
        // m_page becomes the number of the page about to start. With failingPage 3 the first call
        // makes it 2 and passes on, the second makes it 3 and throws before the real printer has
        // begun that page.
        if (++m_page == m_failingPage)
            throw PrintFailure(QStringLiteral("紙詰まりです。"));
        m_printer->NewPage();
    }
    // Passed on like the rest, so that after a failure it is the real printer that has to clear
    // away its half-written job.
    void KillDoc() override { m_printer->KillDoc(); }
    void EndDoc() override { m_printer->EndDoc(); }

private:
    std::unique_ptr<Printer> m_printer;
    int m_failingPage;
    // The page being drawn; a job starts on page 1 without a call of NewPage().
    int m_page = 1;
};

// The application's printers; with failingPage set, the next jobs fail there.
class TestPrinters final : public PrinterFactory
{
public:
    // failingPage is read when a job gets its printer, so it must be set before printing starts;
    // changing it later does not touch a job that is running.
    std::unique_ptr<Printer> createPrinter(const QString &jobName, const JobControl &control) override
    {
        auto printer = real.createPrinter(jobName, control);
        if (failingPage == 0)
            return printer;
        return std::make_unique<FailingPrinter>(std::move(printer), failingPage);
    }

    // Open to the tests, which choose the queue on its frame printer and shorten its server
    // timeout.
    QtPrinterFactory real;
    // 0 stands for no failure and hands out the real printer unwrapped.
    int failingPage = 0;
};

// The real frame and commands over the platform doubles, printing on the real printer;
// with RealDialogs, through Qt's own print dialogs too.
enum class Dialogs { Fake, Real };

// The order of the members matters, as they are built from top to bottom and destroyed in reverse:
// realDialogs refers to printers, services to the doubles and the printers, frame to services and
// editor to frame. Moving one above what it refers to would let it use an object not yet built.
struct QueueFrame
{
    FakePlatform fakes;
    TestPrinters printers;
    QtPrintDialogs realDialogs{printers.real};
    PlatformServices services;
    frmMDI frame{services};
    Editor editor{frame};

    // The cast gives both arms of the choice the one type PrintDialogService. Only the print
    // dialogs change with Dialogs::Real; messages, clipboard, clock and the rest stay doubles, so
    // a test can still count the messages shown.
    explicit QueueFrame(const QString &queue, Dialogs dialogs = Dialogs::Fake)
        : services{fakes.messages,
                   fakes.fileDialogs,
                   fakes.clipboard,
                   fakes.settings,
                   fakes.clock,
                   dialogs == Dialogs::Real ? static_cast<PrintDialogService &>(realDialogs) : fakes.printDialogs,
                   printers,
                   fakes.browser}
    {
        // The queue is chosen on the frame printer before a document exists, so the first print
        // already goes to it.
        printers.real.framePrinter().setPrinterName(queue);
        frame.show();
        frame.createDocument();
    }
    void trigger(const QString &name) { frame.findChild<QAction *>(name)->trigger(); }
    // For Dialogs::Fake: the accepting answer must wait in the queue before the command asks for
    // it. With real dialogs a test triggers the command itself and answers through whenOpen(). The
    // job runs inside the trigger, so timers set beforehand are the way to act on it.
    void print(const QString &text)
    {
        frame.activeDocument()->Text1()->setText(text);
        fakes.printDialogs.answers.enqueue(true);
        trigger(QStringLiteral("mnuFilePrint"));
    }
    // Looked up anew at each call, because the window comes and goes with the job. Null means that
    // no job is showing progress.
    Form4 *progressWindow() const { return frame.findChild<Form4 *>(QStringLiteral("Form4")); }
};

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("本文%1行目").arg(i));
    return lines.join(QStringLiteral("\r\n"));
}

// A tool that does not start, takes longer than 30 seconds or ends with an error gives an empty
// string, which the callers' comparisons then reject.
QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfInfo(const QString &fileName, const QString &field)
{
    // With the multiline option ^ and $ match at every line of the output, so "Pages:  3" gives
    // "3" wherever it stands. The field goes into the pattern as it is and must hold no special
    // characters. A field that is absent gives an empty string.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    return line.match(runTool(QStringLiteral("pdfinfo"), {fileName})).captured(1).trimmed();
}

// The text of every page, by pdftotext.
QStringList pdfPages(const QString &fileName)
{
    const QString text = runTool(QStringLiteral("pdftotext"), {fileName, QStringLiteral("-")});
    // pdftotext ends every page with a form feed, so three pages split into four parts, the last
    // one empty.
    QStringList pages = text.split(u'\f');
    // One part at most is dropped, so a blank last page still counts as a page. Output that is
    // empty because the tool failed leaves an empty list.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Acts on the modal dialog as soon as it is open; is() tells it apart.
void whenOpen(const std::function<bool(QWidget *)> &is, const std::function<void(QWidget *)> &act)
{
    // Looks every 10 ms and sets itself again until is() accepts the active modal dialog, then
    // acts once. It must be called before the command that opens the dialog, since that command
    // blocks. The dialog has to come: a search left over would go on into later tests, and what
    // act refers to must live until then.
    QTimer::singleShot(10, qApp, [is, act] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog && is(dialog))
            act(dialog);
        else
            whenOpen(is, act);
    });
}

// Has the form of a test for whenOpen(): isA<QPrintDialog> can be passed as it stands.
template<typename Dialog> bool isA(QWidget *widget)
{
    return qobject_cast<Dialog *>(widget) != nullptr;
}

// This dialog is internal to Qt and has no public header to cast with, so the class name is
// compared.
bool isPrintProperties(QWidget *widget)
{
    return qstrcmp(widget->metaObject()->className(), "QPrintPropertiesDialog") == 0;
}

} // namespace

// The tests share one print server, whose queues and finished jobs stay from test to test. A test
// therefore either adds a queue of its own or counts the jobs there beforehand and looks at the
// difference.
class TestPrintQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void wholeJobArrivesOnceWithItsPagesAndName();
    void stoppedJobReachesNoQueue_data();
    void stoppedJobReachesNoQueue();
    void failedSubmissionTellsAndLeavesNothing_data();
    void failedSubmissionTellsAndLeavesNothing();
    void silentServerGivesTheJobUpAndPrintsNothingLater_data();
    void silentServerGivesTheJobUpAndPrintsNothingLater();
    void stoppedPrinterLeavesTheChoiceToTheUser_data();
    void stoppedPrinterLeavesTheChoiceToTheUser();
    void twoPrintsAreTwoJobs();
    void setupChoicesReachTheJob_data();
    void setupChoicesReachTheJob();
    void pageSetupCommandShowsTheSetupDialog();
    void previewPrintButtonRunsThePrintJob_data();
    void previewPrintButtonRunsThePrintJob();
    void setupPaperReachesDialogJobAndPreview_data();
    void setupPaperReachesDialogJobAndPreview();

private:
    // Runs `action` once between two lines of the running job, when it is half printed,
    // after noting what the queue and the spool folder held until then.
    void whenHalfPrinted(QueueFrame &frame, const QString &queue, std::function<void()> action);
    // Sees only files that have a name in the folder. An open file without one has to be found
    // through namelessOpenFilesIn().
    QStringList spoolFiles() const { return entriesOf(m_runtime.path()); }

    // Started once in initTestCase(). A test may pause or stop it, and cleanup() brings it back
    // for the next.
    PrivateCups m_cups;
    QTemporaryDir m_runtime;
    // What whenHalfPrinted() found before it acted. The defaults are values that fail the checks,
    // -1 jobs and a written device file, so a job that never got half way cannot pass for one that
    // left nothing.
    struct
    {
        bool seen = false;
        QStringList spoolFiles;
        QList<QFile::Permissions> namelessSpools;
        int queuedJobs = -1;
        bool deviceWritten = true;
    } m_midJob;
};

void TestPrintQueue::initTestCase()
{
    // A missing tool would otherwise show up later as empty output and a puzzling comparison; here
    // the failure names it.
    for (const char *tool : {"pdfinfo", "pdftotext", "lpadmin", "lpstat", "cupsreject", "cupsdisable", "cupsenable"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
    // The spool files go to the runtime folder; one of our own shows what is left there.
    QVERIFY(m_runtime.isValid());
    // Set before the first job, so that every spool file of this process goes to the folder the
    // tests look into.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    QVERIFY2(m_cups.start(), qPrintable(m_cups.error()));
    // q and q2 are shared by several tests; the rows that stop or break something add their own.
    QVERIFY(m_cups.addQueue(QStringLiteral("q")));
    QVERIFY(m_cups.addQueue(QStringLiteral("q2")));
}

void TestPrintQueue::init()
{
    // Clears what the row before noted, or its snapshot could satisfy the checks of this one.
    m_midJob = {};
    // A spool file left behind by an earlier row is caught here, even if that row did not look.
    QVERIFY(spoolFiles().isEmpty());
}

void TestPrintQueue::cleanup()
{
    // Also runs after a row that failed while the server was paused. It must go on before anything
    // else is asked of it.
    m_cups.resume();
    // A row that stopped the server and failed before starting it again leaves it stopped.
    if (!m_cups.isRunning())
        QVERIFY2(m_cups.start(), qPrintable(m_cups.error()));
}

// Returns at once, before the job exists, so the caller prints afterwards. The timer fires while
// the job lets events through between its lines.
void TestPrintQueue::whenHalfPrinted(QueueFrame &frame, const QString &queue, std::function<void()> action)
{
    // As a child of the frame the timer goes when the frame goes, which keeps the reference to it
    // in the handler valid.
    auto *timer = new QTimer(&frame.frame);
    timer->setInterval(0);
    connect(timer, &QTimer::timeout, timer, [this, timer, &frame, queue, action] {
        const Form4 *progress = frame.progressWindow();
        // The length of the progress text serves as the measure of progress: 12 characters count
        // as half printed, and the silent server test waits for 25, when the pages are drawn. A
        // change to that text shifts both points.
        if (!progress || progress->Progress()->text().size() < 12)
            return;
        // Stopped before the action, which may let events through itself and would then be run a
        // second time.
        timer->stop();
        // The state is noted before the action, because that may remove the queue or stop the
        // server, and it could not be asked any more.
        m_midJob = {true, spoolFiles(), namelessOpenFilesIn(m_runtime.path()), int(m_cups.jobs(queue).size()),
                    QFile::exists(m_cups.deviceFile(queue))};
        action();
    });
    timer->start();
}

void TestPrintQueue::wholeJobArrivesOnceWithItsPagesAndName()
{
    const QString queue = QStringLiteral("q");
    QueueFrame f(queue);
    f.print(numberedLines(150));
    QCOMPARE(f.fakes.messages.shown.size(), 0);
    // The print command ends when the job is handed over; the server goes on writing the device
    // file. Reading it earlier could find it incomplete.
    QVERIFY(m_cups.waitUntilIdle(queue));
    const QList<CupsJob> jobs = m_cups.jobs(queue);
    // Holds because this test runs first and q is still unused; Qt Test runs the slots in the
    // order of their declaration.
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs.constFirst().title, QStringLiteral("無題0"));
    QCOMPARE(jobs.constFirst().state, int(IPP_JSTATE_COMPLETED));

    const QString device = m_cups.deviceFile(queue);
    const QStringList pages = pdfPages(device);
    QCOMPARE_GE(pages.size(), 3);
    // The count from the text and the count pdfinfo reads must agree, so no page is lost in
    // splitting.
    QCOMPARE(pdfInfo(device, QStringLiteral("Pages")), QString::number(pages.size()));
    QCOMPARE(pdfInfo(device, QStringLiteral("Title")), QStringLiteral("無題0"));
    // Every page labelled in turn, and every line once, in order, on the pages.
    const QString text = pages.join(QString());
    qsizetype at = 0;
    for (int line = 1; line <= 150; ++line) {
        // The search starts where the line before was found, so a line out of order gives -1. The
        // break in the pattern makes sure that the line ends there.
        at = text.indexOf(QStringLiteral("本文%1行目\n").arg(line), at);
        QVERIFY2(at >= 0, qPrintable(QString::number(line)));
    }
    // Page n must carry n項, so a label left unchanged from one page to the next fails.
    for (int page = 1; page <= pages.size(); ++page)
        QVERIFY(pages.at(page - 1).contains(QStringLiteral("%1項").arg(page)));
    QVERIFY(pages.constLast().contains(QStringLiteral("本文150行目")));
    QVERIFY(spoolFiles().isEmpty());
}

void TestPrintQueue::stoppedJobReachesNoQueue_data()
{
    QTest::addColumn<QString>("queue"); // a new queue for each row, named after how the job stops
    QTest::newRow("cancel_button") << QStringLiteral("cancelled");
    QTest::newRow("exit") << QStringLiteral("exited");
    QTest::newRow("printer_fails_at_page_3") << QStringLiteral("failing");
}

void TestPrintQueue::stoppedJobReachesNoQueue()
{
    QFETCH(QString, queue);
    QVERIFY(m_cups.addQueue(queue));
    QueueFrame f(queue);
    // The queue's name doubles as the choice of how the job stops; a new row needs a branch here
    // or in the action below.
    const bool failing = queue == QLatin1String("failing");
    if (failing)
        f.printers.failingPage = 3;
    // For the failing row neither branch applies and the job runs on until the printer throws at
    // page 3.
    whenHalfPrinted(f, queue, [&] {
        if (queue == QLatin1String("cancelled"))
            f.progressWindow()->cmdCancel()->click();
        else if (queue == QLatin1String("exited"))
            f.trigger(QStringLiteral("mnuEnd"));
    });
    f.print(numberedLines(300));

    if (!failing) {
        // The pages so far were in the spool file only, which no name leads to and only
        // the user may read.
        QVERIFY(m_midJob.seen);
        // The folder lists no file although the job is half printed; the next check shows that one
        // is open all the same.
        QCOMPARE(m_midJob.spoolFiles, QStringList());
        QVERIFY(!m_midJob.namelessSpools.isEmpty()); // our descriptor and the PDF writer's
        // Taking away reading and writing by the user must leave nothing. Qt reports the same
        // right as both User and Owner, so both are removed. Mode 0600 leaves an empty set, 0640
        // would leave ReadGroup and fail.
        for (const QFile::Permissions permissions : std::as_const(m_midJob.namelessSpools))
            QCOMPARE(permissions & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                     QFile::Permissions());
        QCOMPARE(m_midJob.queuedJobs, 0);
        QVERIFY(!m_midJob.deviceWritten);
    }
    // With -W all the list includes finished and cancelled jobs, so a job that was sent and then
    // withdrawn would show here.
    const auto listed = m_cups.run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                                              QStringLiteral("-o"), queue});
    // Empty output counts only if the command itself succeeded.
    QVERIFY(listed);
    QCOMPARE(*listed, QString());
    QCOMPARE(m_cups.jobs(queue).size(), 0);
    QVERIFY(!QFile::exists(m_cups.deviceFile(queue)));
    QVERIFY(spoolFiles().isEmpty());
    // Retried, because the window may be deleted only once the event loop runs again.
    QTRY_VERIFY(!f.progressWindow());
    QVERIFY(f.frame.isVisible()); // Exit only stopped the job
    // Only the failure is told to the user, and with the printer's own reason; a stop the user
    // asked for passes without a message.
    if (failing) {
        QCOMPARE(f.fakes.messages.shown.size(), 1);
        QVERIFY(f.fakes.messages.shown.constFirst().text.contains(QStringLiteral("紙詰まりです。")));
    } else {
        QCOMPARE(f.fakes.messages.shown.size(), 0);
    }
}

void TestPrintQueue::failedSubmissionTellsAndLeavesNothing_data()
{
    // The queue's name also selects what goes wrong; reason is a part of the message the user must
    // see.
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("reason");
    QTest::newRow("queue_removed_during_the_job") << QStringLiteral("gone") << QStringLiteral("印刷システムにありません");
    QTest::newRow("queue_refusing_jobs") << QStringLiteral("refusing") << QStringLiteral("not accepting");
    // libcups leaves a stale errno behind ("Bad file descriptor"); the reason is the server.
    QTest::newRow("cups_stopped_during_the_job") << QStringLiteral("stopped")
                                                 << QStringLiteral("そのアドレスで応答するサーバーがありません");
}

void TestPrintQueue::failedSubmissionTellsAndLeavesNothing()
{
    QFETCH(QString, queue);
    QFETCH(QString, reason);
    QVERIFY(m_cups.addQueue(queue));
    QueueFrame f(queue);
    // The harm is done when the job is already half spooled, so starting it succeeds and only
    // handing it over can fail. A failed QVERIFY in here leaves the lambda alone, but the test is
    // still marked as failed.
    whenHalfPrinted(f, queue, [&] {
        if (queue == QLatin1String("gone"))
            QVERIFY(m_cups.removeQueue(queue));
        else if (queue == QLatin1String("refusing"))
            QVERIFY(m_cups.rejectJobs(queue));
        else
            m_cups.stop();
    });
    f.print(numberedLines(300));
    QVERIFY(m_midJob.seen);

    QCOMPARE(f.fakes.messages.shown.size(), 1);
    // A copy of the single message, checked for its style, the queue it names and the reason.
    const FakeMessageBox::Shown message = f.fakes.messages.shown.constFirst();
    QCOMPARE(message.style, MessageStyle::Warning);
    QVERIFY2(message.text.contains(QStringLiteral("プリンタ「%1」").arg(queue)), qPrintable(message.text));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    // The Japanese system text for a bad file descriptor contains this word; it would mean that
    // the leftover error was shown in place of the real one.
    QVERIFY2(!message.text.contains(QStringLiteral("ファイル記述子")), qPrintable(message.text));
    QTRY_VERIFY(!f.progressWindow());
    QVERIFY(spoolFiles().isEmpty());
    // The server has to be back before it can be asked whether a job arrived.
    if (queue == QLatin1String("stopped"))
        QVERIFY2(m_cups.start(), qPrintable(m_cups.error()));
    QCOMPARE(m_cups.jobs(queue).size(), 0);
    QVERIFY(!QFile::exists(m_cups.deviceFile(queue)));
}

void TestPrintQueue::silentServerGivesTheJobUpAndPrintsNothingLater_data()
{
    QTest::addColumn<QString>("queue");
    // Each row has a queue of its own, so a late job from the first could not be counted in the
    // second.
    QTest::addColumn<bool>("cancelled"); // by the progress window while the server is silent
    QTest::newRow("server_timeout_passes") << QStringLiteral("silent") << false;
    // The server timeout is left at its 30 s: only the cancel can end the wait in time.
    QTest::newRow("cancelled_while_waiting") << QStringLiteral("silent2") << true;
}

void TestPrintQueue::silentServerGivesTheJobUpAndPrintsNothingLater()
{
    QFETCH(QString, queue);
    QFETCH(bool, cancelled);
    QVERIFY(m_cups.addQueue(queue));
    QueueFrame f(queue);
    // Shortened from 30 s for the row that waits the time out. It has to be set before the job
    // starts.
    if (!cancelled)
        f.printers.real.setServerTimeout(std::chrono::milliseconds(1500));
    // Paused and not stopped: the server is still there but gives no answer, so the job has to end
    // the wait by itself.
    whenHalfPrinted(f, queue, [&] { m_cups.pause(); });
    // Once every page is drawn the job waits on the server; the frame must still answer.
    bool answeredWhileWaiting = false;
    // A second timer plays the user. It runs in the events the job lets through while it waits.
    auto *user = new QTimer(&f.frame);
    user->setInterval(20);
    connect(user, &QTimer::timeout, user, [&] {
        Form4 *progress = f.progressWindow();
        // The pause is asked for first, so this does not act until whenHalfPrinted() has done its
        // part. 25 characters of progress text mean that the drawing is over and the wait has
        // begun.
        if (!m_cups.isPaused() || !progress || progress->Progress()->text().size() < 25)
            return;
        // Stopped before the command below, so that one new document is opened and not one per
        // tick.
        user->stop();
        const qsizetype before = f.frame.documents().size();
        f.trigger(QStringLiteral("mnuFileNew"));
        // The new document has to be there as soon as the trigger returns, which shows that the
        // frame carries out commands during the wait and does not merely store them.
        answeredWhileWaiting = f.frame.documents().size() == before + 1;
        if (cancelled)
            progress->cmdCancel()->click();
    });
    user->start();
    f.print(numberedLines(300));

    // The print command came back while the server was still stopped.
    QVERIFY(m_cups.isPaused());
    QVERIFY(answeredWhileWaiting);
    if (cancelled) {
        QCOMPARE(f.fakes.messages.shown.size(), 0);
    } else {
        // Giving up after the timeout is a failure and is told; a cancel by the user, in the
        // branch above, is not.
        QCOMPARE(f.fakes.messages.shown.size(), 1);
        const FakeMessageBox::Shown message = f.fakes.messages.shown.constFirst();
        QCOMPARE(message.style, MessageStyle::Warning);
        QVERIFY2(message.text.contains(QStringLiteral("プリンタ「%1」").arg(queue)), qPrintable(message.text));
        QVERIFY2(message.text.contains(QStringLiteral("応答しませんでした")), qPrintable(message.text));
    }
    QTRY_VERIFY(!f.progressWindow());
    QVERIFY(spoolFiles().isEmpty());

    // What the server finds waiting when it goes on prints nothing.
    m_cups.resume();
    // Requests sent during the pause may still lie waiting at the server. It is given time to deal
    // with them before the jobs are counted, or a late one would be missed.
    QVERIFY(m_cups.waitUntilIdle(queue));
    QCOMPARE(m_cups.jobs(queue).size(), 0);
    QVERIFY(!QFile::exists(m_cups.deviceFile(queue)));
}

void TestPrintQueue::stoppedPrinterLeavesTheChoiceToTheUser_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("keepQueued");
    QTest::newRow("leave_the_job_queued") << QStringLiteral("jammed") << true;
    QTest::newRow("cancel_the_job") << QStringLiteral("jammed2") << false;
}

void TestPrintQueue::stoppedPrinterLeavesTheChoiceToTheUser()
{
    QFETCH(QString, queue);
    QFETCH(bool, keepQueued);
    QVERIFY(m_cups.addQueue(queue));
    // A disabled queue still accepts jobs and holds them, unlike one that rejects them, so there
    // is a real choice between leaving the job and withdrawing it. The text given here must turn
    // up in the question.
    QVERIFY(m_cups.disableQueue(queue, QStringLiteral("paper jam")));
    QueueFrame f(queue);
    // Queued before printing, since the question comes up inside the print command.
    f.fakes.messages.answers.enqueue(keepQueued ? MessageAnswer::Yes : MessageAnswer::No);
    f.print(numberedLines(20));

    QCOMPARE(f.fakes.messages.shown.size(), 1);
    const FakeMessageBox::Shown question = f.fakes.messages.shown.constFirst();
    QVERIFY(MessageStyle::asksQuestion(question.style));
    QVERIFY2(question.text.contains(QStringLiteral("プリンタ「%1」は停止しています").arg(queue)), qPrintable(question.text));
    QVERIFY2(question.text.contains(QStringLiteral("paper jam")), qPrintable(question.text));
    QTRY_VERIFY(!f.progressWindow());
    QVERIFY(spoolFiles().isEmpty());
    const QList<CupsJob> jobs = m_cups.jobs(queue);
    // Yes leaves the one job in the queue, No takes it out again. Either way nothing has been
    // printed so far.
    QCOMPARE(jobs.size(), keepQueued ? 1 : 0);
    QVERIFY(!QFile::exists(m_cups.deviceFile(queue)));
    if (!keepQueued)
        return;
    // Waiting, neither held back nor finished: it needs no further step by the user than the
    // printer's return.
    QCOMPARE(jobs.constFirst().state, int(IPP_JSTATE_PENDING));
    // The job prints once the printer is back.
    QVERIFY(m_cups.enableQueue(queue));
    QVERIFY(m_cups.waitUntilIdle(queue));
    QCOMPARE(m_cups.jobs(queue).constFirst().state, int(IPP_JSTATE_COMPLETED));
    QVERIFY(pdfPages(m_cups.deviceFile(queue)).join(QString()).contains(QStringLiteral("本文20行目")));
}

void TestPrintQueue::twoPrintsAreTwoJobs()
{
    const QString queue = QStringLiteral("q2");
    QueueFrame f(queue);
    // q2 is shared, so the jobs already in it are counted first and left out below.
    const qsizetype earlier = m_cups.jobs(queue).size();
    f.print(numberedLines(80));
    QVERIFY(m_cups.waitUntilIdle(queue));
    const QString device = m_cups.deviceFile(queue);
    // At least two pages, so that the single page of the second job can be told from this one.
    QCOMPARE_GE(pdfPages(device).size(), 2);
    // The new document becomes the active one, which gives the second job its own title, 無題1.
    f.trigger(QStringLiteral("mnuFileNew"));
    f.print(QStringLiteral("二つ目"));
    QVERIFY(m_cups.waitUntilIdle(queue));
    QCOMPARE(f.fakes.messages.shown.size(), 0);

    // Relies on jobs() listing the oldest first: what follows the earlier ones are the two printed
    // here.
    const QList<CupsJob> jobs = m_cups.jobs(queue).mid(earlier);
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs.at(0).title, QStringLiteral("無題0"));
    QCOMPARE(jobs.at(1).title, QStringLiteral("無題1"));
    QVERIFY(jobs.at(0).id != jobs.at(1).id);
    const QStringList second = pdfPages(device); // each job replaces the device file
    QCOMPARE(second.size(), 1);
    QVERIFY(second.constFirst().contains(QStringLiteral("二つ目")));
    QVERIFY(spoolFiles().isEmpty());
}

void TestPrintQueue::setupChoicesReachTheJob_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ok") << true;
    QTest::newRow("cancel_changes_nothing") << false;
}

void TestPrintQueue::setupChoicesReachTheJob()
{
    QFETCH(bool, accepted);
    QueueFrame f(QStringLiteral("q"));
    // A reference to the printer the frame prints with, so what the dialog changes on it reaches
    // the job printed further down.
    QPrinter &printer = f.printers.real.framePrinter();
    {
        // The dialog is worked through its widgets without being shown. Hence isVisibleTo() below:
        // isVisible() would be false for every widget in it, and the check on the label would pass
        // for nothing.
        PrintSetupDialog dialog(printer, &f.frame);
        QComboBox *printers = dialog.findChild<QComboBox *>(QStringLiteral("cboPrinter"));
        QComboBox *papers = dialog.findChild<QComboBox *>(QStringLiteral("cboPaper"));
        QVERIFY(printers && papers);
        QCOMPARE(printers->currentText(), QStringLiteral("q"));
        QVERIFY(printers->findText(QStringLiteral("q2")) >= 0);
        QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("lblNoPrinter"))->isVisibleTo(&dialog)); // printers there are
        QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("optPortrait"))->isChecked());
        // The printer is changed before the paper, so that the paper is chosen from the list of
        // the new printer.
        printers->setCurrentIndex(printers->findText(QStringLiteral("q2")));
        QCOMPARE(papers->currentText(), QStringLiteral("A4")); // kept: the new printer has it
        const int a5 = papers->findText(QStringLiteral("A5"));
        QVERIFY(a5 >= 0);
        papers->setCurrentIndex(a5);
        dialog.findChild<QRadioButton *>(QStringLiteral("optLandscape"))->click();
        // Both rows make the same choices; only OK may carry them over to the printer.
        dialog.findChild<QPushButton *>(accepted ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"))->click();
    }
    const QString queue = accepted ? QStringLiteral("q2") : QStringLiteral("q");
    // After a cancel the printer still has its first queue, and the paper and direction checked
    // below are the old ones too.
    QCOMPARE(printer.printerName(), queue);
    // What the print dialog leaves on the printer besides.
    printer.setDuplex(QPrinter::DuplexLongSide);
    // Set in both rows after the dialog has gone, so two-sided and monochrome are expected whether
    // it was accepted or not.
    printer.setColorMode(QPrinter::GrayScale);
    const qsizetype earlier = m_cups.jobs(queue).size();
    f.print(QStringLiteral("設定の確認"));
    QVERIFY(m_cups.waitUntilIdle(queue));
    QCOMPARE(f.fakes.messages.shown.size(), 0);
    const QList<CupsJob> jobs = m_cups.jobs(queue);
    QCOMPARE(jobs.size(), earlier + 1);
    // The newest job is the last in the list; q may hold jobs from earlier tests.
    const int job = jobs.constLast().id;
    QCOMPARE(m_cups.jobAttribute(job, QStringLiteral("media")),
             accepted ? QStringLiteral("iso_a5_148x210mm") : QStringLiteral("iso_a4_210x297mm"));
    QCOMPARE(m_cups.jobAttribute(job, QStringLiteral("orientation-requested")),
             accepted ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    QCOMPARE(m_cups.jobAttribute(job, QStringLiteral("sides")), QStringLiteral("two-sided-long-edge"));
    QCOMPARE(m_cups.jobAttribute(job, QStringLiteral("print-color-mode")), QStringLiteral("monochrome"));
    // The pages themselves are laid out on that paper: A5 across is 595 x 420 points.
    const QString size = pdfInfo(m_cups.deviceFile(queue), QStringLiteral("Page size"));
    // A5 is 148 x 210 mm; at 72 points to 25.4 mm that is 420 x 595, turned round for landscape.
    // Only the start is compared, because pdfinfo may add the name of the paper after the size.
    QVERIFY2(size.startsWith(accepted ? QStringLiteral("595 x 420 pts") : QStringLiteral("595 x 842 pts")),
             qPrintable(size));
}

void TestPrintQueue::pageSetupCommandShowsTheSetupDialog()
{
    QtPrinterFactory printers;
    printers.framePrinter().setPrinterName(QStringLiteral("q"));
    QtPrintDialogs dialogs(printers);
    QString shownPrinter;
    // Must be set before showPageSetup(), which does not return while the dialog is open. The
    // click on cancel at the end of the handler is what lets it return.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<PrintSetupDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("dlgPrintSetup"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("印刷設定"));
        shownPrinter = dialog->cboPrinter()->currentText();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    dialogs.showPageSetup();
    // The string starts empty, so this also fails if the dialog was never reached.
    QCOMPARE(shownPrinter, QStringLiteral("q"));
}

void TestPrintQueue::previewPrintButtonRunsThePrintJob_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("printed") << QStringLiteral("frompreview") << false;
    QTest::newRow("cancelled_from_the_progress_window") << QStringLiteral("frompreview2") << true;
}

// It used to print the preview's own drawing through Qt: no job name, no progress window,
// no cancel, and Qt's media keyword.
void TestPrintQueue::previewPrintButtonRunsThePrintJob()
{
    QFETCH(QString, queue);
    QFETCH(bool, cancelled);
    QVERIFY(m_cups.addQueue(queue));
    QueueFrame f(queue, Dialogs::Real);
    f.frame.activeDocument()->Text1()->setText(numberedLines(300));
    // The steps are nested in the order in which the dialogs open. The search for the print dialog
    // begins before the preview's print action is triggered, because that action blocks until the
    // print dialog has been answered.
    whenOpen(isA<PrintPreviewDialog>, [](QWidget *dialog) {
        QVERIFY(static_cast<PrintPreviewDialog *>(dialog)->preview()->pageCount() > 1);
        whenOpen(isA<QPrintDialog>, [](QWidget *print) { static_cast<QDialog *>(print)->accept(); });
        dialog->findChild<QAction *>(QStringLiteral("actPreviewPrint"))->trigger();
    });
    // Set in both rows: without a cancel it still notes that a progress window was there.
    whenHalfPrinted(f, queue, [&] {
        if (cancelled)
            f.progressWindow()->cmdCancel()->click();
    });
    f.trigger(QStringLiteral("mnuFilePreview"));

    QVERIFY(m_midJob.seen); // the job's progress window was there
    QTRY_VERIFY(!f.progressWindow());
    QCOMPARE(f.fakes.messages.shown.size(), 0);
    QVERIFY(spoolFiles().isEmpty());
    QVERIFY(m_cups.waitUntilIdle(queue));
    const QList<CupsJob> jobs = m_cups.jobs(queue);
    // A cancelled job must leave neither an entry in the queue nor a device file, just as one
    // started from the print command.
    if (cancelled) {
        QCOMPARE(jobs.size(), 0);
        QVERIFY(!QFile::exists(m_cups.deviceFile(queue)));
        return;
    }
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs.constFirst().title, QStringLiteral("無題0"));
    QCOMPARE(m_cups.jobAttribute(jobs.constFirst().id, QStringLiteral("media")), QStringLiteral("iso_a4_210x297mm"));
    // The last line of the text on the last page shows that the whole document was printed and not
    // only the page in view.
    QVERIFY(pdfPages(m_cups.deviceFile(queue)).constLast().contains(QStringLiteral("本文300行目")));
}

void TestPrintQueue::setupPaperReachesDialogJobAndPreview_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("openProperties"); // プロパティ of the print dialog opened and closed with OK
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("pageSize"); // as pdfinfo gives it, in points
    // The media name stays that of the upright sheet in both directions; only the page size
    // changes sides, 595 x 842 to 842 x 595.
    QTest::newRow("a4_portrait") << "A4" << false << false << "iso_a4_210x297mm" << "595 x 842";
    QTest::newRow("a4_landscape") << "A4" << true << false << "iso_a4_210x297mm" << "842 x 595";
    // The queue's default is A4: the print dialog used to put it back.
    QTest::newRow("a5_portrait") << "A5" << false << false << "iso_a5_148x210mm" << "420 x 595";
    QTest::newRow("a5_landscape") << "A5" << true << false << "iso_a5_148x210mm" << "595 x 420";
    QTest::newRow("a5_landscape_properties_opened") << "A5" << true << true << "iso_a5_148x210mm" << "595 x 420";
    QTest::newRow("letter_portrait_properties_opened") << "Letter" << false << true << "na_letter_8.5x11in" << "612 x 792";
}

void TestPrintQueue::setupPaperReachesDialogJobAndPreview()
{
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(bool, openProperties);
    QFETCH(QString, media);
    QFETCH(QString, pageSize);
    const QString queue = QStringLiteral("papers");
    // The rows share this queue, so the jobs are counted before and after.
    QVERIFY(m_cups.addQueue(queue));
    QueueFrame f(queue, Dialogs::Real);
    f.frame.activeDocument()->Text1()->setText(numberedLines(150));

    // Both directions are clicked explicitly, so a row does not depend on what the dialog shows at
    // first.
    whenOpen(isA<PrintSetupDialog>, [&](QWidget *dialog) {
        auto *setup = static_cast<PrintSetupDialog *>(dialog);
        setup->cboPaper()->setCurrentIndex(setup->cboPaper()->findText(paper));
        (landscape ? setup->optLandscape() : setup->optPortrait())->click();
        setup->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    f.trigger(QStringLiteral("mnuPageStyle"));

    QString shownPaper;
    // Starts as the opposite of what is expected, so a value that was never read from the dialog
    // fails the comparison.
    bool shownLandscape = !landscape;
    whenOpen(isA<QPrintDialog>, [&](QWidget *dialog) {
        if (!openProperties) {
            static_cast<QDialog *>(dialog)->accept();
            return;
        }
        // The search is set before the click on the properties button, which blocks until that
        // second dialog is closed.
        whenOpen(isPrintProperties, [&, dialog](QWidget *properties) {
            shownPaper = properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))->currentText();
            shownLandscape = properties->findChild<QRadioButton *>(QStringLiteral("landscape"))->isChecked();
            static_cast<QDialog *>(properties)->accept();
            // The print dialog is accepted by a timer, after the properties dialog has closed and
            // the click that opened it has returned. With the dialog as its context the timer is
            // dropped if the dialog goes first.
            QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog *>(dialog)->accept(); });
        });
        dialog->findChild<QPushButton *>(QStringLiteral("properties"))->click();
    });
    const qsizetype earlier = m_cups.jobs(queue).size();
    f.trigger(QStringLiteral("mnuFilePrint"));
    // Without the properties dialog nothing was read, and the two values still hold their starting
    // state.
    if (openProperties) {
        QCOMPARE(shownPaper, paper);
        QCOMPARE(shownLandscape, landscape);
    }
    QVERIFY(m_cups.waitUntilIdle(queue));
    QCOMPARE(f.fakes.messages.shown.size(), 0);
    const QList<CupsJob> jobs = m_cups.jobs(queue);
    QCOMPARE(jobs.size(), earlier + 1);
    QCOMPARE(m_cups.jobAttribute(jobs.constLast().id, QStringLiteral("media")), media);
    const QString device = m_cups.deviceFile(queue);
    const QString size = pdfInfo(device, QStringLiteral("Page size"));
    QVERIFY2(size.startsWith(pageSize + QStringLiteral(" pts")), qPrintable(size));
    // A field that is missing turns into 0 and fails the next line. More than one page is needed
    // for the comparison with the preview to say anything.
    const int printedPages = pdfInfo(device, QStringLiteral("Pages")).toInt();
    QCOMPARE_GT(printedPages, 1);

    // The preview lays the same document out on the same paper, page for page.
    int previewPages = 0;
    whenOpen(isA<PrintPreviewDialog>, [&](QWidget *dialog) {
        previewPages = static_cast<PrintPreviewDialog *>(dialog)->preview()->pageCount();
        // Closing ends the preview's loop and lets the command below return; the page count is
        // read before that.
        dialog->close();
    });
    f.trigger(QStringLiteral("mnuFilePreview"));
    QCOMPARE(previewPages, printedPages);
}

QTEST_MAIN(TestPrintQueue)
#include "test_printqueue.moc"
