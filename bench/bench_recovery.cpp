// One autosave of a 20 MB Japanese document: the time the user-interface thread is held
// (the snapshot and the hand-over to the worker) and the whole autosave until the
// recovery file is on the disk, beside the baseline a Qt developer would write for the
// same job on the user-interface thread: the text to UTF-8 and a QSaveFile.
#include "japanesetext.h"

#include "document/form1.h"
#include "recovery/autosaver.h"
#include "recovery/recoverysession.h"
#include "support/testworkspace.h"

#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Autosaving
{
    QTemporaryDir state;
    RecoverySession session{state.filePath(QStringLiteral("recovery"))};
    Autosaver autosaver{session};
    TestWorkspace workspace;
    Form1 *document = workspace.openDocument(japaneseDiary(kTwentyMegabytes));

    Autosaving()
    {
        autosaver.watch(*document);
        document->Text1()->setSelStart(0);
        document->Text1()->setSelText(QStringLiteral("変更")); // a document with unsaved changes
    }
};

void BM_AutosaveUserInterfaceThread(benchmark::State &state)
{
    Autosaving autosaving;
    for (auto _ : state) {
        autosaving.autosaver.saveNow(*autosaving.document);
        state.PauseTiming();
        autosaving.autosaver.waitUntilWritten();
        state.ResumeTiming();
    }
}
// A fixed count: the paused waits for the worker do not count towards the run time.
BENCHMARK(BM_AutosaveUserInterfaceThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void BM_AutosaveWhole(benchmark::State &state)
{
    Autosaving autosaving;
    for (auto _ : state) {
        autosaving.autosaver.saveNow(*autosaving.document);
        autosaving.autosaver.waitUntilWritten();
    }
}
BENCHMARK(BM_AutosaveWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineSaveOnUserInterfaceThread(benchmark::State &state)
{
    Autosaving autosaving;
    const QString path = autosaving.state.filePath(QStringLiteral("baseline.txt"));
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(autosaving.document->Text1()->Text().toUtf8()) < 0
            || !file.commit())
            state.SkipWithError("cannot write the baseline file");
    }
}
BENCHMARK(BM_BaselineSaveOnUserInterfaceThread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
