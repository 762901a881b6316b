#include "sharedstate.h"

#include "scale.h"

namespace nettar {

void SharedState::InitialiseAll() {
    CompanyCarRecord.reset();
    CompanyHouseRecord.reset();
    ComparisonRecord = ComparisonRecordT{};
    CarDescription.clear();
    CarRecords.reset();
    CurrentCar = 0;
    WorkingCar = TravelCar{};
    TravelResults = nettar::TravelResults{};
    IncludeFuel = 1;
    IncludeMaintenance = 1;
    ScaleTax = 0;
    NetTax = 0;
}

void SharedState::CalcScaleTax() { ScaleTax = scaleTax(TaxableIncome); }

void SharedState::CalcNetTax() {
    ScaleTax = 0;
    NetTax = 0;
    CalcScaleTax();
    NetTax = netTax(TaxableIncome);
}

}  // namespace nettar
