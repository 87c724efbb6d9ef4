/*
 * Keeps resets in a list built on first use, so static initialisers in different files can
 * register in any order.
 */
#include "platform/statics.h"

namespace platform {

std::vector<Statics::Reset>& Statics::resets() {
    static std::vector<Reset> list;
    return list;
}

bool Statics::Register(Reset reset) {
    resets().push_back(std::move(reset));
    return true;
}

void Statics::ResetAll() {
    for (const Reset& reset : resets()) reset();
}

}  // namespace platform
