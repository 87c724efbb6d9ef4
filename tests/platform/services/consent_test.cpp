/*
 * Drives the consent service through its two steps, an information request and then a form, and
 * checks the status and the two ad permissions that result. RequestThenForm chains the steps
 * through callbacks and moves the service's clock with Advance, during which the answers arrive.
 * Reachability is shared static state, so the table test resets it for each case.
 */
#include "platform/services/consent.h"

#include <atomic>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/services/application.h"
#include "platform/statics.h"

namespace {

using platform::Consent;
using platform::ConsentAnswer;
using platform::ConsentStatus;

// Runs the start-up sequence the game uses: request the information, then the form if it is required.
struct Outcome {
    // "(none)" means the callback never ran, while an empty string means it ran and reported no
    // error.
    std::string requestError = "(none)";
    std::string formError = "(none)";
};

// The returned Outcome is a snapshot. Callbacks share ownership of the original and its mutex
// because a form may be answered after this function has returned; consent is held by reference
// and must outlive them.
Outcome RequestThenForm(Consent& consent, double seconds) {
    auto outcome = std::make_shared<Outcome>();
    auto mutex = std::make_shared<std::mutex>();
    consent.RequestInfoUpdate([&consent, outcome, mutex](const std::string& error) {
        {
            // The lock ends before the form is requested. The form callback takes the same mutex,
            // which is not recursive, so holding it across that call could deadlock.
            std::lock_guard lock(*mutex);
            outcome->requestError = error;
        }
        if (!error.empty()) return;
        consent.LoadAndShowFormIfRequired([outcome, mutex](const std::string& formError) {
            std::lock_guard lock(*mutex);
            outcome->formError = formError;
        });
    });
    consent.Advance(seconds);
    std::lock_guard lock(*mutex);
    return *outcome;
}

TEST(Consent, RequestAndFormOutcomes) {
    platform::Log::SetEcho(false);
    struct Case {
        const char* what;
        platform::ConsentSettings settings;
        bool online;
        ConsentStatus status;
        bool canRequestAds;
        bool personalised;
        const char* requestError;
    };
    // In the settings, the first flag says whether a form is required and the second makes the
    // request fail.
    const Case cases[] = {
        {"not required",
         {false, false, ConsentAnswer::Accept},
         true,
         ConsentStatus::NotRequired,
         true,
         true,
         ""},
        {"accepted", {true, false, ConsentAnswer::Accept}, true, ConsentStatus::Obtained, true, true, ""},
        {"declined", {true, false, ConsentAnswer::Decline}, true, ConsentStatus::Obtained, true, false, ""},
        {"request fails",
         {true, true, ConsentAnswer::Accept},
         true,
         ConsentStatus::Unknown,
         false,
         false,
         "consent information request failed"},
        {"offline",
         {true, false, ConsentAnswer::Accept},
         false,
         ConsentStatus::Unknown,
         false,
         false,
         "no connection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Statics::ResetAll();
        platform::Application::SetInternetReachability(
            c.online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                     : platform::NetworkReachability::NotReachable);
        Consent consent(c.settings);
        const Outcome outcome = RequestThenForm(consent, 5.0);
        EXPECT_EQ(outcome.requestError, c.requestError);
        // A successful request always leads to the form step, which reports no error even when no
        // form is required. After a failed request that step is never reached.
        EXPECT_EQ(outcome.formError, std::string(c.requestError).empty() ? "" : "(none)");
        EXPECT_EQ(consent.Status(), c.status);
        EXPECT_EQ(consent.CanRequestAds(), c.canRequestAds);
        EXPECT_EQ(consent.PersonalisedAds(), c.personalised);
    }
    platform::Statics::ResetAll();
}

TEST(Consent, AFormWaitingForAPersonStaysUntilAnswered) {
    Consent consent({true, false, ConsentAnswer::WaitForPlayer});
    // A whole minute passes and the form is still up, so waiting does not count as an answer.
    Outcome outcome = RequestThenForm(consent, 60.0);
    EXPECT_TRUE(consent.IsFormShowing());
    EXPECT_EQ(outcome.formError, "(none)");
    EXPECT_FALSE(consent.CanRequestAds());
    consent.AnswerForm(false);
    consent.Advance(0.0);
    EXPECT_FALSE(consent.IsFormShowing());
    // Declining also gives Obtained: the status says that an answer exists, and PersonalisedAds
    // says which one.
    EXPECT_EQ(consent.Status(), ConsentStatus::Obtained);
    EXPECT_FALSE(consent.PersonalisedAds());
}

}  // namespace
