// The recovery file: what it keeps, how a damaged one is told, and that a write cut off
// at any moment leaves the previous file whole.
#include "testfiles.h"
#include "encoding/textcodec.h"
#include "encoding/textfilewriter.h"
#include "recovery/atomicwrite.h"
#include "recovery/recoveryrecord.h"
#include "recovery/recoveryworker.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file's document with each basic field set away from its default. The time has milliseconds
// (123), so a format that kept whole seconds would fail the comparison.
RecoveryRecord sampleRecord(const QString &text = QStringLiteral("今日の日記\r\n二行目"))
{
    RecoveryRecord record;
    record.caption = QStringLiteral("/home/user/日記.txt");
    record.path = record.caption;
    record.format.encoding = TextEncoding::Utf8;
    record.format.byteOrderMark = true;
    record.written = QDateTime(QDate(2026, 12, 20), QTime(13, 45, 7, 123), Qt::UTC);
    record.text = text;
    return record;
}

// The same record in the first version of the file, which had no check of its header:
// the tag's number, and no line with the header's checksum.
QByteArray asFirstVersion(const QByteArray &bytes)
{
    const qsizetype headerEnd = bytes.indexOf('\n', bytes.indexOf('\n') + 1);
    const qsizetype checkEnd = bytes.indexOf('\n', headerEnd + 1);
    QByteArray first = bytes.left(headerEnd + 1) + bytes.mid(checkEnd + 1);
    first.replace("MIZUHANE-RECOVERY 2\n", "MIZUHANE-RECOVERY 1\n");
    return first;
}

QByteArray withOneByteChanged(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = bytes.indexOf(from);
    Q_ASSERT(at >= 0 && from.size() == to.size());
    return bytes.replace(at, from.size(), to);
}

} // namespace

class TestRecoveryFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keepsEverythingToRestore_data();
    void keepsEverythingToRestore();
    void damagedFileIsRefused_data();
    void damagedFileIsRefused();
    void firstVersionIsStillRead();
    void writeIsOwnerOnly();
    void interruptedWriteLeavesPreviousFile();
    void interruptedSaveLeavesOldOrNew_data();
    void interruptedSaveLeavesOldOrNew();
    void workerCarriesOutTheLastJobOfEachFile_data();
    void workerCarriesOutTheLastJobOfEachFile();
};

void TestRecoveryFile::keepsEverythingToRestore_data()
{
    QTest::addColumn<RecoveryRecord>("record");
    QTest::newRow("file_in_utf8_with_bom") << sampleRecord();
    RecoveryRecord untitled;
    untitled.caption = QStringLiteral("無題12");
    untitled.written = QDateTime::currentDateTimeUtc();
    untitled.text = QStringLiteral("下書き");
    QTest::newRow("untitled_in_shift_jis") << untitled;
    RecoveryRecord part = sampleRecord();
    part.format.encoding = TextEncoding::Cp932;
    part.format.byteOrderMark = false;
    part.format.truncated = true;
    part.format.unreadBytes = 405002;
    part.format.lossy = true;
    part.format.replacedBytes = 17;
    part.format.preferredCodes.insert(U'∵', QByteArray("\x87\x9a", 2));
    part.format.preferredCodes.insert(U'≒', QByteArray("\x87\x90", 2));
    QTest::newRow("first_part_with_kept_codes") << part;
    RecoveryRecord stamped = sampleRecord();
    // A time in nanoseconds past what a double holds exactly.
    stamped.format.stamp = FileStamp{0xFD01, 1ULL << 40, 3000000000LL, 1798761600123456789LL};
    QTest::newRow("stamp_of_the_file") << stamped;
    RecoveryRecord closeCall = sampleRecord();
    closeCall.format.encoding = TextEncoding::EucJp;
    closeCall.format.closeCall = TextEncoding::Cp932;
    QTest::newRow("detected_in_a_close_call") << closeCall;
    RecoveryRecord kept = sampleRecord(QStringLiteral("かな") + ByteEscape::of(0x83) + ByteEscape::of(0xEC));
    kept.format.encoding = TextEncoding::Cp932;
    kept.format.keptBytes = 2;
    QTest::newRow("bytes_kept_that_no_character_reads_as") << kept;
    // A QString may hold what no encoding can: the file keeps the UTF-16 units as they are.
    QTest::newRow("lone_surrogate_and_nul") << sampleRecord(QString::fromUtf16(u"a\xD800\0b\U0001F600", 6));
    QTest::newRow("empty_text") << sampleRecord(QString());
    for (TextEncoding encoding : {TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::EucJp,
                                  TextEncoding::Iso2022Jp}) {
        RecoveryRecord other = sampleRecord();
        other.format.encoding = encoding;
        QTest::newRow(qPrintable(encodingDisplayName(encoding))) << other;
    }
}

