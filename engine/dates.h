// Day-serial dates: whole days counted from 30/12/1899 (day 0), as every date
// field and every date rule of the program uses them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nettar {

struct CivilDate {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

int daySerial(const CivilDate& date);
CivilDate civilDate(int serial);

bool isValidDate(int year, int month, int day);

// "dd/mm/yyyy", the form the windows and reports show.
std::string formatDate(int serial);

// Reads "dd/mm/yyyy" (one- or two-digit day and month) or "yyyy-mm-dd";
// nullopt for any other text or a day that does not exist.
std::optional<int> parseDate(std::string_view text);

}  // namespace nettar
