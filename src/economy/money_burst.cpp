#include "economy/money_burst.h"

#include <algorithm>
#include <vector>

#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "player/player_behavior.h"

namespace {
platform::SimpleCallback playerBurst;
// The scheduled bursts; a case killed from outside (a scene change clears the scheduler) simply drops out.
std::vector<Velmora::TweenCasePtr> pendingCases;
int playedBursts = 0;

void PrunePending() {
    std::erase_if(pendingCases,
                  [](const Velmora::TweenCasePtr& c) { return !c || !c->IsActive() || c->IsCompleted(); });
}
}  // namespace

TOYSHOP_STATIC_RESET({ MoneyBurst::ResetStatics(); });

void MoneyBurst::ResetStatics() {
    // The scheduler forgets its own cases on a restart; only the references go here.
    playerBurst = nullptr;
    pendingCases.clear();
    playedBursts = 0;
}

void MoneyBurst::SetPlayerBurst(platform::SimpleCallback playBurst) {
    playerBurst = std::move(playBurst);
}

void MoneyBurst::ClearPlayerBurst() {
    playerBurst = nullptr;
}

bool MoneyBurst::HasPlayerBurst() {
    return playerBurst || PlayerBehavior::GetBehavior();
}

void MoneyBurst::Play() {
    if (playerBurst) {
        ++playedBursts;
        // Copied: the burst may be the player's last act and clear the hook it runs from.
        platform::SimpleCallback burst = playerBurst;
        burst();
        return;
    }
    if (PlayerBehavior* player = PlayerBehavior::GetBehavior()) {
        ++playedBursts;
        player->PlayMoneyPickUpParticle();
    }
}

int MoneyBurst::PlayStream(int requestedBursts) {
    PrunePending();
    const int count = std::min({requestedBursts, MAX_STREAM_BURSTS, MAX_PENDING_BURSTS - PendingBursts()});
    if (count <= 0) return 0;
    const float slice = (STREAM_END - STREAM_START) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float delay =
            STREAM_START + slice * (static_cast<float>(i) + platform::Random::Range(0.0f, 1.0f));
        if (auto burst = Velmora::Tween::DelayedCall(delay, [] { Play(); }))
            pendingCases.push_back(std::move(burst));
    }
    return count;
}

int MoneyBurst::PendingBursts() {
    PrunePending();
    return static_cast<int>(pendingCases.size());
}

int MoneyBurst::PlayedBursts() {
    return playedBursts;
}
