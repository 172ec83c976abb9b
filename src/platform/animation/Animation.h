#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class PoseMixer;

/// The playback of one clip in one `Animation`.
class AnimationState : public Object {
    PLAIN_OBJECT(AnimationState, Object)

public:
    /// Negative plays backwards.
    float Speed = 1;
    /// Clips on different layers play side by side; where they animate the same thing the higher one wins.
    int Layer = 0;
    WrapMode Wrap = WrapMode::Default;
    float Weight = 0;
    bool IsEnabled = false;

    void Init(AnimationClip& clip, std::string name);

    const std::string& GetName() const { return _name; }
    AnimationClip& GetClip() const { return *_clip; }
    float GetLength() const { return _clip->GetLength(); }
    /// In a loop it runs on past the length.
    float GetTime() const { return static_cast<float>(_time); }
    void SetTime(float seconds);
    /// The time as the clip counts it, which a save keeps to carry the clip on exactly where it was.
    double GetPreciseTime() const { return _time; }
    void SetPreciseTime(double seconds);
    /// 0 at the start and 1 at the end.
    float GetNormalizedTime() const;
    void SetNormalizedTime(float time) { SetTime(time * GetLength()); }

private:
    friend class Animation;

    void Halt();
    void FadeTo(float weight, float seconds);
    void AdvanceFade(float deltaTime);

    Ref<AnimationClip> _clip;
    std::string _name;
    double _time = 0;
    /// The time was set, so events at exactly that time are still due.
    bool _isAtFreshTime = true;
    bool _isAtEnd = false;
    float _targetWeight = 0;
    float _fadeRate = 0;
};

/// Plays clips by name on its object and those below it, and sends their events to its object.
class Animation : public Component {
    OBJECT(Animation, Component)

public:
    /// Plays the default clip when the component is enabled.
    bool PlayAutomatically = true;
    WrapMode Wrap = WrapMode::Default;

    Ptr<AnimationClip> GetDefaultClip() const { return _defaultClip; }
    /// Adds the clip too, if need be.
    void SetDefaultClip(Ptr<AnimationClip> clip);
    /// Under the clip's own name unless one is given. It replaces a clip of that name.
    AnimationState& AddClip(AnimationClip& clip, std::string name = {});
    Ptr<AnimationClip> GetClip(std::string_view name) const;
    Ptr<AnimationState> GetState(std::string_view name) const;
    /// In the order of adding.
    std::vector<Ptr<AnimationState>> GetStates() const;
    int GetClipCount() const { return static_cast<int>(_states.size()); }

    /// Plays a clip from its state's present time, and stops the others of its layer. False for no such clip.
    bool Play(std::string_view name);
    bool PlayDefault();
    /// The same, but the others fade out over `seconds`.
    bool CrossFade(std::string_view name, float seconds = 0.3f);
    /// Stopping rewinds, and leaves the pose as it is.
    void Stop(std::string_view name);
    void StopAll();
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    /// Applies the pose of the playing clips now.
    void Sample();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAnimate() override;

private:
    std::vector<Ref<AnimationClip>> GetClips() const;
    void SetClips(const std::vector<Ref<AnimationClip>>& clips);
    WrapMode WrapOf(const AnimationState& state) const;
    void Advance(AnimationState& state, float deltaTime);
    /// False when a handler took over the playback.
    bool SendEvents(AnimationState& state, double to);
    void StopOthersOfLayer(const AnimationState& state, float fadeSeconds);

    Ref<AnimationClip> _defaultClip;
    std::vector<Ref<AnimationState>> _states;
    std::vector<Ptr<AnimationState>> _playing;
    std::shared_ptr<PoseMixer> _mixer;
};

} // namespace Kelvo
