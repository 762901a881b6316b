// What the four employee-tax windows share: fields built from the model's field
// descriptions, the result fields, the commands (Calculate, Print, Settings,
// OK), the Setup panel of the period windows and the print panel with English
// and Afrikaans prints. Each window supplies the binding of its fields to its
// model and the model's commands.
#pragma once

#include <QHash>
#include <QPointer>

#include <optional>
#include <span>

#include "employee_tax/contributions.h"
#include "engine/fieldspec.h"
#include "engine/printrecord.h"
#include "shell/fields.h"
#include "shell/form.h"

class QGridLayout;
class QVBoxLayout;

namespace nettar {

class AppContext;
class PrintPanel;
class SetupPanel;

class EmployeeTaxForm : public CalculatorForm {
    Q_OBJECT
public:
    NumberField* numberField(const QString& control) const;
    DateField* dateField(const QString& control) const;
    PrintPanel* printPanel() const { return printPanel_; }
    SetupPanel* setupPanel() const { return setupPanel_; }

    // The commands, as their buttons run them.
    void Calculate();
    void Print();
    void Settings();

protected:
    struct Options {
        const char* objectName;
        const char* caption;
        std::span<const FieldSpec> fields;
        std::span<const ResultSpec> results;
        ReportInfo report;
        bool hasSetup = false;         // monthly, weekly, daily
        bool printRecalculates = false;  // monthly: Print checks and calculates first
        // A result shown beside an input instead of in the results column:
        // {result control, input control}.
        const char* const* resultBeside = nullptr;
    };
    EmployeeTaxForm(AppContext& context, const Options& options, QWidget* parent = nullptr);

    // Builds the window; subclasses call it at the end of their constructor,
    // then fill the fields from the model and run Calculate (the load).
    void build();

    // The value-changed event of an input field: store it in the model.
    virtual void storeInput(const FieldSpec& field, double value) = 0;
    // The model's Calculate command.
    virtual std::optional<CheckFailure> calculateModel() = 0;
    // The value of a result field after a calculation.
    virtual double resultValue(const ResultSpec& result) const = 0;
    // The model's print record for the given language and employee name.
    virtual PrintRecord printRecord(std::int16_t language, const std::string& employeeName) = 0;
    // The model's working settings (period windows only).
    virtual void storeSettings(const WorkingSettings&) {}
    // After a successful calculation, before the results are shown.
    virtual void afterCalculate() {}
    // The value a field shows when the window opens (default: the start value).
    virtual double loadValue(const FieldSpec& field) const { return field.start; }

    AppContext& context_;

private:
    void addInputs(QGridLayout* grid);
    void addResults(QGridLayout* grid, int firstRow);
    void showResults();
    void printTo(int destination);
    void fitToContents();

    Options options_;
    QHash<QString, CheckedField*> inputs_;
    QHash<QString, int> inputRows_;
    QHash<QString, NumberField*> resultFields_;
    QPointer<QPushButton> cmdCalculate_, cmdPrint_, cmdSettings_, cmdOk_;
    PrintPanel* printPanel_ = nullptr;
    SetupPanel* setupPanel_ = nullptr;
    QVBoxLayout* panels_ = nullptr;
};

}  // namespace nettar
