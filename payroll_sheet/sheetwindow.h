// The sheet window: a payroll sheet in an MDI child. The calculator chosen
// from a list, the columns and the keys they feed (changeable), the grid of
// inputs, results and totals, the Working of the selected row, and the
// results saved as CSV or XLSX or written as one PDF report per employee.
// Rows are calculated on a worker thread through the batch engine, each from
// a fresh model; the reports are drawn on a worker too, so the window never
// waits on either.
#pragma once

#include <QFutureWatcher>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

#include "payroll_sheet/payrollsheet.h"
#include "shell/form.h"

class QComboBox;
class QProgressDialog;
class QTableView;
class QTableWidget;

namespace nettar {

class AppContext;
class SheetGrid;
class WorkingPanel;

class SheetWindow : public CalculatorForm {
    Q_OBJECT
public:
    static QString helpTopicName() { return QStringLiteral("payroll-sheet"); }

    // `title`: the file's name (and sheet), shown as the window's title.
    SheetWindow(AppContext& context, SheetTable table, const QString& title, QWidget* parent = nullptr);
    ~SheetWindow() override;

    PayrollSheet& sheet() { return sheet_; }
    QTableView* grid() const { return grid_; }
    SheetGrid* gridModel() const { return model_; }
    QTableWidget* columnsTable() const { return columns_; }
    QComboBox* calculatorChoice() const { return calculator_; }
    WorkingPanel* workingPanel() const { return working_; }

    // Whether rows are being calculated (a test waits for calculated()).
    bool calculating() const { return running_; }

    // The commands after their file or folder was chosen. Save: ".xlsx"
    // writes XLSX, anything else CSV; true when the file was written.
    bool saveResults(const QString& file);
    // Starts the reports of the calculated rows into `folder`, asking once
    // before replacing files already there; reportsDone() when they end.
    void writeReports(const QString& folder);

    // Where the commands ask for their file and folder (tests answer
    // without a dialog); an empty answer cancels.
    using Chooser = std::function<QString(QWidget* parent)>;
    void setSaveFileChooser(Chooser chooser) { chooseSaveFile_ = std::move(chooser); }
    void setReportFolderChooser(Chooser chooser) { chooseFolder_ = std::move(chooser); }

signals:
    // The rows calculated have their figures on the grid.
    void calculated();
    // The reports are done: `written` PDFs; `problems` empty when all went well.
    void reportsDone(int written, const QString& problems);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildColumnsTable();
    void chooseCalculator(int index);
    void mapColumn(int column, int choice);
    void calculatePending();
    void takeCalculated();
    void showWorkingOfCurrentRow();
    void saveResultsAs();
    void reports();

    AppContext& context_;
    PayrollSheet sheet_;
    SheetGrid* model_ = nullptr;
    QComboBox* calculator_ = nullptr;
    QTableWidget* columns_ = nullptr;
    QTableView* grid_ = nullptr;
    WorkingPanel* working_ = nullptr;

    QFutureWatcher<PayrollSheet::Calculated> watcher_;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    bool running_ = false;
    bool fitColumns_ = true;

    struct ReportRun;
    std::unique_ptr<ReportRun> reportRun_;
    QPointer<QProgressDialog> progress_;

    Chooser chooseSaveFile_;
    Chooser chooseFolder_;
};

}  // namespace nettar
