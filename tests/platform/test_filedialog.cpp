#include "platform/filedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The Qt file dialog behind the seam, shown for real: the encoding list is there when
// asked for, starts at the entry offered, and reports the entry the user leaves chosen.
class TestFileDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodingListInTheRealDialog_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("picked");
        const QStringList names{u"自動判別"_qs, u"Shift_JIS"_qs, u"EUC-JP"_qs};
        QTest::newRow("open_picks_an_encoding") << false << names << 0 << 2;
        QTest::newRow("save_left_at_the_offer") << true << names << 1 << -1;
        QTest::newRow("no_list_when_none_offered") << false << QStringList() << 0 << -1;
    }
    void encodingListInTheRealDialog()
    {
        QFETCH(bool, save);
        QFETCH(QStringList, choices);
        QFETCH(int, offered);
        QFETCH(int, picked);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"chosen.txt"_qs);
        FileDialogRequest request;
        request.qtFilter = u"テキスト文書 (*.txt)"_qs;
        request.encodingChoices = choices;
        request.encodingChoice = offered;

        QStringList seen;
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
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QtFileDialogs dialogs;
        const std::optional<FileDialogAnswer> answer = save ? dialogs.showSave(request) : dialogs.showOpen(request);
        QVERIFY(answer);
        QCOMPARE(answer->path, path);
        const QStringList expected = choices.isEmpty() ? QStringList()
                                                       : choices + QStringList{QString::number(offered), u"文字コード(&E):"_qs};
        QCOMPARE(seen, expected);
        QCOMPARE(answer->encodingChoice, picked >= 0 ? picked : offered);
    }
};

QTEST_MAIN(TestFileDialog)
#include "test_filedialog.moc"
