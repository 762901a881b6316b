// The batch engine on its own, as a window's worker thread drives it: each
// record's outcome handed over in order, the progress after each record,
// and a cancel flag that stops it between records.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/calculators.h"

using namespace nettar::cli;

namespace {

// Rates from nowhere: the defaults, counting the times they are asked for.
class FixedSettings final : public SettingsSource {
public:
    const nettar::SetupRecord& record() override {
        ++asked;
        if (broken) throw SettingsUnavailable{"the store is broken"};
        return rates;
    }
    nettar::SetupRecord rates;
    int asked = 0;
    bool broken = false;
};

struct Seen {
    std::size_t row;
    bool checked;  // the inputs came with the outcome
    std::optional<std::string> error;
    std::vector<double> results;
    bool hasSteps;
    std::optional<std::string> name;
};

const Calculator& monthly() { return *findCalculator("monthly"); }

}  // namespace

TEST(BatchEngine, HandsEachRecordsOutcomeToTheSinkInOrder) {
    FixedSettings stored;
    std::vector<Seen> seen;
    BatchEngine::Settings settings;
    settings.keep = {"staff"};
    settings.explain = true;
    BatchEngine engine(monthly(), settings, stored, [&](const RecordResult& r) {
        seen.push_back({r.row, r.inputs != nullptr,
                        r.outcome.refusal ? std::optional(r.outcome.refusal->message) : std::nullopt, r.outcome.results,
                        !r.outcome.working.sections().empty(), r.name});
        if (r.inputs) {
            EXPECT_EQ(r.inputs->number("age"), 40);
        }
    });
    EXPECT_TRUE(engine.addJson(R"({"staff":"E1","age":40,"remuneration":10000})"));
    engine.skipRow();  // a blank line keeps its number
    EXPECT_TRUE(engine.addJson(R"({"age":40,"start_date":"31/02/2008"})"));
    EXPECT_TRUE(engine.addJson("not json"));
    EXPECT_TRUE(engine.addUnread(Refusal{"too long", std::nullopt}));
    // The same record without its kept key gives the same figures.
    EXPECT_TRUE(engine.addJson(R"({"remuneration":10000, "age":40})"));

    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(engine.done(), 5u);
    const std::size_t rows[] = {1, 3, 4, 5, 6};
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].row, rows[i]);

    EXPECT_TRUE(seen[0].checked);
    EXPECT_FALSE(seen[0].error);
    EXPECT_EQ(seen[0].results.size(), monthly().results.size());
    EXPECT_TRUE(seen[0].hasSteps);
    EXPECT_EQ(seen[0].name, "E1");
    EXPECT_EQ(seen[4].results, seen[0].results);
    EXPECT_EQ(seen[4].name, std::nullopt);

    EXPECT_FALSE(seen[1].checked);
    EXPECT_EQ(seen[1].error, "\"start_date\" names a day that does not exist: 31/02/2008");
    EXPECT_TRUE(seen[1].results.empty());
    EXPECT_NE(seen[2].error.value_or("").find("The line cannot be read as JSON: "), std::string::npos);
    EXPECT_EQ(seen[3].error, "too long");
}

TEST(BatchEngine, KeepsTheWorkingOnlyWhenAsked) {
    for (const bool explain : {false, true}) {
        FixedSettings stored;
        BatchEngine::Settings settings;
        settings.explain = explain;
        std::vector<double> results;
        bool steps = false;
        BatchEngine engine(monthly(), settings, stored, [&](const RecordResult& r) {
            results = r.outcome.results;
            steps = !r.outcome.working.sections().empty();
        });
        engine.addJson(R"({"age":40,"remuneration":23457})");
        EXPECT_EQ(steps, explain);
        // The figures do not depend on it.
        InputValues values(monthly().inputs, monthly().settings);
        values.setNumber(static_cast<std::size_t>(values.indexOf("age")), 40);
        values.setNumber(static_cast<std::size_t>(values.indexOf("remuneration")), 23457);
        for (std::size_t i = monthly().inputs.size(); i < values.size(); ++i)
            values.setNumber(i, stored.rates.*nettar::findSetupField(values.field(i).key)->member);
        EXPECT_EQ(results, monthly().run(values).results) << explain;
    }
}

