/*
 * Records what an ad network reports so that tests can compare it as text. The notification
 * methods pass through Add, which stores a line and the calling thread's id. Tests read from their
 * own thread while the network calls from another, so one mutex guards the lists and the getters
 * return copies.
 */
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/ad_network.h"

namespace test {

/// Writes every notification of a network as a short line ("loaded Interstitial", "paid RewardedVideo")
/// and remembers which thread it came on.
class RecordingAdListener : public platform::AdNetworkListener {
public:
    // The copy stays valid and unchanged while the network goes on reporting.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<platform::AdImpression> Impressions() {
        std::lock_guard lock(mutex_);
        return impressions_;
    }
    // True also when nothing has been recorded, so check the lines as well.
    bool AllOffThread(std::thread::id mainThread) {
        std::lock_guard lock(mutex_);
        for (std::thread::id id : threads_)
            if (id == mainThread) return false;
        return true;
    }
    // Empties the lines only. Thread ids and impressions stay, so AllOffThread still covers
    // notifications from before the call.
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

    void OnInitialized(bool success, const std::string& error) override {
        Add(success ? "initialised" : "init failed: " + error);
    }
    void OnAdLoaded(platform::AdFormat f, const std::string&) override { Add("loaded " + Name(f)); }
    void OnAdLoadFailed(platform::AdFormat f, const std::string&, const std::string& error) override {
        Add("load failed " + Name(f) + ": " + error);
    }
    void OnAdDisplayed(platform::AdFormat f, const std::string&) override { Add("displayed " + Name(f)); }
    void OnAdDisplayFailed(platform::AdFormat f, const std::string&, const std::string& error) override {
        Add("display failed " + Name(f) + ": " + error);
    }
    void OnAdClicked(platform::AdFormat f, const std::string&) override { Add("clicked " + Name(f)); }
    void OnAdPaid(const platform::AdImpression& impression) override {
        {
            // The lock ends with this block because Add takes the same mutex, and std::mutex can't
            // be locked twice by one thread.
            std::lock_guard lock(mutex_);
            impressions_.push_back(impression);
        }
        Add("paid " + Name(impression.format));
    }
    void OnAdRewarded(platform::AdFormat f, const std::string&) override { Add("rewarded " + Name(f)); }
    void OnAdClosed(platform::AdFormat f, const std::string&) override { Add("closed " + Name(f)); }

private:
    static std::string Name(platform::AdFormat f) { return std::string(platform::AdFormatName(f)); }
    void Add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        // Taken inside the callback, so it is the id of the thread that delivered the
        // notification.
        threads_.push_back(std::this_thread::get_id());
    }

    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::thread::id> threads_;
    std::vector<platform::AdImpression> impressions_;
};

}  // namespace test
