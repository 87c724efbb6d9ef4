/*
 * Validates the frame around an encoded root record and computes its CRC-32 from a table built at
 * compile time. Encode in the header runs Crc32 over everything written before the checksum;
 * Decode calls CheckFrame first, so the record reader only sees a body whose checksum matched.
 */
#include "core/save/save_file_format.h"

#include <array>
#include <cstdio>

namespace Velmora {

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Bits leave at the low end: each of the eight steps shifts right and folds the polynomial
        // in when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> CRC_TABLE = MakeCrcTable();

std::string Hex(std::uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08x", v);
    return buffer;
}

std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    // Lowest byte first whatever the host order: 01 00 00 00 gives 1. The cast to an unsigned byte
    // stops a char of 0x80 or above from sign-extending into the higher bits.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
    return v;
}

}  // namespace

std::uint32_t SaveFileFormat::Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = CRC_TABLE[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool SaveFileFormat::CheckFrame(std::string_view bytes, std::string_view& body, std::string& reason) {
    // Keeps every read below in range. The shortest size let through is 8 + 4 = 12 bytes, which
    // leaves an empty body.
    if (bytes.size() < HEADER_BYTES + CRC_BYTES) {
        reason = "too short to be a save (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (bytes.substr(0, MAGIC.size()) != MAGIC) {
        reason = "not a save file (wrong magic)";
        return false;
    }
    const std::uint32_t version = ReadU32(bytes, MAGIC.size());
    if (version != VERSION) {
        reason = "save format version " + std::to_string(version) + " is not supported (this build reads " +
                 std::to_string(VERSION) + ")";
        return false;
    }
    const std::size_t crcAt = bytes.size() - CRC_BYTES;
    const std::uint32_t stored = ReadU32(bytes, crcAt);
    const std::uint32_t computed = Crc32(bytes.substr(0, crcAt));
    if (stored != computed) {
        reason = "checksum mismatch (stored " + Hex(stored) + ", computed " + Hex(computed) + ")";
        return false;
    }
    // A view into the caller's bytes, valid only as long as they are. For a 100-byte file crcAt is
    // 96 and the body covers offsets 8 to 95.
    body = bytes.substr(HEADER_BYTES, crcAt - HEADER_BYTES);
    return true;
}

}  // namespace Velmora
