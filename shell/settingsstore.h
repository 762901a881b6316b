// The stored contribution rates: table "Setup" of the settings database, first
// record only. Opened, used and closed within each call.
#pragma once

#include <QString>

#include <string_view>

namespace nettar {

// The eight fields of the Setup record, as doubles. A new store holds these
// 2008/09 statutory values.
struct SetupRecord {
    double PensionCont = 0;       // employee pension, percent
    double EmployerPenCont = 0;   // employer pension, percent
    double EmployeeUIF = 1;       // percent
    double EmployerUIF = 1;       // percent
    double SkillLevy = 1;         // percent
    double ProvCont = 0;          // employee provident, percent
    double EmployerProvCont = 0;  // employer provident, percent
    double UIFLimit = 12478;      // rands a month
    bool operator==(const SetupRecord&) const = default;
};

// The SetupRecord member of a settings key ("employee_uif_pct") or panel
// control ("numEmpEUIF") of setupFields() (engine/fieldspec.h), which lists
// the fields in record order; nullptr for neither.
double SetupRecord::*setupMember(std::string_view keyOrControl);

// Which fields a window reads and writes: the employee-tax windows use the
// four UIF and levy fields, the salary-package windows all eight.
enum class SetupFields { TaxWindow, SalaryPackage };

class SettingsStore {
public:
    explicit SettingsStore(const QString& path) : path_(path) {}

    struct LoadResult {
        SetupRecord record;  // the defaults where the store could not be read
        QString error;       // empty when the record was read
    };
    // LoadSetup: the fields `which` names are read from the first record; the
    // others keep their defaults. A missing file is created with the defaults;
    // a readable database lacking the table, a field or the record gets it,
    // holding the defaults. A damaged or unreadable file is reported in
    // `error` and left untouched; a field without a usable number (null, text)
    // keeps its default and is named in `error`. Needs no widgets.
    LoadResult load(SetupFields which = SetupFields::SalaryPackage) const;

    // SaveSetup: writes the fields `which` names into the first record, leaving
    // the others as stored. Returns an empty string on success, else a message
    // naming what failed and where; a failed save leaves the file as it was.
    QString save(const SetupRecord& record, SetupFields which) const;

    const QString& path() const { return path_; }

private:
    QString path_;
};

}  // namespace nettar
