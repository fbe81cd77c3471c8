/*
 * Runs the text file reader and the atomic writer on small and very large files, checking where a
 * partial read ends, what a read is expected to cost, when it is refused or stopped, and what a
 * replaced file keeps. A function ending in _data fills rows, and its namesake runs once for each
 * row. A reader is opened first and then read; the memory probe and progress callback are set
 * before that, and problem() tells afterwards how the read ended. The tests share one temporary
 * directory, so each uses a file name of its own.
 */
#include "largefiles.h"
#include "document/filemessages.h"
#include "encoding/textfilereader.h"
#include "encoding/textfilewriter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(TextFileReader::Problem)

namespace {

// The value is a high-water mark that never falls, so the difference between two calls shows how
// far the peak grew, not what is held now.
qint64 peakResident()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in units of 1024 bytes.
    return qint64(usage.ru_maxrss) * 1024;
}

// The extra copy makes up for the rounded-down division: a 10-byte line and a size of 25 give 3
// copies, 30 bytes, cut to 25. The line must not be empty, and the cut may split a multibyte
// character, so the callers pass ASCII.
QByteArray repeatedTo(const QByteArray &line, qint64 size)
{
    return line.repeated(size / line.size() + 1).left(size);
}

} // namespace

// Reading a file's first part, and the atomic replacement of a file.
class TextFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstPartEndsOnWholeCharacter_data();
    void firstPartEndsOnWholeCharacter();
    void replacesKeepingPermissions();
    void refusesReadOnlyFile();
    void estimatesTheTextFromItsFirstBytes_data();
    void estimatesTheTextFromItsFirstBytes();
    void refusesWhatCannotBeHeldBeforeReadingIt_data();
    void refusesWhatCannotBeHeldBeforeReadingIt();
    void readingShowsProgressAndCanBeStopped_data();
    void readingShowsProgressAndCanBeStopped();

private:
    // An existing file of that name is overwritten, so rows can reuse it. The file is closed on
    // return, which puts the buffered bytes on disk before a reader opens the path. A failure ends
    // the whole run, as no test could go on without its file.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QTemporaryDir m_dir;
};

void TextFileTest::firstPartEndsOnWholeCharacter_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");
    using E = TextEncoding;
    const qsizetype limit = TextFileReader::FirstPartLimit;
    // In each file the character after the a's begins before byte 57000 and ends after it;
    // the encoding must still be recognised from the cut bytes.
    QTest::newRow("shift_jis") << QByteArray(limit - 1, 'a') + "\x82\xA0" << E::Cp932 << QString(limit - 1, u'a');
    QTest::newRow("utf8") << QByteArray(limit - 2, 'a') + "\xE3\x81\x82" << E::Utf8 << QString(limit - 2, u'a');
    // The first character takes 2 bytes and the a's limit - 4, so the last one starts at limit - 2
    // and leaves its third byte outside.
    QTest::newRow("eucjp_jisx0212") << QByteArray("\xA4\xA2") + QByteArray(limit - 4, 'a') + "\x8F\xEC\xBF"
                                    << E::EucJp << u"あ"_qs + QString(limit - 4, u'a');
    // The mark takes 2 bytes and the a's limit - 4, so the high surrogate fills the last two bytes
    // of the part and the low one falls outside. The explicit lengths keep the zero bytes, which
    // would otherwise end the literal.
    QByteArray utf16("\xFF\xFE");
    for (qsizetype i = 0; i < (limit - 4) / 2; ++i)
        utf16 += QByteArray("a\0", 2);
    QTest::newRow("utf16_surrogate_pair") << utf16 + QByteArray("\x3D\xD8\x00\xDE", 4) << E::Utf16LE
                                          << QString((limit - 4) / 2, u'a');
}

