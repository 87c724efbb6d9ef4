#include "player/player_graphics.h"

#include <algorithm>

#include "platform/game_object.h"

void PlayerGraphics::SuperHero(bool state) {
    if (superHeroObject) superHeroObject->SetActive(state);
}

platform::Transform* PlayerGraphics::TrashChainNode(int index) const {
    if (trashChain.empty()) return storageTransform;
    const int last = static_cast<int>(trashChain.size()) - 1;
    return trashChain[static_cast<std::size_t>(std::clamp(index, 0, last))];
}
