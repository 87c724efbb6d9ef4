/*
 * Builds the one-line digest of read problems and widens floats to doubles that print briefly.
 */
#include "core/save/record_json.h"

namespace Velmora {

std::string RecordReadReport::Summary() const {
    if (problems.empty()) return "no problems";
    std::string text = problems.front();
    if (problems.size() > 1) text += " (and " + std::to_string(problems.size() - 1) + " more)";
    return text;
}

double RecordJson::FloatForJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = static_cast<double>(value);
    // Parsing the shortest float text as a double yields the double nearest that decimal, without
    // stray digits.
    std::from_chars(buffer, written.ptr, result);
    return result;
}

}  // namespace Velmora