void TestRecoveryFile::keepsEverythingToRestore()
{
    QFETCH(RecoveryRecord, record);
    const auto read = decodeRecoveryRecord(encodeRecoveryRecord(record));
    QVERIFY(read);
    QCOMPARE(read->caption, record.caption);
    QCOMPARE(read->path, record.path);
    QCOMPARE(read->written, record.written);
    QCOMPARE(read->text, record.text);
    QCOMPARE(read->format.encoding, record.format.encoding);
    QCOMPARE(read->format.byteOrderMark, record.format.byteOrderMark);
    QCOMPARE(read->format.truncated, record.format.truncated);
    QCOMPARE(read->partOfFile(), record.format.truncated);
    QCOMPARE(read->format.unreadBytes, record.format.unreadBytes);
    QCOMPARE(read->format.lossy, record.format.lossy);
    QCOMPARE(read->format.replacedBytes, record.format.replacedBytes);
    QCOMPARE(read->format.stamp, record.format.stamp);
    QCOMPARE(read->format.keptBytes, record.format.keptBytes);
    QCOMPARE(read->format.preferredCodes, record.format.preferredCodes);
    QCOMPARE(read->format.closeCall, record.format.closeCall);
}

void TestRecoveryFile::damagedFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = encodeRecoveryRecord(sampleRecord());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut_in_the_header") << whole.left(30);
    QTest::newRow("cut_in_the_text") << whole.chopped(2);
    QTest::newRow("cut_by_one_byte") << whole.chopped(1);
    QByteArray flipped = whole;
    flipped[flipped.size() - 3] = char(flipped[flipped.size() - 3] ^ 0x01);
    QTest::newRow("one_bit_flipped_in_the_text") << flipped;
    QTest::newRow("longer_than_written") << whole + "xx";
    QTest::newRow("another_file") << QByteArray("朝は晴れ。\r\n");
    QByteArray header = whole;
    header.replace("\"caption\"", "\"caption\"}");
    QTest::newRow("broken_header") << header;
    // One byte of the header's fields: each would be restored as a document it never was.
    QTest::newRow("encoding_changed") << withOneByteChanged(whole, "utf-8", "utf-9");
    QTest::newRow("caption_changed") << withOneByteChanged(whole, "\"caption\":\"/home", "\"caption\":\"/hume");
    QTest::newRow("bom_changed") << withOneByteChanged(whole, "\"byteOrderMark\":true", "\"byteOrderMark\":null");
    QByteArray check = whole;
    const qsizetype checkStart = whole.indexOf('\n', whole.indexOf('\n') + 1) + 1;
    check[checkStart] = check[checkStart] == '0' ? '1' : '0';
    QTest::newRow("header_check_changed") << check;
    // A file of the first version can only be checked for names no file holds.
    QTest::newRow("first_version_unknown_encoding") << withOneByteChanged(asFirstVersion(whole), "utf-8", "utf-9");
}

void TestRecoveryFile::damagedFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!decodeRecoveryRecord(bytes));
}

void TestRecoveryFile::firstVersionIsStillRead()
{
    const RecoveryRecord record = sampleRecord();
    const auto read = decodeRecoveryRecord(asFirstVersion(encodeRecoveryRecord(record)));
    QVERIFY(read);
    QCOMPARE(read->caption, record.caption);
    QCOMPARE(read->format.encoding, record.format.encoding);
    QCOMPARE(read->text, record.text);
}

void TestRecoveryFile::writeIsOwnerOnly()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("1.mzr"));
    // An empty string means success; otherwise the error text is returned. The second write has to
    // replace an existing file.
    QCOMPARE(writeFileDurably(path, "first"), QString());
    QCOMPARE(writeFileDurably(path, "second"), QString());
    QCOMPARE(fileBytes(path), QByteArray("second"));
    QCOMPARE(unixMode(path), 0600);
    // No temporary file may stay beside the target after a successful write.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("1.mzr")});
    QVERIFY(!writeFileDurably(folder.filePath(QStringLiteral("missing/1.mzr")), "x").isEmpty());
}

