// Saves text over a file with the editor's writer, for tests that must run it as another
// user or inside a private mount: savehelper <path> <text>. Exits 0 when the save worked,
// else prints the reason and exits 1.
#include "encoding/textfilewriter.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const WriteResult result = writeFileAtomically(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]));
    if (result.ok())
        return 0;
    std::fprintf(stderr, "problem %d: %s\n", int(result.problem), qPrintable(result.errorString));
    return 1;
}