void TextFileTest::firstPartEndsOnWholeCharacter()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    TextFileReader reader(write(u"long.txt"_qs, bytes));
    QCOMPARE(reader.open(), TextFileReader::Problem::None);
    QVERIFY(reader.isLongerThanFirstPart());

    const FileContent first = reader.read(TextFileReader::Extent::FirstPart);
    QCOMPARE(encodingDisplayName(first.format.encoding), encodingDisplayName(encoding));
    QCOMPARE(first.text, text);
    // The split character at the end is left out of the text and not counted as damage.
    QCOMPARE(first.undecodableBytes, 0);
    QVERIFY(first.format.truncated);
    // Saving a first part over its own file would lose the rest.
    QVERIFY(first.format.mustSaveAs());
}

void TextFileTest::replacesKeepingPermissions()
{
    const QString path = write(u"kept.txt"_qs, "old");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a match
    // shows that the mode was carried over.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, permissions));

    QVERIFY(writeFileAtomically(path, "new").ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
    // Qt also reports the current user's rights in the User flags, which the expected value lacks.
    QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), permissions);
    QCOMPARE(QDir(m_dir.path()).entryList({u"kept.txt*"_qs}, QDir::Files | QDir::Hidden), QStringList{u"kept.txt"_qs});
}

void TextFileTest::refusesReadOnlyFile()
{
    const QString path = write(u"locked.txt"_qs, "old");
    // Renaming over a file needs write access to its directory only, so the file's own mode has to
    // be looked at for this refusal.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const WriteResult result = writeFileAtomically(path, "new");
    QCOMPARE(result.problem, WriteResult::Problem::ReadOnlyFile);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

void TextFileTest::estimatesTheTextFromItsFirstBytes_data()
{
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("units");
    using E = TextEncoding;
    const QByteArray ascii = repeatedTo(kAsciiLine, kMiB);
    // One byte makes one unit here. The size is only a number passed to the estimate; no such file
    // is written.
    QTest::newRow("ascii_of_two_gigabytes") << ascii << E::Utf8 << qint64(2147483700) << qint64(2147483700);
    // Three bytes a character: three gigabytes of Japanese are a billion units, which fit.
    const QByteArray japanese = kJapaneseUtf8Line.repeated(kMiB / kJapaneseUtf8Line.size());
    const qint64 size = japanese.size() * qint64(3000);
    QTest::newRow("japanese_utf8") << japanese << E::Utf8 << size << qint64(17) * size / kJapaneseUtf8Line.size();
    QByteArray utf16;
    for (int i = 0; i < 1 << 19; ++i)
        utf16 += QByteArray("a\0", 2);
    QTest::newRow("utf16") << utf16 << E::Utf16LE << qint64(4) * kMiB << qint64(2) * kMiB;
    QTest::newRow("whole_file_seen") << kJapaneseSjisLine << E::Cp932 << qint64(kJapaneseSjisLine.size()) << qint64(17);
}

void TextFileTest::estimatesTheTextFromItsFirstBytes()
{
    QFETCH(QByteArray, sample);
    QFETCH(TextEncoding, encoding);
    QFETCH(qint64, size);
    QFETCH(qint64, units);
    const TextFileReader::Cost cost = TextFileReader::estimate(size, encoding, sample);
    // The tolerance is one percent in whole units, so for the 17 units of whole_file_seen it is 0
    // and the estimate must be exact.
    QVERIFY2(qAbs(cost.textUnits - units) <= units / 100, qPrintable(QString::number(cost.textUnits)));
    // The bytes and the text are held at once.
    QVERIFY(cost.peakBytes >= size + 2 * cost.textUnits);
}

void TextFileTest::refusesWhatCannotBeHeldBeforeReadingIt_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("memoryLeft");
    QTest::addColumn<TextFileReader::Problem>("problem");
    QTest::addColumn<QString>("reason");
    using P = TextFileReader::Problem;
    // Once it froze the editor and aborted it: more units than a document's positions count.
    QTest::newRow("two_gigabytes_of_text") << qint64(2147483700) << std::numeric_limits<qint64>::max() << P::TooLong
                                           << u"2,147,483,647 文字"_qs;
    // 64 MiB of ASCII needs 64 for the bytes and 128 for the text, 192 in all against 100 left.
    QTest::newRow("more_than_the_memory_left") << qint64(64) * kMiB << qint64(100) * kMiB << P::NoMemory << u"使えるのは約 100 MB"_qs;
}

