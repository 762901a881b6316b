#include "module1.h"

#include "scale.h"

namespace nettar {

void Module1::InitialiseAll() {
    CompanyCarRecord = CompanyCarRecordT{};
    CompanyHouseRecord = CompanyHouseRecordT{};
    ComparisonRecord = ComparisonRecordT{};
    CarDescription.clear();
    CarRecords = {};
    CurrentCar = 0;
    WorkingCar = CarRecord{};
    TravelResults = TravelResultsRecord{};
    IncludeFuel = 1;
    IncludeMaintenance = 1;
    ScaleTax = 0;
    NetTax = 0;
}

void Module1::CalcScaleTax() { ScaleTax = scaleTax(TaxableIncome); }

void Module1::CalcNetTax() {
    ScaleTax = 0;
    NetTax = 0;
    CalcScaleTax();
    NetTax = netTax(TaxableIncome);
}

}  // namespace nettar
