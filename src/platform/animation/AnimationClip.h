#pragma once

#include "platform/scene/Entity.h"

namespace Kelvo {

class GameObject;

/// What happens at the end of a clip. `Once` and `Clamp` show the last pose, then stop and rewind;
/// `ClampForever` goes on playing the last pose. `Default` asks the clip, then its player, then means `Once`.
ENUM(WrapMode, Default, Once, Loop, PingPong, Clamp, ClampForever);

/// The keys of one animated thing.
struct AnimationTrack {
    /// `BlendShapes` are the weights of a skinned renderer, from 0 to 100. `Active` switches the object.
    /// `Member` is a described number, truth value, vector or colour of a component.
    enum class Target { Position, Rotation, Scale, BlendShapes, Active, Member };
    /// `CubicSpline` has three values for each key, as in glTF: in tangent, value, out tangent.
    enum class Interpolation { Step, Linear, CubicSpline };

    /// From the animated root to the object, as `Transform::Find` takes it.
    std::string Path;
    Target Kind = Target::Position;
    std::string ComponentType;
    std::string MemberName;
    Interpolation Mode = Interpolation::Linear;
    /// Ascending, in seconds.
    std::vector<float> Times;
    /// Key after key; the same count of floats for each.
    std::vector<float> Values;

    /// The count of floats in one value.
    std::size_t GetWidth() const;
    void Evaluate(float time, std::span<float> result) const;
};

/// A moment in a clip at which a method is called, as a message, on the animated root's components.
struct AnimationEvent {
    float Time = 0;
    std::string FunctionName;
    Value Argument;
};

/// An animation as an asset: tracks and events, shared by all that play it.
class AnimationClip : public Entity {
    OBJECT(AnimationClip, Entity)

public:
    /// An event, and when it is met on a time line that runs on through loops.
    struct Occurrence {
        double Time;
        AnimationEvent Event;
    };

    WrapMode Wrap = WrapMode::Default;

    /// Refuses keys that are out of order or do not fit their target.
    void AddTrack(AnimationTrack track);
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationTrack>& GetTracks() const { return _tracks; }
    const std::vector<AnimationEvent>& GetEvents() const { return _events; }

    /// Up to the last key or event, unless a longer one is set.
    float GetLength() const { return _length; }
    void ExtendTo(float length) { _length = std::max(_length, length); }

    /// Puts `root` and its descendants into the pose at `time`.
    void SampleAnimation(GameObject& root, float time);

    /// The time within the clip for a time on the running line.
    float WrapTime(double time, WrapMode wrap) const;
    /// The events met on the way from one time to another, forwards or backwards, in that order.
    std::vector<Occurrence> GetEventsBetween(double from, double to, bool includeFrom, WrapMode wrap) const;

private:
    std::vector<AnimationTrack> _tracks;
    std::vector<AnimationEvent> _events;
    float _length = 0;
};

} // namespace Kelvo
