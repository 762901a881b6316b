// The model of the four salary-package windows: the Nettar gross-up windows
// (monthly and annual) and the ZarizerOdu forward windows (monthly and
// annual). One model serves all four; the window kind fixes the period,
// the direction and a few texts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fieldtable.h"
#include "engine/printrecord.h"
#include "engine/setup.h"
#include "salary_package/package.h"

namespace nettar {

enum class PackageWindow { NettarMonthly, NettarAnnual, ZarizerOduMonthly, ZarizerOduAnnual };

// What a window's kind fixes.
struct PackageWindowInfo {
    PackagePeriod period;
    PackageDirection direction;
    const char* amountLabel;  // caption of the main amount, also MonAnnSal of the print record
    const char* printTitle;   // MonAnn of the print record
    ReportInfo report;
};

inline constexpr PackageWindowInfo PackageWindows[] = {
    {PackagePeriod::Month, PackageDirection::GrossUp, "Net monthly salary required",
     "Nettar Salary Package Calculation : Monthly",
     {"SalPackage", "\\Nettar.rpt",
      "Nettar2009 Monthly - To export printout click on the suitcase button or goto Calvex Help"}},
    {PackagePeriod::Year, PackageDirection::GrossUp, "Net annual salary required",
     "Nettar Salary Package Calculation : Annual",
     {"SalPackage", "\\Nettar.rpt",
      "Nettar2009 Annual - To export printout click on the suitcase button or goto Calvex Help"}},
    // The two forward layouts' names differ in the case of one letter; both
    // are used as written.
    {PackagePeriod::Month, PackageDirection::Forward, "Total package amount",
     "ZarizerOdu Salary Package Calculation : Monthly",
     {"SalPackage", "\\RaderEri.rpt",
      "ZarizerOdu2009 Monthly - To export printout click on the suitcase button or goto Calvex Help"}},
    {PackagePeriod::Year, PackageDirection::Forward, "Total package amount",
     "ZarizerOdu Salary Package Calculation : Annual",
     {"SalPackage", "\\Radereri.rpt",
      "ZarizerOdu2009 Annual - To export printout click on the suitcase button or goto Calvex Help"}},
};
constexpr const PackageWindowInfo& packageWindowInfo(PackageWindow window) {
    return PackageWindows[static_cast<int>(window)];
}

inline constexpr const char* FringeBenefitsMessage = "Fringe benefits more than salary required!";
inline constexpr const char* PrincipalMembersMessage =
    "Only a maximum of 2 are allowed i.e. Principal member & first beneficiary";
// The refusal of a gross-up whose requirement no cash salary up to
// MaximumCashSalary meets (net pay grows too little, or not at all, with the
// salary under the contribution rates).
std::string unreachableMessage();

// The notes beside the two member counts; they keep their monthly wording in
// the annual windows.
inline constexpr const char* PrincipalMembersNote = "(R570pm each)";
inline constexpr const char* AdditionalBeneficiariesNote = "(R345pm each)";
// The once-off note: the captions before and after numOnceOff.
inline constexpr const char* OnceOffBefore = "(plus a \"once-off\" cost of R";
inline constexpr const char* OnceOffAfter = "for the company car and this does not include fuel, maintenance etc).";

// A copy into the cost-to-company column, made on the value-changed event of
// input `from`: into the read-only field `control` that shows the same value,
// or, when `to` is set, into that input, which the user may overwrite.
struct CostToCompanyCopy {
    const char* from;
    const char* control;
    const char* to;
};

// What a calculation leaves. A calculation that stops early leaves all of it
// at 0, apart from the failure flag.
struct PackageResults {
    PackageFigures figures;  // the last pass
    MedicalSplit medical;
    double grossSalary = 0;  // numGrossSal: the gross salary, or the take-home pay of a forward package
    double totalCost = 0;    // numTotCostComp
    double onceOff = 0;      // numOnceOff: the car's value while the once-off note shows, else 0
    bool failed = false;     // the calculation stopped early
};

class SalaryPackage : public CalculatorModel<PackageInput> {
public:
    static constexpr SetupFields setupFields = SetupFields::SalaryPackage;

    explicit SalaryPackage(PackageWindow window) : window_(window) {}

    SetupRecord settings;
    PackageResults result;

    PackageWindow window() const { return window_; }
    const PackageWindowInfo& info() const { return packageWindowInfo(window_); }

    // The Calculate command. A count of principal members above 2 becomes 2
    // (principalMembersCapped() tells the window to show
    // PrincipalMembersMessage). A main amount of 0 stops the calculation with
    // the failure flag and no message; a gross-up whose travel allowance,
    // fringe benefits and other expenses less the R/A exceed the requirement,
    // or whose requirement no cash salary meets, is refused with its message
    // (no icon). A calculation that stops either way clears every result, so
    // that no earlier figure is shown as its answer, and leaves the inputs as
    // they were. Otherwise the medical deductions become 0 under 65 and the
    // R/A used becomes the R/A deduction of the next calculation.
    std::optional<CheckFailure> calculate();
    // The inputs the last calculation changed: the principal members, the
    // medical deductions, the R/A deduction.
    std::vector<std::string_view> changedInputs() const { return changed_; }
    bool principalMembersCapped() const { return principalMembersCapped_; }

    // The copies into the cost-to-company column of this window.
    std::span<const CostToCompanyCopy> costToCompanyCopies() const;
    // Makes the input-to-input copy of input `key` after its value changed;
    // returns the keys of the inputs it changed.
    std::vector<std::string_view> copyToCostToCompany(std::string_view key);

    // The computed lines of the R/A explanation (Label2(4) under A and
    // Label2(5) under C), in annual figures.
    std::string raExplanationA() const;
    std::string raExplanationC() const;

private:
    PackageWindow window_;
    std::vector<std::string_view> changed_;
    bool principalMembersCapped_ = false;
};

// A window's model: the shared model with its kind's field table and report.
template <PackageWindow W>
class SalaryPackageModel : public SalaryPackage {
public:
    SalaryPackageModel() : SalaryPackage(W) {}

    // Inputs in the order of nettar-calc's keys: age, the main amount, the
    // car, the allowance, the medical inputs, the fringe benefits, the
    // medical deductions, the R/A and its directive, then per other-expense
    // row its description, amount and cost-to-company amount. Results: the
    // cash salary (gross-up only), the deductions and contributions, the
    // gross salary or take-home pay, the total cost, the once-off amount,
    // then working values the window does not show, and the failure flag.
    // The report is the kind's.
    static const ModelTable<SalaryPackageModel> table;
};

using NettarMonthlyModel = SalaryPackageModel<PackageWindow::NettarMonthly>;
using NettarAnnualModel = SalaryPackageModel<PackageWindow::NettarAnnual>;
using ZarizerOduMonthlyModel = SalaryPackageModel<PackageWindow::ZarizerOduMonthly>;
using ZarizerOduAnnualModel = SalaryPackageModel<PackageWindow::ZarizerOduAnnual>;

extern template class SalaryPackageModel<PackageWindow::NettarMonthly>;
extern template class SalaryPackageModel<PackageWindow::NettarAnnual>;
extern template class SalaryPackageModel<PackageWindow::ZarizerOduMonthly>;
extern template class SalaryPackageModel<PackageWindow::ZarizerOduAnnual>;

}  // namespace nettar
