// Writes a recovery file over the one at the given path and kills itself with SIGKILL
// after the given step of the write (counted from 0), saying which step that was. With
// a step beyond the last it finishes the write and prints how many steps there were.
#include "recovery/atomicwrite.h"
#include "recovery/recoveryrecord.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {
const char *stepName(WriteStep step)
{
    switch (step) {
    case WriteStep::Created: return "Created";
    case WriteStep::WroteChunk: return "WroteChunk";
    case WriteStep::Synced: return "Synced";
    case WriteStep::Closed: return "Closed";
    case WriteStep::Renamed: return "Renamed";
    case WriteStep::FolderSynced: return "FolderSynced";
    }
    return "";
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int killAt = std::atoi(argv[2]);
    RecoveryRecord record;
    record.caption = QStringLiteral("無題1");
    // Several chunks of the write, so that it can be cut between them.
    record.text = QString::fromUtf8(argv[3]).repeated(3 << 20);
    int step = 0;
    const QString error = writeFileDurably(path, encodeRecoveryRecord(record), [&](WriteStep done) {
        if (step++ == killAt) {
            std::printf("%s\n", stepName(done));
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
    });
    std::printf("%d\n", step);
    return error.isEmpty() ? 0 : 1;
}
