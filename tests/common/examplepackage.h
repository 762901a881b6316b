// The salary package of the worked examples, for the package model's tests
// and nettar-calc's: a month with a car, an allowance, medical aid on both
// sides, fringe benefits, medical deductions, an R/A and one other expense.
#pragma once

#include <cstdint>

#include "salary_package/salarypackage.h"

namespace nettar::test {

inline PackageInput exampleMonth(std::int16_t age = 40) {
    PackageInput in;
    in.age = age;
    in.amount = 15000;
    in.carValue = 200000;
    in.travelAllowance = 2000;
    in.medicalAid = 500;
    in.principalMembers = 1;
    in.additionalBeneficiaries = 1;
    in.employerMedicalAid = 1500;
    in.otherFringeBenefits = 300;
    in.medicalDeductions = 400;
    in.raDeduction = 1000;
    in.otherExpenseText1 = "Cellphone";
    in.otherExpense1 = 250;
    in.otherExpenseCompany1 = 300;
    return in;
}

}  // namespace nettar::test
