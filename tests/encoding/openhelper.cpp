// Reads a whole file with the editor's reader, for tests that measure the process or run
// it under an address-space limit: openhelper <path> [trust-any-size]. Prints the problem's
// number, the text's length in units and the peak resident memory of the read in bytes
// (the process's peak less what it held before), then exits 0; an abort is the failure.
#include "encoding/textfilereader.h"

#include <QCoreApplication>
#include <cstdio>
#include <limits>
#include <sys/resource.h>

namespace {
qint64 peakResident()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TextFileReader reader(QString::fromLocal8Bit(argv[1]));
    // Past the estimate, to meet the allocation that fails.
    if (argc > 2)
        reader.setMemoryProbe([] { return std::numeric_limits<qint64>::max(); });
    if (reader.open() != TextFileReader::Problem::None)
        return 3;
    const qint64 before = peakResident();
    const FileContent content = reader.read(TextFileReader::Extent::WholeFile);
    std::printf("%d %lld %lld\n", int(reader.problem()), static_cast<long long>(content.text.size()),
                static_cast<long long>(peakResident() - before));
    return 0;
}
