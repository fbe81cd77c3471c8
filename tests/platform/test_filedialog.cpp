#include "platform/filedialog.h"
#include "platform/filenames.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSettings>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

// The Qt file dialogs as the frame's dialogs show them, answered by typing a name, and
// their encoding list.
class FileDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void typedNameGetsSuffixOnlyWhenSaving_data();
    void typedNameGetsSuffixOnlyWhenSaving();
    void encodingListInTheRealDialog_data();
    void encodingListInTheRealDialog();
    void fileTypesListTheirFiles_data();
    void fileTypesListTheirFiles();
    void fileQtCannotListIsOfferedByItsBytes_data();
    void fileQtCannotListIsOfferedByItsBytes();

private:
    // One folder for every showing: a dialog opens where the last one was left.
    QTemporaryDir m_dir;
};

namespace {

// Types name into the next file dialog that opens and presses Enter; false in typed when
// no such dialog came or it had no name field.
void typeIntoNextDialog(const QString &name, bool &typed)
{
    // The timer fires in the event loop that the dialog runs while it is open. typed is captured
    // by reference, so the caller's variable must live until then.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, &typed] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Deletion is deferred because the timer is still in the middle of calling this function.
        poll->deleteLater();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            // Closing the dialog lets the blocked call return, so the test fails on typed instead
            // of hanging.
            dialog->reject();
            return;
        }
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
        typed = true;
    });
    poll->start();
}

// The names the dialog lists in folder, once its model has read it.
QStringList listedNames(QFileDialog &dialog, const QString &folder)
{
    QStringList names;
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!model)
        return names;
    const QModelIndex parent = model->index(folder);
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
    names.sort();
    return names;
}

} // namespace

void FileDialogTest::initTestCase()
{
    for (const char *name : {"README", "notes.txt", "a-long-name-beside-the-detail-columns.txt"}) {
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
    // A suffix added here would ask for "README.txt", which does not exist.
    QTest::newRow("open_without_dot") << false << "README" << "README";
    QTest::newRow("open_with_extension") << false << "notes.txt" << "notes.txt";
    // Neither of the two names to save exists in the folder, so no overwrite question gets in the
    // way of the typed answer.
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
    // This has to come before the call that shows the dialog, which does not return until the
    // dialog is answered.
    typeIntoNextDialog(typed, answered);

    const auto result = save ? dlg.ShowSave() : dlg.ShowOpen();
    QVERIFY(answered);
    QCOMPARE(result, CommonFileDialog::Result::Chosen);
    QCOMPARE(dlg.FileName(), m_dir.filePath(chosen));
}

void FileDialogTest::encodingListInTheRealDialog_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("picked");
    const QStringList names{u"自動判別"_qs, u"Shift_JIS"_qs, u"EUC-JP"_qs};
    QTest::newRow("open_picks_an_encoding") << false << names << 0 << 2;
    // A picked value of -1 leaves the list alone, so the entry offered, 1, must come back.
    QTest::newRow("save_left_at_the_offer") << true << names << 1 << -1;
    QTest::newRow("no_list_when_none_offered") << false << QStringList() << 0 << -1;
}

// The list is there when asked for, starts at the entry offered, and reports the entry
// the user leaves chosen.
void FileDialogTest::encodingListInTheRealDialog()
{
    QFETCH(bool, save);
    QFETCH(QStringList, choices);
    QFETCH(int, offered);
    QFETCH(int, picked);
    const QString path = m_dir.filePath(u"notes.txt"_qs);
    FileDialogRequest request;
    request.qtFilter = u"テキスト文書 (*.txt)"_qs;
    request.encodingChoices = choices;
    request.encodingChoice = offered;

    // Collects the list's entries, then its current index and the label's text. It stays empty
    // when the dialog has no encoding list.
    QStringList seen;
    // A zero timer runs as soon as the dialog's own event loop starts, when the dialog is already
    // the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *list = dialog->findChild<QComboBox *>(u"cboEncoding"_qs);
        const auto *label = dialog->findChild<QLabel *>(u"lblEncoding"_qs);
        if (list && label) {
            for (int i = 0; i < list->count(); ++i)
                seen << list->itemText(i);
            seen << QString::number(list->currentIndex()) << label->text();
            if (label->buddy() != list)
                seen << u"label without buddy"_qs;
            if (picked >= 0)
                list->setCurrentIndex(picked);
        }
        dialog->findChild<QLineEdit *>(u"fileNameEdit"_qs)->setText(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QtFileDialogs dialogs;
    const std::optional<FileDialogAnswer> answer = save ? dialogs.showSave(request) : dialogs.showOpen(request);
    QVERIFY(answer);
    QCOMPARE(answer->path, path);
    const QStringList expected = choices.isEmpty() ? QStringList()
                                                   : choices + QStringList{QString::number(offered), u"文字コード(&E):"_qs};
    QCOMPARE(seen, expected);
    // Without a pick the answer repeats the offered index, also when there was no list at all.
    QCOMPARE(answer->encodingChoice, picked >= 0 ? picked : offered);
}

void FileDialogTest::fileQtCannotListIsOfferedByItsBytes_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open_lists_and_chooses_it") << false;
    QTest::newRow("save_lists_nothing_more") << true;
}

