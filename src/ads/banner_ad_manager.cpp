/*
 * Keeps the last banner request and shows it whenever the banner is wanted, loaded and not
 * suspended. Show, Resume and HandleLoaded each test what they need of this, so whichever
 * condition is met last brings the banner up.
 */
#include "ads/banner_ad_manager.h"

#include "ads/dravix.h"

BannerAdManager::BannerAdManager(Dravix& owner, std::shared_ptr<MainThreadInbox> inbox)
    : AdFormatManager(owner, platform::AdFormat::Banner, std::move(inbox)) {}

void BannerAdManager::Show(const platform::BannerRequest& request) {
    request_ = request;
    // Renewed on each call, as Refresh repeats a request that may have been stored before a
    // network was attached.
    request_.adUnit = AdUnit();
    wanted_ = true;
    if (!Network()) return;
    if (IsLoaded()) {
        if (!suspended_) Network()->ShowBanner(request_);
    } else {
        Load();
    }
}

void BannerAdManager::Hide() {
    wanted_ = false;
    if (Network()) Network()->HideBanner();
}

// Leaves wanted_ alone, so a Hide during the suspension still keeps Resume from showing anything.
void BannerAdManager::Suspend() {
    suspended_ = true;
    if (Network()) Network()->HideBanner();
}

void BannerAdManager::Resume() {
    suspended_ = false;
    if (wanted_ && IsLoaded() && Network()) Network()->ShowBanner(request_);
}

bool BannerAdManager::IsShowing() const {
    return Network() && Network()->IsBannerShowing();
}

void BannerAdManager::HandleLoaded() {
    if (wanted_ && !suspended_) Network()->ShowBanner(request_);
}

void BannerAdManager::HandleClicked(const std::string& placement) {
    AdFormatManager::HandleClicked(placement);
    owner_.OnBannerClicked();
}
