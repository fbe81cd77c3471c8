// Opening a 20 MB Japanese UTF-8 file whole through File › Open of the real frame, until
// the new document is shown and ready to type, beside the floor: the file read and
// decoded by Qt into a bare QPlainTextEdit. The rss_MiB counter is the process's resident
// memory afterwards; run one benchmark per process (--benchmark_filter) to compare it.
#include "japanesetext.h"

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

namespace {

const QString &diaryFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString name = folder.filePath(QStringLiteral("diary.txt"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(japaneseDiary(kTwentyMegabytes).toUtf8()) < 0)
            qFatal("cannot write the benchmark file");
        return name;
    }();
    return path;
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void BM_OpenWholeFile(benchmark::State &state)
{
    const QString path = diaryFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto platform = std::make_unique<FakePlatform>();
        auto frame = std::make_unique<frmMDI>(platform->services);
        auto editor = std::make_unique<Editor>(*frame);
        frame->show();
        frame->createDocument();
        settle();
        platform->fileDialogs.answers.enqueue(path);
        platform->messages.answers.enqueue(MessageAnswer::Yes); // read the whole file
        state.ResumeTiming();

        frame->findChild<QAction *>(QStringLiteral("mnuFileOpen"))->trigger();
        settle();

        state.PauseTiming();
        Form1 *opened = frame->activeDocument();
        if (!opened || opened->Text1()->Text().size() < kTwentyMegabytes / 4)
            state.SkipWithError("File › Open did not open the whole file");
        state.counters["rss_MiB"] = residentMiB();
        editor.reset();
        frame.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWholeFile)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_OpenWholeFileFloor(benchmark::State &state)
{
    const QString path = diaryFile();
    for (auto _ : state) {
        QPlainTextEdit edit;
        edit.resize(800, 600);
        edit.show();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the benchmark file");
        edit.setPlainText(QString::fromUtf8(file.readAll()));
        settle();
        state.counters["rss_MiB"] = residentMiB();
    }
}
BENCHMARK(BM_OpenWholeFileFloor)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
