#pragma once

#include "content/level/level_scene_layout.h"
#include "platform/prefab.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class CustomerActivityBehaviour;
class DispenserBuilding;
class MoneyStackBehaviour;
class StallQueueManager;
class StoreStallBehaviour;
class TableBehaviour;
class TakeawayCounterBehaviour;
class TrashBinBehaviour;
class ProductCounter;
class QueueManager;

/// One template per station kind. Each builds, on a root placed and turned by the caller, the station's
/// components with their layout values, its trigger volumes and carving solids, its look and its labels.
/// Stations face -Z in their own frame: customers stand and pads lie on that side.
class StationTemplates {
public:
    /// A store rack: shelves whose slots hold the stock, a sign showing the toy it sells, a trigger
    /// where the player stocks it, its money pile and, as a child, its own dispenser of the same toy.
    static StoreStallBehaviour& Rack(platform::GameObject& root, const StationLayout& layout);
    /// A dispenser machine that lays out `layout.dispenserSlots` items of the rack's toy, with the
    /// interaction zone the player stands in to pick them up.
    static DispenserBuilding& Dispenser(platform::GameObject& root, Item::Type item, int slots,
                                        std::uint32_t colour);
    /// The cash desk with its till, money pile, the cashier's post (a trigger with its border) behind it
    /// and the hireable cashier with the hiring pad's spot.
    static TakeawayCounterBehaviour& CashDesk(platform::GameObject& root, const StationLayout& layout);
    /// The bill over a cash desk, shown while a customer pays there: what it pays and the time it takes.
    /// Hidden until the first payment.
    static platform::GameObject& BillingCanvas(platform::GameObject& desk, QueueManager* queue);
    /// The trash bin with its container and trigger.
    static TrashBinBehaviour& TrashBin(platform::GameObject& root, const StationLayout& layout);
    /// The self-service counter: the player standing at it sets the carried toys down on it, one per fill
    /// of its sign, up to its capacity.
    static ProductCounter& SelfServiceCounter(platform::GameObject& root, const StationLayout& layout);
    /// A plain table with its chairs (two, or four for a big table): customers sit on them after they
    /// are served and leave their trash on it; the player walking up to it picks the trash up.
    static TableBehaviour& Table(platform::GameObject& root, const StationLayout& layout);
    /// The HR desk (a SecretaryBehaviour): a desk with a computer and its sign, and the office spot in
    /// front of it where the player opens the HUD's office panel.
    static TableBehaviour& HrDesk(platform::GameObject& root, const StationLayout& layout);
    /// A lobby machine (a claw machine that sells `item`); `automatic` makes it the zone's auto machine.
    static TableBehaviour& LobbyMachine(platform::GameObject& root, const StationLayout& layout,
                                        Item::Type item, bool automatic);
    /// A ride that looks like a car, a helicopter or a rocket, with the rider's seat and exit spot.
    static CustomerActivityBehaviour& Ride(platform::GameObject& root, const StationLayout& layout);
    /// Registers the pictures of the rides ("ride_car", "ride_helicopter", "ride_rocket",
    /// "ride_rollercoaster", "ride_carousel") that the level-up card shows when a level brings one.
    static void RegisterRideIcons();
    /// A money pile: a trigger the player collects from and a grid of bill holders, `layers` high.
    static MoneyStackBehaviour& MoneyPile(platform::GameObject& root, int columns, int rows, int layers);
    /// A rack's or ride's queue of `layout.slots` slots from `layout.start`, each facing `facing`.
    static StallQueueManager& StallQueue(platform::GameObject& root, const QueueLayout& layout,
                                         SpawnerType type, const platform::Vector3& facing);
    /// The cash desk's line.
    static QueueManager& CashQueue(platform::GameObject& root, const QueueLayout& layout);

    /// The template of `layout`'s kind, building from its values (for pools and tools; the level builder
    /// calls the functions above directly so it can wire the parts).
    static platform::Prefab TemplateOf(const StationLayout& layout);
    /// One bill of a money pile.
    static platform::Prefab Bill();
};
