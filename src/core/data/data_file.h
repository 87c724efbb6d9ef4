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

    int AsInt() const;
    float AsFloat() const;
    bool AsBool() const;
    std::string AsString() const;
    /// A required member read as a type.
    int Int(const std::string& key) const { return (*this)[key].AsInt(); }
    float Float(const std::string& key) const { return (*this)[key].AsFloat(); }
    bool Bool(const std::string& key) const { return (*this)[key].AsBool(); }
    std::string String(const std::string& key) const { return (*this)[key].AsString(); }
    /// An optional member read as a type (wrong types are still errors).
    int Int(const std::string& key, int fallback) const;
    float Float(const std::string& key, float fallback) const;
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
