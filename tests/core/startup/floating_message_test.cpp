#include <gtest/gtest.h>

#include "core/startup/floating_message.h"
#include "core/startup/initialiser.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "support/shipped_level_fixture.h"

namespace {

using ShippedFloatingMessage = testing_support::ShippedLevelFixture;

// The start-up module puts the notice under the start-up object; a message shows for its time, in real
// time even while the game is paused, and a second one replaces the first.
TEST_F(ShippedFloatingMessage, AMessageShowsForItsTimeThenGoesEvenWhilePaused) {
    using Velmora::FloatingMessage;
    FloatingMessage* message = FloatingMessage::Instance();
    ASSERT_NE(message, nullptr);
    ASSERT_NE(Velmora::Initialiser::InitialiserGameObject(), nullptr);
    EXPECT_EQ(message->transform().parent(), &Velmora::Initialiser::InitialiserGameObject()->transform());
    ASSERT_TRUE(message->canvasGroup && message->messageText);
    EXPECT_FALSE(message->canvasGroup->gameObject().activeSelf()) << "hidden until asked";

    platform::Time::SetTimeScale(0.0f);
    FloatingMessage::ShowMessage("First", 1.0f);
    Step(0.5f);
    FloatingMessage::ShowMessage("Saved!", 1.0f);
    Step(0.5f);
    EXPECT_TRUE(message->IsShowing());
    EXPECT_EQ(message->messageText->text, "Saved!");
    EXPECT_FLOAT_EQ(message->canvasGroup->alpha, 1.0f);
    Step(0.5f);
    EXPECT_TRUE(message->IsShowing()) << "the second message keeps its own time";
    Step(1.0f);
    EXPECT_FALSE(message->IsShowing());
    EXPECT_FALSE(message->canvasGroup->gameObject().activeSelf());
    platform::Time::SetTimeScale(1.0f);
}

}  // namespace
