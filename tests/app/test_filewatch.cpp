#include "fixturefiles.h"
#include "framefixture.h"

#include "document/filechangedbar.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

enum class Change { InPlace, Replaced, Deleted };

const QByteArray kOriginal = QByteArrayLiteral("元の文です。\r\n");
const QByteArray kNew = QByteArrayLiteral("ほかのプログラムが書いた文です。\r\n");

// What another program does to the file: writes it in place, replaces it by a rename (as
// most programs save), or deletes it.
void changeUnderneath(const QString &path, Change change)
{
    switch (change) {
    case Change::InPlace:
        writeBytes(path, kNew);
        break;
    case Change::Replaced: {
        const QString temporary = path + QStringLiteral(".other-program");
        writeBytes(temporary, kNew);
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
            qFatal("cannot rename over %s", qPrintable(path));
        break;
    }
    case Change::Deleted:
        QFile::remove(path);
        break;
    }
}

FileChangedBar *barOf(const Form1 *document)
{
    return document->fileChangedBar();
}

QString barText(const Form1 *document)
{
    return barOf(document)->findChild<QLabel *>(QStringLiteral("lblFileChanged"))->text();
}

QPushButton *barButton(const Form1 *document, const char *name)
{
    return barOf(document)->findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestFileWatch : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A file with the original text, opened as Open opens it, the keyboard in its text.
    Form1 *openFile(FrameFixture &f, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        writeBytes(path, kOriginal);
        f.editor.files().openPath(path);
        Form1 *document = f.active();
        if (document->caption() != path || !f.activateFrame())
            qFatal("cannot open %s", qPrintable(path));
        f.text()->SetFocus();
        return document;
    }

private Q_SLOTS:
    void toldAtOnceThenReloadedOrKept_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<QString>("told");

        const QString changed = u"は、ほかのプログラムによって変更されました。"_qs;
        const QString replaced = u"は、ほかのプログラムによって置き換えられました。"_qs;
        const QString deleted = u"は、ほかのプログラムによって削除されました。この文書を閉じる前に保存してください。"_qs;
        QTest::newRow("changed_in_place") << Change::InPlace << false << changed;
        QTest::newRow("changed_in_place_unsaved") << Change::InPlace << true << changed;
        QTest::newRow("replaced_by_rename") << Change::Replaced << false << replaced;
        QTest::newRow("replaced_by_rename_unsaved") << Change::Replaced << true << replaced;
        QTest::newRow("deleted") << Change::Deleted << false << deleted;
        QTest::newRow("deleted_unsaved") << Change::Deleted << true << deleted;
    }

    // The bar shows without taking the keyboard from the text; 読み込み直す reads the
    // file again (asking first over unsaved changes), and for a deleted file このまま keeps
    // the text as a document that asks to be saved.
    void toldAtOnceThenReloadedOrKept()
    {
        QFETCH(Change, change);
        QFETCH(bool, unsaved);
        QFETCH(QString, told);

        FrameFixture f;
        Form1 *document = openFile(f, u"watched.txt"_qs);
        const QString path = document->caption();
        const QString typed = unsaved ? u"abc"_qs : QString(); // at the caret, the start of the text
        QTest::keyClicks(f.text(), typed);
        const QString kept = typed + u"d"_qs + QString::fromUtf8(kOriginal);

        changeUnderneath(path, change);
        QTRY_VERIFY(barOf(document)->isVisible());
        QCOMPARE(barText(document), u"「watched.txt」"_qs + told);
        QCOMPARE(barOf(document)->findChild<QLabel *>(QStringLiteral("lblFileChanged"))->toolTip(), path);
        QCOMPARE(QApplication::focusWidget(), f.text());
        QTest::keyClicks(f.text(), u"d"_qs); // typing goes on into the text
        QCOMPARE(f.text()->Text(), kept);
        QVERIFY(document->IsChanged());

        if (change == Change::Deleted) {
            QVERIFY(!barButton(document, "cmdReload")->isVisible());
            QTest::mouseClick(barButton(document, "cmdKeep"), Qt::LeftButton);
            QVERIFY(!barOf(document)->isVisible());
            QCOMPARE(f.text()->Text(), kept);
            QVERIFY(document->IsChanged());
            QVERIFY(f.platform.messages.shown.isEmpty());
            return;
        }
        f.platform.messages.answers.enqueue(MessageAnswer::Yes); // drop the unsaved changes
        QTest::mouseClick(barButton(document, "cmdReload"), Qt::LeftButton);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.platform.messages.shown.first().title, u"読み込み直し"_qs);
        QCOMPARE(f.platform.messages.shown.first().style, MessageStyle::YesNoQuestion);
        QCOMPARE(f.text()->Text(), QString::fromUtf8(kNew));
        QVERIFY(!document->IsChanged());
        QVERIFY(!barOf(document)->isVisible());
        QCOMPARE(f.platform.messages.unexpected, 0);
        f.text()->undo(); // and the text given up is one undo away
        QCOMPARE(f.text()->Text(), kept);
    }

    void reloadRefusedKeepsUnsavedText()
    {
        FrameFixture f;
        Form1 *document = openFile(f, u"refused.txt"_qs);
        QTest::keyClicks(f.text(), u"abc"_qs);
        const QString typed = f.text()->Text();
        changeUnderneath(document->caption(), Change::InPlace);
        QTRY_VERIFY(barOf(document)->isVisible());

        f.platform.messages.answers.enqueue(MessageAnswer::No);
        QTest::mouseClick(barButton(document, "cmdReload"), Qt::LeftButton);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.text()->Text(), typed);
        QVERIFY(document->IsChanged());
        QVERIFY(barOf(document)->isVisible()); // still offered
    }

    void unchangedDocumentReloadsWithoutQuestion()
    {
        FrameFixture f;
        Form1 *document = openFile(f, u"clean.txt"_qs);
        changeUnderneath(document->caption(), Change::Replaced);
        QTRY_VERIFY(barOf(document)->isVisible());
        QTest::mouseClick(barButton(document, "cmdReload"), Qt::LeftButton);
        QVERIFY(f.platform.messages.shown.isEmpty());
        QCOMPARE(f.text()->Text(), QString::fromUtf8(kNew));
    }

    // このまま keeps the text and the stamp the file was read with: Save still asks before it
    // writes over the other program's change. A further change is told again.
    void keptChangeStillGuardsSaveAndIsToldOnce()
    {
        FrameFixture f;
        Form1 *other = openFile(f, u"kept-other.txt"_qs);
        Form1 *document = openFile(f, u"kept.txt"_qs);
        const QString path = document->caption();
        changeUnderneath(path, Change::InPlace);
        QTRY_VERIFY(barOf(document)->isVisible());
        QTest::mouseClick(barButton(document, "cmdKeep"), Qt::LeftButton);
        QVERIFY(!barOf(document)->isVisible());
        QCOMPARE(f.text()->Text(), QString::fromUtf8(kOriginal));

        // A notice of the folder looks at the file again: the change kept is not told twice.
        // The other document's bar shows once every notice before it has been handled.
        writeBytes(m_dir.filePath(u"unrelated.txt"_qs), "x");
        changeUnderneath(other->caption(), Change::InPlace);
        QTRY_VERIFY(barOf(other)->isVisible());
        QVERIFY(!barOf(document)->isVisible());

        QTest::keyClicks(f.text(), u"x"_qs);
        f.platform.messages.answers.enqueue(MessageAnswer::Cancel);
        f.trigger(u"mnuFileSave"_qs);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.platform.messages.shown.first().title, u"ファイルの変更"_qs);
        QCOMPARE(bytesOf(path), kNew);

        writeBytes(path, kNew + kNew);
        QTRY_VERIFY(barOf(document)->isVisible());
    }

    // Our own saves (in place through a rename, Save As to a new name) tell nothing. The
    // watcher's notices come in order: once the other document's bar shows, every notice of
    // the saves has been handled.
    void ownSavesTellNothing()
    {
        FrameFixture f;
        Form1 *other = openFile(f, u"other.txt"_qs);
        Form1 *document = openFile(f, u"saved.txt"_qs);
        QTest::keyClicks(f.text(), u"abc"_qs);
        f.trigger(u"mnuFileSave"_qs);
        QVERIFY(!document->IsChanged());
        const QString renamed = m_dir.filePath(u"saved-as.txt"_qs);
        f.platform.fileDialogs.answers.enqueue(renamed);
        f.trigger(u"mnuFileSaveAs"_qs);
        QCOMPARE(document->caption(), renamed);
        QTest::keyClicks(f.text(), u"d"_qs);
        f.trigger(u"mnuFileSave"_qs);
        QVERIFY(bytesOf(renamed).startsWith("abcd"));

        changeUnderneath(other->caption(), Change::InPlace);
        QTRY_VERIFY(barOf(other)->isVisible());
        QVERIFY(!barOf(document)->isVisible());
        QVERIFY(f.platform.messages.shown.isEmpty());

        // The new name is the one watched now.
        changeUnderneath(renamed, Change::Replaced);
        QTRY_VERIFY(barOf(document)->isVisible());
        QVERIFY(barText(document).startsWith(u"「saved-as.txt」"_qs));
    }

    // Its file gone, the text lives only in the document: closing it asks to save it, also
    // before the bar is answered.
    void documentOfDeletedFileAsksBeforeItCloses()
    {
        FrameFixture f;
        Form1 *document = openFile(f, u"deleted-then-closed.txt"_qs);
        changeUnderneath(document->caption(), Change::Deleted);
        QTRY_VERIFY(barOf(document)->isVisible());

        f.platform.messages.answers.enqueue(MessageAnswer::Cancel);
        f.trigger(u"FileUnload"_qs);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.platform.messages.shown.first().title, u"保存確認"_qs);
        QCOMPARE(f.active(), document);
        QCOMPARE(f.text()->Text(), QString::fromUtf8(kOriginal));
    }

    void wholeNoticeShowsInAWindowOfItsFirstSize_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("changed") << Change::InPlace;
        QTest::newRow("deleted") << Change::Deleted; // the longest notice, one button
    }

    // In a document window as it first comes, the bar's text is read whole (not cut at its
    // foot), its buttons are clear of it, and lines of the text still show below.
    void wholeNoticeShowsInAWindowOfItsFirstSize()
    {
        QFETCH(Change, change);

        FrameFixture f;
        Form1 *document = openFile(f, u"a-rather-long-name-for-a-diary-file.txt"_qs);
        changeUnderneath(document->caption(), change);
        QTRY_VERIFY(barOf(document)->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        const QLabel *label = barOf(document)->findChild<QLabel *>(QStringLiteral("lblFileChanged"));
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        const QRect labelArea = label->geometry();
        for (const QPushButton *button : barOf(document)->findChildren<QPushButton *>()) {
            if (!button->isVisible())
                continue;
            QVERIFY(barOf(document)->contentsRect().contains(button->geometry()));
            QVERIFY(!labelArea.intersects(button->geometry()));
            QVERIFY(button->width() >= button->sizeHint().width());
        }
        QVERIFY(f.text()->height() >= 2 * f.text()->fontMetrics().lineSpacing());
    }

    // A file deleted and made again under its name is watched again through its folder.
    void fileMadeAgainIsWatchedAgain()
    {
        FrameFixture f;
        Form1 *document = openFile(f, u"again.txt"_qs);
        const QString path = document->caption();
        changeUnderneath(path, Change::Deleted);
        QTRY_VERIFY(barOf(document)->isVisible());
        writeBytes(path, kNew);
        // Replaced, or changed where the system gave the new file the old one's inode.
        QTRY_VERIFY(!barText(document).contains(u"削除"_qs));
        // The old text was left only in the document: reading the new file asks first.
        f.platform.messages.answers.enqueue(MessageAnswer::Yes);
        QTest::mouseClick(barButton(document, "cmdReload"), Qt::LeftButton);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.platform.messages.shown.first().title, u"読み込み直し"_qs);
        QCOMPARE(f.text()->Text(), QString::fromUtf8(kNew));
        QVERIFY(!document->IsChanged());
        writeBytes(path, kOriginal);
        QTRY_VERIFY(barOf(document)->isVisible());
        QVERIFY(barText(document).contains(u"変更されました"_qs));
    }
};

QTEST_MAIN(TestFileWatch)
#include "test_filewatch.moc"
