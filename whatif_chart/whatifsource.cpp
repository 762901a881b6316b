#include "whatifsource.h"

#include "cli/calculators.h"
#include "engine/setup.h"
#include "registry/calculatorrow.h"
#include "shell/qtext.h"

namespace nettar {

namespace {

// The window's inputs and settings as nettar-calc takes them.
cli::InputValues inputValuesOf(const cli::Calculator& calculator, const Calculation& c) {
    cli::InputValues values(calculator.inputs, calculator.settings);
    for (std::size_t i = 0; i < c.inputs().size(); ++i) {
        if (c.inputs()[i].kind == FieldSpec::Kind::Text)
            values.setText(i, c.text(i));
        else
            values.setNumber(i, c.number(i));
    }
    if (calculator.setupFields != SetupFields::None) {
        const SetupRecord rates = c.settings();
        const std::vector<const SetupField*> fields = setupFields(calculator.setupFields);
        for (std::size_t j = 0; j < fields.size(); ++j)
            values.setNumber(c.inputs().size() + j, rates.*fields[j]->member);
    }
    return values;
}

}  // namespace

bool hasWhatIf(const CalculatorRow& row) {
    const std::string_view name = row.name;
    return name == "annual" || name == "monthly" || name == "weekly" || name == "daily" ||
           name.starts_with("grossup-") || name.starts_with("forward-");
}

WhatIfRange defaultRange(const CalculatorRow&, double amount) {
    return {0, amount > 0 ? 2 * amount : 1000000.0 / 12, 201};
}

ChartData whatIfChart(const CalculatorRow& row, const Calculation& calculation, const WhatIfRange& range,
                      const QString& title) {
    ChartData d;
    d.title = title;
    const FieldSpec& spec = calculation.inputs()[calculation.inputIndex(row.mainAmountKey)];
    d.amountCaption = q(spec.label);
    d.from = range.from;
    d.to = range.to;
    d.series = {ChartSeries::TakeHome, ChartSeries::Tax};
    const cli::Calculator* calculator = cli::findCalculator(row.name);
    cli::InputValues values = inputValuesOf(*calculator, calculation);
    const int key = values.indexOf(row.mainAmountKey);
    const auto at = [&](double amount) {
        ChartPoint p;
        p.amount = amount;
        values.setNumber(static_cast<std::size_t>(key), amount);
        const cli::Outcome o = calculator->run(values, nullptr, false);
        if (o.refusal) {
            p.refused = true;
            p.refusal = q(o.refusal->message);
            return p;
        }
        p.tax = o.results[0];
        p.takeHome = amount - p.tax;
        return p;
    };
    for (int i = 0; i < range.points; ++i)
        d.points.push_back(at(range.from + (range.to - range.from) * i / (range.points - 1)));
    d.current = at(calculation.number(calculation.inputIndex(row.mainAmountKey)));
    return d;
}

}  // namespace nettar
