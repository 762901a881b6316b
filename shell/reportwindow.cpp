#include "reportwindow.h"

#include <QAction>
#include <QBuffer>
#include <QPdfWriter>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

#include "shell/icons.h"
#include "shell/messages.h"
#include "shell/reportengine.h"
#include "storage/reportfile.h"

namespace nettar {

namespace {

const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                      QPageLayout::Millimeter);

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

ReportWindow::ReportWindow(const QString& html, const QString& title, const QString& documentName,
                           QWidget* parent, ReportPage extraPage)
    : QMainWindow(parent),
      html_(html),
      extraPage_(std::move(extraPage)),
      documentName_(documentName.isEmpty() ? QStringLiteral("Report") : documentName),
      printer_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("ReportWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window ends the program; an open report does not keep it alive.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(title);

    printer_->setPageLayout(kA4);
    printer_->setDocName(documentName_);
    preview_ = new QPrintPreviewWidget(printer_, this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { renderReportWithPage(html_, printer, extraPage_); });
    setCentralWidget(preview_);

    auto* bar = addToolBar(tr("Report"));
    bar->setObjectName(QStringLiteral("reportToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setMovable(false);
    auto add = [&](const char* name, const QString& text, const char* icon, const QKeySequence& keys,
                   auto slot) {
        // The export command is the suitcase the title speaks of.
        const QIcon picture =
            QLatin1String(name) == QLatin1String("actExportPdf") ? suitcaseIcon() : QIcon::fromTheme(QLatin1String(icon));
        auto* action = bar->addAction(picture, text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setToolTip(keys.isEmpty() ? text : text + QStringLiteral(" (") +
                                                       keys.toString(QKeySequence::NativeText) +
                                                       QStringLiteral(")"));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add("actExportPdf", tr("Export to PDF…"), "document-export", QKeySequence(Qt::CTRL | Qt::Key_E),
        &ReportWindow::exportWithDialog);
    add("actPrint", tr("Print…"), "document-print", QKeySequence::Print, &ReportWindow::printWithDialog);
    bar->addSeparator();
    add("actPreviousPage", tr("Previous page"), "go-previous", QKeySequence(Qt::Key_PageUp),
        [this] {
            preview_->setCurrentPage(preview_->currentPage() - 1);
            showPage();
        });
    add("actNextPage", tr("Next page"), "go-next", QKeySequence(Qt::Key_PageDown),
        [this] {
            preview_->setCurrentPage(preview_->currentPage() + 1);
            showPage();
        });
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("pageIndicator"));
    pageLabel_->setContentsMargins(6, 0, 6, 0);
    bar->addWidget(pageLabel_);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &ReportWindow::showPage);
    bar->addSeparator();
    add("actZoomIn", tr("Zoom in"), "zoom-in", QKeySequence::ZoomIn, [this] { preview_->zoomIn(); });
    add("actZoomOut", tr("Zoom out"), "zoom-out", QKeySequence::ZoomOut, [this] { preview_->zoomOut(); });
    add("actFitWidth", tr("Fit width"), "zoom-fit-width", QKeySequence(Qt::CTRL | Qt::Key_1),
        [this] { preview_->fitToWidth(); });
    add("actWholePage", tr("Whole page"), "zoom-fit-best", QKeySequence(Qt::CTRL | Qt::Key_0),
        [this] { preview_->fitInView(); });
    bar->addSeparator();
    add("actClose", tr("Close"), "window-close", QKeySequence(Qt::Key_Escape), [this] { close(); });

    // An A4 page at a readable width, within the screen.
    QSize size(820, 1000);
    if (const QScreen* screen = QApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

QString ReportWindow::pageIndicator() const { return pageLabel_->text(); }

void ReportWindow::showPage() {
    pageLabel_->setText(tr("Page %1 of %2").arg(preview_->currentPage()).arg(preview_->pageCount()));
}

ReportWindow::~ReportWindow() {
    delete preview_;  // before the printer it paints on
    preview_ = nullptr;
    delete printer_;
}

QString ReportWindow::exportPdf(const QString& path) {
    WaitCursor wait;
    if (!extraPage_) return exportReportPdf(html_, path, documentName_);
    const auto failed = [&](const QString& reason) {
        return tr("The report could not be exported to\n%1:\n%2.").arg(QDir::toNativeSeparators(path), reason);
    };
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        if (!buffer.open(QIODevice::WriteOnly)) return failed(tr("the pages could not be drawn"));
        QPdfWriter writer(&buffer);
        writer.setPageLayout(kA4);
        writer.setTitle(documentName_);
        writer.setCreator(QStringLiteral("Nettar 2009"));
        if (!renderReportWithPage(html_, &writer, extraPage_)) return failed(tr("the pages could not be drawn"));
    }
    // As exportReportPdf writes it: whole or not at all, never through a link.
    const ReportFileResult written = writeReportFile(path, pdf, ReplaceFile::RegularFile);
    if (!written.ok()) return failed(written.reason);
    return {};
}

QString ReportWindow::suggestedFileName() const { return reportFileName(documentName_); }

void ReportWindow::exportWithDialog() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = QFileDialog::getSaveFileName(this, tr("Export to PDF"),
                                                QDir(folder).filePath(suggestedFileName()),
                                                tr("PDF files (*.pdf)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    const QString error = exportPdf(path);
    if (!error.isEmpty()) {
        messages().show(this, {tr("Export to PDF"), error, Message::Icon::Warning});
        return;
    }
    statusBar()->showMessage(tr("Exported to %1").arg(QDir::toNativeSeparators(path)), 10000);
}

void ReportWindow::printWithDialog() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(kA4);
    printer.setDocName(documentName_);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print"));
    if (dialog.exec() != QDialog::Accepted) return;
    bool printed = false;
    {
        WaitCursor wait;
        printed = renderReportWithPage(html_, &printer, extraPage_) && printer.printerState() != QPrinter::Error;
    }
    if (!printed)
        messages().show(this, {tr("Print"),
                               tr("The report could not be printed on the printer \"%1\".").arg(printer.printerName()),
                               Message::Icon::Warning});
}

}  // namespace nettar
