#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/data/data_file.h"
#include "core/startup/init_module.h"

/// Turns the start-up settings file (a list of modules, each with its "kind" and settings) into the
/// bootstrap's module list. Kinds are registered by name; an unknown kind is a data error.
class InitModuleFactory {
public:
    using Maker = std::function<std::shared_ptr<Velmora::InitModule>(const DataNode& settings)>;

    /// Adds a kind of module; the built-in kinds are always there.
    static void Register(const std::string& kind, Maker maker);
    /// The module list of `startup.json` in the assets folder (throws DataError).
    static std::shared_ptr<Velmora::ProjectInitSettings> Load(const std::string& assetsDir);

private:
    static std::map<std::string, Maker>& makers();
};
