#include "xlsxwriter.h"

namespace nettar::sheets {

std::string xlsxBytes(const OutputTable&) { throw SheetError("not written yet"); }
void writeXlsx(const std::filesystem::path&, const OutputTable&) { throw SheetError("not written yet"); }

}  // namespace nettar::sheets
