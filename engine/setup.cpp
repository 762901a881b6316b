#include "setup.h"

#include <algorithm>

namespace nettar {

namespace {

using Kind = FieldSpec::Kind;
using Unit = FieldSpec::Unit;

constexpr FieldSpec percent(const char* key, const char* control, const char* label) {
    return {key, control, label, Kind::Decimal, 3, 3, 0, 100, 0, nullptr, Unit::Percent};
}

const SetupField kFields[] = {
    {percent("employee_pension_pct", "numPenContPerc", "Employee pension contribution"), "PensionCont",
     &SetupRecord::PensionCont, -1, true},
    {percent("employer_pension_pct", "numPenPercentage", "Employer's pension contribution"), "EmployerPenCont",
     &SetupRecord::EmployerPenCont, -1, true},
    {percent("employee_uif_pct", "numEmpEUIF", "Employee UIF portion"), "EmployeeUIF", &SetupRecord::EmployeeUIF, 0,
     true},
    {percent("employer_uif_pct", "numEmpRUIF", "Employer UIF portion"), "EmployerUIF", &SetupRecord::EmployerUIF, 1,
     true},
    {percent("skills_levy_pct", "numSkillPercent", "Skills levy"), "SkillLevy", &SetupRecord::SkillLevy, 3, true},
    {percent("employee_provident_pct", "numProvContPerc", "Employee provident contribution"), "ProvCont",
     &SetupRecord::ProvCont, -1, false},
    {percent("employer_provident_pct", "numCCProvContPerc", "Employer's provident contribution"), "EmployerProvCont",
     &SetupRecord::EmployerProvCont, -1, false},
    {{"uif_monthly_limit", "numUIFLimit", "UIF monthly limit", Kind::Whole, 0, 6, 0, 999999, 0, nullptr, Unit::Rand},
     "UIFLimit", &SetupRecord::UIFLimit, 2, false},
};

}  // namespace

std::span<const SetupField> setupFieldTable() { return kFields; }

std::vector<const SetupField*> setupFields(SetupFields which) {
    std::vector<const SetupField*> out;
    if (which == SetupFields::None) return out;
    for (const SetupField& f : kFields)
        if (which == SetupFields::SalaryPackage || f.taxWindowPlace >= 0) out.push_back(&f);
    return out;
}

std::vector<const SetupField*> setupPanelFields(SetupFields which) {
    std::vector<const SetupField*> out = setupFields(which);
    if (which == SetupFields::TaxWindow)
        std::sort(out.begin(), out.end(),
                  [](const SetupField* a, const SetupField* b) { return a->taxWindowPlace < b->taxWindowPlace; });
    return out;
}

const SetupField* findSetupField(std::string_view key) {
    for (const SetupField& f : kFields)
        if (key == f.info.key) return &f;
    return nullptr;
}

}  // namespace nettar