void TestRecoveryFile::interruptedWriteLeavesPreviousFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("1.mzr"));
    const QByteArray previous = encodeRecoveryRecord(sampleRecord());
    auto run = [&path](int killAt, const char *text) {
        QProcess write;
        write.start(QStringLiteral(MIZUHANE_INTERRUPTED_WRITE),
                    {u"recovery"_qs, path, QString::number(killAt), QString::fromUtf8(text)});
        write.waitForFinished(60000);
        return std::pair(write.exitStatus(), write.readAllStandardOutput().trimmed());
    };
    const auto [finished, stepCount] = run(1000, "新");
    QCOMPARE(finished, QProcess::NormalExit);
    const int steps = stepCount.toInt();
    QVERIFY2(steps > 8, stepCount.constData()); // open, the chunks, fsync, close, rename, the folder's

    bool renamed = false;
    for (int killAt = 0; killAt < steps; ++killAt) {
        QCOMPARE(writeFileDurably(path, previous), QString());
        const auto [status, call] = run(killAt, "改");
        QCOMPARE(status, QProcess::CrashExit);
        const auto read = decodeRecoveryRecord(fileBytes(path));
        QVERIFY2(read, call.constData());
        // Up to the rename the old file stands whole; from it on, the new one.
        renamed = renamed || call.startsWith("rename");
        QCOMPARE(read->text, renamed ? QStringLiteral("改").repeated(3 << 20) : sampleRecord().text);
    }
    QVERIFY(renamed);
}

void TestRecoveryFile::interruptedSaveLeavesOldOrNew_data()
{
    QTest::addColumn<bool>("hardLinked");
    // Rewritten in place with a copy of the old content: a kill between the new content's
    // write and the cut that ends it once left the file (and its other name) torn.
    QTest::newRow("hard_linked_rewritten_in_place") << true;
    QTest::newRow("replaced_by_a_temporary_file") << false;
}

// A save killed after each of its system calls, then what the next editor does: settle the
// journal at its start, and remove the unfinished files when it next writes in the folder.
void TestRecoveryFile::interruptedSaveLeavesOldOrNew()
{
    QFETCH(bool, hardLinked);
    QTemporaryDir home;
    QTemporaryDir folder;
    const QString path = folder.filePath(u"diary.txt"_qs);
    const QString link = folder.filePath(u"other-name.txt"_qs);
    const QString journal = home.filePath(u"state/Mizuhane/saves"_qs);
    // Longer than the new content, so that it outlasts the new bytes until the cut.
    const QByteArray oldBytes = QByteArray("古い日記の一行。\n").repeated(1 << 19);
    const QByteArray newBytes = QStringLiteral("新").repeated(3 << 20).toUtf8();
    QVERIFY(oldBytes.size() > newBytes.size());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(oldBytes) == oldBytes.size());
    file.close();
    if (hardLinked)
        QCOMPARE(::link(qPrintable(path), qPrintable(link)), 0);
    struct stat before {};
    QCOMPARE(::stat(qPrintable(path), &before), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_STATE_HOME"_qs, home.filePath(u"state"_qs));
    environment.insert(u"XDG_CACHE_HOME"_qs, home.filePath(u"cache"_qs));
    auto run = [&](int killAt) {
        QProcess write;
        write.setProcessEnvironment(environment);
        write.start(QStringLiteral(MIZUHANE_INTERRUPTED_WRITE), {u"save"_qs, path, QString::number(killAt), u"新"_qs});
        write.waitForFinished(60000);
        return std::pair(write.exitStatus(), write.readAllStandardOutput().trimmed());
    };
    const QStringList names = hardLinked ? QStringList{u"diary.txt"_qs, u"other-name.txt"_qs} : QStringList{u"diary.txt"_qs};
    const auto [finished, stepCount] = run(1000);
    QCOMPARE(finished, QProcess::NormalExit);
    const int steps = stepCount.toInt();
    QVERIFY2(steps > (hardLinked ? 15 : 6), stepCount.constData());

    int torn = 0, leftBehind = 0, renewed = 0;
    for (int killAt = 0; killAt < steps; ++killAt) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(oldBytes) == oldBytes.size());
        file.close();
        const auto [status, call] = run(killAt);
        QCOMPARE(status, QProcess::CrashExit);
        const QByteArray left = fileBytes(path);
        const bool wasTorn = left != oldBytes && left != newBytes;
        torn += wasTorn;
        leftBehind += QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size() > names.size();

        const QList<InterruptedSave> saves = settleInterruptedSaves(QString(), FileSystemCalls::system(), journal);
        const QByteArray after = fileBytes(path);
        QVERIFY2(after == oldBytes || after == newBytes, call.constData());
        renewed += after == newBytes;
        if (wasTorn) {
            QCOMPARE(saves.size(), 1);
            QCOMPARE(saves[0].outcome, InterruptedSave::Outcome::PutBack);
            QCOMPARE(after, oldBytes);
        }
        if (hardLinked) {
            struct stat now {};
            QCOMPARE(::stat(qPrintable(path), &now), 0);
            QCOMPARE(now.st_ino, before.st_ino);
            QCOMPARE(now.st_nlink, nlink_t(2));
        }
        // The next save in the folder removes what the killed one left unfinished.
        QVERIFY(writeFileAtomically(folder.filePath(u"another.txt"_qs), "x").ok());
        QVERIFY(QFile::remove(folder.filePath(u"another.txt"_qs)));
        QVERIFY2(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden) == names, call.constData());
        QCOMPARE(QDir(journal).entryList(QDir::Files), QStringList());
    }
    QVERIFY(renewed > 0 && renewed < steps);
    QVERIFY(leftBehind > 0); // the kills did leave files behind, which were then removed
    if (hardLinked)
        QVERIFY(torn > 0);
}

