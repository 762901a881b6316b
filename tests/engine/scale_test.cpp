#include <gtest/gtest.h>

#include "engine/sharedstate.h"
#include "engine/scale.h"

using namespace nettar;

TEST(Scale, BracketEdgesAndRebateFigures) {
    struct Case { double income; double tax; };
    const Case cases[] = {
        {0, 0},
        {46000, 8280},       // exactly the primary rebate
        {60000, 10800},      // less the primary rebate: the SITE limit
        {74000, 13320},      // exactly both rebates
        {122000, 21960},
        {122000.01, 21960.0025},
        {195000, 40210},
        {195001, 40210.3},
        {270000, 62710},
        {380000, 101210},
        {490000, 143010},
        {500000, 147010},
        {-1000, -180},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(scaleTax(c.income), c.tax) << c.income;
}

TEST(Scale, RebatesAndSiteLimitByAge) {
    struct Case { int age; double rebate; double siteLimit; };
    const Case cases[] = {{0, 8280, 2520}, {64, 8280, 2520}, {65, 13320, 0}, {999, 13320, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(rebateForAge(c.age), c.rebate) << c.age;
        EXPECT_EQ(siteLimitForAge(c.age), c.siteLimit) << c.age;
    }
}

TEST(Module1Cells, InitialiseAllResetsEveryGroup) {
    SharedState m;
    EXPECT_EQ(m.CompanyCarRecord.fuelPaidBy, 1);
    EXPECT_EQ(m.CompanyCarRecord.maintenancePaidBy, 1);
    EXPECT_EQ(m.CompanyHouseRecord.furnishing, 0);
    EXPECT_EQ(m.CompanyHouseRecord.powerPaidBy, 0);

    m.CarRecords[1].closeKmReading = 45000;
    m.CarRecords[3].vehicleValue = 150000;
    m.CarDescription = "Golf";
    m.IncludeFuel = 0;
    m.IncludeMaintenance = 0;
    m.CompanyCarRecord = {200000, 2, 2, 12};
    m.CompanyHouseRecord = {100000, 2, 2, 4, 12000, 12};
    m.ComparisonRecord = {300000, 150000};

    m.initialiseAll();

    EXPECT_EQ(m.CarRecords[1].closeKmReading, 0);
    EXPECT_EQ(m.CarRecords[3].vehicleValue, 0);
    EXPECT_TRUE(m.CarDescription.empty());
    EXPECT_EQ(m.IncludeFuel, 1);
    EXPECT_EQ(m.IncludeMaintenance, 1);
    EXPECT_EQ(m.CompanyCarRecord, (CompanyCarInput{0, 1, 1, 0}));
    EXPECT_EQ(m.CompanyHouseRecord, (CompanyHouseInput{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.ComparisonRecord.Income, 0);
}
