#include "packagewindows.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "salary_package/salarypackage.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/messages.h"
#include "shell/printpanel.h"
#include "shell/qtext.h"
#include "shell/setuppanel.h"

namespace nettar {

namespace {

using Layout = WindowLayout;

Message packageMessage(const char* text) { return {QString(), q(text), Message::Icon::None}; }

// The two columns of the window: what the employee gets and pays on the
// left, what the company pays beside it on the right. Each other expense
// stands on one line: its description in place of the caption, its amount,
// and its amount to the company beside it; the caption "Other Expenses :"
// stays once, above the four lines.
constexpr Layout::Note kNotes[] = {
    {"age", "Cost to company", "lblCostToCompany", true},
    {"principal_members", PrincipalMembersNote, "lblPMemsNote"},
    {"additional_beneficiaries", AdditionalBeneficiariesNote, "lblAddBensNote"},
};

constexpr Layout::Move kMoves[] = {
    {"other_expense_1_description", "other_expense_1", true, true},
    {"other_expense_2_description", "other_expense_2", true},
    {"other_expense_3_description", "other_expense_3", true},
    {"other_expense_4_description", "other_expense_4", true},
    {"car_cost", "car_value"},
    {"employer_medical_aid", "medical_aid"},
    {"employer_pension", "employee_pension"},
    {"employer_provident", "employee_provident"},
    {"uif_employer", "uif_employee"},
    // the skills levy is the company's alone: its row has only the company's column
    {"skills_levy", "skills_levy", false, true},
    {"other_expense_1_company", "other_expense_1"},
    {"other_expense_2_company", "other_expense_2"},
    {"other_expense_3_company", "other_expense_3"},
    {"other_expense_4_company", "other_expense_4"},
};

// The four lines share one caption: a screen reader names each by its line and column.
constexpr Layout::Spoken kSpoken[] = {
    {"other_expense_1_description", "Other expense 1: description"},
    {"other_expense_1", "Other expense 1: amount"},
    {"other_expense_1_company", "Other expense 1: cost to company"},
    {"other_expense_2_description", "Other expense 2: description"},
    {"other_expense_2", "Other expense 2: amount"},
    {"other_expense_2_company", "Other expense 2: cost to company"},
    {"other_expense_3_description", "Other expense 3: description"},
    {"other_expense_3", "Other expense 3: amount"},
    {"other_expense_3_company", "Other expense 3: cost to company"},
    {"other_expense_4_description", "Other expense 4: description"},
    {"other_expense_4", "Other expense 4: amount"},
    {"other_expense_4_company", "Other expense 4: cost to company"},
};

// The R/A directive as the pair of option buttons "&No" (Option3(1), chosen
// at start) and "&Yes" (Option3(0)) beside the R/A deduction.
constexpr Layout::Options kDirective[] = {
    {"ra_directive", "fraRADirective", "Option3(1)", "Option3(0)", nullptr, "ra_deduction"}};

// The once-off note under the total cost: shown, with the car's value, while
// the company pays for the car once rather than each period.
constexpr Layout::ShownWhileSet kOnceOff{"once_off", "sivbLB1(11)", OnceOffAfter, "sivbLB1(5)"};

// The layout of the windows of the model's direction: the model's copies into the
// company's column are read-only copies of an input, or inputs of their own
// that the user may overwrite (placed by kMoves).
const Layout& packageLayout(const SalaryPackage& model) {
    struct Built {
        std::vector<Layout::Copy> copies;
        Layout layout;
    };
    const auto build = [&model] {
        auto built = std::make_unique<Built>();
        for (const CostToCompanyCopy& copy : model.costToCompanyCopies())
            if (!copy.to) built->copies.push_back({copy.from, copy.control, " (cost to company)"});
        built->layout = {.moves = kMoves,
                         .copies = built->copies,
                         .notes = kNotes,
                         .spoken = kSpoken,
                         .options = kDirective,
                         .shownWhileSet = kOnceOff};
        return built;
    };
    // built once per direction, on the first window of it; the windows keep pointing at it
    static std::unique_ptr<Built> byDirection[2];
    std::unique_ptr<Built>& built = byDirection[model.info().direction == PackageDirection::Forward ? 1 : 0];
    if (!built) built = build();
    return built->layout;
}

// The copies the value-changed events make from an input into the company's
// input beside it.
void copyIntoTheCompanysColumn(CalculatorWindow* w, SalaryPackage& model) {
    for (const CostToCompanyCopy& copy : model.costToCompanyCopies()) {
        if (!copy.to) continue;
        QObject::connect(w->numberField(copy.from), &NumberField::valueChanged, w,
                         [w, &model, key = std::string(copy.from)] {
                             for (std::string_view changed : model.copyToCostToCompany(key))
                                 w->numberField(changed)->setValue(
                                     w->calculation().number(w->calculation().inputIndex(changed)));
                         });
    }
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
    WindowSpec window{PrintPanel::Variant::SalaryPackage};
    window.layout = &packageLayout(model);
    auto* w = new CalculatorWindow(context, window, std::move(calculation), parent);
    copyIntoTheCompanysColumn(w, model);
    addPrincipalMembersMessage(w, model);
    addRaExplanation(w, model);
    w->calculate();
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
