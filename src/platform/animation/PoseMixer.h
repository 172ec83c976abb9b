#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/scene/Transform.h"

namespace Kelvo {

/// Blends clips into one pose of the objects under a root. Add the clips of the highest layer first: each
/// lower layer gets the weight that those above have left. A track whose target is missing is skipped.
class PoseMixer {
public:
    /// What makes up for weights that add up to less than 1.
    enum class Shortfall { Stretch, UseRestPose };

    explicit PoseMixer(Transform& root, Shortfall shortfall = Shortfall::Stretch)
        : _root(root), _shortfall(shortfall) {}

    void Add(AnimationClip& clip, float time, float weight);
    void BeginLowerLayer();
    /// Writes the blend, and starts the next one.
    void Apply();

private:
    /// One animated thing.
    struct Channel {
        Weak<Component> Target;
        AnimationTrack::Target Kind;
        Ptr<const Member> Field;
        std::vector<float> Rest;
        std::vector<float> Sum;
        float Weight = 0;
        float WeightAbove = 0;
        bool WasWritten = false;

        void Accumulate(std::span<const float> value, float weight);
        void Read(std::span<float> value) const;
        void Write(std::span<const float> value) const;
    };

    static constexpr int NoChannel = -1;

    /// For each track of the clip, its channel.
    const std::vector<int>& Bind(AnimationClip& clip);
    int FindChannel(const AnimationTrack& track);

    Weak<Transform> _root;
    Shortfall _shortfall;
    std::deque<Channel> _channels;
    std::unordered_map<std::uint64_t, std::vector<int>> _bindings;
    std::vector<float> _sample;
};

} // namespace Kelvo
