/*
 * Shows a job's pages in a QPrintPreviewWidget, with a toolbar to page, zoom, print and close. The
 * widget asks for its pages with paintRequested, which runs drawPages on the given printer, and
 * previewChanged then refreshes the page number. The print button prints nothing here: it sets a
 * flag and accepts, and the caller reads the flag once exec has returned.
 */
#include "qtprint/printpreviewdialog.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// One click scales by this factor and the opposite click divides by it: three clicks in give about
// 1.95 times the size, and three out lead back.
constexpr qreal kZoomStep = 1.25;
}

PrintPreviewDialog::PrintPreviewDialog(QPrinter &printer, std::function<void(QPrinter *)> drawPages, QWidget *owner)
    : QDialog(owner), m_preview(new QPrintPreviewWidget(&printer, this)), m_pageNumber(new QLabel(this))
{
    setObjectName(QStringLiteral("dlgPrintPreview"));
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    m_preview->setObjectName(QStringLiteral("picPreview"));
    m_pageNumber->setObjectName(QStringLiteral("lblPage"));
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, std::move(drawPages));
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewDialog::showPageNumber);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Needs the layout made above, and comes before the preview is added so that the toolbar
    // stands on top.
    addActions();
    layout->addWidget(m_preview, 1);
    resize(800, 900);
}

void PrintPreviewDialog::addActions()
{
    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto add = [&](const char *name, const QString &caption, const char *icon, auto handler) {
        QAction *action = tools->addAction(QIcon::fromTheme(QLatin1String(icon)), caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add("actPreviewPrint", QStringLiteral("印刷(&P)"), "document-print", [this] {
        // Set before accept, so that it already holds when exec returns; the other ways of closing
        // leave it false.
        m_printRequested = true;
        accept();
    });
    tools->addSeparator();
    add("actPreviousPage", QStringLiteral("前のページ"), "go-previous", [this] { turnPage(-1); });
    tools->addWidget(m_pageNumber);
    add("actNextPage", QStringLiteral("次のページ"), "go-next", [this] { turnPage(1); });
    tools->addSeparator();
    add("actZoomOut", QStringLiteral("縮小"), "zoom-out", [this] { m_preview->zoomOut(kZoomStep); });
    add("actZoomIn", QStringLiteral("拡大"), "zoom-in", [this] { m_preview->zoomIn(kZoomStep); });
    add("actFitWidth", QStringLiteral("幅に合わせる"), "zoom-fit-width", [this] { m_preview->fitToWidth(); });
    add("actFitPage", QStringLiteral("ページ全体"), "zoom-fit-best", [this] { m_preview->fitInView(); });
    tools->addSeparator();
    add("actPreviewClose", QStringLiteral("閉じる(&C)"), "window-close", [this] { reject(); });
    layout()->addWidget(tools);
}

void PrintPreviewDialog::turnPage(int by)
{
    m_preview->setCurrentPage(m_preview->currentPage() + by);
    // Read back from the widget, so the label shows the page really in view even when the move
    // past the first or last page was not made.
    showPageNumber();
}

void PrintPreviewDialog::showPageNumber()
{
    m_pageNumber->setText(QStringLiteral(" %1 / %2 ").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}
