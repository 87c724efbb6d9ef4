/*
 * Runs the tweens for materials, cameras and sounds on a live engine and checks their values
 * half-way, at the end and after the animated thing has gone. The fixture adds the Tween component
 * and calls Tween::Init before a test starts a case, and engine frames of 0.25 s then advance it.
 * The first test takes its cases one after another from a table of start, half-way and end
 * functions. The others destroy an object or a single component in mid-flight and expect neither a
 * completion nor a leftover case.
 */
#include "core/tween/scene_tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "core/tween/tween.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/material.h"
#include "support/temp_dir.h"

using platform::Color;
using Velmora::Tween;
using Velmora::TweenCasePtr;

namespace {

// Compares each channel within 1e-4, alpha included, so rounding in the interpolation does not
// fail a check.
bool Same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

class SceneTweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(config);
        engine->CreateGameObject("Initialiser").AddComponent<Tween>();
        Tween::Init(300, 30, 0, false);
    }

    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(SceneTweensTest, EachPropertyGoesHalfWayThenArrives) {
    auto& camera = engine->CreateGameObject("Camera").AddComponent<platform::Camera>();
    auto& source = engine->CreateGameObject("Sound").AddComponent<platform::AudioSource>();
    auto& lens = engine->CreateGameObject("Virtual Camera").AddComponent<platform::VirtualCamera>();
    lens.fieldOfView = 30;
    auto material = platform::Material::Create("Paint", Color(0, 0, 0, 1));
    camera.fieldOfView = 60;
    source.volume = 1;

    struct Row {
        const char* name;
        std::function<TweenCasePtr()> start;
        std::function<bool()> half;
        std::function<bool()> done;
    };
    // The lambdas capture the locals above by reference, so no tween begins while the table is
    // built, and the checks read the live objects when the loop calls them.
    const Row rows[] = {
        {"DOColor material", [&] { return Velmora::DOColor(material, "_Color", Color(1, 1, 1, 1), 1); },
         [&] { return Same(material->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1)); },
         [&] { return Same(material->GetColor("_Color"), Color(1, 1, 1, 1)); }},
        {"DOFloat material", [&] { return Velmora::DOFloat(material, "_Smoothness", 0.8f, 1); },
         [&] { return std::abs(material->GetFloat("_Smoothness") - 0.4f) < 1e-5f; },
         [&] { return std::abs(material->GetFloat("_Smoothness") - 0.8f) < 1e-5f; }},
        {"DOFieldOfView", [&] { return Velmora::DOFieldOfView(camera, 40, 1); },
         [&] { return camera.fieldOfView == 50; }, [&] { return camera.fieldOfView == 40; }},
        {"DOFieldOfView virtual", [&] { return Velmora::DOFieldOfView(lens, 50, 1); },
         [&] { return lens.fieldOfView == 40; }, [&] { return lens.fieldOfView == 50; }},
        {"DOVolume", [&] { return Velmora::DOVolume(source, 0.0f, 1); },
         [&] { return source.volume == 0.5f; }, [&] { return source.volume == 0.0f; }},
    };
    // Two runs of 0.5 s cover each one-second tween. The camera goes from 60 to 40 and reads 50
    // half-way; the virtual camera goes from 30 to 50 and reads 40.
    for (const Row& row : rows) {
        ASSERT_NE(row.start(), nullptr) << row.name;
        engine->Run(0.5f, 0.25f);
        EXPECT_TRUE(row.half()) << row.name;
        engine->Run(0.5f, 0.25f);
        EXPECT_TRUE(row.done()) << row.name;
    }
    // An empty material pointer starts nothing and yields a null case.
    EXPECT_EQ(Velmora::DOColor(std::shared_ptr<platform::Material>(), "_Color", Color(), 1), nullptr);
}

TEST_F(SceneTweensTest, DestroyingTheCameraObjectEndsItsTween) {
    platform::GameObject& object = engine->CreateGameObject("Camera");
    auto& camera = object.AddComponent<platform::Camera>();
    int completions = 0;
    Velmora::DOFieldOfView(camera, 30, 1.0f)->OnComplete([&] { ++completions; });
    engine->Tick(0.25f);
    engine->Destroy(object);
    // Two seconds exceed the 0.75 s the tween had left, so a surviving case would have completed
    // and been counted.
    engine->Run(2.0f, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Count(Velmora::TweenType::Update), 0);
}

TEST_F(SceneTweensTest, RemovingTheAnimatedComponentAloneEndsItsTween) {
    platform::GameObject& object = engine->CreateGameObject("Sound");
    auto& source = object.AddComponent<platform::AudioSource>();
    int completions = 0;
    Velmora::DOVolume(source, 0.0f, 1.0f)->OnComplete([&] { ++completions; });
    engine->Tick(0.25f);
    // The tween must end although its GameObject lives on, so the case has to follow the life of
    // the AudioSource itself and not just that of the object.
    engine->Destroy(source);  // the object stays
    engine->Run(2.0f, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Count(Velmora::TweenType::Update), 0);
}

}  // namespace
