#pragma once

#include <cstdint>
#include <string_view>

namespace Velmora {

/// The 32-bit hash of a save key (also used for upgrade names): two interleaved times-33 hashes over the
/// key's UTF-16 code units. It must never change, since every save file stores its entries under it.
std::int32_t StringHash(std::string_view utf8Text);

}  // namespace Velmora
