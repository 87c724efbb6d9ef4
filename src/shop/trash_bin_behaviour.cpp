/*
 * Narrows trigger entries to a player carrying trash, searching the parents because the tagged
 * collider may sit below the ShopPlayer.
 */
#include "shop/trash_bin_behaviour.h"

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "shop/shop_links.h"

void TrashBinBehaviour::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    ShopPlayer* player = other.gameObject().GetComponentInParent<ShopPlayer>();
    if (!player || !player->IsCarryingTrash()) return;
    player->DropTrash(container ? *container : transform());
}
