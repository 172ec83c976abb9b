/*
 * Times how long a constant highlight takes to switch off at the root of a chain of nested
 * objects, and holds the growth of that time with the chain's depth to the linear limit.
 */
#include "addons/highlights/HighlightableObject.h"
#include "audio/AudioTypes.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/Ratio.h"

namespace {

/// Switching off the highlight of a chain of `depth` objects, each with a renderer of its own.
double SecondsToSwitchOff(int depth) {
    Zemra::Zarar::HAL::RegisterAudioTypes();
    Kelvo::GameObject& root = Kelvo::GameObject::Create("Part0");
    root.AddComponent<Kelvo::MeshRenderer>();
    Kelvo::GameObject* parent = &root;
    for (int level = 1; level < depth; ++level) {
        parent = &Kelvo::GameObject::Create("Part" + std::to_string(level), parent->GetTransform());
        parent->AddComponent<Kelvo::MeshRenderer>();
    }
    auto& highlight = BrightHighlightableObject::AddMissingComponent(root);
    // The untimed preparation switches the highlight on before each round, so that the timed
    // ConstantOff has one to take away.
    const double seconds = Bench::SecondsOfPrepared([&] {
        highlight.ConstantOn();
        return [&] { highlight.ConstantOff(); };
    });
    Kelvo::SceneManager::DestroyAll();
    ResetGlobals();
    return seconds;
}

} // namespace

RATIO(HighlightOffGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(120, &SecondsToSwitchOff);
}
