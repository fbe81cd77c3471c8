// The printer over QPrinter, writing real PDF files: where its millimetres land, that a
// killed job leaves no file, and one whole job of the print command read back with
// pdftotext.
#include "support/folderentries.h"
#include "support/testworkspace.h"

#include "platform/testing/fakes.h"
#include "platform/testing/printfakes.h"
#include "print/printcommands.h"
#include "qtprint/jobdestination.h"
#include "qtprint/printsetupdialog.h"
#include "qtprint/qtprinter.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// PDF measures in points, 72 to the inch of 25.4 mm, about 2.835 to the millimetre. Dividing what
// pdftotext reports by this gives millimetres: 56.69 points is 20 mm.
constexpr double kPointsPerMm = 72.0 / 25.4;
// Word positions count from the edge of the sheet but the printer's coordinates from the printable
// area, so x 10 on the printer is expected at kMargin + 10 = 20 on the page.
constexpr double kMargin = 10; // mm around the printable area of the test pages

void setUpPdf(QPrinter &device, const QString &fileName)
{
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(fileName);
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter));
}

// A job on device, as the frame's printer makes one.
std::unique_ptr<QtPrinter> pdfJob(const QPrinter &device)
{
    // The same name goes to the destination and to the printer. The device must already be set up,
    // since the destination is worked out from it.
    const QString name = QStringLiteral("job");
    return std::make_unique<QtPrinter>(device, jobDestinationFor(device, name), name);
}

// A file that can't be opened reads as empty, so a missing file and an empty one look alike here;
// callers that care also check the folder's entries.
QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // A failing QVERIFY returns from this helper only: the test is marked failed, but its caller
    // runs on. The bytes are on disk once the helper returns, as QFile closes in its destructor.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One word of a page as pdftotext places it, in millimetres from the page's top-left.
struct Word
{
    QString text;
    // Tops and bottoms grow downwards, so a footer has a larger top than a header.
    double left, top, right, bottom;
};

// The words of every page, by pdftotext -bbox.
QList<QList<Word>> pdfWords(const QString &fileName)
{
    // If pdftotext can't start, its output is empty and so is the list returned. Callers must
    // check the number of pages before indexing.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    pdftotext.waitForFinished();
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The first alternative marks the start of a page and captures nothing; the second captures
    // the four edges in groups 1 to 4 and the text in group 5. Matches come in document order,
    // which is what ties words to their page.
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<QList<Word>> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // This must come before the word branch: it opens the list that pages.last() needs, and
        // calling last() on an empty list is invalid.
        if (match.captured(0) == QLatin1String("<page ")) {
            pages.append(QList<Word>());
            continue;
        }
        const auto mm = [&](int group) { return match.captured(group).toDouble() / kPointsPerMm; };
        pages.last().append({match.captured(5), mm(1), mm(2), mm(3), mm(4)});
    }
    return pages;
}

// Matches a whole word exactly and returns a copy of the first one. pdftotext splits words at
// spaces, so a text containing a space is never found.
std::optional<Word> findWord(const QList<Word> &page, const QString &text)
{
    for (const Word &word : page) {
        if (word.text == text)
            return word;
    }
    return std::nullopt;
}

// The mask comes to 0x7077: owner, group and others stay and 0x0700 goes. Without it, a set built
// from owner and group flags alone would not compare equal to what Qt reports.
QFileDevice::Permissions permissionBits(const QString &fileName)
{
    // Owner, group and others; the "user" bits only repeat the owner's for us.
    const QFileDevice::Permissions ownerGroupOther(0x7777 & ~0x0700);
    return QFileInfo(fileName).permissions() & ownerGroupOther;
}

} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once per row. The
// class holds no state, so each test sets up its own device and can run alone or in any order.
class TestQtPrinter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void millimetresOfThePrintableArea();
    void printEndsTheLineByTheFaceHeight();
    void killDocLeavesNoFile_data();
    void killDocLeavesNoFile();
    void endDocReplacesTheChosenFile_data();
    void endDocReplacesTheChosenFile();
    void unwritableTargetFailsAtTheFirstDrawing();
    void twoPageJobReadBack();
    void printedTextReadsBackAsTyped_data();
    void printedTextReadsBackAsTyped();
    void setupWithoutAPrinterSaysPrintingGoesToPdf();
};

