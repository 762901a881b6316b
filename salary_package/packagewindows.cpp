#include "packagewindows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "salary_package/salarypackage.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/messages.h"
#include "shell/printpanel.h"
#include "shell/qtext.h"
#include "shell/setuppanel.h"

namespace nettar {

namespace {

// The cost-to-company column: the second column of the window's grid.
constexpr int CostColumn = 3;

Message packageMessage(const char* text) { return {QString(), q(text), Message::Icon::None}; }

// The field of input or result `key`.
QWidget* fieldOf(CalculatorWindow* w, std::string_view key) {
    if (w->calculation().findInput(key)) return w->input(key);
    return w->resultField(key);
}

// Takes the caption or unit at (row, column) out of the grid; it belonged to
// a field that has moved.
void dropAt(QGridLayout* grid, int row, int column) {
    QLayoutItem* item = grid->itemAtPosition(row, column);
    if (!item || !item->widget()) return;
    QWidget* widget = item->widget();
    grid->removeWidget(widget);
    delete widget;
}

void dropRow(QGridLayout* grid, int row) {
    for (int column = 0; column < grid->columnCount(); ++column) dropAt(grid, row, column);
}

// Puts `field` at (row, column). The row it leaves, holding then only the
// field's caption and unit, goes too unless `keepOldRow`.
void moveTo(QGridLayout* grid, QWidget* field, int row, int column, bool keepOldRow = false) {
    int oldRow = -1, oldColumn = 0, rowSpan = 0, columnSpan = 0;
    if (const int index = grid->indexOf(field); index >= 0) {
        grid->getItemPosition(index, &oldRow, &oldColumn, &rowSpan, &columnSpan);
        grid->removeWidget(field);
    }
    grid->addWidget(field, row, column);
    if (!keepOldRow && oldRow >= 0 && oldRow != row) dropRow(grid, oldRow);
}

QLabel* labelAt(QGridLayout* grid, int row, int column) {
    QLayoutItem* item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

// The two columns of the window: what the employee gets and pays on the
// left, what the company pays beside it on the right, with the copies that
// the value-changed events make from the one into the other.
void arrangeColumns(CalculatorWindow* w, SalaryPackage& model) {
    QGridLayout* grid = w->fieldsGrid();
    QWidget* area = grid->parentWidget();

    auto* heading = makeLabel(QStringLiteral("Cost to company"), area, QStringLiteral("lblCostToCompany"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, w->rowOf("age"), CostColumn);

    // Each other expense on one line: its description in place of the
    // caption, its amount, and its amount to the company in the cost column.
    // The caption "Other Expenses :" stays once, above the four lines.
    for (int i = 0; i < OtherExpenseRows; ++i) {
        const std::string n = std::to_string(i + 1);
        const int row = w->rowOf("other_expense_" + n);
        dropAt(grid, row, 0);
        moveTo(grid, w->input("other_expense_" + n + "_description"), row, 0, i == 0);
        // The four lines share one caption: a screen reader names each by its line and column.
        const QString line = QStringLiteral("Other expense %1").arg(i + 1);
        w->input("other_expense_" + n + "_description")->setAccessibleName(line + QStringLiteral(": description"));
        w->input("other_expense_" + n)->setAccessibleName(line + QStringLiteral(": amount"));
        w->input("other_expense_" + n + "_company")->setAccessibleName(line + QStringLiteral(": cost to company"));
    }

    const std::pair<const char*, const char*> beside[] = {
        {"car_cost", "car_value"},
        {"employer_medical_aid", "medical_aid"},
        {"employer_pension", "employee_pension"},
        {"employer_provident", "employee_provident"},
        {"uif_employer", "uif_employee"},
    };
    for (const auto& [key, anchor] : beside) moveTo(grid, fieldOf(w, key), w->rowOf(anchor), CostColumn);
    // the skills levy is the company's alone: its row has only the cost column
    moveTo(grid, w->resultField("skills_levy"), w->rowOf("skills_levy"), CostColumn, true);

    for (const CostToCompanyCopy& copy : model.costToCompanyCopies()) {
        NumberField* from = w->numberField(copy.from);
        const int row = w->rowOf(copy.from);
        if (copy.to) {
            // a copy the user may overwrite: an input of the model
            moveTo(grid, w->input(copy.to), row, CostColumn);
            QObject::connect(from, &NumberField::valueChanged, w, [w, &model, key = std::string(copy.from)] {
                for (std::string_view changed : model.copyToCostToCompany(key))
                    w->numberField(changed)->setValue(w->calculation().number(w->calculation().inputIndex(changed)));
            });
        } else {
            // the same amount, shown again in the company's column
            auto* mirror = new NumberField(q(copy.control), from->decimals(), from->digits(), from->minimum(),
                                           from->maximum(), area);
            mirror->setResultField(true);
            mirror->setAccessibleName(from->accessibleName() + QStringLiteral(" (cost to company)"));
            mirror->setValue(from->value());
            grid->addWidget(mirror, row, CostColumn);
            QObject::connect(from, &NumberField::valueChanged, mirror, &NumberField::setValue);
        }
    }

    grid->addWidget(makeLabel(q(PrincipalMembersNote), area, QStringLiteral("lblPMemsNote")),
                    w->rowOf("principal_members"), CostColumn);
    grid->addWidget(makeLabel(q(AdditionalBeneficiariesNote), area, QStringLiteral("lblAddBensNote")),
                    w->rowOf("additional_beneficiaries"), CostColumn);
}

// The R/A directive as the pair of option buttons "&No" (Option3(1), chosen
// at start) and "&Yes" (Option3(0)) beside the R/A deduction.
void addDirectiveOptions(CalculatorWindow* w) {
    QGridLayout* grid = w->fieldsGrid();
    w->input("ra_directive")->hide();
    auto* options = new QWidget(grid->parentWidget());
    options->setObjectName(QStringLiteral("fraRADirective"));
    auto* row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    auto* no = new QRadioButton(QStringLiteral("&No"), options);
    no->setObjectName(QStringLiteral("Option3(1)"));
    auto* yes = new QRadioButton(QStringLiteral("&Yes"), options);
    yes->setObjectName(QStringLiteral("Option3(0)"));
    const std::size_t directive = w->calculation().inputIndex("ra_directive");
    const QString question = q(w->calculation().inputs()[directive].label);
    for (QRadioButton* option : {no, yes}) {
        option->setAccessibleName(spokenChoice(question, option->text()));
        row->addWidget(option);
    }
    row->addStretch(1);
    (w->calculation().number(directive) == RaDirectiveYes ? yes : no)->setChecked(true);
    QObject::connect(yes, &QRadioButton::toggled, w, [w, directive](bool on) {
        w->calculation().setNumber(directive, on ? RaDirectiveYes : RaDirectiveNo);
    });
    grid->addWidget(options, w->rowOf("ra_deduction"), CostColumn);
}

// The once-off note under the total cost: shown, with the car's value, while
// the company pays for the car once rather than each period.
void addOnceOffNote(CalculatorWindow* w, const SalaryPackage& model) {
    QGridLayout* grid = w->fieldsGrid();
    QLabel* before = labelAt(grid, w->rowOf("once_off"), 0);
    before->setObjectName(QStringLiteral("sivbLB1(11)"));
    auto* after = makeLabel(q(OnceOffAfter), grid->parentWidget(), QStringLiteral("sivbLB1(5)"));
    grid->addWidget(after, grid->rowCount(), 0, 1, CostColumn + 1);
    QWidget* amount = w->resultField("once_off");
    auto show = [before, amount, after, &model] {
        const bool on = model.result.onceOff > 0;
        for (QWidget* part : {static_cast<QWidget*>(before), amount, static_cast<QWidget*>(after)})
            part->setVisible(on);
    };
    show();
    QObject::connect(w, &CalculatorWindow::calculated, w, show);
}

// The principal members: a count above 2 is answered with the package's own
// message, whether it is typed (the field refuses it) or reaches Calculate
// (the model takes 2).
void addPrincipalMembersMessage(CalculatorWindow* w, const SalaryPackage& model) {
    w->numberField("principal_members")->setRangeMessage([] { return packageMessage(PrincipalMembersMessage); });
    QObject::connect(w, &CalculatorWindow::calculated, w, [w, &model] {
        if (model.principalMembersCapped()) messages().show(w, packageMessage(PrincipalMembersMessage));
    });
}

// "&R/A Explained" and its panel (Frame4): the three limits of the R/A
// maximum, with the figures of the last calculation under A and C.
void addRaExplanation(CalculatorWindow* w, const SalaryPackage& model) {
    auto* panel = new QGroupBox(QStringLiteral("R/A Explained(Annual Figures Shown)"), w);
    panel->setObjectName(QStringLiteral("Frame4"));
    panel->hide();
    auto* lines = new QVBoxLayout(panel);
    auto line = [panel, lines](int index, const QString& text) {
        QLabel* label = makeLabel(text, panel, QStringLiteral("Label2(%1)").arg(index));
        lines->addWidget(label);
        return label;
    };
    line(0, QStringLiteral("The maximum R/A contribution allowed is the greater between A, B or C."));
    line(1, QStringLiteral("A:  R 3 500 less employee pension contributions "));
    QLabel* underA = line(4, QString());
    line(2, QStringLiteral("B: R 1 750"));
    line(3, QStringLiteral("C: 15% of non-retirement funding income. "));
    QLabel* underC = line(5, QString());
    // Alt+K: the window's own "&OK" stays enabled beside the panel.
    auto* ok = makeButton(QStringLiteral("cmdRAOK"), QStringLiteral("O&K"), panel);
    lines->addWidget(ok, 0, Qt::AlignRight);

    auto fill = [underA, underC, &model] {
        underA->setText(q(model.raExplanationA()));
        underC->setText(q(model.raExplanationC()));
    };
    QPushButton* explain = w->addCommand(QStringLiteral("cmdRAExpl"), QStringLiteral("&R/A Explained"));
    QObject::connect(explain, &QPushButton::clicked, w, [w, panel, fill] {
        fill();
        w->openExtraPanel(panel);
    });
    QObject::connect(ok, &QPushButton::clicked, w, [w, panel] { w->closeExtraPanel(panel); });
    // The figures follow a calculation made while the panel is open.
    QObject::connect(w, &CalculatorWindow::calculated, panel, [panel, fill] {
        if (!panel->isHidden()) fill();
    });
    // The panels show one at a time: the Setup and print panels take its place.
    for (const char* command : {"cmdSettings", "cmdPrint"}) {
        QObject::connect(w->findChild<QPushButton*>(QString::fromLatin1(command)), &QPushButton::clicked, panel,
                         [w, panel] {
                             if (panel->isHidden()) return;
                             if (w->setupPanel()->isHidden() && w->printPanel()->isHidden())
                                 w->closeExtraPanel(panel);
                             else
                                 panel->hide();
                         });
    }
}

template <PackageWindow W>
CalculatorWindow* createPackageWindow(AppContext& context, QWidget* parent) {
    auto calculation = std::make_unique<BoundCalculation<SalaryPackageModel<W>>>();
    // The window owns the calculation, so the model lives as long as the
    // window and its connections.
    SalaryPackage& model = calculation->model;
    auto* w = new CalculatorWindow(context, {PrintPanel::Variant::SalaryPackage}, std::move(calculation), parent);
    arrangeColumns(w, model);
    addDirectiveOptions(w);
    addOnceOffNote(w, model);
    addPrincipalMembersMessage(w, model);
    addRaExplanation(w, model);
    w->Calculate();
    return w;
}

}  // namespace

CalculatorWindow* createNettarMonthlyWindow(AppContext& context, QWidget* parent) {
    return createPackageWindow<PackageWindow::NettarMonthly>(context, parent);
}

CalculatorWindow* createNettarAnnualWindow(AppContext& context, QWidget* parent) {
    return createPackageWindow<PackageWindow::NettarAnnual>(context, parent);
}

CalculatorWindow* createZarizerOduMonthlyWindow(AppContext& context, QWidget* parent) {
    return createPackageWindow<PackageWindow::ZarizerOduMonthly>(context, parent);
}

CalculatorWindow* createZarizerOduAnnualWindow(AppContext& context, QWidget* parent) {
    return createPackageWindow<PackageWindow::ZarizerOduAnnual>(context, parent);
}

}  // namespace nettar
