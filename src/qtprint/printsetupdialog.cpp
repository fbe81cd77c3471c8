/*
 * Lets the user choose printer, paper and orientation on a working QPrinter, and copies the
 * outcome to the caller's printer only in accept. The widgets write to the working copy through
 * their signals; showPapers and showOrientation go the other way, with those signals blocked so
 * that a refill is not taken for a choice. Choosing another printer or accepting the properties
 * dialog changes the working copy from outside these widgets, so the affected ones are filled
 * again. The groups must be built before the first refill, which uses their widgets.
 */
#include "qtprint/printsetupdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Without an installed printer the job is a PDF file; these are the sizes offered for it.
QList<QPageSize> pdfPageSizes()
{
    QList<QPageSize> sizes;
    for (const auto id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4, QPageSize::B5, QPageSize::Letter,
                          QPageSize::Legal, QPageSize::Postcard})
        sizes.append(QPageSize(id));
    return sizes;
}

// A PDF file has no queue to ask, so it gets the fixed list. The list of a queue can be empty,
// which showPapers has to handle.
QList<QPageSize> pageSizesOf(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return pdfPageSizes();
    return QPrinterInfo::printerInfo(printer.printerName()).supportedPageSizes();
}
} // namespace

PrintSetupDialog::PrintSetupDialog(QPrinter &printer, QWidget *owner) : QDialog(owner), m_printer(printer)
{
    setObjectName(QStringLiteral("dlgPrintSetup"));
    setWindowTitle(QStringLiteral("印刷設定"));
    if (printer.outputFormat() == QPrinter::NativeFormat)
        m_working.setPrinterName(printer.printerName());
    else
        m_working.setOutputFormat(QPrinter::PdfFormat);
    // Copied after the printer is set, because choosing a printer can replace the page layout with
    // one of its own.
    m_working.setPageLayout(printer.pageLayout());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *lower = new QHBoxLayout;
    lower->addWidget(createPaperGroup(), 1);
    lower->addWidget(createOrientationGroup());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createPrinterGroup());
    layout->addLayout(lower);
    layout->addWidget(buttons);
    // Only now do all the widgets exist; both take their state from the working copy.
    showPapers();
    showOrientation();
}

QWidget *PrintSetupDialog::createPrinterGroup()
{
    auto *group = new QGroupBox(QStringLiteral("プリンタ"), this);
    m_printers = new QComboBox(group);
    m_printers->setObjectName(QStringLiteral("cboPrinter"));
    m_printers->addItems(QPrinterInfo::availablePrinterNames());
    // For a PDF job findText gives -1, so nothing is selected and the placeholder shows.
    m_printers->setCurrentIndex(m_printers->findText(m_working.printerName()));
    m_printers->setEnabled(m_printers->count() > 0);
    // Connected after the list is filled and its entry selected; otherwise filling it would run
    // choosePrinter, which turns the working copy to native output.
    connect(m_printers, &QComboBox::currentTextChanged, this, &PrintSetupDialog::choosePrinter);
    m_properties = new QPushButton(QStringLiteral("プロパティ(&P)..."), group);
    m_properties->setObjectName(QStringLiteral("cmdProperties"));
    connect(m_properties, &QPushButton::clicked, this, &PrintSetupDialog::showProperties);
    auto *label = new QLabel(QStringLiteral("プリンタ名(&N):"), group);
    label->setBuddy(m_printers);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_printers, 1);
    row->addWidget(m_properties);
    auto *column = new QVBoxLayout(group);
    column->addLayout(row);
    // An empty, disabled list alone would not say why.
    auto *none = new QLabel(QStringLiteral("プリンタが設定されていません。印刷すると PDF ファイルに出力できます。"), group);
    none->setObjectName(QStringLiteral("lblNoPrinter"));
    none->setWordWrap(true);
    none->setVisible(m_printers->count() == 0);
    m_printers->setPlaceholderText(QStringLiteral("（なし）"));
    column->addWidget(none);
    return group;
}

QWidget *PrintSetupDialog::createPaperGroup()
{
    auto *group = new QGroupBox(QStringLiteral("用紙"), this);
    m_papers = new QComboBox(group);
    m_papers->setObjectName(QStringLiteral("cboPaper"));
    // Each entry carries its whole QPageSize as item data. showPapers blocks this signal while it
    // rebuilds the list, so the index -1 of an emptied list does not arrive here as an invalid
    // size.
    connect(m_papers, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_working.setPageSize(m_papers->itemData(index).value<QPageSize>());
    });
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("サイズ(&Z):"), m_papers);
    return group;
}

