#include "taxwindows.h"

#include "employee_tax/annual.h"
#include "employee_tax/daily.h"
#include "employee_tax/monthly.h"
#include "employee_tax/weekly.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/qtext.h"

namespace nettar {

namespace {

Message dateMessage(const std::string& text) { return {q(IncorrectDateTitle), q(text), Message::Icon::Stop}; }

// The range messages of the start and end date fields; the end date's quotes
// the start date as its field shows it.
void setDateMessages(CalculatorWindow* w) {
    DateField* start = w->dateField("start_date");
    w->dateField("start_date")->setRangeMessage([] { return dateMessage(startDateRangeMessage()); });
    w->dateField("end_date")->setRangeMessage(
        [start] { return dateMessage(endDateRangeMessage(start->text().toStdString())); });
}

template <class Model>
CalculatorWindow* create(AppContext& context, const WindowSpec& window, QWidget* parent) {
    return new CalculatorWindow(context, window, makeCalculation<Model>(), parent);
}

}  // namespace

CalculatorWindow* createAnnualWindow(AppContext& context, QWidget* parent) {
    auto* w = create<AnnualModel>(context, {"frmAnnual", "Annual", PrintPanel::Variant::EmployeeTax}, parent);
    setDateMessages(w);
    linkDates(w->dateField("start_date"), w->dateField("end_date"));
    w->Calculate();
    return w;
}

CalculatorWindow* createMonthlyWindow(AppContext& context, QWidget* parent) {
    auto* w = create<MonthlyModel>(context, {"frmMonthly", "Monthly", PrintPanel::Variant::EmployeeTax}, parent);
    setDateMessages(w);
    w->Calculate();
    return w;
}

CalculatorWindow* createWeeklyWindow(AppContext& context, QWidget* parent) {
    auto* w = create<WeeklyModel>(context, {"frmWeekly", "Weekly", PrintPanel::Variant::EmployeeTax}, parent);
    w->Calculate();
    return w;
}

CalculatorWindow* createDailyWindow(AppContext& context, QWidget* parent) {
    auto* w = create<DailyModel>(context, {"frmDaily", "Daily", PrintPanel::Variant::EmployeeTax}, parent);
    w->Calculate();
    return w;
}

}  // namespace nettar
