#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

/// Reading JSON that came from outside the program (saves, settings, recordings, tuning, what a server
/// sends). Everything that reads such text goes through Parse, so no reader meets a document nested
/// deeper than the game's own files ever are: printing, comparing or copying a value walks it
/// recursively, and a file nested 100 000 deep would overflow the stack there.
namespace JsonText {

/// Deeper than any file the game writes or ships (the deepest, a level, nests 7).
inline constexpr int MAX_DEPTH = 64;
/// Characters of a value that a log line shows at most.
inline constexpr std::size_t EXCERPT_CHARS = 120;

/// Byte offset of the first bracket that opens level `maxDepth` + 1, or none when the text stays within
/// `maxDepth` levels. Brackets inside strings do not count.
std::optional<std::size_t> FirstTooDeep(std::string_view text, int maxDepth = MAX_DEPTH);

/// Parses `text` as one JSON document; nothing, with `error` set to a short reason ("not valid JSON (at
/// byte 12)", "nested deeper than 64 levels (at byte 300)"), when it is not valid or nests too deep.
template <class Json = nlohmann::json>
std::optional<Json> Parse(std::string_view text, std::string& error, int maxDepth = MAX_DEPTH) {
    if (const auto at = FirstTooDeep(text, maxDepth)) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels (at byte " + std::to_string(*at) +
                ")";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const typename Json::parse_error& e) {
        error = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
    } catch (const typename Json::exception&) {
        // A number too large for any type comes as a range error, not a parse error.
        error = "not valid JSON (a number is out of range)";
    }
    return std::nullopt;
}

/// At most `maxChars` characters of `text` for a log line, with how much was left out.
std::string Excerpt(std::string_view text, std::size_t maxChars = EXCERPT_CHARS);
/// The same for a value's JSON text.
std::string ValueExcerpt(const nlohmann::json& value, std::size_t maxChars = EXCERPT_CHARS);
std::string ValueExcerpt(const nlohmann::ordered_json& value, std::size_t maxChars = EXCERPT_CHARS);

}  // namespace JsonText

}  // namespace platform
