#include "employeetaxform.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "shell/appcontext.h"
#include "shell/printpanel.h"
#include "shell/reportengine.h"
#include "shell/setuppanel.h"

namespace nettar {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Amount fields carry an "R" beside them; ages, day counts and dates do not,
// nor does the monthly travel allowance, whose caption ends in "R".
bool isAmount(const FieldSpec& f) {
    if (!f.isNumber()) return false;
    const QString key = q(f.key);
    return key != u"age" && !key.endsWith(u"_days") && !q(f.label).endsWith(u" R");
}

WorkingSettings toWorking(const SetupRecord& r) {
    return {r.EmployeeUIF, r.EmployerUIF, r.SkillLevy, r.UIFLimit};
}

}  // namespace

EmployeeTaxForm::EmployeeTaxForm(AppContext& context, const Options& options, QWidget* parent)
    : CalculatorForm(parent), context_(context), options_(options) {
    setObjectName(q(options.objectName));
    setWindowTitle(q(options.caption));
}

void EmployeeTaxForm::build() {
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    left->addLayout(grid);
    addInputs(grid);
    // a rule between what is typed and what the window works out
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    const int ruleRow = grid->rowCount();
    grid->addWidget(rule, ruleRow, 0, 1, 4);
    addResults(grid, ruleRow + 1);
    panels_ = new QVBoxLayout;
    left->addLayout(panels_);
    left->addStretch(1);
    outer->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    cmdCalculate_ = makeButton(QStringLiteral("cmdCalculate"), QStringLiteral("&Calculate"), this);
    cmdPrint_ = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    buttons->addWidget(cmdCalculate_);
    buttons->addWidget(cmdPrint_);
    if (options_.hasSetup) {
        cmdSettings_ = makeButton(QStringLiteral("cmdSettings"), QStringLiteral("&Settings"), this);
        buttons->addWidget(cmdSettings_);
    }
    cmdOk_ = makeButton(QStringLiteral("cmdOk"), QStringLiteral("&OK"), this);
    buttons->addWidget(cmdOk_);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    setDefaultButton(cmdCalculate_);

    connect(cmdCalculate_, &QPushButton::clicked, this, &EmployeeTaxForm::Calculate);
    connect(cmdPrint_, &QPushButton::clicked, this, &EmployeeTaxForm::Print);
    connect(cmdOk_, &QPushButton::clicked, this, &CalculatorForm::closeWindow);

    auto resize = [this] { fitToContents(); };

    if (options_.hasSetup) {
        setupPanel_ = new SetupPanel(SetupFields::TaxWindow, context_, this);
        setupPanel_->hide();
        panels_->addWidget(setupPanel_);
        storeSettings(toWorking(setupPanel_->load()));
        connect(setupPanel_, &SetupPanel::valuesChanged, this,
                [this](const SetupRecord& r) { storeSettings(toWorking(r)); });
        setupPanel_->setCalculate([this] { Calculate(); });
        connect(setupPanel_, &SetupPanel::closed, this, resize);
        connect(cmdSettings_, &QPushButton::clicked, this, &EmployeeTaxForm::Settings);
    }

    printPanel_ = new PrintPanel(PrintPanel::Variant::EmployeeTax, context_, this);
    printPanel_->setObjectName(QStringLiteral("fraPrint"));
    printPanel_->hide();
    panels_->addWidget(printPanel_);
    printPanel_->setPrintProcedure([this] {
        const PrintRecord record =
            printRecord(static_cast<std::int16_t>(printPanel_->printLanguage()), printPanel_->name().toStdString());
        if (!WritePrintRecord(context_, this, q(options_.report.table), record)) return;
        LaunchReport(context_, this, q(options_.report.reportFile), q(options_.report.title));
    });
    connect(printPanel_, &PrintPanel::closed, this, resize);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EmployeeTaxForm::addInputs(QGridLayout* grid) {
    int row = 0;
    for (const FieldSpec& f : options_.fields) {
        const QString control = q(f.control);
        grid->addWidget(makeLabel(q(f.label), this, QStringLiteral("lbl_") + control), row, 0);
        if (isAmount(f)) grid->addWidget(makeLabel(QStringLiteral("R"), this), row, 1);
        CheckedField* field = nullptr;
        if (f.kind == FieldSpec::Kind::Date) {
            auto* date = new DateField(control, static_cast<int>(f.minimum), static_cast<int>(f.maximum), this);
            date->setDateValue(static_cast<int>(loadValue(f)));
            connect(date, &DateField::valueChanged, this,
                    [this, &f](int serial) { storeInput(f, static_cast<double>(serial)); });
            field = date;
        } else {
            auto* number = new NumberField(control, f.kind == FieldSpec::Kind::Whole ? 0 : f.decimals, f.digits,
                                           f.minimum, f.maximum, this);
            number->setValue(loadValue(f));
            // Decimal amounts show 0 when left empty and keep a non-zero entry
            // in the field's format.
            number->setZeroWhenLeftEmpty(f.kind == FieldSpec::Kind::Decimal);
            connect(number, &NumberField::valueChanged, this, [this, &f](double v) { storeInput(f, v); });
            field = number;
        }
        inputs_.insert(control, field);
        inputRows_.insert(control, row);
        grid->addWidget(field, row, 2);
        ++row;
    }
}

void EmployeeTaxForm::addResults(QGridLayout* grid, int row) {
    for (const ResultSpec& r : options_.results) {
        if (!*r.control) continue;  // a working value the window does not show
        const QString control = q(r.control);
        auto* field = new NumberField(control, r.decimals, 12, NumberField::NoMinimum, NumberField::NoMaximum, this);
        field->setResultField(true);
        resultFields_.insert(control, field);
        if (options_.resultBeside && control == q(options_.resultBeside[0])) {
            // shown in the amount column beside the input it derives from
            grid->addWidget(field, inputRows_.value(q(options_.resultBeside[1])), 3);
            continue;
        }
        grid->addWidget(makeLabel(q(r.label), this, QStringLiteral("lbl_") + control), row, 0);
        grid->addWidget(field, row, 2);
        ++row;
    }
}

void EmployeeTaxForm::fitToContents() {
    // Showing or hiding a panel does not resize the subwindow by itself.
    adjustSize();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->adjustSize();
}

NumberField* EmployeeTaxForm::numberField(const QString& control) const {
    if (auto* f = qobject_cast<NumberField*>(inputs_.value(control))) return f;
    return resultFields_.value(control);
}

DateField* EmployeeTaxForm::dateField(const QString& control) const {
    return qobject_cast<DateField*>(inputs_.value(control));
}

void EmployeeTaxForm::Calculate() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<CheckFailure> failure = calculateModel();
    QApplication::restoreOverrideCursor();
    if (failure) {
        showStop(this, q(failure->title.c_str()), q(failure->text.c_str()));
        const QString focus = q(failure->focusControl.c_str());
        if (QWidget* w = focus == u"cmdCalculate" ? static_cast<QWidget*>(cmdCalculate_.data()) : inputs_.value(focus))
            w->setFocus(Qt::OtherFocusReason);
        return;
    }
    afterCalculate();
    showResults();
}

void EmployeeTaxForm::showResults() {
    for (const ResultSpec& r : options_.results)
        if (NumberField* f = resultFields_.value(q(r.control))) f->setValue(resultValue(r));
}

void EmployeeTaxForm::Print() {
    if (options_.printRecalculates) {
        // The record must match the inputs on the screen: a refused check
        // stops the print.
        const std::optional<CheckFailure> failure = calculateModel();
        if (failure) {
            showStop(this, q(failure->title.c_str()), q(failure->text.c_str()));
            if (QWidget* w = inputs_.value(q(failure->focusControl.c_str()))) w->setFocus(Qt::OtherFocusReason);
            return;
        }
        afterCalculate();
        showResults();
    }
    printPanel_->open();
    fitToContents();
}

void EmployeeTaxForm::Settings() {
    if (!setupPanel_) return;
    setupPanel_->open({cmdOk_, cmdCalculate_, cmdSettings_, cmdPrint_});
    fitToContents();
}

}  // namespace nettar
