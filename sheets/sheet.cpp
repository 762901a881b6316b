#include "sheet.h"

namespace nettar::sheets {

FileKind fileKind(const std::filesystem::path&) { throw SheetError("not written yet"); }
bool Cell::blank() const { return true; }
Cell Cell::ofNumber(double v) { Cell c; c.type = Type::Number; c.number = v; return c; }
Cell Cell::ofText(std::string t) { Cell c; c.type = Type::Text; c.text = std::move(t); return c; }
Cell Cell::ofBoolean(bool b) { Cell c; c.type = Type::Boolean; c.flag = b; return c; }
Cell Cell::ofDate(int serial) { Cell c; c.type = Type::Date; c.number = serial; return c; }
Cell Cell::ofError(std::string why) { Cell c; c.type = Type::Error; c.text = std::move(why); return c; }
std::vector<std::string> sheetNames(const std::filesystem::path&) { throw SheetError("not written yet"); }
Sheet readSheet(const std::filesystem::path&, const std::optional<std::string>&) { throw SheetError("not written yet"); }
std::string cellText(const Cell&) { throw SheetError("not written yet"); }
std::string columnLetters(std::size_t) { throw SheetError("not written yet"); }

}  // namespace nettar::sheets