// A name with a line break and bytes that are no UTF-8: Qt's own list leaves the file out;
// the Open dialog lists it below, its bytes marked, and answers with a name that gives
// those bytes back.
void FileDialogTest::fileQtCannotListIsOfferedByItsBytes()
{
    QFETCH(bool, save);
    QTemporaryDir folder;
    const QByteArray native = QFile::encodeName(folder.path()) + "/\xe6\x97\xa5\xe8\xa8\x98\n\xff.txt";
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    QVERIFY(QFile::copy(m_dir.filePath(u"notes.txt"_qs), folder.filePath(u"plain.txt"_qs)));
    FileDialogRequest request;
    request.qtFilter = u"すべてのファイル (*)"_qs;
    request.encodingChoices = {u"自動判別"_qs};
    request.initialName = folder.filePath(u"plain.txt"_qs);

    QStringList listed;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        auto *list = dialog->findChild<QListWidget *>(u"lstUnlistedFiles"_qs);
        if (!list || !list->isVisible()) {
            dialog->reject();
            return;
        }
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        list->setCurrentRow(0);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    });
    QtFileDialogs dialogs;
    const std::optional<FileDialogAnswer> answer = save ? dialogs.showSave(request) : dialogs.showOpen(request);
    QVERIFY(shown);
    if (save) {
        QVERIFY(!answer); // rejected: there was no such list
        return;
    }
    QCOMPARE(listed, QStringList{u"日記\u240A\\xFF.txt"_qs});
    QVERIFY(answer);
    QCOMPARE(FileNames::toNative(answer->path), native);
}

// The frame's Open filter in the real dialog: each type shows its pattern once, and
// すべてのファイル lists a file without a dot (README) too; no detail column is cut.
void FileDialogTest::fileTypesListTheirFiles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("listed");
    const QString longName = u"a-long-name-beside-the-detail-columns.txt"_qs;
    QTest::newRow("text_documents") << 0 << QStringList{longName, u"notes.txt"_qs};
    QTest::newRow("all_files") << 3 << QStringList{u"README"_qs, longName, u"notes.txt"_qs};
}

void FileDialogTest::fileTypesListTheirFiles()
{
    QFETCH(int, type);
    QFETCH(QStringList, listed);
    FileDialogRequest request;
    request.qtFilter = CommonFileDialog::toQtFilter(
        u"テキスト文書(*.txt*)|*.txt*|HTMLファイル(*.html*)(*.htm*)|*.htm*|Mizuhane専用ファイル(*.mzh*)|*.mzh*|"
        u"すべてのファイル(*.*)|*.*|"_qs);
    request.initialName = m_dir.filePath(u"x"_qs);
    // As on a first run: Qt's dialog keeps the column widths it was left with.
    QSettings(QSettings::UserScope, u"QtProject"_qs).remove(u"FileDialog"_qs);
    QStringList shownTypes, seen;
    QList<int> cutColumns;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_qs);
        for (int i = 0; types && i < types->count(); ++i)
            shownTypes << types->itemText(i);
        dialog->selectNameFilter(dialog->nameFilters().value(type));
        // The model reads the folder in a thread of its own.
        QTest::qWaitFor([&] { return listedNames(*dialog, m_dir.path()) == listed; }, 5000);
        seen = listedNames(*dialog, m_dir.path());
        // サイズ, タイプ and 更新日 show whole, side by side in the view.
        auto *details = dialog->findChild<QTreeView *>(u"treeView"_qs);
        for (int column = 1; details && column <= 3; ++column) {
            const QHeaderView *header = details->header();
            if (header->sectionSize(column) < static_cast<const QAbstractItemView *>(details)->sizeHintForColumn(column)
                || header->sectionViewportPosition(column) + header->sectionSize(column) > details->viewport()->width())
                cutColumns << column;
        }
        dialog->reject();
    });
    QtFileDialogs dialogs;
    QVERIFY(!dialogs.showOpen(request));
    QCOMPARE(shownTypes, (QStringList{u"テキスト文書(*.txt*)"_qs, u"HTMLファイル(*.html*)(*.htm*)"_qs,
                                      u"Mizuhane専用ファイル(*.mzh*)"_qs, u"すべてのファイル(*.*)"_qs}));
    QCOMPARE(seen, listed);
    QCOMPARE(cutColumns, QList<int>());
}

QTEST_MAIN(FileDialogTest)
#include "test_filedialog.moc"
