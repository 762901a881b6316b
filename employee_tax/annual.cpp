#include "annual.h"

#include "engine/dates.h"
#include "engine/numbers.h"
#include "engine/scale.h"

namespace nettar {

namespace {

constexpr auto kFields = employeeTaxFields<AnnualInput>(
    {"silgEdit1", "silgEdit2", "silgEdit3", "silgEdit4", "silgEdit8", "silgEdit5", "silgEdit6", "silgEdit7"},
    "Travel allowance received", WholeRands, WholeRands, WholeRands,
    dateFields<AnnualInput>("dtStartDate", "dtEndDate", TaxYearEnd));

constexpr ResultField<AnnualModel> kResults[] = {
    {{"site", "numAns(0)", "SITE", 2}, [](const AnnualModel& m) { return m.result.site; }},
    {{"paye", "numAns(1)", "PAYE", 2}, [](const AnnualModel& m) { return m.result.paye; }},
    {{"total", "numAns(2)", "Total", 2}, [](const AnnualModel& m) { return m.result.total; }},
};

constexpr int kYearDays = 365;

}  // namespace

std::span<const InputField<AnnualInput>> AnnualModel::fields() { return kFields; }
std::span<const ResultField<AnnualModel>> AnnualModel::results() { return kResults; }

AnnualResult AnnualCalc(const AnnualInput& in) {
    AnnualResult r;
    r.medicalAid = medicalAidUsed(in);
    const double medical = r.medicalAid;

    const double d = in.endDate - in.startDate + 1;
    const bool partYear = d < kYearDays;
    auto annualise = [&](double x) { return partYear ? x * kYearDays / d : x; };
    auto prorate = [&](double x) { return d * x / kYearDays; };
    const double rebate = rebateForAge(in.age);
    const double limit = siteLimitForAge(in.age);
    auto floor0 = [](double x) { return x < 0 ? 0.0 : x; };

    double site = 0, paye = 0, total = 0;
    if (in.travelAllowance + in.commissions > 0) {
        // SITE is worked out on the salary alone, so the tax caused by the
        // allowance or the commissions always lands in PAYE.
        const double salaryTax =
            floor0(scaleTax(annualise(in.remuneration - medical - in.pension - in.retirementAnnuity)) - rebate);
        const double siteBase = salaryTax >= limit ? limit : salaryTax;

        const double taxable = annualise(TaxableTravelShare * in.travelAllowance + in.remuneration +
                                         in.commissions - medical - in.pension - in.retirementAnnuity);
        const double with = floor0(intFloor(scaleTax(taxable + in.bonus) - rebate));
        const double without = floor0(intFloor(scaleTax(taxable) - rebate));
        const double bonusTax = with - without;

        total = without;
        site = siteBase + bonusTax >= limit ? limit : siteBase;
        paye = total - site;
        if (partYear) {
            total = prorate(total) + bonusTax;
            if (without + bonusTax <= limit) {
                site = prorate(site) + bonusTax;
                paye = prorate(paye);
            } else {
                site = prorate(site);
                paye = prorate(paye) + bonusTax;
            }
        } else {
            total = total + bonusTax;
            if (total >= limit)
                paye = paye + bonusTax;
            else
                site = site + bonusTax;
        }
    } else {
        const double taxable = annualise(in.remuneration - medical - in.pension - in.retirementAnnuity);
        const double with = floor0(scaleTax(taxable + in.bonus) - rebate);
        const double without = floor0(scaleTax(taxable) - rebate);
        const double bonusTax = with - without;

        total = without;
        if (without + bonusTax >= limit) {
            site = limit;
            paye = without - limit;
        } else {
            site = without;
            paye = 0;
        }
        if (partYear) {
            total = prorate(total) + bonusTax;
            // At equality the part year gives the bonus tax to SITE, the whole
            // year (below) to PAYE: the two tests differ on purpose.
            if (without + bonusTax <= limit) {
                site = prorate(site) + bonusTax;
            } else {
                site = prorate(site);
                paye = prorate(paye) + bonusTax;
            }
        } else {
            total = total + bonusTax;
            if (total >= limit) {
                paye = paye + bonusTax;
            } else {
                site = site + bonusTax;
                paye = 0;
            }
        }
    }
    r.total = floor0(total);
    r.site = floor0(site);
    r.paye = floor0(paye);
    return r;
}

std::optional<CheckFailure> AnnualModel::calculate() {
    if (input.startDate < TaxYearStart || input.startDate > TaxYearEnd)
        return CheckFailure{IncorrectDateTitle, startDateRangeMessage(), "start_date"};
    // The end field's minimum is the start date (date linking), so an end
    // before the start gets the end field's message, which quotes the start.
    if (input.endDate < input.startDate || input.endDate > TaxYearEnd)
        return CheckFailure{IncorrectDateTitle, endDateRangeMessage(input.startDate), "end_date"};
    result = AnnualCalc(input);
    input.medicalAid = result.medicalAid;
    return std::nullopt;
}

PrintRecord AnnualModel::print() const {
    const std::int16_t lang = printOptions.language;
    PrintRecord r;
    r.reserve(31);
    print::addHeader(r, printOptions, "Annual Check", "Jaarlikse Inkomste", input);
    print::addBonus(r, lang, input.bonus);
    print::addTravelReceived(r, lang, "Travel allowance received", "Reistoelae ontvang", input.travelAllowance);
    print::addDeductions(r, lang, input.medicalAid, input.pension, input.retirementAnnuity);
    print::addDates(r, lang, input.startDate, input.endDate);
    print::add(r, "SITE", print::pick(lang, "SITE", "SIBW"));
    print::add(r, "SITENum", result.site);
    print::add(r, "PAYE", print::pick(lang, "PAYE", "LBS"));
    print::add(r, "PAYENum", result.paye);
    print::add(r, "Total", "Total");
    print::add(r, "TotalNum", result.total);
    print::addEnd(r, lang);
    return r;
}

}  // namespace nettar
