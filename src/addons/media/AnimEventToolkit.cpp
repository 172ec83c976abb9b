/*
 * Carries out animation events whose arguments are mostly packed into one comma-separated text: a
 * handler splits it, finds scene objects by name and acts on them, or passes a notification on to
 * the global animation events. Text with too few items is ignored, and an object that is not found
 * is passed over. Renderers below this object and sound sources below the parent element are
 * gathered once and held weakly, so later arrivals are not picked up and destroyed ones are
 * skipped. A shader value that changes over time runs on as a routine after its event has
 * returned.
 */
#include "addons/media/AnimEventToolkit.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "viewmodels/progression/media/IMediaManager.h"
#include "views/scene/components/QuintorElement.h"

namespace Zemra::Zarar::Components {

using Kit::Text::Split;
using Model::Enums::Notification;

namespace {

// Looked up anew at each call, so no reference is kept here between events.
Interfaces::AnimationEvents& Events() {
    return Global<Interfaces::AnimationEvents>();
}

// Spaces go from inside the items as well as around them: "Big Lamp, true" gives "BigLamp" and
// "true". Object names passed through here must therefore be free of spaces.
std::vector<std::string> ListWithoutSpaces(const std::string& text) {
    return Split(Kit::Text::Replace(text, " ", ""), ',');
}

// Text that is not a number gives the fallback, so one unreadable item does not cancel the whole
// event.
float NumberOr(std::string_view text, float fallback) {
    return Kit::Number::TryParseFloat(text).value_or(fallback);
}

// Only the word "true" counts, in upper or lower case and with spaces around it: " True " is true,
// while "1", "yes" and empty text are false.
bool Flag(std::string_view text) {
    return Kit::Text::ToLower(Kit::Text::Trim(text)) == "true";
}

} // namespace

void AnimEventToolkit::Describe(TypeBuilder<AnimEventToolkit>& type) {
    type.Method("ChangeActiveCamera", &AnimEventToolkit::ChangeActiveCamera)
        .Method("PlayScene", &AnimEventToolkit::PlayScene)
        .Method("Triggers", &AnimEventToolkit::Triggers)
        .Method("ChangeRendererAllChild", &AnimEventToolkit::ChangeRendererAllChild)
        .Method("SetColor", &AnimEventToolkit::SetColor)
        .Method("AnimateFloatProperty", &AnimEventToolkit::AnimateFloatProperty)
        .Method("StartSpeech", &AnimEventToolkit::StartSpeech)
        .Method("ShowMessage", &AnimEventToolkit::ShowMessage)
        .Method("HideMessage", &AnimEventToolkit::HideMessage)
        .Method("ShowConversation", &AnimEventToolkit::ShowConversation)
        .Method("ShowTitle", &AnimEventToolkit::ShowTitle)
        .Method("HideTitle", &AnimEventToolkit::HideTitle)
        .Method("PhaseCompleted", &AnimEventToolkit::PhaseCompleted)
        .Method("Completed", &AnimEventToolkit::Completed)
        .Method("Pause", &AnimEventToolkit::Pause)
        .Method("SetSpeed", &AnimEventToolkit::SetSpeed)
        .Method("PlayAudio", &AnimEventToolkit::PlayAudio)
        .Method("PlaySoundEffect", &AnimEventToolkit::PlaySoundEffect)
        .Method("StopSoundEffect", &AnimEventToolkit::StopSoundEffect);
}

// Handlers that need the renderers ask for them again, so an event that fires before this has run
// still finds them.
void AnimEventToolkit::OnStart() {
    CollectRenderers();
}

// The flag is tested and set in one step, so later calls return at once and the list is not filled
// twice. Children added after the first call stay out of it.
void AnimEventToolkit::CollectRenderers() {
    if (std::exchange(_hasRenderers, true)) {
        return;
    }
    // Kept apart from the list because AnimateFloat reads its start value from this one.
    _goRenderer = GetComponent<Kelvo::Renderer>();
    for (const auto renderer : GetComponentsInChildren<Kelvo::Renderer>(false)) {
        _childRenderers.emplace_back(renderer);
    }
}

// Cameras and objects

Ptr<Kelvo::Camera> AnimEventToolkit::GetCamera(const std::string& targetCameraName) {
    // An object without a camera is treated like a missing object: both log the error and return
    // null, so callers must test the result.
    const auto object = Kelvo::GameObject::Find(targetCameraName);
    const auto camera = object ? object->GetComponent<Kelvo::Camera>() : nullptr;
    if (!camera) {
        Kelvo::Debug::LogError(Format("Failed to find Camera named {0}", targetCameraName));
    }
    return camera;
}

void AnimEventToolkit::SetEnabledCamera(Kelvo::Camera& camera, bool isEnabled) {
    camera.SetEnabled(isEnabled);
    if (const auto eventCamera = camera.GetGameObject().GetComponent("UICamera")) {
        eventCamera->SetEnabled(isEnabled);
    }
}

void AnimEventToolkit::ChangeActiveCamera(const std::string& cameras) {
    const std::vector<std::string> names = Split(cameras, ',');
    if (names.size() < 2) {
        return;
    }
    // Both cameras are looked up before either is touched, so a wrong name leaves the scene as it
    // was instead of switching one camera off with none in its place. With "Main, Close", Main
    // goes off and Close on; names after the second are ignored.
    const auto from = GetCamera(Kit::Text::Trim(names[0]));
    const auto to = GetCamera(Kit::Text::Trim(names[1]));
    if (from && to) {
        SetEnabledCamera(*from, false);
        SetEnabledCamera(*to, true);
    }
}

void AnimEventToolkit::PlayScene(const std::string& list) {
    const std::vector<std::string> items = Split(list, ',');
    if (items.empty()) {
        return;
    }
    // Items after the first are ignored.
    const auto object = Kelvo::GameObject::Find(Kit::Text::Trim(items[0]));
    if (const auto animation = object ? object->GetComponent<Kelvo::Animation>() : nullptr) {
        animation->PlayDefault();
    }
}

void AnimEventToolkit::Triggers(const std::string& list) {
    for (const std::string& entry : Split(list, ',', Kit::Text::SplitOptions::RemoveEmpty)) {
        // Name.Part.Kind=Value
        const size_t equals = entry.find('=');
        // Without "=", `equals` is npos, so the whole entry becomes the path and the value stays
        // empty, which Flag reads as false. "Lamp.Body.Active=true" thus activates Lamp, and
        // "Lamp.Body.Active" deactivates it.
        const std::string path = Kit::Text::Trim(entry.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : Kit::Text::Trim(entry.substr(equals + 1));
        const std::vector<std::string> parts = Split(path, '.');
        // Missing pieces become empty text, so "Lamp=true" has no kind and changes nothing. The
        // middle piece is logged but has no say in what is changed.
        const std::string name = parts.size() > 0 ? parts[0] : "";
        const std::string part = parts.size() > 1 ? parts[1] : "";
        const std::string kind = parts.size() > 2 ? parts[2] : "";
        for (const std::string& line : {name, part, kind, value}) {
            Kelvo::Debug::Log(line);
        }
        const auto object = Kelvo::GameObject::Find(name);
        if (!object) {
            // An unknown name does not keep the entries after it from running.
            continue;
        }
        if (kind == "Renderer" || kind == "Camera") {
            // Authored clips use both words for the camera.
            if (const auto camera = object->GetComponent<Kelvo::Camera>()) {
                camera->SetEnabled(Flag(value));
            }
        } else if (kind == "Active") {
            object->SetActive(Flag(value));
        }
    }
}

void AnimEventToolkit::ChangeRendererAllChild(const std::string& nameAndFlag) {
    const std::vector<std::string> items = ListWithoutSpaces(nameAndFlag);
    if (items.size() < 2) {
        return;
    }
    const bool isEnabled = Flag(items[1]);
    // The named object need not be below this one. If it is not found, the children are still
    // switched.
    if (const auto object = Kelvo::GameObject::Find(items[0])) {
        if (const auto renderer = object->GetComponent<Kelvo::Renderer>()) {
            renderer->SetEnabled(isEnabled);
        }
    }
    CollectRenderers();
    for (const auto& renderer : _childRenderers) {
        if (renderer) {
            renderer->SetEnabled(isEnabled);
        }
    }
}

// Shader values

void AnimEventToolkit::SetColor(const std::string& values) {
    const std::vector<std::string> items = ListWithoutSpaces(values);
    if (items.size() < 5) {
        return;
    }
    const Kelvo::ShaderProperty property(items[0]);
    // An unreadable item falls back to 0, but the last one to 1: "_Tint,1,0.5,x,x" gives 1, 0.5,
    // 0, 1.
    const Kelvo::Color color{NumberOr(items[1], 0), NumberOr(items[2], 0), NumberOr(items[3], 0),
                             NumberOr(items[4], 1)};
    CollectRenderers();
    if (_goRenderer) {
        _goRenderer->GetPropertyBlock().SetColor(property, color);
    }
    for (const auto& renderer : _childRenderers) {
        // The gathered list may also hold the object's own renderer, which has its color by now.
        if (renderer && renderer != _goRenderer) {
            renderer->GetPropertyBlock().SetColor(property, color);
        }
    }
}

void AnimEventToolkit::AnimateFloatProperty(const std::string& values) {
    const std::vector<std::string> items = Split(values, ',');
    if (items.size() < 4) {
        return;
    }
    const std::string property = Kit::Text::Trim(items[0]);
    // An unreadable target or step count becomes 0, which the check below turns away. The count
    // and the quotient must both be above zero, so the target must be too: "_Fade, 1, 4, A+B"
    // passes, with a step of 0.25.
    const float target = NumberOr(Kit::Text::Trim(items[1]), 0);
    const float steps = NumberOr(Kit::Text::Trim(items[2]), 0);
    // A step that does not move on towards the target would never end.
    if (!(steps > 0) || !(target / steps > 0)) {
        return;
    }
    std::vector<Weak<Kelvo::GameObject>> objects;
    for (const std::string& name : Split(Kit::Text::Trim(items[3]), '+', Kit::Text::SplitOptions::RemoveEmpty)) {
        // Names that are not found are left out, and the rest are still animated.
        if (const auto object = Kelvo::GameObject::Find(Kit::Text::Trim(name))) {
            objects.emplace_back(object);
        }
    }
    StartRoutine(AnimateFloat(property, target, target / steps, std::move(objects)));
}

// The arguments are taken by value because the routine goes on in later frames, when the caller's
// own text and list are gone. The objects are weak, so one destroyed on the way is skipped while
// the others go on.
Routine AnimEventToolkit::AnimateFloat(std::string property, float target, float step,
                                       std::vector<Weak<Kelvo::GameObject>> objects) {
    const Kelvo::ShaderProperty name(property);
    CollectRenderers();
    // The start comes from the shared material of this object's own renderer, not from the objects
    // that are changed; without that material it is 0. A start at or above the target ends the
    // routine with nothing written.
    float value = 0;
    if (_goRenderer && _goRenderer->GetSharedMaterial()) {
        value = _goRenderer->GetSharedMaterial()->GetFloat(name);
    }
    while (value < target) {
        for (const auto& object : objects) {
            if (const auto renderer = object ? object->GetComponent<Kelvo::Renderer>() : nullptr) {
                renderer->GetPropertyBlock().SetFloat(name, value);
            }
        }
        // Raised after it is written: from 0 towards 1 by 0.25, successive frames get 0, 0.25, 0.5
        // and 0.75.
        value += step;
        co_yield NextFrame;
    }
}

// Notifications and the media

void AnimEventToolkit::StartSpeech(const std::string& messageId) {
    // Goes out as the same notification as ShowMessage, so a listener cannot tell the two apart by
    // it.
    Events().BroadcastNotification(Notification::ShowMessage, messageId);
}

void AnimEventToolkit::ShowMessage(const std::string& messageId) {
    Events().BroadcastNotification(Notification::ShowMessage, messageId);
}

void AnimEventToolkit::HideMessage() {
    Events().BroadcastNotification(Notification::HideMessage, {});
}

void AnimEventToolkit::ShowConversation(const std::string& conversationId) {
    Events().BroadcastNotification(Notification::ShowConversation, conversationId);
}

void AnimEventToolkit::ShowTitle(const std::string& titleId) {
    Events().BroadcastNotification(Notification::ShowTitle, titleId);
}

void AnimEventToolkit::HideTitle() {
    Events().BroadcastNotification(Notification::HideTitle, {});
}

void AnimEventToolkit::PhaseCompleted(const std::string& phaseId) {
    Events().BroadcastNotification(Notification::PhaseCompleted, phaseId);
}

void AnimEventToolkit::Completed() {
    // The end is reported only if the topmost object is called "AnimRoot"; under another root the
    // call does nothing, so renaming that object would silence it.
    if (GetTransform().GetRoot().GetGameObject().GetName() == "AnimRoot") {
        Events().OnCompleted();
    }
}

void AnimEventToolkit::Pause() {
    Events().OnPause();
}

void AnimEventToolkit::SetSpeed(float speed) {
    Events().OnSetSpeed(speed);
}

// Sounds

Kelvo::Vector3 AnimEventToolkit::GetAudioListenerPosition() {
    // The listener is looked for again once the remembered object is gone or inactive. With none
    // found, the position is the origin.
    if (!_audioListener || !_audioListener->IsActiveInHierarchy()) {
        const auto listener = Kelvo::AudioListener::Find();
        _audioListener = listener ? &listener->GetGameObject() : nullptr;
    }
    return _audioListener ? _audioListener->GetTransform().GetPosition() : Kelvo::Vector3{};
}

void AnimEventToolkit::PlayAudio(Ptr<Kelvo::AudioClip> clip) {
    if (clip) {
        Kelvo::AudioSource::PlayClipAtPoint(*clip, GetAudioListenerPosition(), 1);
    }
}

Ptr<Kelvo::AudioSource> AnimEventToolkit::GetSoundEffect(const std::string& name) {
    const auto element = GetComponentInParent<QuintorElement>(true);
    // The flag is set on the first call, with or without an element, so the sources are gathered
    // at most once.
    if (!std::exchange(_hasSoundEffects, true) && element) {
        for (const auto source : element->GetComponentsInChildren<Kelvo::AudioSource>(false)) {
            // The first source of a name wins.
            _availableSoundEffects.TryAdd(source->GetGameObject().GetName(), source);
        }
    }
    // A source destroyed since then leaves an empty entry, which counts as not found.
    if (const auto* source = _availableSoundEffects.Find(name); source && *source) {
        return *source;
    }
    std::vector<std::string> names;
    for (const auto& [known, source] : _availableSoundEffects) {
        names.push_back(known);
    }
    Kelvo::Debug::LogError(Format("Could not find sound effect '{0}'. Available sound effects: {1}  (Looking for all "
                                  "child audiosources in the parent Element gameobject called '{2}'",
                                  name, Kit::Text::Join(", ", names), element ? element->GetName() : std::string()));
    return nullptr;
}

void AnimEventToolkit::PlaySoundEffect(const std::string& name) {
    // Null needs no message here, as GetSoundEffect has already logged the name together with
    // those it knows.
    if (const auto source = GetSoundEffect(name)) {
        source->Play();
    }
}

void AnimEventToolkit::StopSoundEffect(const std::string& name) {
    if (const auto source = GetSoundEffect(name)) {
        source->Stop();
    }
}

} // namespace Zemra::Zarar::Components
