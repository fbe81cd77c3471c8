// Saving the ten phrases into a settings file that another program filled with 10 MB of
// values of its own: one change set, read and written once, beside the baseline a Qt
// developer would write for the same job: one QSettings, ten setValue and one sync.
#include "aids/phrasebook.h"
#include "platform/settingsstore.h"
#include "platform/testing/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kForeignValues = 100000; // of about 100 bytes each

// A configuration folder of its own, with the large file in it.
struct LargeSettings
{
    QTemporaryDir home;
    QString path;

    LargeSettings()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        path = QtSettingsStore::filePath(QStringLiteral("Mizuhane"));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        QByteArray text("[Other]\n");
        for (int n = 0; n < kForeignValues; ++n)
            text += "key" + QByteArray::number(n) + '=' + QByteArray(90, 'v') + '\n';
        file.write(text);
    }
    ~LargeSettings() { qunsetenv("XDG_CONFIG_HOME"); }
};

// New phrases each round, so that every save changes the file.
QStringList numberedPhrases(int round)
{
    QStringList phrases;
    for (int slot = 1; slot <= PhraseBook::SlotCount; ++slot)
        phrases.append(QStringLiteral("短文%1-%2").arg(slot).arg(round));
    return phrases;
}

void BM_SavePhrases(benchmark::State &state)
{
    LargeSettings settings;
    FakeMessageBox messages;
    PhraseBook book;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        book.setPhrases(numberedPhrases(++round));
        QtSettingsStore store(messages); // a store that has read nothing yet, as at an exit
        state.ResumeTiming();
        book.SavePhrases(store);
    }
    if (!messages.shown.isEmpty())
        state.SkipWithError("the store reported a failure");
}
BENCHMARK(BM_SavePhrases)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineQSettings(benchmark::State &state)
{
    LargeSettings settings;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList phrases = numberedPhrases(++round);
        state.ResumeTiming();
        QSettings store(settings.path, QSettings::IniFormat);
        for (int slot = 1; slot <= PhraseBook::SlotCount; ++slot)
            store.setValue(QStringLiteral("Tanbun/") + PhraseBook::settingsKey(slot), phrases.at(slot - 1));
        store.sync();
    }
}
BENCHMARK(BM_BaselineQSettings)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