void TestRecoveryFile::workerCarriesOutTheLastJobOfEachFile_data()
{
    // Each job: a text to write, or "" to remove the file. The end is the same whether
    // the worker takes a job before the next is queued or the two coalesce.
    QTest::addColumn<QStringList>("jobs");
    QTest::addColumn<QString>("finalText"); // "" for no file
    QTest::newRow("write_then_remove") << QStringList{QStringLiteral("long"), QString()} << QString();
    QTest::newRow("remove_then_write") << QStringList{QString(), QStringLiteral("b")} << QStringLiteral("b");
    QTest::newRow("three_writes") << QStringList{QStringLiteral("long"), QStringLiteral("b"), QStringLiteral("c")}
                                  << QStringLiteral("c");
}

void TestRecoveryFile::workerCarriesOutTheLastJobOfEachFile()
{
    QFETCH(QStringList, jobs);
    QFETCH(QString, finalText);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("1.mzr"));
    const QString other = folder.filePath(QStringLiteral("2.mzr"));
    // Declared before the worker, whose callback appends to it, so it outlives the worker; it is
    // read only after the worker has stopped.
    QStringList failures;
    QString lastWritten;
    {
        RecoveryWorker worker([&failures](const QString &, const QString &error) {
            if (!error.isEmpty())
                failures.append(error);
        });
        for (const QString &job : jobs) {
            if (job.isEmpty()) {
                // A removal touches only the first file. The second one keeps its last text, which
                // is why lastWritten is not changed here.
                worker.remove(path);
                continue;
            }
            // A long text keeps the worker busy while the next jobs are queued.
            worker.write(path, sampleRecord(job == QStringLiteral("long") ? job.repeated(1 << 22) : job));
            // The other file gets the short text for the same job. In "write_then_remove" it must
            // end with "long" although the first file is gone.
            worker.write(other, sampleRecord(job));
            lastWritten = job;
        }
        // The files may be looked at only once the queue is empty.
        worker.waitUntilIdle();
        QCOMPARE(QFile::exists(path), !finalText.isEmpty());
        if (!finalText.isEmpty())
            QCOMPARE(decodeRecoveryRecord(fileBytes(path))->text, finalText);
        // No wait follows: the destructor alone has to bring this write to disk, even where the
        // file was removed before.
        worker.write(path, sampleRecord(QStringLiteral("at the end")));
    } // the worker finishes what is queued before it stops
    QCOMPARE(decodeRecoveryRecord(fileBytes(path))->text, QStringLiteral("at the end"));
    QCOMPARE(decodeRecoveryRecord(fileBytes(other))->text, lastWritten); // another file's jobs go on
    QCOMPARE(failures, QStringList());
}

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "test_recoveryfile.moc"
