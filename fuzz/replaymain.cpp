// Runs a fuzz target over the files of its corpus, without libFuzzer, so that the test
// suite replays every input the fuzzers kept. A failed check aborts; success prints the
// count of inputs run.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);
// A target that made something for all its inputs in LLVMFuzzerInitialize frees it here,
// so that the leak check of the sanitizer build sees only real leaks. (libFuzzer has no such
// call: a fuzzing run just ends.)
extern "C" __attribute__((weak)) void fuzzReplayFinished();

namespace {
QStringList inputFiles(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return {path};
    QStringList files;
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}
} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const QString &file : inputFiles(QString::fromLocal8Bit(argv[i]))) {
            QFile input(file);
            if (!input.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 1;
            }
            const QByteArray bytes = input.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            ++replayed;
        }
    }
    if (fuzzReplayFinished)
        fuzzReplayFinished();
    std::printf("%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
