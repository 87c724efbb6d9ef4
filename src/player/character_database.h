#pragma once

#include <vector>

#include "player/character.h"

/// The skins asset: one entry per skin, in index order (entry i has index i). The content reads it from
/// "characters.json".
struct CharacterDatabase {
    std::vector<Character> characters;
};
