#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/save/date_time.h"
#include "core/save/record_fields.h"
#include "platform/json_text.h"

namespace Velmora {

/// Teaches the JSON form a member type the field lists do not know. Specialise with
///   static void Write(nlohmann::ordered_json& out, const T& value);
///   static bool Read(const nlohmann::ordered_json& in, T& value);   // false: wrong type, value untouched
template <class T>
struct RecordValue;

/// What went wrong while reading a record: one entry per member that kept its default ("zones[2].id:
/// expected an integer, found string"). In strict mode unknown members are reported too.
struct RecordReadReport {
    bool strict = false;
    std::vector<std::string> problems;

    bool Ok() const { return problems.empty(); }
    /// "first problem (and N more)", for a single log line.
    std::string Summary() const;
};

/// Record <-> JSON, driven by the record's field list: members named as the fields and in their order,
/// enumerations as integers, nested records as objects, arrays as arrays. Reading matches members by
/// name; missing members keep their defaults, unknown ones are ignored, wrongly typed ones keep their
/// defaults and are noted in the report. Nothing here throws.
class RecordJson {
public:
    using Json = nlohmann::ordered_json;

    /// The record as a JSON object.
    template <class T>
    static Json ToJson(const T& record) {
        Json out;
        WriteValue(out, record);
        return out;
    }
    /// The record's JSON text, compact, as stored in the save.
    template <class T>
    static std::string ToText(const T& record) {
        return ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    /// Reads `json` into `record`; members not usable keep the values `record` already had.
    template <class T>
    static void FromJson(const Json& json, T& record, RecordReadReport& report) {
        ReadValue(json, record, std::string(), report);
    }
    /// Parses `text` and reads it into `record`; false (record untouched) when it is not a JSON object.
    template <class T>
    static bool FromText(std::string_view text, T& record, RecordReadReport& report) {
        std::string error;
        const std::optional<Json> parsed = platform::JsonText::Parse<Json>(text, error);
        if (!parsed) {
            report.problems.push_back(error);
            return false;
        }
        const Json& json = *parsed;
        if constexpr (SaveRecord<T>) {
            if (!json.is_object()) {
                report.problems.push_back(std::string("expected an object, found ") + json.type_name());
                return false;
            }
        }
        FromJson(json, record, report);
        return true;
    }

    /// A float as the JSON number with its shortest exact text (0.1f is written 0.1, not 0.100000001).
    static double FloatForJson(float value);

private:
    template <class T>
    static void WriteValue(Json& out, const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            out = value;
        } else if constexpr (std::is_enum_v<T>) {
            WriteValue(out, static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_signed_v<T>)
                out = static_cast<std::int64_t>(value);
            else
                out = static_cast<std::uint64_t>(value);
        } else if constexpr (std::is_same_v<T, float>) {
            out = FloatForJson(value);
        } else if constexpr (std::is_same_v<T, double>) {
            out = value;
        } else if constexpr (std::is_same_v<T, std::string>) {
            out = value;
        } else if constexpr (std::is_same_v<T, DateTime>) {
            out = DateTimeToText(value);
        } else if constexpr (SaveRecord<T>) {
            out = Json::object();
            value.VisitFields(
                [&out](const char* name, const auto& member) { WriteValue(out[name], member); });
        } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
            out = Json::array();
            for (const auto& element : value) {
                Json item;
                WriteValue<typename T::value_type>(item, element);
                out.push_back(std::move(item));
            }
        } else if constexpr (requires(Json & j, const T& v) { RecordValue<T>::Write(j, v); }) {
            RecordValue<T>::Write(out, value);
        } else {
            static_assert(detail::ALWAYS_FALSE<T>,
                          "this member type has no JSON form: specialise RecordValue<T>");
        }
    }

    static void Problem(RecordReadReport& report, const std::string& path, std::string_view expected,
                        const Json& found) {
        report.problems.push_back((path.empty() ? std::string("record") : path) + ": expected " +
                                  std::string(expected) + ", found " + found.type_name());
    }

