#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

class GameObject;

/// An object template: a name and a builder that fills a fresh root object with components and
/// children. Instantiate runs the builder; pools copy templates this way. Copies share the builder.
class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;

    Prefab() = default;
    Prefab(std::string name, Builder build)
        : name_(std::move(name)), build_(std::make_shared<Builder>(std::move(build))) {}

    const std::string& name() const { return name_; }
    bool valid() const { return build_ && *build_; }
    explicit operator bool() const { return valid(); }
    void Build(GameObject& root) const {
        if (valid()) (*build_)(root);
    }
    /// Two handles to the same template compare equal.
    friend bool operator==(const Prefab& a, const Prefab& b) { return a.build_ == b.build_; }

private:
    std::string name_;
    std::shared_ptr<Builder> build_;
};

}  // namespace platform
