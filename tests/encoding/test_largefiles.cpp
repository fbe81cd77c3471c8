// Reading large files in a process of its own, as the system's allocator serves it: the
// peak of a read, and a read under an address-space limit. Not built with the sanitizers,
// whose allocator reserves terabytes of address space and aborts where malloc fails.
#include "largefiles.h"
#include "encoding/textfilereader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

Q_DECLARE_METATYPE(TextFileReader::Problem)

class LargeFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void peakOfAReadStaysWithinTwoAndAHalfTimesItsText_data();
    void peakOfAReadStaysWithinTwoAndAHalfTimesItsText();
    void endsInAMessageUnderAnAddressSpaceLimit_data();
    void endsInAMessageUnderAnAddressSpaceLimit();

private:
    QTemporaryDir m_dir;
};

void LargeFileTest::peakOfAReadStaysWithinTwoAndAHalfTimesItsText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("lineUnits");
    QTest::newRow("ascii") << kAsciiLine << int(kAsciiLine.size());
    QTest::newRow("japanese_utf8") << kJapaneseUtf8Line << 17;
    // Documents that keep the file's bytes and a map of its lines beside the text.
    QTest::newRow("japanese_shift_jis") << kJapaneseSjisLine << 17;
    QTest::newRow("japanese_euc_jp") << kJapaneseEucJpLine << 17;
    QTest::newRow("japanese_jis") << kJapaneseJisLine << 17;
}

// Each in a process of its own, whose peak is its own.
void LargeFileTest::peakOfAReadStaysWithinTwoAndAHalfTimesItsText()
{
    QFETCH(QByteArray, line);
    QFETCH(int, lineUnits);
    const qint64 lines = 128 * kMiB / line.size();
    const QByteArray bytes = line.repeated(lines);
    const QString path = writeWhole(m_dir.filePath(u"large.txt"_qs), bytes);
    QProcess helper;
    helper.start(QStringLiteral(OPEN_HELPER), {path});
    QVERIFY(helper.waitForFinished(120000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    const QList<QByteArray> fields = helper.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields[0].toInt(), int(TextFileReader::Problem::None));
    const qint64 units = fields[1].toLongLong();
    QCOMPARE(units, lines * lineUnits);
    const qint64 decodedSize = 2 * units;
    const qint64 peak = fields[2].toLongLong();
    QVERIFY2(double(peak) <= 2.5 * double(decodedSize),
             qPrintable(QStringLiteral("%1 MiB at the peak for %2 MiB").arg(peak / kMiB).arg(decodedSize / kMiB)));
    QFile::remove(path);
}

void LargeFileTest::endsInAMessageUnderAnAddressSpaceLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("pastTheEstimate");
    QTest::addColumn<TextFileReader::Problem>("problem");
    QTest::newRow("fits") << 64 * kMiB << false << TextFileReader::Problem::None;
    QTest::newRow("refused_by_the_estimate") << 512 * kMiB << false << TextFileReader::Problem::NoMemory;
    // Read all the same: the allocation that fails is caught, and said.
    QTest::newRow("allocation_fails") << 512 * kMiB << true << TextFileReader::Problem::NoMemory;
}

void LargeFileTest::endsInAMessageUnderAnAddressSpaceLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, pastTheEstimate);
    QFETCH(TextFileReader::Problem, problem);
    const QString path = m_dir.filePath(u"under-limit.txt"_qs);
    writeSparse(path, kAsciiLine.repeated(kMiB / kAsciiLine.size() + 1), size); // the sample all text
    QProcess helper;
    helper.setChildProcessModifier([] {
        const struct rlimit limit {768 << 20, 768 << 20};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    helper.start(QStringLiteral(OPEN_HELPER), pastTheEstimate ? QStringList{path, u"trust-any-size"_qs} : QStringList{path});
    QVERIFY(helper.waitForFinished(120000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    const QList<QByteArray> fields = helper.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(fields.value(0).toInt(), int(problem));
    QCOMPARE(fields.value(1).toLongLong(), problem == TextFileReader::Problem::None ? size : 0);
    QFile::remove(path);
}

QTEST_GUILESS_MAIN(LargeFileTest)
#include "test_largefiles.moc"
