#include "fixturefiles.h"
#include "framefixture.h"

#include "encoding/textfilereader.h"

#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// The File menu as it opens: its recent items, "caption" for each one shown.
QStringList shownRecentItems(FrameFixture &f)
{
    // No menu is popped up here, so the signal is sent by hand. The restart tests put their
    // settings in after the frame is built, so the items must be filled from them later than
    // construction.
    Q_EMIT f.frame.menu(u"mnuFile"_qs)->aboutToShow();
    QStringList shown;
    const auto items = f.frame.menu(u"mnuFileRecent"_qs)->actions();
    for (const QAction *item : items) {
        if (item->isVisible())
            shown << item->text();
    }
    return shown;
}

void openThroughDialog(FrameFixture &f, const QString &path)
{
    f.platform.fileDialogs.answers.enqueue(path);
    f.trigger(u"mnuFileOpen"_qs);
}

QString panel(const FrameFixture &f, const char *name)
{
    // The name has to match a QLabel below the frame, since findChild gives null otherwise.
    return f.frame.findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class and outliving their fixtures, so a path stays valid across
    // a restart and each test uses file names of its own.
    QTemporaryDir m_dir;

    QString file(const QString &name, const QByteArray &bytes = QByteArrayLiteral("text\r\n"))
    {
        const QString path = m_dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

private Q_SLOTS:
    // Files opened and saved, newest first, and opened again from the list of an editor
    // started afterwards on the same settings.
    void listSurvivesRestart()
    {
        // The ampersand in the second name tests menu escaping. Only the path of the third is made
        // here; Save As creates the file.
        const QString a = file(u"a.txt"_qs), b = file(u"b&c.txt"_qs), saved = m_dir.filePath(u"saved.txt"_qs);
        QStringList expected;
        QMap<QString, QString> settings;
        {
            FrameFixture f;
            QVERIFY(f.action(u"mnuFileRecent"_qs)->isEnabled() == false);
            openThroughDialog(f, a);
            openThroughDialog(f, b);
            f.trigger(u"mnuFileNew"_qs);
            QTest::keyClicks(f.text(), u"new"_qs);
            f.platform.fileDialogs.answers.enqueue(saved);
            f.trigger(u"mnuFileSaveAs"_qs);
            openThroughDialog(f, a); // opened again: to the top
            // Opening a, b, saving, then opening a again gives a, saved, b: a moves up instead of
            // being listed twice. The single & marks the shortcut digit, so one inside a path must
            // be doubled to be shown.
            expected = QStringList{u"&1 "_qs + a, u"&2 "_qs + saved, u"&3 "_qs + QString(b).replace(u"&"_qs, u"&&"_qs)};
            QCOMPARE(shownRecentItems(f), expected);
            QVERIFY(f.action(u"mnuFileRecent"_qs)->isEnabled());
            // Copied while the editor still runs, so the list must be stored as files are opened
            // and not on closing.
            settings = f.platform.settings.values;
        }
        QCOMPARE(settings.value(u"Mizuhane/RecentFiles/File1"_qs), a);

        FrameFixture restarted;
        restarted.platform.settings.values = settings;
        QCOMPARE(shownRecentItems(restarted), expected);
        restarted.trigger(u"mnuFileRecent2"_qs);
        QCOMPARE(restarted.active()->caption(), saved);
        QCOMPARE(restarted.text()->Text(), u"new\r\n"_qs); // as saved, with the CR LF a save appends
        QVERIFY(!restarted.active()->IsChanged());
        QCOMPARE(shownRecentItems(restarted).first(), u"&1 "_qs + saved);
    }

    void tenNewestKept()
    {
        FrameFixture f;
        // Eleven files for ten places: file1 drops out, which leaves file2 last. Its shortcut is
        // the 0 of 10, as the 1 already belongs to the first item.
        for (int number = 1; number <= 11; ++number)
            f.editor.files().openPath(file(QStringLiteral("file%1.txt").arg(number)));
        const QStringList shown = shownRecentItems(f);
        QCOMPARE(shown.size(), 10);
        QCOMPARE(shown.first(), u"&1 "_qs + m_dir.filePath(u"file11.txt"_qs));
        QCOMPARE(shown.last(), u"1&0 "_qs + m_dir.filePath(u"file2.txt"_qs));
    }

    void deletedFileIsToldAndTakenOff()
    {
        FrameFixture f;
        const QString kept = file(u"kept.txt"_qs), gone = file(u"gone.txt"_qs);
        f.editor.files().openPath(kept);
        f.editor.files().openPath(gone);
        QCOMPARE(shownRecentItems(f).first(), u"&1 "_qs + gone);
        // Removed only after the menu has listed it, so the missing file is first noticed when its
        // item is chosen.
        QFile::remove(gone);
        const int documents = f.frame.documents().size();

        f.trigger(u"mnuFileRecent1"_qs);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.platform.messages.shown.first().text,
                 u"「"_qs + gone + u"」が見つかりません。最近使ったファイルの一覧から外しました。"_qs);
        QCOMPARE(f.platform.messages.shown.first().style, MessageStyle::Warning);
        QCOMPARE(f.frame.documents().size(), documents);
        QCOMPARE(shownRecentItems(f), QStringList{u"&1 "_qs + kept});
        QCOMPARE(f.platform.settings.values.value(u"Mizuhane/RecentFiles/File1"_qs), kept);
        // Passes for a removed key as well as for an empty value, since value() gives an empty
        // string for both.
        QCOMPARE(f.platform.settings.values.value(u"Mizuhane/RecentFiles/File2"_qs), QString());
    }

    // The list opens a file as Open does: its encoding detected, the long-file question asked.
    void reopenedAsOpenOpens_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("longFile");

        QTest::newRow("encoding_detected") << u"letter_short.eucjp"_qs << QByteArray() << u"EUC-JP"_qs << false;
        QTest::newRow("long_file_asks") << u"long.txt"_qs << QByteArray(TextFileReader::FirstPartLimit + 10, 'a')
                                        << u"Shift_JIS"_qs << true; // nothing readable stays code page 932
    }

    void reopenedAsOpenOpens()
    {
        QFETCH(QString, fixtureName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(bool, longFile);

        // Empty bytes mean the row names a fixture to copy; otherwise the file is written from the
        // bytes.
        const QString path = bytes.isEmpty() ? copyOfFixture(m_dir, fixtureName) : file(fixtureName, bytes);
        QMap<QString, QString> settings;
        {
            FrameFixture f;
            f.platform.messages.answers.enqueue(MessageAnswer::No); // the first part only
            f.editor.files().openPath(path);
            settings = f.platform.settings.values;
        }
        // A new fixture has its own message record, so the count below covers the reopening alone.
        FrameFixture f;
        f.platform.settings.values = settings;
        QCOMPARE(shownRecentItems(f), QStringList{u"&1 "_qs + path});
        // Queued for both rows, though the short file asks nothing and leaves it unused.
        f.platform.messages.answers.enqueue(MessageAnswer::No);
        f.trigger(u"mnuFileRecent1"_qs);
        QCOMPARE(f.active()->caption(), path);
        QCOMPARE(panel(f, "Panel1"), path); // the status bar names the document opened
        QCOMPARE(panel(f, "PanelEncoding"), encoding);
        QCOMPARE(f.platform.messages.shown.size(), longFile ? 1 : 0);
        QCOMPARE(panel(f, "PanelIncomplete").isEmpty(), !longFile);
    }
};

QTEST_MAIN(TestRecentFiles)
#include "test_recentfiles.moc"