void TestQtPrinter::millimetresOfThePrintableArea()
{
    QPrinter device(QPrinter::HighResolution);
    setUpPdf(device, QStringLiteral("unused.pdf"));
    const auto job = pdfJob(device);
    QtPrinter &printer = *job;
    printer.setFontName(QStringLiteral("Noto Sans CJK JP"));
    printer.setFontSize(13.5);
    printer.setScaleMode(PrinterScale::Millimetres);
    // A4 less 10 mm all round; PDF page sizes are whole points.
    QCOMPARE_LE(std::abs(printer.ScaleWidth() - 190), 0.3);
    // Rounding a side to whole points moves it by at most half a point, about 0.18 mm, so 0.3 is
    // enough room. The height is 297 - 2 × 10.
    QCOMPARE_LE(std::abs(printer.ScaleHeight() - 277), 0.3);
    // A full-width character is one em: 13.5 pt is 4.7625 mm.
    QCOMPARE_LE(std::abs(printer.TextWidth(QStringLiteral("あ")) - 4.7625), 0.05);
    // Four characters show an error that adds up: 0.1 over 19.05 mm allows only 0.025 for each,
    // half of what the single character is allowed.
    QCOMPARE_LE(std::abs(printer.TextWidth(QStringLiteral("ああああ")) - 4 * 4.7625), 0.1);
    QVERIFY_THROWS_EXCEPTION(PrintFailure, printer.setScaleMode(1));
}

void TestQtPrinter::printEndsTheLineByTheFaceHeight()
{
    // Declared before the job so that it is destroyed after it: the folder is still there while
    // the job's destructor runs.
    QTemporaryDir directory;
    QPrinter device(QPrinter::HighResolution);
    setUpPdf(device, directory.filePath(QStringLiteral("lines.pdf")));
    const auto job = pdfJob(device);
    QtPrinter &printer = *job;
    printer.setFontSize(13.5);
    // No scale mode is set here, so the advance is measured in the same default unit that CurrentY
    // uses, and the test needs no figure in millimetres.
    const double advance = printer.TextHeight(QStringLiteral("A"));
    printer.setCurrentX(10);
    printer.setCurrentY(20);
    printer.Print(QStringLiteral("abc"));
    // Print goes back to x 0, not to the x 10 where the line began. A caller that wants an indent
    // must set CurrentX again for each line.
    QCOMPARE(printer.CurrentX(), 0.0);
    QCOMPARE(printer.CurrentY(), 20 + advance);
    // An empty string still ends a line, so blank lines take the same height as the others.
    printer.Print(QString());
    QCOMPARE(printer.CurrentY(), 20 + 2 * advance);
    printer.EndDoc();
}

void TestQtPrinter::killDocLeavesNoFile_data()
{
    // An empty value stands for no earlier file, and also equals what readFile returns for a
    // missing one, so one comparison serves both rows.
    QTest::addColumn<QByteArray>("earlier");
    QTest::newRow("no_earlier_file") << QByteArray();
    QTest::newRow("earlier_file_kept") << QByteArrayLiteral("the user's earlier file");
}

void TestQtPrinter::killDocLeavesNoFile()
{
    QFETCH(QByteArray, earlier);
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("job.pdf"));
    if (!earlier.isEmpty())
        writeFile(target, earlier);
    QPrinter device(QPrinter::HighResolution);
    setUpPdf(device, target);
    {
        // The inner scope destroys the job before the checks, so they also cover anything its
        // destructor might write or leave behind.
        const auto job = pdfJob(device);
        QtPrinter &printer = *job;
        printer.Print(QStringLiteral("page one"));
        printer.NewPage();
        printer.Print(QStringLiteral("page two"));
        printer.KillDoc();
    }
    QCOMPARE(readFile(target), earlier);
    // The listing tells a missing file from an empty one and would show a temporary file left in
    // the folder.
    QCOMPARE(entriesOf(directory.path()), earlier.isEmpty() ? QStringList() : QStringList{QStringLiteral("job.pdf")});
    QCOMPARE(device.outputFileName(), target);
}

void TestQtPrinter::endDocReplacesTheChosenFile_data()
{
    QTest::addColumn<bool>("earlierFile");
    // A new PDF gets the permissions of any new file; one that replaces a file keeps its.
    QTest::newRow("new_file") << false;
    QTest::newRow("earlier_file_replaced") << true;
}

