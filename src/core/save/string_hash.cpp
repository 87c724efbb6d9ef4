/*
 * Hashes a UTF-8 key by the UTF-16 units it would have. NextCodePoint decodes the text, StringHash
 * splits code points above U+FFFF into surrogate pairs and feeds the units in turn to two
 * accumulators, which are combined at the end.
 */
#include "core/save/string_hash.h"

namespace Velmora {

namespace {

constexpr std::uint32_t REPLACEMENT = 0xFFFD;

// Decodes one code point at `pos`, advancing it; malformed sequences become U+FFFD, one byte at a time,
// so any byte string hashes to something stable.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    if (pos + length > text.size()) {
        ++pos;
        return REPLACEMENT;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // Skips only the lead byte, so the bytes after it are decoded on their own: E2 41 42
            // gives U+FFFD, then A, then B.
            ++pos;
            return REPLACEMENT;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, values past the Unicode range and encoded surrogates. C0 80 would
    // decode to 0, below its minimum of 0x80, and so cannot pass for the zero that ends a key.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return REPLACEMENT;
    }
    pos += length;
    return code;
}

}  // namespace

std::int32_t StringHash(std::string_view utf8Text) {
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    std::size_t index = 0;  // position in UTF-16 code units
    const auto feed = [&](std::uint32_t unit) {
        // Even positions go to h1, odd ones to h2. For the key "A", h1 becomes (5381 * 33) ^ 65 =
        // 177636 and h2 stays 5381.
        if (index % 2 == 0)
            h1 = (h1 * 33u) ^ unit;
        else
            h2 = (h2 * 33u) ^ unit;
        ++index;
    };
    std::size_t pos = 0;
    while (pos < utf8Text.size()) {
        const std::uint32_t code = NextCodePoint(utf8Text, pos);
        if (code == 0) break;  // a zero unit ends the key
        if (code >= 0x10000) {
            // U+1F600 gives v = 0xF600, fed as the two units 0xD83D and 0xDE00.
            const std::uint32_t v = code - 0x10000;
            feed(0xD800 + (v >> 10));
            feed(0xDC00 + (v & 0x3FF));
        } else {
            feed(code);
        }
    }
    return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

}  // namespace Velmora
