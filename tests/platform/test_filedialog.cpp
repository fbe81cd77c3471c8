#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The Qt file dialogs as the frame's dialogs show them, answered by typing a name.
class FileDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void typedNameGetsSuffixOnlyWhenSaving_data();
    void typedNameGetsSuffixOnlyWhenSaving();

private:
    // One folder for every showing: a dialog opens where the last one was left.
    QTemporaryDir m_dir;
};

namespace {

// Types name into the next file dialog that opens and presses Enter; false in typed when
// no such dialog came or it had no name field.
void typeIntoNextDialog(const QString &name, bool &typed)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, &typed] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->deleteLater();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            dialog->reject();
            return;
        }
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
        typed = true;
    });
    poll->start();
}

} // namespace

void FileDialogTest::initTestCase()
{
    for (const char *name : {"README", "notes.txt"}) {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir::setCurrent(m_dir.path())); // where a dialog without a preset folder opens
}

void FileDialogTest::typedNameGetsSuffixOnlyWhenSaving_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("open_without_dot") << false << "README" << "README";
    QTest::newRow("open_with_extension") << false << "notes.txt" << "notes.txt";
    QTest::newRow("save_without_dot") << true << "letter" << "letter.txt";
    QTest::newRow("save_with_extension") << true << "letter.md" << "letter.md";
}

void FileDialogTest::typedNameGetsSuffixOnlyWhenSaving()
{
    QFETCH(bool, save);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QtFileDialogs service;
    CommonFileDialog dlg(service, QStringLiteral("テキスト文書(*.txt*)|*.txt*|すべてのファイル(*.*)|*.*|"),
                         QStringLiteral("txt"), FileDialogFlags::OverwritePrompt | FileDialogFlags::PathMustExist);
    bool answered = false;
    typeIntoNextDialog(typed, answered);

    const auto result = save ? dlg.ShowSave() : dlg.ShowOpen();
    QVERIFY(answered);
    QCOMPARE(result, CommonFileDialog::Result::Chosen);
    QCOMPARE(dlg.FileName(), m_dir.filePath(chosen));
}

QTEST_MAIN(FileDialogTest)
#include "test_filedialog.moc"
