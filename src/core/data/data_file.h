#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

/// A data file that is missing or wrong; the message is the one line the player sees:
/// "<file>: <JSON path>: <problem>".
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The values a number in the data may take. Every number read from a tuning or level file is given
/// one, so a value the game cannot work with (a floor a million units wide, a reward of 2 147 483 647,
/// 10^9 tweens, a position at 10^30) is refused at start with its file and path, instead of passing the
/// check and misbehaving in play.
template <class T>
struct DataRange {
    T min;
    T max;
};
using IntRange = DataRange<int>;
using FloatRange = DataRange<float>;

/// Ranges several data files share.
namespace DataLimits {
/// Prices, rewards and amounts of money.
inline constexpr int MAX_MONEY = 100'000'000;
/// A coordinate of the world, in metres from its middle.
inline constexpr float MAX_COORDINATE = 1000.0f;
inline constexpr FloatRange COORDINATE{-MAX_COORDINATE, MAX_COORDINATE};
/// Euler angles and turns, in degrees.
inline constexpr FloatRange ANGLE{-720.0f, 720.0f};
/// Sizes of things in the world, in metres.
inline constexpr FloatRange SIZE{0.0f, 500.0f};
/// Seconds a tuning wait or effect may last.
inline constexpr FloatRange SECONDS{0.0f, 86400.0f};
inline constexpr IntRange MONEY{0, MAX_MONEY};
}  // namespace DataLimits

/// A read-only view of one value in a tuning or level file that knows where it is, so every problem
/// is reported with the file and the JSON path. Accessors throw DataError; the loader catches it once.
class DataNode {
public:
    DataNode(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* value, std::string file,
             std::string path)
        : root_(std::move(root)), value_(value), file_(std::move(file)), path_(std::move(path)) {}

    /// A required member of an object.
    DataNode operator[](const std::string& key) const;
    /// An element of an array.
    DataNode operator[](std::size_t index) const;
    bool Has(const std::string& key) const;
    /// The member when present.
    std::optional<DataNode> Optional(const std::string& key) const;
    std::size_t size() const;
    bool IsArray() const { return value_->is_array(); }
    bool IsObject() const { return value_->is_object(); }
    /// Member names of an object, in file order.
    std::vector<std::string> Keys() const;

    /// A whole number within `range`.
    int AsInt(IntRange range) const;
    /// A finite number within `range`.
    float AsFloat(FloatRange range) const;
    bool AsBool() const;
    std::string AsString() const;
    /// A required member read as a type.
    int Int(const std::string& key, IntRange range) const { return (*this)[key].AsInt(range); }
    float Float(const std::string& key, FloatRange range) const { return (*this)[key].AsFloat(range); }
    bool Bool(const std::string& key) const { return (*this)[key].AsBool(); }
    std::string String(const std::string& key) const { return (*this)[key].AsString(); }
    /// An optional member read as a type (wrong types and values out of range are still errors).
    int Int(const std::string& key, int fallback, IntRange range) const;
    float Float(const std::string& key, float fallback, FloatRange range) const;
    bool Bool(const std::string& key, bool fallback) const;
    std::string String(const std::string& key, const std::string& fallback) const;

    /// Throws a DataError about this value.
    [[noreturn]] void Fail(const std::string& problem) const;
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const nlohmann::json& raw() const { return *value_; }

private:
    std::shared_ptr<const nlohmann::json> root_;
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

/// Reads `<assetsDir>/<name>`; a missing file or invalid JSON is a DataError naming the file.
DataNode LoadDataFile(const std::string& assetsDir, const std::string& name);
