/*
 * Uses an animation clip as a progress display by freezing it and setting its time from the bound
 * number. OnStart fetches the clip's state and the loader camera, and OnUpdate keeps trying to
 * bind until a binding exists. From then on two signals drive it: value changes move the clip, and
 * the engine's loading flag switches the camera, renderers, lights and colliders of the whole
 * hierarchy.
 */
#include "views/gui/bindings/properties/AnimationFrameBinding.h"

#include "core/bindings/Binding.h"
#include "foundation/scene/ComponentExtensions.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/RenderingExtensions.h"
#include "platform/animation/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/engine/Engine.h"
#include "views/scene/components/ColliderEnabler.h"

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

bool IsVRMode() {
    // Without a default engine or its setup the answer is false, so the loader camera is treated
    // as outside VR.
    if (!ViewModels::Engine::HasDefault()) {
        return false;
    }
    const Ptr<Interfaces::ISetup> setup = ViewModels::Engine::GetDefault().GetSetup();
    return setup && setup->IsOVRMode();
}

} // namespace

void AnimationFrameBinding::Describe(TypeBuilder<AnimationFrameBinding>& type) {
    type.Field("AnimationId", &AnimationFrameBinding::AnimationId);
}

void AnimationFrameBinding::OnStart() {
    if (const Ptr<Kelvo::Animation> animation = GetComponent<Kelvo::Animation>()) {
        _animationState = animation->GetState(AnimationId);
        if (const Ptr<Kelvo::AnimationState> state = _animationState) {
            // At speed zero the clip does not advance by itself, so its time is what OnChange last
            // set.
            state->Speed = 0;
        }
    }
    _loaderCamera = Extensions::KelvoExtensions::GetComponentWithSameParent<Kelvo::Camera>(GetGameObject());
    if (const Ptr<Kelvo::Camera> camera = _loaderCamera) {
        camera->SetEnabled(!IsVRMode());
    }
    WexaBinding::OnStart();
}

void AnimationFrameBinding::OnUpdate() {
    if (!GetBinding()) {
        Bind();
    }
}

void AnimationFrameBinding::Bind() {
    WexaBinding::Bind();
    // OnUpdate calls Bind again each frame while there is no binding. Without this check every
    // failed attempt would add the loading handler once more.
    if (GetBinding() && ViewModels::Engine::HasDefault()) {
        ViewModels::Engine::GetDefault().AddHandler(Core::EngineBase::IsLoadingSceneProperty,
                                                    {this, &AnimationFrameBinding::OnLoadingSceneChanged});
    }
}

void AnimationFrameBinding::Unbind() {
    if (ViewModels::Engine::HasDefault()) {
        ViewModels::Engine::GetDefault().RemoveHandler(Core::EngineBase::IsLoadingSceneProperty,
                                                       {this, &AnimationFrameBinding::OnLoadingSceneChanged});
    }
    WexaBinding::Unbind();
}

void AnimationFrameBinding::OnChange() {
    if (!GetBinding()) {
        return;
    }
    // The clip is started once, at the first change with a binding; later changes only move its
    // time.
    if (!_isAnimationPlaying) {
        if (const Ptr<Kelvo::Animation> animation = GetComponent<Kelvo::Animation>()) {
            animation->Play(AnimationId);
        }
        _isAnimationPlaying = true;
    }
    const Value value = GetBoundValue();
    if (const Ptr<Kelvo::AnimationState> state = _animationState; state && value.IsNumber()) {
        // The value is a fraction of the clip: 0.25 on a clip of 4 seconds sets the time to 1
        // second. A value that is not a number leaves the clip where it is.
        state->SetTime(static_cast<float>(value.GetNumber()) * state->GetLength());
    }
}

void AnimationFrameBinding::OnLoadingSceneChanged() {
    const bool isLoading = ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsLoadingScene();
    if (const Ptr<Kelvo::Camera> camera = _loaderCamera) {
        // In VR the loader camera stays off even while a scene loads, though the rest of the tree
        // is still shown.
        camera->SetEnabled(isLoading && !IsVRMode());
    }
    // Loader scenes show the whole tree of their progress clip only while a scene loads.
    Kelvo::GameObject& root = Extensions::KelvoExtensions::GetRoot(GetGameObject());
    Extensions::KelvoExtensions::SetRenderersRecursively(root, {}, isLoading);
    for (const Ptr<Kelvo::Light>& light : root.GetComponentsInChildren<Kelvo::Light>(true)) {
        light->SetEnabled(isLoading);
    }
    for (const Ptr<Kelvo::Collider>& collider : root.GetComponentsInChildren<Kelvo::Collider>(true)) {
        // An object with several colliders is visited once for each, but they share one
        // ColliderEnabler because an existing one is reused.
        collider->GetGameObject().GetOrAddComponent<Components::ColliderEnabler>().SetCollidersEnabled(isLoading);
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
