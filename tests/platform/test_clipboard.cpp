// The system clipboard after Cut and Copy: the cut text in place of everything the
// clipboard held but a picture; never another program's stale rich text, never X11's
// own targets republished as data.
#include "editing/editcommands.h"
#include "platform/clipboard.h"
#include "support/testworkspace.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>

using namespace Qt::StringLiterals;

class TestClipboard : public QObject
{
    Q_OBJECT

private:
    TestWorkspace m_workspace;
    QtClipboard m_clipboard;
    EditCommands m_commands{m_workspace, m_clipboard};

    // What another program left: rich text and its plain text, perhaps a picture, and
    // the targets an X11 clipboard lists beside its data.
    static void holdFromAnotherProgram(bool picture)
    {
        auto *held = new QMimeData;
        held->setText(u"earlier"_s);
        held->setHtml(u"<b>earlier</b>"_s);
        for (const char *target : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"})
            held->setData(QLatin1String(target), "meta");
        if (picture) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            held->setImageData(image);
        }
        QGuiApplication::clipboard()->setMimeData(held);
    }

private Q_SLOTS:
    void cleanup() { m_workspace.closeAll(); }

    void onlyThePictureStaysBesideTheText_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("pictureAfter");
        QTest::newRow("cut_with_picture") << false << true << true;
        QTest::newRow("cut_with_rich_text") << false << false << false;
        QTest::newRow("copy_with_picture") << true << true << false; // Copy empties first
    }
    void onlyThePictureStaysBesideTheText()
    {
        QFETCH(bool, copy);
        QFETCH(bool, picture);
        QFETCH(bool, pictureAfter);
        holdFromAnotherProgram(picture);
        TextControl *text = m_workspace.openDocument(u"一\r\n二三"_s)->Text1();
        text->setSelStart(0);
        text->setSelLength(4);
        copy ? m_commands.copy() : m_commands.cut();

        const QMimeData *now = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(now->text(), u"一\n二"_s); // LF for the other programs
        QVERIFY(!now->hasHtml());
        QCOMPARE(now->hasImage(), pictureAfter);
        QStringList unexpected;
        const QStringList formats = now->formats();
        for (const QString &format : formats) {
            if (!format.startsWith(u"text/plain"_s) && !format.startsWith(u"image/"_s)
                && format != u"application/x-qt-image"_s)
                unexpected << format;
        }
        QCOMPARE(unexpected, QStringList());
        QCOMPARE(text->Text(), copy ? u"一\r\n二三"_s : u"三"_s);
    }

    void pasteTakesTheDocumentsBreaks()
    {
        QGuiApplication::clipboard()->setText(u"a\nb"_s);
        TextControl *text = m_workspace.openDocument(u"x\r\ny"_s)->Text1();
        text->setSelStart(1);
        m_commands.paste();
        QCOMPARE(text->Text(), u"xa\r\nb\r\ny"_s);
    }
};

QTEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
