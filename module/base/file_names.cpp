/*
 * Turns the own callsign into output file names. Both names turn slashes and backslashes into
 * underscores, and only the Cabrillo base is then trimmed, with a fixed name when nothing is left.
 */
#include "base/file_names.h"

#include "base/replace_all.h"
#include "base/text.h"

namespace stats {
namespace {

std::string WithoutPathSeparators(std::string_view ownCall) {
    return ReplaceAll(ReplaceAll(ownCall, "/", "_"), "\\", "_");
}

} // namespace

std::string UbnFileName(std::string_view ownCall) {
    return WithoutPathSeparators(ownCall) + "-ubn.txt";
}

std::string CabrilloFileBase(std::string_view ownCall) {
    const std::string replaced = WithoutPathSeparators(ownCall);
    // base views into replaced, so replaced must stay a named local until the result string is
    // built from it.
    const std::string_view base = TrimWhiteSpace(replaced);
    return base.empty() ? std::string("ULMAK") : std::string(base);
}

std::string CabrilloFileName(std::string_view ownCall) {
    return CabrilloFileBase(ownCall) + ".cbr";
}

} // namespace stats