    template <class I>
    static bool ReadInteger(const Json& in, I& out) {
        if (in.is_number_unsigned()) {
            const auto v = in.get<std::uint64_t>();
            if (!std::in_range<I>(v)) return false;
            out = static_cast<I>(v);
            return true;
        }
        if (in.is_number_integer()) {
            const auto v = in.get<std::int64_t>();
            if (!std::in_range<I>(v)) return false;
            out = static_cast<I>(v);
            return true;
        }
        if (in.is_number_float()) {
            // Hand-edited files write 3.0 for 3; anything with a fraction is not an integer.
            const double d = in.get<double>();
            if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9.0e15) return false;
            const auto v = static_cast<std::int64_t>(d);
            if (!std::in_range<I>(v)) return false;
            out = static_cast<I>(v);
            return true;
        }
        return false;
    }

    template <class T>
    static void ReadValue(const Json& in, T& value, const std::string& path, RecordReadReport& report) {
        if constexpr (std::is_same_v<T, bool>) {
            if (in.is_boolean())
                value = in.get<bool>();
            else
                Problem(report, path, "a boolean", in);
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (ReadInteger(in, raw))
                value = static_cast<T>(raw);
            else
                Problem(report, path, "an integer (enumeration)", in);
        } else if constexpr (std::is_integral_v<T>) {
            if (!ReadInteger(in, value)) Problem(report, path, "an integer in range", in);
        } else if constexpr (std::is_floating_point_v<T>) {
            // A number the field cannot hold (7.7e40 for a float) would turn into infinity, which JSON
            // cannot write back: the saved record would never load again.
            if (!in.is_number()) {
                Problem(report, path, "a number", in);
            } else if (const double d = in.get<double>();
                       std::isfinite(d) &&
                       std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())) {
                value = static_cast<T>(d);
            } else {
                report.problems.push_back(path + ": " + in.dump() + " is out of range for this number");
            }
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (in.is_string())
                value = in.get<std::string>();
            else
                Problem(report, path, "a string", in);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            if (in.is_string()) {
                if (auto parsed = DateTimeFromText(in.get<std::string>()))
                    value = *parsed;
                else
                    report.problems.push_back(
                        path + ": not a date-time: " + platform::JsonText::Excerpt(in.get<std::string>()));
            } else if (std::int64_t count = 0; ReadInteger(in, count)) {
                value = DateTimeFromCount(count);
            } else {
                Problem(report, path, "a date-time", in);
            }
        } else if constexpr (SaveRecord<T>) {
            if (!in.is_object()) {
                Problem(report, path, "an object", in);
                return;
            }
            const std::string prefix = path.empty() ? std::string() : path + ".";
            std::vector<std::string_view> names;
            value.VisitFields([&](const char* name, auto& member) {
                names.push_back(name);
                const auto it = in.find(name);
                if (it != in.end()) ReadValue(*it, member, prefix + name, report);
            });
            if (report.strict) {
                for (const auto& item : in.items()) {
                    bool known = false;
                    for (std::string_view name : names) known = known || name == item.key();
                    if (!known) report.problems.push_back(prefix + item.key() + ": unknown member");
                }
            }
        } else if constexpr (detail::IsVector<T>::value) {
            if (!in.is_array()) {
                Problem(report, path, "an array", in);
                return;
            }
            T result;
            result.reserve(in.size());
            for (std::size_t i = 0; i < in.size(); ++i) {
                typename T::value_type item{};
                ReadValue(in[i], item, path + "[" + std::to_string(i) + "]", report);
                result.push_back(std::move(item));
            }
            value = std::move(result);
        } else if constexpr (detail::IsStdArray<T>::value) {
            if (!in.is_array()) {
                Problem(report, path, "an array", in);
                return;
            }
            if (in.size() != value.size())
                report.problems.push_back(path + ": expected " + std::to_string(value.size()) +
                                          " elements, found " + std::to_string(in.size()));
            for (std::size_t i = 0; i < in.size() && i < value.size(); ++i)
                ReadValue(in[i], value[i], path + "[" + std::to_string(i) + "]", report);
        } else if constexpr (requires(const Json& j, T& v) { RecordValue<T>::Read(j, v); }) {
            if (!RecordValue<T>::Read(in, value)) report.problems.push_back(path + ": unusable value");
        } else {
            static_assert(detail::ALWAYS_FALSE<T>,
                          "this member type has no JSON form: specialise RecordValue<T>");
        }
    }
};

}  // namespace Velmora