void TestQtPrinter::endDocReplacesTheChosenFile()
{
    QFETCH(bool, earlierFile);
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("job.pdf"));
    // Made by the same process in the same folder, so it shows the permissions a new file gets
    // under the current umask, whatever that is on the machine running the test.
    const QString reference = directory.filePath(QStringLiteral("reference"));
    writeFile(reference, "made as any new file");
    QFileDevice::Permissions expected = permissionBits(reference);
    if (earlierFile) {
        writeFile(target, "the user's earlier file");
        // Read and write for the owner and read for the group, 0640, differs from the usual 0644
        // of a new file, so kept permissions can be told from fresh ones.
        expected = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(target, expected));
    }
    QPrinter device(QPrinter::HighResolution);
    setUpPdf(device, target);
    const auto job = pdfJob(device);
    QtPrinter &printer = *job;
    printer.Print(QStringLiteral("page one"));
    QCOMPARE(QFileInfo::exists(target), earlierFile); // nothing replaced before the end
    printer.EndDoc();
    QVERIFY(readFile(target).startsWith("%PDF"));
    QCOMPARE(permissionBits(target), expected);
    QCOMPARE(entriesOf(directory.path()), QStringList({QStringLiteral("job.pdf"), QStringLiteral("reference")}));
    // The device must still name the file the user chose, not one the job used on the way, or the
    // next job from it would go elsewhere.
    QCOMPARE(device.outputFileName(), target);
}

void TestQtPrinter::unwritableTargetFailsAtTheFirstDrawing()
{
    QTemporaryDir directory;
    // The folder "missing" is never created, so no file can be opened at this path. The empty
    // listing at the end also shows that the job did not create the folder.
    const QString target = directory.filePath(QStringLiteral("missing/job.pdf"));
    QPrinter device(QPrinter::HighResolution);
    setUpPdf(device, target);
    const auto job = pdfJob(device);
    QtPrinter &printer = *job;
    printer.setFontSize(13.5);
    QVERIFY(printer.TextWidth(QStringLiteral("abc")) > 0); // measuring opens nothing
    QVERIFY_THROWS_EXCEPTION(PrintFailure, printer.Print(QStringLiteral("abc")));
    // Killing a job whose first drawing failed must be possible without a further exception.
    printer.KillDoc();
    QCOMPARE(entriesOf(directory.path()), QStringList());
}

void TestQtPrinter::twoPageJobReadBack()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext (Debian package poppler-utils) is needed to read the pages back");
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("document.pdf"));
    TestWorkspace workspace;
    QtPrinterFactory printers;
    setUpPdf(printers.framePrinter(), target);
    FakePrintDialogs dialogs;
    FakeMessageBox messages;
    FixedClock clock;
    PrintCommands commands(workspace, dialogs, printers, messages, clock, &workspace.window());

    // More lines than one page holds, the first long enough to wrap.
    const QString longLine = QStringLiteral("一行目") + QString(60, u'あ') + QStringLiteral("折返し");
    QStringList lines{longLine};
    for (int i = 2; i <= 60; ++i)
        lines.append(QStringLiteral("本文%1行目").arg(i));
    workspace.openDocument(lines.join(QStringLiteral("\r\n")));
    // The fake dialog takes its answer from this queue, so it must be filled before print() asks.
    dialogs.answers.enqueue(true);
    commands.print();
    QCOMPARE(messages.shown.size(), 0);

    const PrintState &state = commands.state();
    // Seven lines of each page are not body text. The 60 lines print as 61, the first taking two:
    // fewer than 61 body lines a page forces a second page, and at least 31 keeps it to two, as 2
    // × 31 = 62.
    QVERIFY2(state.LinesPerPage - 7 < 61 && state.LinesPerPage - 7 >= 31, "the text should take two pages");
    const QList<QList<Word>> pages = pdfWords(target);
    QCOMPARE(pages.size(), 2);
    const double h = state.LineHeight;
    const double W = state.PageWidth;
    for (int page = 1; page <= 2; ++page) {
        const QList<Word> &words = pages.at(page - 1);
        const auto caption = findWord(words, QStringLiteral("無題0"));
        const auto label = findWord(words, QStringLiteral("%1項").arg(page));
        const auto title = findWord(words, QStringLiteral("Mizuhane"));
        const auto date = findWord(words, QStringLiteral("1999/03/05"));
        QVERIFY(caption && label && title && date);
        QCOMPARE_LE(std::abs(caption->left - (kMargin + 10)), 0.5);
        QCOMPARE_LE(std::abs(label->right - (kMargin + W)), 0.5);
        QCOMPARE_LE(std::abs(date->right - (kMargin + W)), 0.5);
        QCOMPARE_LE(std::abs(title->left - (kMargin + 10)), 0.5);
        // The footer sits h × (L - 1) below the header's h.
        QCOMPARE_LE(std::abs((title->top - caption->top) - h * (state.LinesPerPage - 2)), 0.5);
    }
    // The long line comes first, in two parts: broken where its next character would
    // pass W, each part starting at x 10, in the body face at its real size.
    const QList<Word> &page1 = pages.at(0);
    // With no match the index equals the size of the list, and the check below then stops the test
    // before anything is read past the end.
    const qsizetype first = std::find_if(page1.begin(), page1.end(), [](const Word &word) {
        return word.text.startsWith(QStringLiteral("一行目"));
    }) - page1.begin();
    QVERIFY(first + 1 < page1.size());
    const Word &firstPart = page1.at(first);
    const Word &secondPart = page1.at(first + 1);
    // Joined, the parts must give back the typed line, so the wrap neither drops nor adds a
    // character and breaks only once.
    QCOMPARE(firstPart.text + secondPart.text, longLine);
    const double characterWidth = (firstPart.right - firstPart.left) / firstPart.text.size();
    QCOMPARE_LE(std::abs(characterWidth - 4.7625), 0.1); // 13.5 pt
    QCOMPARE_LE(firstPart.right, kMargin + W + 0.1);
    // One more character would not have fitted. With W at 190, 37 characters from x 10 end at
    // 186.2, and a 38th would reach 191.0.
    QCOMPARE_GT(firstPart.right + characterWidth, kMargin + W);
    QCOMPARE_LE(std::abs(firstPart.left - (kMargin + 10)), 0.5);
    QCOMPARE_LE(std::abs(secondPart.left - (kMargin + 10)), 0.5);
    QCOMPARE_LE(std::abs(firstPart.top - (kMargin + 4 * h)), 0.5);
    QVERIFY(findWord(pages.at(1), QStringLiteral("本文60行目")));
    QVERIFY(!findWord(pages.at(0), QStringLiteral("本文60行目")));
}

