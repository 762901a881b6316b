// The print panel of a calculator window: a name box, the language choice of
// the employee-tax windows, and the three commands "P&rint directly to
// printer", "&View/Export report" and "&Cancel". The window supplies its
// print procedure; the panel runs it with the chosen destination under the
// hourglass and hides itself.
#pragma once

#include <functional>

#include "shell/commandpanel.h"
#include "shell/reportengine.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace nettar {

class AppContext;
class TextField;

class PrintPanel : public CommandPanel {
    Q_OBJECT
public:
    enum class Variant {
        EmployeeTax,     // fraPrint: name, "&English print" / "&Afrikaans print"
        SalaryPackage,   // Frame1: taxpayer's name
        VehicleHousing,  // Frame1: employee name; prints in English only
    };

    // `nameFieldName` is the name box's object name: "Text1" unless the window
    // uses another ("Text2" in the company house window, "Text3" in the car
    // allowance window).
    PrintPanel(Variant variant, AppContext& context, QWidget* parent,
               const QString& nameFieldName = QStringLiteral("Text1"));

    Variant variant() const { return variant_; }

    // The window's print procedure (AnnualPrint, SalPackPrint, ...), given
    // the destination the command chose.
    void setPrintProcedure(std::function<void(ReportDestination)> procedure) { procedure_ = std::move(procedure); }

    // The text of the name box; kept while the window is open.
    QString name() const;
    TextField* nameField() const { return name_; }

    // 0 English, 1 Afrikaans: the choice at the last print (employee-tax
    // windows); 0 for the other variants.
    int printLanguage() const { return printLanguage_; }

    // "Include the &working": the report gains a page of the steps of each
    // result. Kept while the window is open.
    bool includeWorking() const;
    QCheckBox* workingBox() const { return working_; }

    // "&Include the what-if chart": the report gains the chart as a page
    // after its own. Shown only in a window that has a chart; kept while the
    // window is open.
    void offerChart();
    bool includeChart() const;
    QCheckBox* chartBox() const { return chart_; }

    QPushButton* printButton() const { return printDirectButton_; }
    QPushButton* viewButton() const { return viewReportButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

public slots:
    // cmdPD / cmdVR: StartPrint to the printer / the report window.
    void printDirectly();
    void viewReport();
    // cmdCancel: hides the panel; nothing is written or printed.
    void cancel();

signals:
    // Emitted with the destination just set, before the print procedure runs.
    void printRequested(int destination);
    // Every keystroke in the name box (the employee-tax windows keep the name).
    void nameChanged(const QString& name);
    void cancelled();

protected:
    // Escape cancels the panel, as its "&Cancel" does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void startPrint(ReportDestination destination);

    Variant variant_;
    AppContext& context_;
    std::function<void(ReportDestination)> procedure_;
    TextField* name_ = nullptr;
    QRadioButton* englishOption_ = nullptr;
    QRadioButton* afrikaansOption_ = nullptr;
    QCheckBox* working_ = nullptr;
    QCheckBox* chart_ = nullptr;
    QPushButton* printDirectButton_ = nullptr;
    QPushButton* viewReportButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    int printLanguage_ = 0;
};

}  // namespace nettar
