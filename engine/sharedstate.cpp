#include "sharedstate.h"

namespace nettar {

void SharedState::initialiseAll() {
    CompanyCarRecord.reset();
    CompanyHouseRecord.reset();
    ComparisonRecord = ComparisonRecordT{};
    CarDescription.clear();
    CarRecords.reset();
    IncludeFuel = 1;
    IncludeMaintenance = 1;
}

}  // namespace nettar
