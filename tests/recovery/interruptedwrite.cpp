// Writes a recovery file (recovery) or saves a document's file (save) over the one at the
// given path and kills itself with SIGKILL right after the given system call of the write
// (counted from 0), saying which call that was. With a count beyond the last it finishes
// the write and prints how many calls there were.
//   interruptedwrite recovery|save <path> <kill after> <text>
#include "encoding/textfilewriter.h"
#include "recovery/atomicwrite.h"
#include "recovery/recoveryrecord.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

class KillingCalls final : public FileSystemCalls
{
public:
    explicit KillingCalls(int killAfter) : m_killAfter(killAfter) {}

    int open(const char *path, int flags, mode_t mode) override
    {
        return step("open", FileSystemCalls::open(path, flags, mode));
    }
    ssize_t write(int fd, const void *data, size_t size) override
    {
        return step("write", FileSystemCalls::write(fd, data, size));
    }
    int fsync(int fd) override { return step("fsync", FileSystemCalls::fsync(fd)); }
    int ftruncate(int fd, off_t size) override { return step("ftruncate", FileSystemCalls::ftruncate(fd, size)); }
    int close(int fd) override { return step("close", FileSystemCalls::close(fd)); }
    int rename(const char *from, const char *to) override { return step("rename", FileSystemCalls::rename(from, to)); }

    int calls() const { return m_calls; }

private:
    template <typename Result>
    Result step(const char *name, Result result)
    {
        if (m_calls++ == m_killAfter) {
            std::printf("%s %d\n", name, m_calls);
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
        return result;
    }

    int m_killAfter;
    int m_calls = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    const QByteArray mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    KillingCalls calls(std::atoi(argv[3]));
    // Several chunks of the write, so that it can be cut between them.
    const QString text = QString::fromUtf8(argv[4]).repeated(3 << 20);
    bool written = false;
    if (mode == "recovery") {
        RecoveryRecord record;
        record.caption = QStringLiteral("無題1");
        record.text = text;
        written = writeFileDurably(path, encodeRecoveryRecord(record), calls).isEmpty();
    } else if (mode == "save") {
        written = writeFileAtomically(path, text.toUtf8(), calls).ok();
    } else {
        return 2;
    }
    std::printf("%d\n", calls.calls());
    return written ? 0 : 1;
}
