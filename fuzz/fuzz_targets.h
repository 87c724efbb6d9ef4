#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One entry per loader that reads files a user or another program may have touched. Each takes raw
// bytes, feeds them to the real loader and returns 0; a crash, hang or sanitizer report is the finding.
// The same entries replay the kept crash inputs in the regression test.
namespace fuzzing {

int FuzzSaveFile(const std::uint8_t* data, std::size_t size);
int FuzzPrefsFile(const std::uint8_t* data, std::size_t size);
int FuzzRemoteConfigFile(const std::uint8_t* data, std::size_t size);
int FuzzStartupData(const std::uint8_t* data, std::size_t size);
int FuzzRecordJson(const std::uint8_t* data, std::size_t size);
/// The save file's fields only: the entry frames them as a whole file with its magic, version and the
/// checksum that matches, so every input reaches the decoder and the game's records instead of stopping
/// at the checksum.
int FuzzSaveFields(const std::uint8_t* data, std::size_t size);
/// A --replay file (input_recording).
int FuzzReplayFile(const std::uint8_t* data, std::size_t size);
/// A level file of the data (levels/level_N.json).
int FuzzLevelData(const std::uint8_t* data, std::size_t size);

/// The entry of a target by its name ("save_file", "prefs_file", …), or null.
using Entry = int (*)(const std::uint8_t*, std::size_t);
Entry FindTarget(std::string_view name);

}  // namespace fuzzing
