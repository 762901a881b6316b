#include "taxwindows.h"

#include "shell/fields.h"

namespace nettar {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

Message dateMessage(const std::string& text) { return {q(IncorrectDateTitle), q(text), Message::Icon::Stop}; }

// The range messages of a start and an end date field; the end date's quotes
// the start date as its field shows it.
void setDateMessages(DateField* start, DateField* end) {
    start->setRangeMessage([] { return dateMessage(startDateRangeMessage()); });
    end->setRangeMessage([start] {
        return dateMessage(endDateRangeMessage(start->text().toStdString()));
    });
}

const char* const kTravelBeside[] = {"numMTAAns", "silgEdit13"};

}  // namespace

frmAnnual::frmAnnual(AppContext& context, QWidget* parent)
    : TaxWindow(context, {"frmAnnual", "Annual", annualFields(), annualResults(), AnnualReport}, parent) {
    build();
    DateField* start = dateField(QStringLiteral("dtStartDate"));
    DateField* end = dateField(QStringLiteral("dtEndDate"));
    setDateMessages(start, end);
    linkDates(start, end);
    Calculate();
}

frmMonthly::frmMonthly(AppContext& context, QWidget* parent)
    : TaxWindow(context,
                {"frmMonthly", "Monthly", monthlyFields(), monthlyResults(), MonthlyReport, true, true, kTravelBeside},
                parent) {
    build();
    setDateMessages(dateField(QStringLiteral("dtMStartDate")), dateField(QStringLiteral("dtMEndDate")));
    Calculate();
}

void frmMonthly::afterCalculate() {
    if (model.medicalFieldCleared) numberField(QStringLiteral("silgEdit15"))->setValue(0);
}

frmWeekly::frmWeekly(AppContext& context, QWidget* parent)
    : TaxWindow(context, {"frmWeekly", "Weekly", weeklyFields(), weeklyResults(), WeeklyReport, true}, parent) {
    build();
    Calculate();
}

frmDaily::frmDaily(AppContext& context, QWidget* parent)
    : TaxWindow(context, {"frmDaily", "Daily", dailyFields(), dailyResults(), DailyReport, true}, parent) {
    build();
    Calculate();
}

}  // namespace nettar
