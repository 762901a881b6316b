// The report window: a page view of one filled report with zoom, export to
// PDF and print. It is a top-level window of its own, deleted when closed,
// and does not keep the program running once the main window has closed.
#pragma once

#include <QMainWindow>

#include "shell/reportengine.h"

class QLabel;
class QPrinter;
class QPrintPreviewWidget;

namespace nettar {

class ReportWindow : public QMainWindow {
    Q_OBJECT
public:
    // `documentName` is what the report is called as a document ("Monthly -
    // J. Smith", reportDocumentTitle): the PDF's title, the print job's name
    // and, made safe, the export file name it suggests.
    // `extraPage` (the what-if chart) follows the report's pages on the
    // screen, on paper and in the PDF.
    ReportWindow(const QString& html, const QString& title, const QString& documentName,
                 QWidget* parent = nullptr, ReportPage extraPage = {});
    ~ReportWindow() override;

    const QString& html() const { return html_; }
    // "Page n of m" in the toolbar.
    QString pageIndicator() const;
    QPrintPreviewWidget* preview() const { return preview_; }
    const QString& documentName() const { return documentName_; }
    // The file name the export command suggests: "Monthly - J. Smith.pdf".
    QString suggestedFileName() const;

    // Writes the report to `path` as a PDF; empty on success, else the message
    // (which the toolbar command also shows).
    QString exportPdf(const QString& path);

public slots:
    // The toolbar commands: ask for a file / a printer, then export / print.
    void exportWithDialog();
    void printWithDialog();

private:
    void showPage();

    QString html_;
    ReportPage extraPage_;
    QLabel* pageLabel_ = nullptr;
    QString documentName_;
    QPrinter* printer_;  // the preview's page setup
    QPrintPreviewWidget* preview_;
};

}  // namespace nettar
