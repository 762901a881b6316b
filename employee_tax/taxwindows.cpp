#include "taxwindows.h"

#include "employee_tax/annual.h"
#include "employee_tax/daily.h"
#include "employee_tax/monthly.h"
#include "employee_tax/weekly.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"

namespace nettar {

namespace {

void setDateMessages(CalculatorWindow* w) {
    setTaxYearDateMessages(w->dateField("start_date"), w->dateField("end_date"));
}

template <class Model>
CalculatorWindow* create(AppContext& context, const WindowSpec& window, QWidget* parent) {
    return new CalculatorWindow(context, window, makeCalculation<Model>(), parent);
}

}  // namespace

CalculatorWindow* createAnnualWindow(AppContext& context, QWidget* parent) {
    auto* w = create<AnnualModel>(context, {PrintPanel::Variant::EmployeeTax}, parent);
    setDateMessages(w);
    linkDates(w->dateField("start_date"), w->dateField("end_date"));
    w->calculate();
    return w;
}

CalculatorWindow* createMonthlyWindow(AppContext& context, QWidget* parent) {
    auto* w = create<MonthlyModel>(context, {PrintPanel::Variant::EmployeeTax}, parent);
    setDateMessages(w);
    w->calculate();
    return w;
}

CalculatorWindow* createWeeklyWindow(AppContext& context, QWidget* parent) {
    auto* w = create<WeeklyModel>(context, {PrintPanel::Variant::EmployeeTax}, parent);
    w->calculate();
    return w;
}

CalculatorWindow* createDailyWindow(AppContext& context, QWidget* parent) {
    auto* w = create<DailyModel>(context, {PrintPanel::Variant::EmployeeTax}, parent);
    w->calculate();
    return w;
}

}  // namespace nettar
