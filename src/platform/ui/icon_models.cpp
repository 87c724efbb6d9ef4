/*
 * Keeps a process-wide table of model pieces by id, emptied on a static reset.
 */
#include "platform/ui/icon_models.h"

#include <map>

#include "platform/statics.h"

namespace platform {

namespace {
std::map<std::string, std::vector<IconPiece>, std::less<>> models;
}  // namespace

TOYSHOP_STATIC_RESET({ models.clear(); });

void IconModels::Register(const std::string& id, std::vector<IconPiece> pieces) {
    // An empty id or piece list is ignored and leaves an earlier model registered.
    if (id.empty() || pieces.empty()) return;
    models[id] = std::move(pieces);
}

const std::vector<IconPiece>* IconModels::Find(std::string_view id) {
    const auto it = models.find(id);
    return it == models.end() ? nullptr : &it->second;
}

void IconModels::Clear() {
    models.clear();
}

}  // namespace platform