void TestQtPrinter::printedTextReadsBackAsTyped_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("line");
    // A CJK face draws 行, 日, 目, 一, 人 with the glyphs of the Kangxi radicals ⾏ ⽇ ⽬ ⼀ ⼈;
    // the PDF read them back as the radicals.
    QTest::newRow("kanji_sharing_radical_glyphs") << QStringLiteral("Noto Sans CJK JP")
                                                  << QStringLiteral("一行目の日本語を人が見る。");
    QTest::newRow("serif_face") << QStringLiteral("Noto Serif CJK JP") << QStringLiteral("行と日と月と目と人");
    QTest::newRow("kana_kanji_and_latin") << QStringLiteral("Noto Sans CJK JP")
                                          << QStringLiteral("ひらがなとカタカナとABCの一行");
    // This row has spaces between its words, which must come back as single spaces for the line to
    // match.
    QTest::newRow("latin_face") << QStringLiteral("Liberation Serif") << QStringLiteral("plain text, 2 spaces");
}

void TestQtPrinter::printedTextReadsBackAsTyped()
{
    QFETCH(QString, face);
    QFETCH(QString, line);
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext (Debian package poppler-utils) is needed to read the pages back");
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("document.pdf"));
    QPrinter settings(QPrinter::HighResolution);
    setUpPdf(settings, target);
    const std::unique_ptr<QtPrinter> printer = pdfJob(settings);
    printer->setFontName(face);
    printer->setFontSize(12);
    printer->setScaleMode(PrinterScale::Millimetres);
    printer->setCurrentX(10);
    printer->setCurrentY(10);
    printer->Print(line);
    // The target appears only when the job ends, so pdftotext must run after this.
    printer->EndDoc();

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished());
    const QStringList lines = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\n');
    // Any line of the output may match, so the page break and empty lines pdftotext adds don't
    // matter. On failure the message shows all lines, joined by "|".
    QVERIFY2(lines.contains(line), qPrintable(lines.join(u'|')));
}

// The tests' CUPS server leads nowhere: no printer is set up.
void TestQtPrinter::setupWithoutAPrinterSaysPrintingGoesToPdf()
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    PrintSetupDialog dialog(printer);
    QCOMPARE(dialog.cboPrinter()->count(), 0);
    QVERIFY(!dialog.cboPrinter()->isEnabled());
    const QLabel *note = dialog.findChild<QLabel *>(QStringLiteral("lblNoPrinter"));
    // The dialog is never shown, so isVisible() would be false for any child; isVisibleTo() asks
    // whether the note would appear with it.
    QVERIFY(note && note->isVisibleTo(&dialog));
    QVERIFY(note->text().contains(QStringLiteral("プリンタが設定されていません")));
    QVERIFY(note->text().contains(QStringLiteral("PDF ファイル")));
}

// QTEST_MAIN creates the QApplication that widgets and fonts need. The moc output is included
// after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestQtPrinter)
#include "test_qtprinter.moc"
