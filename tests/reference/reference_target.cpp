/*
 * Answers the export interface's set-name and exchange queries: one named set, and only five-digit
 * exchanges are valid.
 */
#include "tests/reference/reference_target.h"

#include "tests/reference/reference_rules.h"

namespace stats::reference {

const char* ReferenceTarget::SetName(int index) {
    return index == 0 ? "Velmora" : "";
}

bool ReferenceTarget::IsValidExchange(std::string_view exchange) {
    return IsFiveDigitExchange(exchange);
}

} // namespace stats::reference
