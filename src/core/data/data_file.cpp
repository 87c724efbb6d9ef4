/*
 * Reads a JSON file into one shared tree and hands out DataNode views of it. Each lookup returns a
 * new node with the shared root, a pointer to the child value and a longer path, so a node
 * outlives the one it came from and Fail can name the exact place. The As accessors check type and
 * range before they convert, and the readers that take a key reach them through operator[].
 */
#include "core/data/data_file.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/files.h"
#include "platform/json_text.h"

namespace {
std::string Describe(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}
}  // namespace

void DataNode::Fail(const std::string& problem) const {
    throw DataError(file_ + ": " + (path_.empty() ? "$" : path_) + ": " + problem);
}

DataNode DataNode::operator[](const std::string& key) const {
    if (!value_->is_object()) Fail("expected an object, found " + Describe(*value_));
    auto it = value_->find(key);
    if (it == value_->end()) Fail("missing member \"" + key + "\"");
    return DataNode(root_, &*it, file_, path_ + "." + key);
}

DataNode DataNode::operator[](std::size_t index) const {
    if (!value_->is_array()) Fail("expected an array, found " + Describe(*value_));
    // Indexing a const JSON array past its end is undefined, so the bound has to be checked before
    // the element is touched.
    if (index >= value_->size()) Fail("index " + std::to_string(index) + " is out of range");
    return DataNode(root_, &(*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

// False for a value that is not an object, where operator[] would throw. A member that holds null
// counts as present, so the readers with a fallback then report a wrong type and do not use the
// fallback.
bool DataNode::Has(const std::string& key) const {
    return value_->is_object() && value_->contains(key);
}

std::optional<DataNode> DataNode::Optional(const std::string& key) const {
    if (!Has(key)) return std::nullopt;
    return (*this)[key];
}

std::size_t DataNode::size() const {
    if (!value_->is_array() && !value_->is_object()) Fail("expected an array, found " + Describe(*value_));
    return value_->size();
}

std::vector<std::string> DataNode::Keys() const {
    if (!value_->is_object()) Fail("expected an object, found " + Describe(*value_));
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
    return keys;
}

namespace {
std::string NumberText(double v) {
    // Shortest form that reads back: 200, 0.5, 1e+30.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", v);
    return text;
}
std::string WholeText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}
}  // namespace

// Goes by the value, not by how it is written: 5 and 5.0 both give 5, while 5.5 is refused. The
// range is tested on a double, which holds every int exactly, so a huge 64-bit number is turned
// away before the cast to int could overflow.
int DataNode::AsInt(IntRange range) const {
    double d = 0.0;
    if (value_->is_number_unsigned()) {
        d = static_cast<double>(value_->get<std::uint64_t>());
    } else if (value_->is_number_integer()) {
        d = static_cast<double>(value_->get<std::int64_t>());
    } else if (value_->is_number_float() && std::floor(value_->get<double>()) == value_->get<double>()) {
        d = value_->get<double>();
    } else {
        Fail("expected a whole number, found " + Describe(*value_));
    }
    // Below 1e18 the plain digits and a sign take at most 19 characters and fit WholeText's
    // buffer; something like 1e30 is shown in the short form.
    if (!(d >= range.min && d <= range.max))
        Fail("expected a whole number from " + std::to_string(range.min) + " to " +
             std::to_string(range.max) + ", found " + (std::fabs(d) < 1e18 ? WholeText(d) : NumberText(d)));
    return static_cast<int>(d);
}

float DataNode::AsFloat(FloatRange range) const {
    if (!value_->is_number()) Fail("expected a number, found " + Describe(*value_));
    const double d = value_->get<double>();
    if (!std::isfinite(d)) Fail("expected a finite number");
    // The test runs on the double, before narrowing, so 1e300 is refused here and never reaches
    // the cast to float.
    if (!(d >= range.min && d <= range.max))
        Fail("expected a number from " + NumberText(range.min) + " to " + NumberText(range.max) + ", found " +
             NumberText(d));
    return static_cast<float>(d);
}

bool DataNode::AsBool() const {
    if (!value_->is_boolean()) Fail("expected true or false, found " + Describe(*value_));
    return value_->get<bool>();
}

std::string DataNode::AsString() const {
    if (!value_->is_string()) Fail("expected a string, found " + Describe(*value_));
    return value_->get<std::string>();
}

int DataNode::Int(const std::string& key, int fallback, IntRange range) const {
    return Has(key) ? Int(key, range) : fallback;
}
float DataNode::Float(const std::string& key, float fallback, FloatRange range) const {
    return Has(key) ? Float(key, range) : fallback;
}
bool DataNode::Bool(const std::string& key, bool fallback) const {
    return Has(key) ? Bool(key) : fallback;
}
std::string DataNode::String(const std::string& key, const std::string& fallback) const {
    return Has(key) ? String(key) : fallback;
}

DataNode LoadDataFile(const std::string& assetsDir, const std::string& name) {
    const std::string path = assetsDir + "/" + name;
    std::string reason;
    const auto text = platform::Files::ReadAll(path, &reason);
    if (!text) throw DataError(path + ": cannot be read (" + reason + ")");
    std::optional<nlohmann::json> parsed = platform::JsonText::Parse(*text, reason);
    if (!parsed) throw DataError(path + ": " + reason);
    auto root = std::make_shared<const nlohmann::json>(std::move(*parsed));
    // Taken before the move below empties `root`. Moving the shared_ptr leaves the JSON object
    // where it is, so the pointer stays valid as long as some node holds the root.
    const nlohmann::json* value = root.get();
    return DataNode(std::move(root), value, path, "");
}
