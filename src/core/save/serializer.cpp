/*
 * Finds paths in the data folder and does the file work under the header's record templates:
 * existence test, size-capped read, whole-file write and moving a damaged file aside. A load tests
 * existence first, then reads, then decodes; a missing file leaves the reason empty, which is how
 * callers tell it from an unreadable one. The cached folder path and the XML warning flag last
 * until the static reset.
 */
#include "core/save/serializer.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/statics.h"

namespace Velmora {

namespace {
std::string persistentDataPath;
// Atomic because saves encode on the writer thread while loads decode on the main thread, and both
// reach WarnIfXml.
std::atomic<bool> xmlWarned{false};
}  // namespace

TOYSHOP_STATIC_RESET({
    persistentDataPath.clear();
    xmlWarned = false;
});

const std::string& Serializer::PersistentDataPath() {
    // Empty means not resolved yet, so the first call after a reset asks for the folder again.
    if (persistentDataPath.empty()) persistentDataPath = platform::Files::DataDir() + "/";
    return persistentDataPath;
}

bool Serializer::FileExistsAtPDP(std::string_view fileName) {
    return FileExists(PersistentDataPath() + std::string(fileName));
}

bool Serializer::DeleteFileAtPDP(std::string_view fileName) {
    return platform::Files::Remove(PersistentDataPath() + std::string(fileName));
}

SerializeType Serializer::CheckType(SerializeType type) {
    if (type == SerializeType::Binary || type == SerializeType::Xml) return type;
    platform::Log::Error("Serialization type is not found.");
    return SerializeType::Binary;
}

void Serializer::WarnIfXml(SerializeType type) {
    // The exchange tests and sets in one step, so two threads cannot both log; Binary calls stop
    // at the first test and leave the flag alone.
    if (type == SerializeType::Xml && !xmlWarned.exchange(true))
        platform::Log::Warning("[Serializer]: the XML form is not available; using the binary form");
}

bool Serializer::FileExists(const std::string& path) {
    std::error_code ec;
    // A dangling entry or a folder named like the file still counts: it must not be silently replaced.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

std::optional<std::string> Serializer::ReadLimited(const std::string& path, std::string& reason) {
    return platform::Files::ReadAll(path, &reason, MAX_FILE_BYTES);
}

void Serializer::KeepUnreadable(const std::string& path, const std::string& reason,
                                const std::string& outcome) {
    const std::string aside = platform::Files::MoveAside(path, path + ".unreadable");
    // An empty name means the move failed and the file still sits at `path`, where the next save
    // writes.
    if (!aside.empty()) {
        platform::Log::Error("[Serializer]: " + path + " is unreadable (" + reason + "); kept it as " +
                             aside + " and " + outcome);
    } else {
        platform::Log::Error("[Serializer]: " + path + " is unreadable (" + reason +
                             ") and could not be moved aside; " + outcome +
                             ", and the next save may replace it");
    }
}

bool Serializer::WriteFile(const std::string& path, const std::string& bytes) {
    return platform::Files::WriteAtomic(path, bytes);
}

}  // namespace Velmora
