#include "cellinput.h"

namespace nettar::sheets {

std::optional<double> readAmountText(std::string_view) { throw SheetError("not written yet"); }
InputText inputText(const Cell&, const FieldSpec&) { throw SheetError("not written yet"); }

}  // namespace nettar::sheets
