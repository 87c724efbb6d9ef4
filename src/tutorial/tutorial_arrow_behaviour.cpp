#include "tutorial/tutorial_arrow_behaviour.h"

#include <memory>

#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

platform::Prefab TutorialArrowBehaviour::DefaultPrefab() {
    return platform::Prefab("Tutorial Arrow", [](platform::GameObject& root) {
        root.AddComponent<TutorialArrowBehaviour>();
        platform::GameObject& model = root.engine().CreateGameObject("Model", &root.transform());
        // Point down at the goal with the tip where the arrow is put: whoever places it says how high.
        model.transform().SetLocalRotation(platform::quat::Euler(180.0f, 0.0f, 0.0f));
        auto& renderer = model.AddComponent<platform::MeshRenderer>();
        renderer.SetShape(platform::MeshShape::Cone, {CONE_WIDTH, CONE_HEIGHT, CONE_WIDTH},
                          {0.0f, -CONE_HEIGHT * 0.5f, 0.0f});
        renderer.SetSharedMaterial(
            std::make_shared<platform::Material>("TutorialArrow", platform::Color::FromHex(0xFF4B3E)));
    });
}

void TutorialArrowBehaviour::Activate() {
    // A previous pop of this pooled arrow may still run; two scale tweens would fight.
    if (scaleTween) scaleTween->Kill();
    // A reused arrow may still have the scale of its last showing, so each pop starts from zero;
    // BackOut then overshoots 1 briefly and settles.
    transform().SetLocalScale(platform::Vector3(0.0f));
    scaleTween = Velmora::DOScale(transform(), 1.0f, 0.4f);
    if (scaleTween) scaleTween->SetEasing(Velmora::Ease::Type::BackOut);
}

void TutorialArrowBehaviour::Disable() {
    // Stopped first, so the tween doesn't keep scaling an object that is back in the pool.
    if (scaleTween) {
        scaleTween->Kill();
        scaleTween.reset();
    }
    gameObject().SetActive(false);
}
