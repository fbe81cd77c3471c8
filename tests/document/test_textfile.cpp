/*
 * Checks reading only the beginning of a long file and replacing a file's content as a whole,
 * using real files in a temporary directory. The reading test builds files in four encodings whose
 * last character straddles the size limit, and expects that character to be left out without a
 * decoding error. The writing tests compare content, permissions and directory entries afterwards.
 */
#include "document/textfilereader.h"
#include "document/textfilewriter.h"

#include <QTemporaryDir>
#include <QtTest>

// Lets the encoding be stored in a QVariant, which is how Qt Test keeps table columns.
Q_DECLARE_METATYPE(TextEncoding)

// Reading a file's first part, and the atomic replacement of a file.
class TextFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstPartEndsOnWholeCharacter_data();
    void firstPartEndsOnWholeCharacter();
    void replacesKeepingPermissions();
    void refusesReadOnlyFile();

private:
    // Aborts the whole run on failure, because QVERIFY returns without a value and can't be used
    // in a function that returns a path.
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
    // The two leading bytes are a whole EUC-JP character, so the part contains one complete sign
    // of the encoding. With them, limit - 2 bytes come before the last character, and two of its
    // three bytes fall inside the part.
    QTest::newRow("eucjp_jisx0212") << QByteArray("\xA4\xA2") + QByteArray(limit - 4, 'a') + "\x8F\xEC\xBF"
                                    << E::EucJp << u"あ"_qs + QString(limit - 4, u'a');
    QByteArray utf16("\xFF\xFE");
    // The byte order mark and these units fill limit - 2 bytes, so the cut falls between the two
    // halves of the surrogate pair.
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
    // The partial character at the cut is dropped and must not count as damage in the file.
    QCOMPARE(first.undecodableBytes, 0);
    QVERIFY(first.format.truncated);
    QVERIFY(first.format.mustSaveAs());
}

void TextFileTest::replacesKeepingPermissions()
{
    const QString path = write(u"kept.txt"_qs, "old");
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, permissions));

    QVERIFY(writeFileAtomically(path, "new").ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
    // Qt reports the current user's rights as separate bits besides the owner's, so these are
    // masked out before comparing.
    QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), permissions);
    // The pattern and the Hidden flag would also show a temporary file left behind under a name
    // that starts the same.
    QCOMPARE(QDir(m_dir.path()).entryList({u"kept.txt*"_qs}, QDir::Files | QDir::Hidden), QStringList{u"kept.txt"_qs});
}

void TextFileTest::refusesReadOnlyFile()
{
    const QString path = write(u"locked.txt"_qs, "old");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const WriteResult result = writeFileAtomically(path, "new");
    QCOMPARE(result.problem, WriteResult::Problem::ReadOnlyFile);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TextFileTest)
#include "test_textfile.moc"
