// The four employee-tax windows of the "&TaxCalcs" menu.
#pragma once

#include "employee_tax/bindings.h"
#include "employee_tax/employeetaxform.h"

namespace nettar {

// A window over one of the employee-tax models: its fields address the model's
// inputs and results by their keys.
template <class Model>
class TaxWindow : public EmployeeTaxForm {
public:
    Model model;

protected:
    using EmployeeTaxForm::EmployeeTaxForm;

    void storeInput(const FieldSpec& f, double v) override { setInput(model, f.key, v); }
    std::optional<CheckFailure> calculateModel() override { return model.calculate(); }
    double resultValue(const ResultSpec& r) const override { return nettar::resultValue(model, r.key); }
    double loadValue(const FieldSpec& f) const override { return inputValue(model, f.key); }
    PrintRecord printRecord(std::int16_t language, const std::string& employeeName) override {
        model.printLanguage = language;
        model.employeeName = employeeName;
        return model.print();
    }
    void storeSettings(const WorkingSettings& s) override {
        if constexpr (requires { model.settings; }) model.settings = s;
    }
};

class frmAnnual : public TaxWindow<AnnualModel> {
    Q_OBJECT
public:
    explicit frmAnnual(AppContext& context, QWidget* parent = nullptr);
};

class frmMonthly : public TaxWindow<MonthlyModel> {
    Q_OBJECT
public:
    explicit frmMonthly(AppContext& context, QWidget* parent = nullptr);

protected:
    void afterCalculate() override;
};

class frmWeekly : public TaxWindow<WeeklyModel> {
    Q_OBJECT
public:
    explicit frmWeekly(AppContext& context, QWidget* parent = nullptr);
};

class frmDaily : public TaxWindow<DailyModel> {
    Q_OBJECT
public:
    explicit frmDaily(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace nettar