void TextFileTest::refusesWhatCannotBeHeldBeforeReadingIt()
{
    QFETCH(qint64, size);
    QFETCH(qint64, memoryLeft);
    QFETCH(TextFileReader::Problem, problem);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(u"huge.txt"_qs);
    writeSparse(path, repeatedTo(kAsciiLine, kMiB), size);
    TextFileReader reader(path);
    // A fixed figure makes the outcome independent of the machine's memory.
    reader.setMemoryProbe([memoryLeft] { return memoryLeft; });
    int reports = 0;
    // Counts the reports and always answers true, so the callback itself never stops the read.
    reader.setProgress([&reports](qint64, qint64) { return ++reports > 0; });
    QCOMPARE(reader.open(), TextFileReader::Problem::None);
    // Taken after the sample is built and the file opened, so their memory is already in the peak.
    const qint64 peakBefore = peakResident();

    const FileContent content = reader.read(TextFileReader::Extent::WholeFile);
    QCOMPARE(reader.problem(), problem);
    QVERIFY(content.text.isEmpty());
    QCOMPARE(reports, 0); // refused before the reading began
    QVERIFY(peakResident() - peakBefore < 32 * kMiB);
    const QString message = FileMessages::openFailed(path, reader);
    QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
    QFile::remove(path);
}

void TextFileTest::readingShowsProgressAndCanBeStopped_data()
{
    QTest::addColumn<int>("stopAt"); // the report that answers false; 0 for none
    QTest::addColumn<TextFileReader::Problem>("problem");
    QTest::newRow("read_to_the_end") << 0 << TextFileReader::Problem::None;
    QTest::newRow("stopped_while_reading") << 1 << TextFileReader::Problem::Cancelled;
    // Which report falls into decoding depends on how the reader spaces them over this file; a
    // change there moves the number.
    QTest::newRow("stopped_while_decoding") << 4 << TextFileReader::Problem::Cancelled;
}

void TextFileTest::readingShowsProgressAndCanBeStopped()
{
    QFETCH(int, stopAt);
    QFETCH(TextFileReader::Problem, problem);
    const QByteArray bytes = kJapaneseUtf8Line.repeated(40 * kMiB / kJapaneseUtf8Line.size());
    TextFileReader reader(write(u"diary.txt"_qs, bytes));
    QList<std::pair<qint64, qint64>> reports;
    // The size after appending is the report's ordinal, so stopAt 4 answers false on the fourth.
    // It is at least 1, so stopAt 0 never stops.
    reader.setProgress([&](qint64 done, qint64 total) {
        reports.append({done, total});
        return reports.size() != stopAt;
    });
    QCOMPARE(reader.open(), TextFileReader::Problem::None);
    const FileContent content = reader.read(TextFileReader::Extent::WholeFile);
    QCOMPARE(reader.problem(), problem);
    // An unstopped read must give at least four reports, or the row that stops at the fourth would
    // never stop.
    QVERIFY(reports.size() > 3 || stopAt > 0);
    for (qsizetype i = 1; i < reports.size(); ++i)
        QVERIFY(reports[i].first >= reports[i - 1].first && reports[i].second == reports[0].second);
    if (stopAt > 0) {
        // No report may follow the one that answered false.
        QCOMPARE(reports.size(), stopAt);
        QVERIFY(content.text.isEmpty());
    } else {
        QCOMPARE(reports.last().first, reports.last().second);
        QCOMPARE(content.text.size(), bytes.size() / kJapaneseUtf8Line.size() * 17);
    }
}

QTEST_GUILESS_MAIN(TextFileTest)
#include "test_textfile.moc"
