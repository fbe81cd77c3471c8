// Opening a Japanese UTF-8 file of 1, 20 or 80 MB whole through File › Open of the real
// frame, until the new document is shown and ready to type, beside the floor: the file
// read and decoded by Qt into a bare QPlainTextEdit, shown and painted. On both sides
// only the open is timed: the window's set-up before it and its teardown after it are
// paused alike. The rss_MiB counter is the process's resident memory afterwards; run one
// benchmark per process (--benchmark_filter) to compare it.
#include "japanesetext.h"
#include "memoryuse.h"

#include "app/editor.h"
#include "app/frmmdi.h"
#include "document/form1.h"
#include "support/fakeplatform.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

const QString &diaryFile(qsizetype megabytes)
{
    static QTemporaryDir folder;
    static std::map<qsizetype, QString> paths;
    QString &path = paths[megabytes];
    if (path.isEmpty()) {
        path = folder.filePath(QStringLiteral("diary%1.txt").arg(megabytes));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(japaneseDiary(megabytes * 1000 * 1000).toUtf8()) < 0)
            qFatal("cannot write the benchmark file");
    }
    return path;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The frame with an empty document, its Open dialog answered with path.
struct Frame
{
    std::unique_ptr<FakePlatform> platform = std::make_unique<FakePlatform>();
    std::unique_ptr<frmMDI> frame = std::make_unique<frmMDI>(platform->services);
    std::unique_ptr<Editor> editor = std::make_unique<Editor>(*frame);

    explicit Frame(const QString &path)
    {
        frame->show();
        frame->createDocument();
        settle();
        platform->fileDialogs.answers.enqueue(path);
        platform->messages.answers.enqueue(MessageAnswer::Yes); // read the whole file
    }
    void trigger(const char *name) { frame->findChild<QAction *>(QLatin1String(name))->trigger(); }
    bool holds(qsizetype units) const
    {
        const Form1 *opened = frame->activeDocument();
        return opened && opened->Text1()->Text().size() >= units;
    }
};

void BM_OpenWholeFile(benchmark::State &state)
{
    const qsizetype megabytes = state.range(0);
    const QString path = diaryFile(megabytes);
    for (auto _ : state) {
        state.PauseTiming();
        auto frame = std::make_unique<Frame>(path);
        state.ResumeTiming();

        frame->trigger("mnuFileOpen");
        settle();

        state.PauseTiming();
        if (!frame->holds(megabytes * 1000 * 1000 / 4))
            state.SkipWithError("File › Open did not open the whole file");
        state.counters["rss_MiB"] = residentMiB();
        frame.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWholeFile)->Arg(1)->Arg(20)->Arg(80)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_OpenWholeFileFloor(benchmark::State &state)
{
    const QString path = diaryFile(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<QPlainTextEdit>();
        edit->resize(800, 600);
        edit->show();
        settle();
        state.ResumeTiming();

        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the benchmark file");
        edit->setPlainText(QString::fromUtf8(file.readAll()));
        settle();

        state.PauseTiming();
        state.counters["rss_MiB"] = residentMiB();
        edit.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWholeFileFloor)->Arg(1)->Arg(20)->Arg(80)->Iterations(3)->Unit(benchmark::kMillisecond);

// Closing a document gives its memory back: the resident memory with the 20 MB file
// open, and after File › Close, against the frame before the open.
void BM_CloseGivesMemoryBack(benchmark::State &state)
{
    const QString path = diaryFile(20);
    for (auto _ : state) {
        Frame frame(path);
        const double before = residentMiB();
        frame.trigger("mnuFileOpen");
        settle();
        if (!frame.holds(20 * 1000 * 1000 / 4))
            state.SkipWithError("File › Open did not open the whole file");
        const double open = residentMiB();
        frame.trigger("FileUnload");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the window is deleted later
        settle();
        state.counters["open_MiB"] = open - before;
        state.counters["closed_MiB"] = residentMiB() - before;
    }
}
BENCHMARK(BM_CloseGivesMemoryBack)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