TEST(BatchEngine, ReportsProgressAndStopsOnCancel) {
    FixedSettings stored;
    std::atomic<bool> cancel = false;
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    BatchEngine::Settings settings;
    settings.total = 4;
    settings.cancel = &cancel;
    settings.progress = [&](std::size_t done, std::size_t total) { progress.emplace_back(done, total); };
    std::size_t delivered = 0;
    BatchEngine engine(monthly(), settings, stored, [&](const RecordResult& r) {
        ++delivered;
        if (r.row == 2) cancel = true;  // as a Cancel button pressed while record 2 ran
    });
    const std::string record = R"({"remuneration":10000})";
    EXPECT_TRUE(engine.addJson(record));
    EXPECT_TRUE(engine.addJson(record));
    EXPECT_TRUE(engine.cancelled());
    EXPECT_FALSE(engine.addJson(record));
    EXPECT_FALSE(engine.addCells({"1"}));
    EXPECT_EQ(delivered, 2u);
    EXPECT_EQ(engine.done(), 2u);
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 4}, {2, 4}}));
}

TEST(BatchEngine, TakesRowsOfCellsUnderAHeader) {
    struct Case {
        const char* what;
        CsvRow header;
        CsvRow row;
        std::optional<std::string> error;
        bool needsStore;
    };
    const Case cases[] = {
        {"cells", {"name", "age", "remuneration"}, {"Ann", "40", "10000"}, std::nullopt, true},
        {"a blank cell leaves its key out", {"name", "age", "remuneration"}, {"Ann", " ", "10000"}, std::nullopt, true},
        {"a short row", {"name", "age", "remuneration"}, {"Ann", "40"}, "The row has 2 values; the header has 3 keys",
         true},
        {"an unknown key refuses every row", {"name", "agee"}, {"Ann", "40"},
         "Unknown key \"agee\"; monthly takes: age, remuneration, commissions, bonus, travel_allowance, medical_aid, "
         "pension, retirement_annuity, start_date, end_date, employee_uif_pct, employer_uif_pct, skills_levy_pct, "
         "uif_monthly_limit",
         false},
        {"every settings column", {"remuneration", "employee_uif_pct", "employer_uif_pct", "skills_levy_pct",
                                   "uif_monthly_limit"},
         {"10000", "1", "1", "1", "12478"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        FixedSettings stored;
        BatchEngine::Settings settings;
        settings.keep = {"name"};
        std::optional<std::string> error;
        std::optional<std::string> name;
        BatchEngine engine(monthly(), settings, stored, [&](const RecordResult& r) {
            error = r.outcome.refusal ? std::optional(r.outcome.refusal->message) : std::nullopt;
            name = r.name;
        });
        ASSERT_EQ(engine.setHeader(c.header), std::nullopt) << c.what;
        EXPECT_EQ(engine.headerLeavesSettingOut(), c.needsStore) << c.what;
        EXPECT_TRUE(engine.addCells(c.row)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(name, c.header[0] == std::string("name") ? std::optional<std::string>("Ann") : std::nullopt) << c.what;
    }
    FixedSettings stored;
    BatchEngine engine(monthly(), {}, stored, [](const RecordResult&) {});
    EXPECT_EQ(engine.setHeader({"age", "age"}), "the header names the key \"age\" twice");
}

// Stored settings that cannot be used stop the batch where a record needs
// them; a record that gives every settings key never asks.
TEST(BatchEngine, StoredSettingsThatCannotBeUsedStopTheBatch) {
    FixedSettings stored;
    stored.broken = true;
    std::size_t delivered = 0;
    BatchEngine engine(monthly(), {}, stored, [&](const RecordResult&) { ++delivered; });
    EXPECT_TRUE(engine.addJson(
        R"({"remuneration":1,"employee_uif_pct":1,"employer_uif_pct":1,"skills_levy_pct":1,"uif_monthly_limit":1})"));
    EXPECT_THROW(engine.addJson(R"({"remuneration":1})"), SettingsUnavailable);
    EXPECT_EQ(delivered, 1u);
}
