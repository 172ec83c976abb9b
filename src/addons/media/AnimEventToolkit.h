#pragma once

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

#include <unordered_map>

namespace Kelvo {
class AudioClip;
class AudioSource;
class Camera;
class Renderer;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

/// Turns the events of an authored animation's clips into effects: it switches cameras, objects and renderers,
/// sets shader values, plays sounds, and tells the engine of messages, titles, phases and the media's end, pause and
/// speed through the animation events that the active media center hears.
class AnimEventToolkit : public Kelvo::Component {
    OBJECT(AnimEventToolkit, Kelvo::Component)

public:
    static Ptr<Kelvo::Camera> GetCamera(const std::string& targetCameraName);
    /// Also the event camera on the same object.
    static void SetEnabledCamera(Kelvo::Camera& camera, bool isEnabled);

    void ChangeActiveCamera(const std::string& cameras);
    void PlayScene(const std::string& list);
    void Triggers(const std::string& list);
    void ChangeRendererAllChild(const std::string& nameAndFlag);
    void SetColor(const std::string& values);
    void AnimateFloatProperty(const std::string& values);
    void StartSpeech(const std::string& messageId);
    void ShowMessage(const std::string& messageId);
    void HideMessage();
    void ShowConversation(const std::string& conversationId);
    void ShowTitle(const std::string& titleId);
    void HideTitle();
    void PhaseCompleted(const std::string& phaseId);
    void Completed();
    void Pause();
    void SetSpeed(float speed);
    void PlayAudio(Ptr<Kelvo::AudioClip> clip);
    void PlaySoundEffect(const std::string& name);
    void StopSoundEffect(const std::string& name);

protected:
    void OnStart() override;

private:
    Kelvo::Vector3 GetAudioListenerPosition();
    Ptr<Kelvo::AudioSource> GetSoundEffect(const std::string& name);
    Routine AnimateFloat(std::string property, float target, float step, std::vector<Weak<Kelvo::GameObject>> objects);
    void CollectRenderers();

    OrderedMap<std::string, Weak<Kelvo::AudioSource>> _availableSoundEffects;
    bool _hasSoundEffects = false;
    Weak<Kelvo::GameObject> _audioListener;
    Weak<Kelvo::Renderer> _goRenderer;
    std::vector<Weak<Kelvo::Renderer>> _childRenderers;
    bool _hasRenderers = false;
};

} // namespace Zemra::Zarar::Components
