#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefab.h"

namespace Velmora {
class Pool;
}

/// The definition of one kind of thing that is carried, stocked, sold or thrown away: its look, its
/// height in a stack and what a customer pays for it. Item objects come from the definition's pool.
class Item {
public:
    /// Negative values are special kinds; zero and up are products.
    enum class Type : std::int32_t {
        Unknown = -999,
        Balloon = -13,
        OldPenguineToy = -12,
        BigBearToy = -11,
        SmallBearToy = -10,
        LittleRoundCandy = -9,
        RoundCandy = -8,
        LongCandy = -7,
        LittleCandy = -6,
        PopCorn = -5,
        Tray = -4,
        Trash = -3,
        Money = -2,
        None = -1,
        DOMpizza = 0,
        DDonuts = 1,
        MDBurgers = 2,
        StarDucks = 3,
        HFCNuggets = 4,
        DuckToy = 5,
        TeaSet = 6,
        CoffeeSet = 7,
        PikachuToy = 8,
        EggToy = 9,
        OctopusToy = 10,
        BearToy = 11,
        RocketToy = 12,
        FoxToy = 13,
        PenguinToy = 14,
        RubixCube = 15,
        CarrotToy = 16,
        SnowMan = 17,
        PookieToy = 18,
        CarToy = 19,
        SharkToy = 20,
        AstronautToy = 21,
        TweetyToy = 22,
        PlaneToy = 23,
        StarToy = 24,
        UFOToy = 25,
        YousiDoll = 26,
        GlobToy = 27,
        CubiCosToy = 28,
        PlanetToy = 29,
        SunToy = 30,
    };

    /// Key of the definition.
    Type itemType = Type::None;
    /// Sprite id shown in order indicators.
    std::string icon;
    /// The item's scene model.
    platform::Prefab model;
    /// Height of one item in a carried stack or on a shelf.
    float modelHeight = 1.0f;
    /// Money a customer pays per item, before the global profit multiplier.
    int rewardAmount = 0;
    /// Copies of the model; made by ItemController at start-up (named after the model, size 0, grows).
    Velmora::Pool* pool = nullptr;

    Item() = default;
    Item(Type type, std::string icon_, platform::Prefab model_, float modelHeight_, int rewardAmount_)
        : itemType(type),
          icon(std::move(icon_)),
          model(std::move(model_)),
          modelHeight(modelHeight_),
          rewardAmount(rewardAmount_) {}

    Type ItemType() const { return itemType; }
    const std::string& Icon() const { return icon; }
    const platform::Prefab& Model() const { return model; }
    float ModelHeight() const { return modelHeight; }
    int RewardAmount() const { return rewardAmount; }
    Velmora::Pool* Pool() const { return pool; }
};

/// The enum's own name of a type ("BearToy"), or its number for a value outside the list.
std::string ItemTypeName(Item::Type type);

/// The list of every item definition the game knows.
class ItemsDatabase {
public:
    std::vector<std::shared_ptr<Item>> items;
};

/// An item with an amount (order lists, offers).
class ItemCase {
public:
    std::shared_ptr<Item> item;
    int amount = 0;
    Item::Type itemType = Item::Type::None;

    ItemCase() = default;
    ItemCase(std::shared_ptr<Item> item_, int amount_)
        : item(std::move(item_)), amount(amount_), itemType(item ? item->itemType : Item::Type::None) {}
    /// The amount in the game's money format.
    std::string AmountFormatted() const;
};
