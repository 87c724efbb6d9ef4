#include "platform/json_text.h"

namespace platform::JsonText {

std::optional<std::size_t> FirstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

std::string Excerpt(std::string_view text, std::size_t maxChars) {
    std::size_t cut = text.size();
    if (cut > maxChars) {
        // Cut at a character boundary, so the line stays valid UTF-8.
        cut = maxChars;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    std::string out(text.substr(0, cut));
    // Control characters would reach the terminal that shows the log (escape sequences included).
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (cut < text.size()) out += "… (" + std::to_string(text.size() - cut) + " more bytes)";
    return out;
}

namespace {

template <class Json>
std::string ExcerptOf(const Json& value, std::size_t maxChars) {
    // A long text is cut before it is quoted, so a 100 MB value is never copied whole for one line.
    if (value.is_string())
        return "\"" + Excerpt(value.template get_ref<const std::string&>(), maxChars) + "\"";
    return Excerpt(value.dump(-1, ' ', false, Json::error_handler_t::replace), maxChars);
}

}  // namespace

std::string ValueExcerpt(const nlohmann::json& value, std::size_t maxChars) {
    return ExcerptOf(value, maxChars);
}

std::string ValueExcerpt(const nlohmann::ordered_json& value, std::size_t maxChars) {
    return ExcerptOf(value, maxChars);
}

}  // namespace platform::JsonText
