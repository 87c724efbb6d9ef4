/*
 * Turns item types into the names used in log messages and an item case's amount into money text.
 */
#include "shop/item.h"

#include "economy/currencies_helper.h"

// The names are written out by hand, so a new enumerator needs its own case here too; until it has
// one, its number is returned instead.
std::string ItemTypeName(Item::Type type) {
    // There is no default label, which lets a compiler that checks switches over enums point out a
    // missing case.
    switch (type) {
        case Item::Type::Unknown: return "Unknown";
        case Item::Type::Balloon: return "Balloon";
        case Item::Type::OldPenguineToy: return "OldPenguineToy";
        case Item::Type::BigBearToy: return "BigBearToy";
        case Item::Type::SmallBearToy: return "SmallBearToy";
        case Item::Type::LittleRoundCandy: return "LittleRoundCandy";
        case Item::Type::RoundCandy: return "RoundCandy";
        case Item::Type::LongCandy: return "LongCandy";
        case Item::Type::LittleCandy: return "LittleCandy";
        case Item::Type::PopCorn: return "PopCorn";
        case Item::Type::Tray: return "Tray";
        case Item::Type::Trash: return "Trash";
        case Item::Type::Money: return "Money";
        case Item::Type::None: return "None";
        // Products with values from 0 up start here, and the cases above are the negative special
        // kinds; the order of cases has no effect on the result.
        case Item::Type::DOMpizza: return "DOMpizza";
        case Item::Type::DDonuts: return "DDonuts";
        case Item::Type::MDBurgers: return "MDBurgers";
        case Item::Type::StarDucks: return "StarDucks";
        case Item::Type::HFCNuggets: return "HFCNuggets";
        case Item::Type::DuckToy: return "DuckToy";
        case Item::Type::TeaSet: return "TeaSet";
        case Item::Type::CoffeeSet: return "CoffeeSet";
        case Item::Type::PikachuToy: return "PikachuToy";
        case Item::Type::EggToy: return "EggToy";
        case Item::Type::OctopusToy: return "OctopusToy";
        case Item::Type::BearToy: return "BearToy";
        case Item::Type::RocketToy: return "RocketToy";
        case Item::Type::FoxToy: return "FoxToy";
        case Item::Type::PenguinToy: return "PenguinToy";
        case Item::Type::RubixCube: return "RubixCube";
        case Item::Type::CarrotToy: return "CarrotToy";
        case Item::Type::SnowMan: return "SnowMan";
        case Item::Type::PookieToy: return "PookieToy";
        case Item::Type::CarToy: return "CarToy";
        case Item::Type::SharkToy: return "SharkToy";
        case Item::Type::AstronautToy: return "AstronautToy";
        case Item::Type::TweetyToy: return "TweetyToy";
        case Item::Type::PlaneToy: return "PlaneToy";
        case Item::Type::StarToy: return "StarToy";
        case Item::Type::UFOToy: return "UFOToy";
        case Item::Type::YousiDoll: return "YousiDoll";
        case Item::Type::GlobToy: return "GlobToy";
        case Item::Type::CubiCosToy: return "CubiCosToy";
        case Item::Type::PlanetToy: return "PlanetToy";
        case Item::Type::SunToy: return "SunToy";
    }
    // Reached when no case matches: a Type cast from 31 gives "31", one from -14 gives "-14". The
    // enum's fixed underlying type keeps such values valid.
    return std::to_string(static_cast<int>(type));
}

// Reads the amount alone, so it also works on a default-built case whose item is null.
std::string ItemCase::AmountFormatted() const { return CurrenciesHelper::Format(amount); }
