#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/save/record_fields.h"
#include "core/save/save_file_format.h"
#include "platform/log.h"

namespace Velmora {

/// How a record is encoded on disk.
enum class SerializeType { Binary = 0, Xml = 1 };

/// Records to and from files in the persistent data folder (platform::Files). Never throws: a file that
/// cannot be read or decoded is logged, kept aside as "<name>.unreadable" (each under a name of its own) so
/// nothing is lost, and replaced by a fresh record.
class Serializer {
public:
    /// Files above this size are refused unread; a save is a few hundred kilobytes at most.
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

    /// The data folder with a trailing "/", fixed at first use (for the rest of the run).
    static const std::string& PersistentDataPath();

    /// The record stored in `fileName`, or a new one when the file is missing (a warning naming the path
    /// only when `logIfMissing`) or unreadable (logged and kept aside).
    template <SaveRecord T>
    static T DeserializeFromPDP(std::string_view fileName, SerializeType type, bool logIfMissing = false) {
        return DeserializeFromPath<T>(PersistentDataPath() + std::string(fileName), type, logIfMissing);
    }
    /// As DeserializeFromPDP for a full path.
    template <SaveRecord T>
    static T DeserializeFromPath(const std::string& path, SerializeType type, bool logIfMissing = false) {
        T result{};
        std::string reason;
        if (TryDeserializeFromPath(path, type, result, reason)) return result;
        if (reason.empty()) {
            if (logIfMissing) platform::Log::Warning("[Serializer]: " + path + " does not exist");
        } else {
            KeepUnreadable(path, reason);
        }
        return T{};
    }
    /// Reads the record in `path` into `object`: true when it read; false (`object` untouched) when the
    /// file is missing (`reason` empty) or unreadable (`reason` says why). Logs and moves nothing.
    template <SaveRecord T>
    static bool TryDeserializeFromPath(const std::string& path, SerializeType type, T& object,
                                       std::string& reason) {
        reason.clear();
        if (!FileExists(path)) return false;
        if (const std::optional<std::string> bytes = ReadLimited(path, reason)) {
            T result{};
            if (Decode(*bytes, CheckType(type), result, reason)) {
                object = std::move(result);
                return true;
            }
        }
        if (reason.empty()) reason = "it cannot be read";
        return false;
    }

    /// Encodes `object` and replaces `fileName` with it as a whole; false (logged, old file intact) on
    /// failure.
    template <SaveRecord T>
    static bool SerializeToPDP(const T& object, std::string_view fileName, SerializeType type) {
        return SerializeToPath(object, PersistentDataPath() + std::string(fileName), type);
    }
    /// As SerializeToPDP for a full path.
    template <SaveRecord T>
    static bool SerializeToPath(const T& object, const std::string& path, SerializeType type) {
        return WriteFile(path, Encode(object, CheckType(type)));
    }

    /// The bytes of `object` in the given encoding.
    template <SaveRecord T>
    static std::string Encode(const T& object, SerializeType type) {
        WarnIfXml(type);
        return SaveFileFormat::Encode(object);
    }
    /// Decodes `bytes`; false with `reason` when they are not a valid encoding of T.
    template <SaveRecord T>
    static bool Decode(std::string_view bytes, SerializeType type, T& object, std::string& reason) {
        WarnIfXml(type);
        return SaveFileFormat::Decode(bytes, object, reason);
    }

    static bool FileExistsAtPDP(std::string_view fileName);
    static bool DeleteFileAtPDP(std::string_view fileName);

    /// `type` when it is a known kind; otherwise logs "Serialization type is not found." and gives Binary.
    static SerializeType CheckType(SerializeType type);
    /// Nothing in the game asks for the XML form, so it is not built: such a request is logged once and
    /// served in the binary form.
    static void WarnIfXml(SerializeType type);
    /// The whole file, or nothing with `reason` (missing, unreadable, larger than MAX_FILE_BYTES).
    static std::optional<std::string> ReadLimited(const std::string& path, std::string& reason);
    /// Moves an unreadable file aside to "<path>.unreadable" (or, when that is taken, "<path>.unreadable.2",
    /// …: an older one is never replaced) and logs one line with the file, the reason, where it went and
    /// `outcome` (what the game does instead).
    static void KeepUnreadable(const std::string& path, const std::string& reason,
                               const std::string& outcome = "started anew");

private:
    static bool FileExists(const std::string& path);
    static bool WriteFile(const std::string& path, const std::string& bytes);
};

}  // namespace Velmora
