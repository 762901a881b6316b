#include "vehiclewindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStackedWidget>

#include <string>

#include "benefits/carcomparison.h"
#include "benefits/travelallowance.h"
#include "engine/numbers.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/messages.h"
#include "shell/qtext.h"
#include "storage/appcontext.h"

namespace nettar {

namespace {

double stored(const CalculatorWindow* w, std::string_view key) {
    return w->calculation().number(w->calculation().inputIndex(key));
}

// Puts `replacement` where `widget` stands in its parent's layout.
void putInPlaceOf(QWidget* widget, QWidget* replacement) {
    delete widget->parentWidget()->layout()->replaceWidget(widget, replacement);
}

QLabel* heading(const char* text, QWidget* parent, const char* name) {
    QLabel* label = makeLabel(q(text), parent, q(name));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

NumberField* resultField(const char* name, int decimals, QWidget* parent) {
    auto* f = new NumberField(q(name), decimals, 12, NumberField::NoMinimum, NumberField::NoMaximum, parent);
    f->setResultField(true);
    return f;
}

// A second field that shows what `source` shows (a figure that stands in two
// places of a panel).
NumberField* mirrorOf(NumberField* source, const char* name, QWidget* parent) {
    NumberField* f = resultField(name, source->decimals(), parent);
    f->setAccessibleName(source->accessibleName());
    f->setValue(source->value());
    QObject::connect(source, &NumberField::valueChanged, f, &NumberField::setValue);
    return f;
}

// A row of a result panel: caption, "R" (an amount), field, unit (a distance).
void addRow(QGridLayout* grid, const char* caption, QWidget* field, const char* unit = "", bool rands = false) {
    const int row = grid->rowCount();
    QLabel* label = makeLabel(q(caption), grid->parentWidget(), QStringLiteral("lbl_") + field->objectName());
    label->setBuddy(field);
    // The caption shown here, also where the field was named from another row.
    field->setAccessibleName(spokenCaption(q(caption)));
    grid->addWidget(label, row, 0);
    if (rands) grid->addWidget(makeLabel(QStringLiteral("R"), grid->parentWidget()), row, 1);
    grid->addWidget(field, row, 2);
    if (*unit) grid->addWidget(makeLabel(q(unit), grid->parentWidget()), row, 3);
}

// The records-kept flag as both windows show it: "&No" and "&Yes" option
// buttons beside the caption, in place of the table's check box, which stays
// (hidden) as the flag's field.
class RecordsKeptOptions {
public:
    RecordsKeptOptions(CalculatorWindow* w, const char* caption) {
        box_ = qobject_cast<QCheckBox*>(w->input("records_kept"));
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("fraRecordsKept"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(makeLabel(q(caption), row, QStringLiteral("lblRecordsKept")));
        no_ = new QRadioButton(QStringLiteral("&No"), row);
        no_->setObjectName(QStringLiteral("Option3"));
        yes_ = new QRadioButton(QStringLiteral("&Yes"), row);
        yes_->setObjectName(QStringLiteral("Option4"));
        for (QRadioButton* option : {no_, yes_}) {
            option->setAccessibleName(spokenChoice(q(caption), option->text()));
            layout->addWidget(option);
        }
        layout->addStretch(1);
        putInPlaceOf(box_, row);
        box_->hide();
        show();
        QObject::connect(yes_, &QRadioButton::toggled, box_, &QCheckBox::setChecked);
    }

    QRadioButton* no() const { return no_; }
    QRadioButton* yes() const { return yes_; }
    // Selects the option of the stored flag (after the window showed its
    // stored inputs again).
    void show() { (box_->isChecked() ? yes_ : no_)->setChecked(true); }

private:
    QCheckBox* box_;
    QRadioButton* no_;
    QRadioButton* yes_;
};

// " (if kept)" after the "Business km" caption.
QLabel* addIfKeptNote(CalculatorWindow* w) {
    QLabel* caption = w->inputCaption("business_km");
    auto* pair = new QWidget;
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    putInPlaceOf(caption, pair);
    layout->addWidget(caption);
    QLabel* note = makeLabel(QStringLiteral(" (if kept)"), pair, QStringLiteral("lblIfKept"));
    QSizePolicy keepRoom = note->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    note->setSizePolicy(keepRoom);
    layout->addWidget(note);
    layout->addStretch(1);
    return note;
}

// Wear and tear and lease payments exclude each other: the second amount is
// answered with the message, set back to 0 (so it is not kept) and the field
// gets the focus again.
void enforceSinglePayment(CalculatorWindow* w) {
    const auto guard = [w](NumberField* field, NumberField* other) {
        QObject::connect(field, &NumberField::valueChanged, w, [w, field, other](double value) {
            if (value <= 0 || other->value() <= 0) return;
            messages().show(w, {q(SinglePaymentTitle), q(SinglePaymentMessage), Message::Icon::Stop});
            field->setValue(0);
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();  // what is typed next replaces the 0
        });
    };
    guard(w->numberField("wear_and_tear"), w->numberField("lease_payments"));
    guard(w->numberField("lease_payments"), w->numberField("wear_and_tear"));
}

// ------------------------------------------------------------ travel allowance

class TravelAllowanceWiring : public QObject {
public:
    explicit TravelAllowanceWiring(CalculatorWindow* w)
        : QObject(w), w_(w), options_(w, "Accurate record kept"), note_(addIfKeptNote(w)) {
        ok_ = w->findChild<QPushButton*>(QStringLiteral("cmdOk"));
        linkTheDates();
        enforceSinglePayment(w);
        addResultPanels();
        rememberEntries();

        connect(options_.yes(), &QRadioButton::toggled, this, &TravelAllowanceWiring::showMode);
        // The two modes show different figures in different places: after a
        // switch none are shown until the next calculation, so no figure of
        // one mode stands under the other's captions.
        connect(options_.yes(), &QRadioButton::toggled, w, &CalculatorWindow::clearResults);
        for (const char* key : {"include_fuel", "include_maintenance"})
            connect(qobject_cast<QCheckBox*>(w->input(key)), &QCheckBox::toggled, w, &CalculatorWindow::Calculate);
        // However the window closes, its last inputs are worked into the state.
        connect(w, &CalculatorForm::closing, w, &CalculatorWindow::Calculate);
        w->installEventFilter(this);
        showMode();
    }

protected:
    // The window sees the keys before its fields: Enter calculates and moves
    // on to "&OK", Escape puts back what the field held on entering it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != w_ || event->type() != QEvent::KeyPress || w_->printPanel()->isVisible()) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            memory_->escape();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !qobject_cast<QPushButton*>(QApplication::focusWidget())) {
            if (w_->Calculate()) ok_->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }

private:
    void linkTheDates() {
        DateField* start = w_->dateField("start_date");
        DateField* end = w_->dateField("end_date");
        setTaxYearDateMessages(start, end);
        linkDates(start, end);
    }

    // The period under the dates (in both modes: the dates share the actual
    // costs too), then the result panel of each mode: the deemed cost worked
    // out as fixed cost / distance x days / 365 and the rates per km (No), the
    // actual costs less private use (Yes).
    void addResultPanels() {
        auto* periodRow = new QWidget;
        auto* periodLayout = new QHBoxLayout(periodRow);
        periodLayout->setContentsMargins(0, 0, 0, 0);
        QLabel* periodCaption =
            makeLabel(QStringLiteral("Period (number of days)"), periodRow, QStringLiteral("lblPeriod"));
        periodField_ = w_->takeResultField("period_days");
        periodCaption->setBuddy(periodField_);
        periodField_->setFixedWidth(w_->input("vehicle_value")->sizeHint().width());
        periodLayout->addWidget(periodCaption);
        periodLayout->addWidget(periodField_);
        periodLayout->addStretch(1);
        w_->addPanel(periodRow);

        panels_ = new QStackedWidget;
        panels_->setObjectName(QStringLiteral("panels"));
        panels_->addWidget(deemedCostPanel());
        panels_->addWidget(recordsKeptPanel());
        w_->addPanelBeside(panels_);
    }

    QWidget* deemedCostPanel() {
        auto* panel = new QFrame;
        panel->setObjectName(QStringLiteral("fraNoRecords"));
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        NumberField* business = w_->takeResultField("business_distance");
        NumberField* total = w_->takeResultField("total_distance");
        addRow(grid, "Business distance", business, "Kms.");
        addRow(grid, "Private distance", w_->takeResultField("private_distance"), "Kms.");
        addRow(grid, "Total distance", total, "Kms.");

        auto* fraction = new QWidget(panel);
        fraction->setObjectName(QStringLiteral("fraFixedCost"));
        auto* sum = new QGridLayout(fraction);
        sum->setContentsMargins(0, 0, 0, 0);
        const auto line = [fraction] {
            auto* l = new QFrame(fraction);
            l->setFrameShape(QFrame::HLine);
            return l;
        };
        sum->addWidget(makeLabel(QStringLiteral("Fixed cost"), fraction), 0, 0, 3, 1);
        sum->addWidget(makeLabel(QStringLiteral("R"), fraction), 0, 1);
        sum->addWidget(w_->takeResultField("fixed_cost"), 0, 2);
        sum->addWidget(line(), 1, 2);
        sum->addWidget(mirrorOf(total, "sidbEdit3(4)", fraction), 2, 2);
        sum->addWidget(makeLabel(QStringLiteral("Kms."), fraction), 2, 3);
        sum->addWidget(makeLabel(QStringLiteral("X"), fraction), 1, 3, Qt::AlignCenter);
        sum->addWidget(mirrorOf(periodField_, "silgEdit13(4)", fraction), 0, 4);
        sum->addWidget(line(), 1, 4);
        NumberField* year = resultField("silgEdit13(6)", 0, fraction);
        year->setAccessibleName(QStringLiteral("Days in the year"));
        year->setValue(365);
        sum->addWidget(year, 2, 4);
        sum->addWidget(makeLabel(QStringLiteral("days"), fraction), 0, 5);
        sum->addWidget(makeLabel(QStringLiteral("days"), fraction), 2, 5);
        grid->addWidget(fraction, grid->rowCount(), 0, 1, 4);

        grid->addWidget(makeLabel(QStringLiteral("cents/km"), panel), grid->rowCount(), 2, Qt::AlignRight);
        addRow(grid, "Fixed cost", w_->takeResultField("fixed_cents_per_km"));
        addRow(grid, "Fuel costs", w_->takeResultField("fuel_cents_per_km"));
        addRow(grid, "Maintenance costs", w_->takeResultField("maintenance_cents_per_km"));
        addRow(grid, "Total costs", w_->takeResultField("total_cents_per_km"));
        addRow(grid, "Deduction claim          R", w_->takeResultField("deduction_claim"));
        grid->setColumnStretch(4, 1);
        return panel;
    }

    QWidget* recordsKeptPanel() {
        auto* panel = new QFrame;
        panel->setObjectName(QStringLiteral("fraRecordsKeptResults"));
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        // The distances and the claim stand in the No panel too.
        auto* deemed = panels_->widget(0);
        const auto shownThere = [deemed](const char* control) {
            return deemed->findChild<NumberField*>(q(control));
        };
        NumberField* claim = shownThere("sidbEdit1(4)");
        addRow(grid, "Business Km's", mirrorOf(shownThere("sidbEdit3(0)"), "sidbEdit2(0)", panel));
        addRow(grid, "Private Km's", mirrorOf(shownThere("sidbEdit3(1)"), "sidbEdit2(1)", panel));
        addRow(grid, "Total Km's", mirrorOf(shownThere("sidbEdit3(2)"), "sidbEdit2(2)", panel));
        addRow(grid, "Total costs", w_->takeResultField("total_costs"));
        addRow(grid, "Less private use", w_->takeResultField("private_use"));
        addRow(grid, "Travel expenses", mirrorOf(claim, "sidbEdit2(5)", panel));
        addRow(grid, "Deduction claim", mirrorOf(claim, "sidbEdit2(6)", panel));
        grid->setRowStretch(grid->rowCount(), 1);
        grid->setColumnStretch(4, 1);
        return panel;
    }

    // Field numbers of the Escape pattern; the period (13) is not restored.
    void rememberEntries() {
        // Takes the focus while a field gives up its edit; never a stop of
        // Tab or a click.
        auto* sink = new QLineEdit(w_);
        sink->setObjectName(QStringLiteral("Text2"));
        sink->setFrame(false);
        sink->setReadOnly(true);
        sink->setFocusPolicy(Qt::NoFocus);
        sink->setAccessibleName(QStringLiteral("Restoring the field"));
        sink->setGeometry(0, 0, 1, 1);
        memory_ = new EntryMemory(sink, this);
        memory_->track(1, w_->textField("description"));
        const char* numbered[] = {"vehicle_value", "allowance",          "close_km",          "open_km",
                                  "business_km",   "fuel_oil",           "repairs_maintenance", "insurance_licence",
                                  "other_expenses", "wear_and_tear",     "lease_payments"};
        int number = 2;
        for (const char* key : numbered) memory_->track(number++, w_->numberField(key));
        memory_->track(14, w_->dateField("start_date"));
        memory_->track(15, w_->dateField("end_date"));
        memory_->trackOther(options_.no());
        memory_->trackOther(options_.yes());
        for (QPushButton* b : w_->findChildren<QPushButton*>()) memory_->trackOther(b);
    }

    // The fields each mode can edit and its result panel. A switch does not
    // calculate (the results are cleared instead).
    void showMode() {
        const bool kept = stored(w_, "records_kept") != 0;
        for (const char* key : {"fuel_oil", "repairs_maintenance", "insurance_licence", "other_expenses",
                                "wear_and_tear", "lease_payments"})
            w_->setInputEnabled(key, kept);
        note_->setVisible(!kept);
        panels_->setCurrentIndex(kept ? 1 : 0);
    }

    CalculatorWindow* w_;
    RecordsKeptOptions options_;
    QLabel* note_;
    QPushButton* ok_ = nullptr;
    NumberField* periodField_ = nullptr;
    QStackedWidget* panels_ = nullptr;
    EntryMemory* memory_ = nullptr;
};

// -------------------------------------------------------------- car comparison

// The window shows its figures in whole rands, rounded down; the field keeps
// the figure itself, whatever wrote it.
void showRoundedDown(NumberField* field) {
    const auto floor = [field] {
        const QString text = q(formatNumber(intFloor(field->value()), 0));
        if (field->text() != text) field->setText(text);
    };
    QObject::connect(field, &QLineEdit::textChanged, field, floor);
    floor();
}

class CarComparisonWiring : public QObject {
public:
    explicit CarComparisonWiring(CalculatorWindow* w)
        : QObject(w), w_(w), options_(w, "Accurate record kept (Y/N)") {
        // The include flags are the travel allowance window's check boxes;
        // this window only uses them.
        w->input("include_fuel")->hide();
        w->input("include_maintenance")->hide();
        addIfKeptNote(w);
        enforceSinglePayment(w);
        addResultPanel();
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != w_) return false;
        if (event->type() == QEvent::ParentChange) {
            // Inside the main window the subwindow is what becomes active.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w_->parentWidget()))
                connect(sub, &QMdiSubWindow::windowStateChanged, this,
                        [this](Qt::WindowStates before, Qt::WindowStates now) {
                            if ((now & Qt::WindowActive) && !(before & Qt::WindowActive)) activated();
                        });
        } else if (event->type() == QEvent::WindowActivate && w_->isWindow()) {
            activated();
        }
        return false;
    }

private:
    // Every activation shows the stored inputs again and calculates.
    void activated() {
        w_->showInputs();
        options_.show();
        w_->Calculate();
    }

    void addResultPanel() {
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("fraResults"));
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        const auto figure = [this](const char* key) {
            NumberField* f = w_->takeResultField(key);
            showRoundedDown(f);
            return f;
        };
        const auto headingRow = [grid, panel](const char* text, const char* name) {
            grid->addWidget(heading(text, panel, name), grid->rowCount(), 0, 1, 4);
        };
        addRow(grid, "Present tax commitment", figure("present_tax"), "", true);
        headingRow("Use of Company car", "lblUseOfCompanyCar");
        addRow(grid, "The  taxable amount is", figure("first_car_value"), "", true);
        addRow(grid, "(and for car 2)", figure("second_car_value"), "", true);
        grid->addWidget(makeLabel(QStringLiteral("Assuming fuel and maintenance paid by employer."), panel,
                                  QStringLiteral("lblAssuming")),
                        grid->rowCount(), 0, 1, 4);
        addRow(grid, "Tax commitment (1st)", figure("tax_first_car"), "", true);
        addRow(grid, "Tax commitment (2nd)", figure("tax_second_car"), "", true);
        headingRow("Travel Allowance", "lblTravelAllowance");
        addRow(grid, "Tax commitment", figure("tax_with_allowance"), "", true);
        grid->setColumnStretch(4, 1);
        w_->addPanel(panel);
    }

    CalculatorWindow* w_;
    RecordsKeptOptions options_;
};

// A car window over `calculation` with its `Wiring`, loaded: Calculate runs
// once.
template <class Wiring>
CalculatorWindow* newVehicleWindow(AppContext& context, QWidget* parent, const WindowSpec& window,
                                   std::unique_ptr<Calculation> calculation) {
    auto* w = new CalculatorWindow(context, window, std::move(calculation), parent);
    new Wiring(w);
    w->Calculate();
    return w;
}

}  // namespace

CalculatorWindow* createTravelAllowanceWindow(AppContext& context, QWidget* parent) {
    return newVehicleWindow<TravelAllowanceWiring>(
        context, parent, {PrintPanel::Variant::VehicleHousing, "Text3"},
        makeSharedCalculation<TravelAllowanceModel>(travelAllowanceCells(context.state)));
}

CalculatorWindow* createCarComparisonWindow(AppContext& context, QWidget* parent) {
    return newVehicleWindow<CarComparisonWiring>(
        context, parent, {PrintPanel::Variant::VehicleHousing, "Text2"},
        makeSharedCalculation<CarComparisonModel>(carComparisonCells(context.state)));
}

}  // namespace nettar