QWidget *PrintSetupDialog::createOrientationGroup()
{
    auto *group = new QGroupBox(QStringLiteral("印刷の向き"), this);
    m_portrait = new QRadioButton(QStringLiteral("縦(&O)"), group);
    m_portrait->setObjectName(QStringLiteral("optPortrait"));
    m_landscape = new QRadioButton(QStringLiteral("横(&A)"), group);
    m_landscape->setObjectName(QStringLiteral("optLandscape"));
    // Watching one button is enough: the two share a parent and exclude each other, so choosing
    // either toggles this one.
    connect(m_landscape, &QRadioButton::toggled, this, [this](bool landscape) {
        m_working.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    });
    auto *column = new QVBoxLayout(group);
    column->addWidget(m_portrait);
    column->addWidget(m_landscape);
    return group;
}

// The paper stays when the new printer has it; otherwise the printer's own default comes.
void PrintSetupDialog::choosePrinter(const QString &name)
{
    // Taken before the switch, which can change the working copy's layout.
    const QPageLayout kept = m_working.pageLayout();
    m_working.setOutputFormat(QPrinter::NativeFormat); // it may have been printing to a file
    m_working.setPrinterName(name);
    const QList<QPageSize> sizes = pageSizesOf(m_working);
    // Compared by dimensions, not by name: A4 stays A4 even if the new queue calls it something
    // else. An empty list matches nothing, so the queue's default is taken.
    const bool paperKept = std::any_of(sizes.begin(), sizes.end(),
                                       [&](const QPageSize &size) { return size.isEquivalentTo(kept.pageSize()); });
    m_working.setPageSize(paperKept ? kept.pageSize() : QPrinterInfo::printerInfo(name).defaultPageSize());
    // Paper size and orientation are carried over from the old layout; its margins are not.
    m_working.setPageOrientation(kept.orientation());
    showPapers();
}

void PrintSetupDialog::showPapers()
{
    // Clearing the list and adding the first entry both move the current index. Unblocked, that
    // would overwrite the working copy's paper with whatever entry came first.
    const QSignalBlocker blocker(m_papers);
    m_papers->clear();
    const QPageSize current = m_working.pageLayout().pageSize();
    QList<QPageSize> sizes = pageSizesOf(m_working);
    if (sizes.isEmpty()) // a printer that lists none still prints on what it has
        sizes.append(current);
    for (const QPageSize &size : std::as_const(sizes)) {
        m_papers->addItem(size.name(), QVariant::fromValue(size));
        // By dimensions again; of several entries with the same size the last one ends up
        // selected.
        if (size.isEquivalentTo(current))
            m_papers->setCurrentIndex(m_papers->count() - 1);
    }
}

void PrintSetupDialog::showOrientation()
{
    // Only this button's signal writes to the working copy, so only this one is blocked.
    const QSignalBlocker blocker(m_landscape);
    const bool landscape = m_working.pageLayout().orientation() == QPageLayout::Landscape;
    m_landscape->setChecked(landscape);
    // Both calls are needed: an exclusive button that is checked does not uncheck itself. Going
    // from landscape to portrait, it is this call with true that clears the other button.
    m_portrait->setChecked(!landscape);
}

void PrintSetupDialog::showProperties()
{
    // Qt's dialog also works on the working copy, so what is accepted in it can still be dropped
    // with this dialog's Cancel.
    QPageSetupDialog dialog(&m_working, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    showPapers();
    showOrientation();
}

void PrintSetupDialog::accept()
{
    // The printer is switched only if it really differs, since setting it again could disturb its
    // other settings. A working copy still on PDF skips this: it began so because the caller's
    // printer was not native, and choosePrinter only ever leads to native output.
    if (m_working.outputFormat() == QPrinter::NativeFormat
        && (m_printer.outputFormat() != QPrinter::NativeFormat || m_printer.printerName() != m_working.printerName())) {
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(m_working.printerName());
    }
    // Last, because switching the printer above can replace the layout.
    m_printer.setPageLayout(m_working.pageLayout());
    QDialog::accept();
}
