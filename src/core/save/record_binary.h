/*
 * Turns records and their nested members into a flat byte string and back, with the type's field
 * list as the only schema. Writing recurses through VisitFields down to plain values, which
 * ByteWriter appends; reading walks the same fields in the same order and pulls each value from
 * ByteReader. Since the bytes carry no names or type tags, the write and read branches for a type
 * must mirror each other exactly, and a change to one needs the same change in the other.
 * ByteReader's failure state is shared by the whole nested read, so an error deep inside a record
 * stops everything after it.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/save/date_time.h"
#include "core/save/record_fields.h"

namespace Velmora {

/// Appends little-endian values to a byte string.
class ByteWriter {
public:
    void PutU8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void PutU32(std::uint32_t v) {
        // Lowest byte first whatever the host's byte order: 0x01020304 is appended as 04 03 02 01.
        for (int i = 0; i < 4; ++i) PutU8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void PutU64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) PutU8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    /// Length (u32) then the bytes, so an empty string stays an empty string.
    void PutString(std::string_view text) {
        // "ab" becomes 02 00 00 00 61 62; GetString relies on this four-byte prefix.
        PutU32(static_cast<std::uint32_t>(text.size()));
        bytes_.append(text);
    }
    // Adds no length, so the reading side must already know the size it passes to GetRaw.
    void PutRaw(std::string_view raw) { bytes_.append(raw); }

    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

/// Reads what ByteWriter wrote, never past the end: the first failure is kept as `Error()` and every
/// later read fails too, so a decoder can read on and check once.
class ByteReader {
public:
    // Keeps only a view, so the buffer must outlive the reader and any view handed out by GetRaw.
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool GetU8(std::uint8_t& v) {
        if (!Need(1, "a byte")) return false;
        v = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool GetU32(std::uint32_t& v) {
        if (!Need(4, "a 32-bit value")) return false;
        v = 0;
        // The cast to uint8_t comes first because char may be signed: 0xFF would otherwise widen
        // to 0xFFFFFFFF and overwrite the higher bytes. Widening to 32 bits before the shift keeps
        // the top byte out of a signed int.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(bytes_[pos_++])} << (8 * i);
        return true;
    }
    bool GetU64(std::uint64_t& v) {
        if (!Need(8, "a 64-bit value")) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<std::uint8_t>(bytes_[pos_++])} << (8 * i);
        return true;
    }
    bool GetString(std::string& text) {
        std::uint32_t length = 0;
        // Remembered before the prefix is consumed, so the message points at the start of the
        // string rather than at its text.
        const std::size_t at = pos_;
        if (!GetU32(length)) return false;
        // Compared with the bytes left rather than by adding to pos_, so a huge length cannot wrap
        // the sum.
        if (length > Remaining())
            return Fail("text of " + std::to_string(length) + " bytes at byte " + std::to_string(at) +
                        " runs past the end of the file");
        text.assign(bytes_.substr(pos_, length));
        pos_ += length;
        return true;
    }
    /// Reads an element count; a count that could not fit in the bytes left is refused before anything is
    /// allocated for it.
    bool GetCount(std::uint32_t& count, std::size_t minElementBytes) {
        const std::size_t at = pos_;
        if (!GetU32(count)) return false;
        // An empty std::array or a record made only of such members has a minimum of 0, which
        // would divide by zero below.
        if (minElementBytes == 0) minElementBytes = 1;
        // Dividing avoids the overflow that count * minElementBytes could hit. With 10 bytes left
        // and 4-byte elements, 10 / 4 = 2, so a count of 3 is refused.
        if (count > Remaining() / minElementBytes)
            return Fail("count of " + std::to_string(count) + " elements at byte " + std::to_string(at) +
                        " does not fit in the file");
        return true;
    }
    bool GetRaw(std::size_t size, std::string_view& raw) {
        if (!Need(size, "data")) return false;
        raw = bytes_.substr(pos_, size);
        pos_ += size;
        return true;
    }

    // Public so that decoders can report bad content through the same channel as a short buffer.
    // It returns false so callers can write `return Fail(...)`; later reasons are dropped because
    // the first one is the cause.
    bool Fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
        failed_ = true;
        return false;
    }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

private:
    // Every read passes through here before touching bytes_, directly or through GetU32. Checking
    // failed_ first makes a failure permanent, even for a later read small enough to fit.
    bool Need(std::size_t size, const char* what) {
        if (failed_) return false;
        if (Remaining() < size)
            return Fail(std::string("the file ends at byte ") + std::to_string(bytes_.size()) + " where " +
                        what + " was expected");
        return true;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    std::string error_;
};

/// The binary form of a record, driven by its field list: every field in declaration order, with no
/// names; integers little-endian at their own width, floats as their IEEE bits, bools as one byte 0/1,
/// strings and arrays length-prefixed, date-times as the 64-bit nanosecond count, nested records inline.
/// Because names are not stored, changing a stored record's field list changes the format: bump the
/// version of the file that holds it.
class RecordBinary {
public:
    // The bool test must stay ahead of the integral one: bool is an integral type, but
    // make_unsigned_t does not accept it.
    template <class T>
    static void Write(ByteWriter& out, const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            out.PutU8(value ? 1 : 0);
        } else if constexpr (std::is_enum_v<T>) {
            Write(out, static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            using U = std::make_unsigned_t<T>;
            // Shifting the unsigned form gives the two's complement bytes: a 16-bit -2 is 0xFFFE
            // and is written FE FF.
            const auto bits = static_cast<U>(value);
            for (std::size_t i = 0; i < sizeof(T); ++i) out.PutU8(static_cast<std::uint8_t>(bits >> (8 * i)));
        } else if constexpr (std::is_same_v<T, float>) {
            out.PutU32(std::bit_cast<std::uint32_t>(value));
        } else if constexpr (std::is_same_v<T, double>) {
            out.PutU64(std::bit_cast<std::uint64_t>(value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            out.PutString(value);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            out.PutU64(static_cast<std::uint64_t>(DateTimeToCount(value)));
        } else if constexpr (SaveRecord<T>) {
            value.VisitFields([&out](const char*, const auto& member) { Write(out, member); });
        } else if constexpr (detail::IsVector<T>::value) {
            out.PutU32(static_cast<std::uint32_t>(value.size()));
            // Naming value_type makes the elements of a std::vector<bool> convert to bool, even
            // where the library yields a proxy object instead.
            for (const auto& element : value) Write<typename T::value_type>(out, element);
        } else if constexpr (detail::IsStdArray<T>::value) {
            // No count is written, as the size is part of the type; changing N therefore changes
            // the format.
            for (const auto& element : value) Write<typename T::value_type>(out, element);
        } else {
            static_assert(detail::ALWAYS_FALSE<T>, "this member type has no binary form");
        }
    }

    template <class T>
    static bool Read(ByteReader& in, T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            std::uint8_t byte = 0;
            const std::size_t at = in.Position();
            if (!in.GetU8(byte)) return false;
            // Only 0 and 1 are ever written, so another value means damaged data or a reader out
            // of step with the fields.
            if (byte > 1)
                return in.Fail("flag byte " + std::to_string(byte) + " at byte " + std::to_string(at));
            value = byte == 1;
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!Read(in, raw)) return false;
            value = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            std::string_view raw;
            if (!in.GetRaw(sizeof(T), raw)) return false;
            std::make_unsigned_t<T> bits = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i)
                bits |= static_cast<std::make_unsigned_t<T>>(static_cast<std::uint8_t>(raw[i])) << (8 * i);
            value = static_cast<T>(bits);
            return true;
        } else if constexpr (std::is_same_v<T, float>) {
            std::uint32_t bits = 0;
            if (!in.GetU32(bits)) return false;
            value = std::bit_cast<float>(bits);
            return true;
        } else if constexpr (std::is_same_v<T, double>) {
            std::uint64_t bits = 0;
            if (!in.GetU64(bits)) return false;
            value = std::bit_cast<double>(bits);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return in.GetString(value);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            std::uint64_t count = 0;
            if (!in.GetU64(count)) return false;
            value = DateTimeFromCount(static_cast<std::int64_t>(count));
            return true;
        } else if constexpr (SaveRecord<T>) {
            // Results of the single reads are ignored because a failure sticks in the reader: the
            // remaining members fail without consuming anything, and Failed() tells the outcome.
            // Members read before the failure keep their new values, so a record whose read
            // returned false may be half filled.
            value.VisitFields([&in](const char*, auto& member) { Read(in, member); });
            return !in.Failed();
        } else if constexpr (detail::IsVector<T>::value) {
            std::uint32_t count = 0;
            // Checked before reserve, so a corrupt count cannot trigger a huge allocation.
            if (!in.GetCount(count, MinBytes<typename T::value_type>())) return false;
            T result;
            result.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                // Elements are built in a local and moved in, which also works for
                // std::vector<bool>, whose elements cannot be bound as bool&. The caller's vector
                // is replaced only once all elements are read.
                typename T::value_type item{};
                if (!Read(in, item)) return false;
                result.push_back(std::move(item));
            }
            value = std::move(result);
            return true;
        } else if constexpr (detail::IsStdArray<T>::value) {
            // Filled in place, so a failure leaves the earlier elements already overwritten.
            for (auto& element : value)
                if (!Read(in, element)) return false;
            return true;
        } else {
            static_assert(detail::ALWAYS_FALSE<T>, "this member type has no binary form");
        }
    }

    /// The fewest bytes a value of type T can take, used to refuse impossible counts.
    template <class T>
    static std::size_t MinBytes() {
        // One byte is stored whatever sizeof(bool) is on the platform.
        if constexpr (std::is_same_v<T, bool>) {
            return 1;
        } else if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>) {
            return sizeof(T);
        } else if constexpr (std::is_same_v<T, std::string> || detail::IsVector<T>::value) {
            // An empty string or vector still takes its four-byte length prefix.
            return 4;
        } else if constexpr (std::is_same_v<T, DateTime>) {
            return 8;
        } else if constexpr (detail::IsStdArray<T>::value) {
            // Elements have no prefix of their own: std::array<int, 3> with a 4-byte int needs 3 *
            // 4 = 12 bytes.
            return std::tuple_size_v<T> * MinBytes<typename T::value_type>();
        } else if constexpr (SaveRecord<T>) {
            std::size_t total = 0;
            // VisitFields is a member function and needs an object; SaveRecord guarantees that T
            // can be default-constructed. Only the member types matter, not the values.
            const T probe{};
            probe.VisitFields([&total](const char*, const auto& member) {
                // Members arrive as const references, so the qualifiers are stripped to match the
                // branches above. A record of two int-based enumerations and an int adds up to 4 +
                // 4 + 4 = 12.
                total += MinBytes<std::remove_cvref_t<decltype(member)>>();
            });
            return total;
        } else {
            return 1;
        }
    }
};

}  // namespace Velmora
