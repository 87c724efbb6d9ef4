#pragma once

#include <functional>
#include <mutex>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/service_thread.h"

namespace platform {

/// What is known about the user's consent to ads.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

/// How the user answers the consent form.
enum class ConsentAnswer { Accept, Decline, WaitForPlayer };

/// Behaviour of the substitute consent service.
struct ConsentSettings {
    bool formRequired = false;                     // the user lives where a form must be shown
    bool requestFails = false;                     // the information request fails
    ConsentAnswer answer = ConsentAnswer::Accept;  // the user's answer to the form
    double requestDelay = 0.2;                     // seconds from a request to its answer
    double formDelay = 1.0;                        // seconds the form takes to be answered

    /// Overrides the members present in `json`; on a wrong member returns false with `error` naming it.
    static bool ApplyJson(const nlohmann::json& json, ConsentSettings& out, std::string& error);
};

/// Substitute of the user-consent service: answers come from its own thread after the configured delays.
class Consent {
public:
    /// Receives the error text, empty on success.
    using Completion = std::function<void(const std::string& error)>;

    explicit Consent(ConsentSettings settings = {});
    ~Consent();

    Consent(const Consent&) = delete;
    Consent& operator=(const Consent&) = delete;

    void Configure(const ConsentSettings& settings);
    ConsentSettings Settings() const;

    /// Asks whether consent is needed; sets the status and answers `done`. Fails offline or when set to.
    void RequestInfoUpdate(Completion done);
    /// Shows the form when the status is Required and answers `done` once it is dismissed; answers at once
    /// otherwise.
    void LoadAndShowFormIfRequired(Completion done);

    ConsentStatus Status() const;
    /// Ads may be requested: consent is obtained or not required.
    bool CanRequestAds() const;
    /// The user accepted personalised ads (declining still allows ads, not personalised).
    bool PersonalisedAds() const;
    /// The form is on screen, waiting for `AnswerForm` (front end) when the answer is WaitForPlayer.
    bool IsFormShowing() const;
    /// The person's answer to the form on screen.
    void AnswerForm(bool accept);

    void Advance(double seconds) { thread_.Advance(seconds); }
    ServiceThread& Thread() { return thread_; }

private:
    void FinishForm(bool accept);

    mutable std::mutex mutex_;
    ConsentSettings settings_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool personalised_ = false;
    bool formShowing_ = false;
    Completion formDone_;
    ServiceThread thread_;
};

}  // namespace platform
