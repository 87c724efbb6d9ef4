/*
 * Stands in for a user-consent service by keeping one consent status and answering requests from
 * jobs posted to a service thread. A request for information moves the status to NotRequired or
 * Required. A Required status lets the form show, and finishing the form makes the status
 * Obtained. The state shared between callers and jobs is guarded by one mutex, which is released
 * before a completion runs, so completions may call back into the object.
 */
#include "platform/services/consent.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/services/application.h"

namespace platform {

// Works on a copy of `out` and writes it back only at the end, so a wrong member leaves the
// caller's settings as they were. Errors about a member begin with a dot for the caller to put its
// own key in front: a `formDelay` of -1 under "consent" reads "consent.formDelay: expected a
// number of at least 0".
bool ConsentSettings::ApplyJson(const nlohmann::json& json, ConsentSettings& out, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object";
        return false;
    }
    ConsentSettings s = out;
    for (const auto& [key, value] : json.items()) {
        if (key == "formRequired" || key == "requestFails") {
            if (!value.is_boolean()) {
                error = "." + key + ": expected true or false";
                return false;
            }
            (key == "formRequired" ? s.formRequired : s.requestFails) = value.get<bool>();
        } else if (key == "requestDelay" || key == "formDelay") {
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0) {
                error = "." + key + ": expected a number of at least 0";
                return false;
            }
            (key == "requestDelay" ? s.requestDelay : s.formDelay) = value.get<double>();
        } else if (key == "answer") {
            // A value that is not a string becomes an empty text, which matches no answer and so
            // ends in the same error.
            const std::string text = value.is_string() ? value.get<std::string>() : "";
            if (text == "Accept")
                s.answer = ConsentAnswer::Accept;
            else if (text == "Decline")
                s.answer = ConsentAnswer::Decline;
            else if (text == "WaitForPlayer")
                s.answer = ConsentAnswer::WaitForPlayer;
            else {
                error = ".answer: expected \"Accept\", \"Decline\" or \"WaitForPlayer\"";
                return false;
            }
        } else {
            error = "." + key + ": unknown setting";
            return false;
        }
    }
    out = s;
    return true;
}

Consent::Consent(ConsentSettings settings) : settings_(settings), thread_("Consent") {}

// Posted jobs capture `this`, so the thread is stopped while the mutex and the state they use
// still exist.
Consent::~Consent() {
    thread_.Stop();
}

void Consent::Configure(const ConsentSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

ConsentSettings Consent::Settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void Consent::RequestInfoUpdate(Completion done) {
    // The settings are copied at the time of the request, so a later Configure does not alter an
    // answer already on its way. Whether the device is online is checked only when the job runs.
    ConsentSettings settings = Settings();
    thread_.Post(settings.requestDelay, [this, settings, done = std::move(done)] {
        std::string error;
        if (!Application::IsOnline())
            error = "no connection";
        else if (settings.requestFails)
            error = "consent information request failed";
        {
            std::lock_guard lock(mutex_);
            // A failed request leaves what was known before.
            if (error.empty()) {
                // Consent already obtained survives a repeated request while a form is required,
                // so the player is not asked twice.
                if (!settings.formRequired)
                    status_ = ConsentStatus::NotRequired;
                else if (status_ != ConsentStatus::Obtained)
                    status_ = ConsentStatus::Required;
            }
        }
        if (!error.empty()) Log::Warning("[Consent]: " + error);
        if (done) done(error);
    });
}

void Consent::LoadAndShowFormIfRequired(Completion done) {
    ConsentSettings settings;
    std::string refusal;
    bool showForm = false;
    {
        std::lock_guard lock(mutex_);
        settings = settings_;
        // Any status but Required, Unknown included, shows no form and is answered with an empty
        // error, meaning success.
        if (status_ == ConsentStatus::Required) {
            if (formShowing_) {
                refusal = "the consent form is already showing";
            } else {
                showForm = true;
                formShowing_ = true;
                formDone_ = std::move(done);
            }
        }
    }
    if (!showForm) {
        thread_.Post(0.0, [done = std::move(done), refusal] {
            if (done) done(refusal);
        });
        return;
    }
    // No job is posted here: the form stays up, holding its completion, until AnswerForm is
    // called.
    if (settings.answer == ConsentAnswer::WaitForPlayer) return;
    const bool accept = settings.answer == ConsentAnswer::Accept;
    thread_.Post(settings.formDelay, [this, accept] { FinishForm(accept); });
}

void Consent::AnswerForm(bool accept) {
    thread_.Post(0.0, [this, accept] { FinishForm(accept); });
}

void Consent::FinishForm(bool accept) {
    Completion done;
    {
        std::lock_guard lock(mutex_);
        // The first answer wins; a later one, or one given with no form showing, is dropped.
        if (!formShowing_) return;
        formShowing_ = false;
        status_ = ConsentStatus::Obtained;
        personalised_ = accept;
        done = std::move(formDone_);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        formDone_ = nullptr;
    }
    if (done) done("");
}

ConsentStatus Consent::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool Consent::CanRequestAds() const {
    std::lock_guard lock(mutex_);
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

bool Consent::PersonalisedAds() const {
    std::lock_guard lock(mutex_);
    return status_ == ConsentStatus::NotRequired || personalised_;
}

bool Consent::IsFormShowing() const {
    std::lock_guard lock(mutex_);
    return formShowing_;
}

}  // namespace platform
