#include "platform/transform.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class TransformTest : public testing_support::EngineFixture {
protected:
    /// A root at the origin with a child one unit up and a grandchild one unit further along +Z.
    void SetUp() override {
        EngineFixture::SetUp();
        root = &engine().CreateGameObject("root").transform();
        child = &engine().CreateGameObject("child", root).transform();
        grandchild = &engine().CreateGameObject("grandchild", child).transform();
        child->SetLocalPosition({0, 1, 0});
        grandchild->SetLocalPosition({0, 0, 1});
    }
    Transform* root = nullptr;
    Transform* child = nullptr;
    Transform* grandchild = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST_F(TransformTest, SettingTheSameValueKeepsTheWorldPoseOfTheWholeSubtree) {
    const Vector3 before = grandchild->position();
    grandchild->localToWorldMatrix();
    const std::uint64_t rootVersion = root->worldVersion(), leafVersion = grandchild->worldVersion();
    root->SetLocalPosition(root->localPosition());
    root->SetLocalRotation(root->localRotation());
    root->SetLocalScale(root->localScale());
    child->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(grandchild->position(), before);
    EXPECT_EQ(root->worldVersion(), rootVersion);
    EXPECT_EQ(grandchild->worldVersion(), leafVersion);
    // -0 is written as a change: it is not the same bits, and later arithmetic can tell them apart.
    root->SetLocalPosition({-0.0f, 0.0f, 0.0f});
    grandchild->localToWorldMatrix();
    EXPECT_GT(grandchild->worldVersion(), leafVersion);
}

TEST_F(TransformTest, EveryChangeUpTheChainReachesTheLeafWhicheverPosesWereReadBetween) {
    // Each step changes something above the leaf, reading (or not) some poses in between, so some changes
    // land on transforms that are already out of date: their subtree must still follow.
    grandchild->position();
    root->SetLocalPosition({5, 0, 0});
    root->SetLocalPosition({6, 0, 0});  // twice before anything is read
    ExpectNear(grandchild->position(), {6, 1, 1});
    root->SetLocalRotation(quat::Euler(0, 90, 0));
    child->position();  // the middle is up to date again, the leaf is not
    root->SetLocalScale({2, 2, 2});
    ExpectNear(grandchild->position(), {8, 2, 0});
    child->SetLocalRotation(quat::Euler(0, -90, 0));  // undoes the root's turn below the child
    ExpectNear(grandchild->position(), {6, 2, 2});
    ExpectNear(grandchild->rotation() * vec3::forward, vec3::forward);
    grandchild->SetParent(root, true);  // keeps its world pose under the new parent
    ExpectNear(grandchild->position(), {6, 2, 2});
    root->SetLocalPosition({0, 0, 0});
    ExpectNear(grandchild->position(), {0, 2, 2});
}
