#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/save/record_binary.h"

namespace Velmora {

/// The byte layout of the "save" file: magic "TSAV", format version (u32), the root record's fields in
/// their binary form (RecordBinary), then the CRC-32 of every byte before it. Any failed check makes the
/// file unreadable, with a reason; decoding never reads past the end or allocates more than the file holds.
class SaveFileFormat {
public:
    static constexpr std::string_view MAGIC = "TSAV";
    /// Bump when the root record's field list (or a nested one) changes.
    static constexpr std::uint32_t VERSION = 1;
    static constexpr std::size_t HEADER_BYTES = 8;
    static constexpr std::size_t CRC_BYTES = 4;

    /// The whole file for `root`.
    template <class T>
    static std::string Encode(const T& root) {
        ByteWriter out;
        out.PutRaw(MAGIC);
        out.PutU32(VERSION);
        RecordBinary::Write(out, root);
        out.PutU32(Crc32(out.Bytes()));
        return std::move(out.Bytes());
    }

    /// Reads a whole file into `root`; false with `reason` set (and `root` untouched) when any check fails.
    template <class T>
    static bool Decode(std::string_view bytes, T& root, std::string& reason) {
        std::string_view body;
        if (!CheckFrame(bytes, body, reason)) return false;
        ByteReader in(body);
        T result{};
        if (!RecordBinary::Read(in, result)) {
            reason = in.Error();
            return false;
        }
        if (in.Remaining() != 0) {
            reason = std::to_string(in.Remaining()) + " unexpected bytes after the data";
            return false;
        }
        root = std::move(result);
        return true;
    }

    /// The IEEE 802.3 CRC-32 (as zlib computes it).
    static std::uint32_t Crc32(std::string_view bytes);

private:
    /// Checks size, magic, version and checksum; `body` is what lies between header and checksum.
    static bool CheckFrame(std::string_view bytes, std::string_view& body, std::string& reason);
};

}  // namespace Velmora
