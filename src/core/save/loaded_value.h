#pragma once

#include <string_view>

namespace Velmora {

/// A number a save brought, held to what the data allows. Inside [min, max] it is returned as it is;
/// outside, the nearest bound is, and one line names the record and field, what the save held and what is
/// used instead. So a save edited by hand, or written for other data, never takes the game outside its
/// own data: 1 000 hires where the office offers 3, an upgrade level of 2 147 483 647, a negative wallet.
int LoadedInRange(int value, int min, int max, std::string_view what);

}  // namespace Velmora
