// The settings file's text against QSettings, which wrote the files of earlier versions
// and may read ours: each value one writes, the other reads back exactly.
#include "platform/initext.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestIniText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valuesCrossBothWays_data();
    void valuesCrossBothWays();
    void damagedLinesAreSkipped_data();
    void damagedLinesAreSkipped();

private:
    // Each data row writes its own pair of files here, named after the row's tag, so no row reads
    // settings left by another.
    QTemporaryDir m_dir;
};

void TestIniText::valuesCrossBothWays_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << u"Tanbun/T1"_s << u"お世話になっております。"_s;
    QTest::newRow("empty") << u"Tanbun/T2"_s << QString();
    QTest::newRow("backslashes") << u"Tanbun/T3"_s << u"C:\\tmp\\ and \\\\share\\"_s;
    QTest::newRow("quotes") << u"Tanbun/T4"_s << u"\"quoted\" and 'single'"_s;
    QTest::newRow("comma_semicolon_equals") << u"Tanbun/T5"_s << u"a, b;c=d"_s;
    QTest::newRow("spaces_at_the_ends") << u"Tanbun/T6"_s << u"  spaced  "_s;
    // Nine units: a, tab, b, NUL, 1, U+0001, f, LF, CR. The length is given because a NUL would
    // otherwise end the string. The literal is split so that \0 does not take the 1 as an octal
    // digit, nor \x01 the f as a hex digit.
    QTest::newRow("controls_then_digits") << u"Tanbun/T7"_s << QString::fromUtf16(u"a\tb\0" "1\x01" "f\n\r", 9);
    // QSettings gives a leading @ a meaning of its own and doubles it when it writes a plain
    // string, so both sides must agree on that escape.
    QTest::newRow("at_sign") << u"Tanbun/T8"_s << u"@Invalid()"_s;
    QTest::newRow("surrogate_pair") << u"Tanbun/T9"_s << u"𠮷野家😀"_s;
    // The space and the # may not stand bare in a key: QSettings writes them as %20 and %23.
    QTest::newRow("key_outside_letters") << u"Maker/E Mail#2"_s << u"x"_s;
    // QSettings keeps keys without a group under [General], while IniText names them General/ and
    // the key.
    QTest::newRow("no_section") << u"General/Homepage"_s << u"https://example.org/?a=1"_s;
}

// The value takes three ways: QSettings writes and readIniText reads, writeIniText writes and
// QSettings reads, and last our writer and reader without QSettings.
void TestIniText::valuesCrossBothWays()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString qtFile = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u"-qt.ini"_s);
    {
        // The block ends the life of settings, whose destructor writes the file; without it the
        // read below could find nothing.
        QSettings settings(qtFile, QSettings::IniFormat);
        // For QSettings the eight characters of "General/" are cut off: General/Homepage is set as
        // Homepage.
        settings.setValue(key.startsWith(u"General/"_s) ? key.mid(8) : key, value);
    }
    QFile written(qtFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const IniText read = readIniText(written.readAll());
    QCOMPARE(read.values.value(key), value);
    QCOMPARE(read.damagedLines, 0);

    const QString ourFile = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u"-ours.ini"_s);
    QFile ours(ourFile);
    QVERIFY(ours.open(QIODevice::WriteOnly));
    ours.write(writeIniText({{key, value}}));
    // Closing flushes the text to disk before QSettings opens the same path.
    ours.close();
    const QSettings settings(ourFile, QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
    QCOMPARE(settings.value(key.startsWith(u"General/"_s) ? key.mid(8) : key).toString(), value);
    QCOMPARE(readIniText(writeIniText({{key, value}})).values.value(key), value);
}

void TestIniText::damagedLinesAreSkipped_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("values"); // "section/key=value", in key order
    QTest::addColumn<int>("damagedLines");
    // Comments with either sign, a blank line and a CR LF ending are all well formed, so none
    // counts as damage.
    QTest::newRow("clean") << QByteArray("; comment\n[Tanbun]\nT1=a\r\n\n# also\nT2=b\n")
                           << QStringList{u"Tanbun/T1=a"_s, u"Tanbun/T2=b"_s} << 0;
    QTest::newRow("junk_line") << QByteArray("[Tanbun]\nT1=a\njunk\nT2=b\n")
                               << QStringList{u"Tanbun/T1=a"_s, u"Tanbun/T2=b"_s} << 1;
    // Keys after a header cut short stay in the section before it.
    QTest::newRow("header_cut_short") << QByteArray("[Tanbun]\nT1=a\n[Tan\nT2=b\n")
                                      << QStringList{u"Tanbun/T1=a"_s, u"Tanbun/T2=b"_s} << 1;
    // With no section before it to stay in, the key goes under the name the cut header still
    // gives.
    QTest::newRow("header_cut_short_first") << QByteArray("[Tanbun\nT1=a\n") << QStringList{u"Tanbun/T1=a"_s} << 1;
    // A quote left open ends with its line; QSettings would read every line after it into it.
    QTest::newRow("open_quote") << QByteArray("[Tanbun]\nT1=\"a, b\nT2=c\n")
                                << QStringList{u"Tanbun/T1=a, b"_s, u"Tanbun/T2=c"_s} << 1;
    QTest::newRow("no_key") << QByteArray("[Tanbun]\n=a\nT2=c\n") << QStringList{u"Tanbun/T2=c"_s} << 1;
    // The value is kept, with U+FFFD for the bad byte, yet the line counts as damaged.
    QTest::newRow("not_utf8") << QByteArray("[Tanbun]\nT1=\xff\n") << QStringList{u"Tanbun/T1=\uFFFD"_s} << 1;
    // An unquoted value ends at the semicolon and loses the space before it.
    QTest::newRow("comment_after_value") << QByteArray("[Tanbun]\nT1=a ; note\n") << QStringList{u"Tanbun/T1=a"_s} << 0;
}

void TestIniText::damagedLinesAreSkipped()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, values);
    QFETCH(int, damagedLines);
    const IniText read = readIniText(text);
    QStringList got;
    for (auto it = read.values.begin(); it != read.values.end(); ++it)
        got.append(it.key() + u'=' + it.value());
    QCOMPARE(got, values);
    QCOMPARE(read.damagedLines, damagedLines);
}

QTEST_GUILESS_MAIN(TestIniText)
#include "test_initext.moc"
