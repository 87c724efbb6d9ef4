/*
 * Picks a look from a shared counter: with three models, successive starts show 0, 1, 2, then 0
 * again.
 */
#include "shop/item_model_behaviour.h"

#include "platform/game_object.h"
#include "platform/statics.h"

int ItemModelBehaviour::index = 0;

TOYSHOP_STATIC_RESET({ ItemModelBehaviour::SetIndex(0); });

void ItemModelBehaviour::Start() {
    if (models.empty()) return;
    // Wraps on use, because copies may have lists of different lengths.
    if (index < 0 || index >= static_cast<int>(models.size())) index = 0;
    for (int i = 0; i < static_cast<int>(models.size()); ++i)
        if (models[static_cast<std::size_t>(i)]) models[static_cast<std::size_t>(i)]->SetActive(i == index);
    ++index;
}
