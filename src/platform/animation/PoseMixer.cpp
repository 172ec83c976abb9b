/*
 * Blends weighted clip samples in channels, one for each animated property, and writes the results
 * to the scene objects. Add binds a clip's tracks to channels on first use, which also records the
 * rest values, and then sums up its samples. BeginLowerLayer notes the weight that each channel
 * has so far, so it belongs between the clips of one layer and those of the next one down. Apply
 * comes last: it evens out the weights, writes the channels and clears them.
 */
#include "platform/animation/PoseMixer.h"

#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/system/Debug.h"

#include <numeric>

namespace Kelvo {
namespace {

using TargetKind = AnimationTrack::Target;

/// How a value of one type is taken apart into floats and put together again.
struct Codec {
    const Type& ValueType;
    std::size_t Width;
    Vector4 (*Split)(const Value& value);
    Value (*Join)(Vector4 numbers);
};

// T must consist of nothing but floats, four at most, because its bytes are copied straight into
// and out of a Vector4.
template <class T>
Codec CodecOfFloats() {
    const auto split = [](const Value& value) {
        Vector4 numbers;
        const T typed = value.As<T>();
        std::memcpy(static_cast<void*>(&numbers), &typed, sizeof(T));
        return numbers;
    };
    const auto join = [](Vector4 numbers) {
        T typed{};
        std::memcpy(static_cast<void*>(&typed), &numbers, sizeof(T));
        return Value(typed);
    };
    return {TypeOf<T>(), sizeof(T) / sizeof(float), split, join};
}

// Types are matched by the address of their Type; null means that such a member cannot be
// animated. A blended int is rounded: 2 at weight 0.25 with 5 at 0.75 makes 4.25, stored as 4.
const Codec* FindCodec(const Member& member) {
    static const Codec codecs[] = {
        CodecOfFloats<float>(),
        CodecOfFloats<Vector2>(),
        CodecOfFloats<Vector3>(),
        CodecOfFloats<Vector4>(),
        CodecOfFloats<Color>(),
        {TypeOf<bool>(), 1, [](const Value& value) { return Vector4{value.As<bool>() ? 1.0f : 0.0f}; },
         [](Vector4 numbers) { return Value(numbers.x >= 0.5f); }},
        {TypeOf<int>(), 1, [](const Value& value) { return Vector4{value.As<float>()}; },
         [](Vector4 numbers) { return Value(Mathf::RoundToInt(numbers.x)); }},
    };
    const auto* found =
        std::ranges::find(codecs, member.ValueType, [](const Codec& codec) { return &codec.ValueType; });
    return found == std::end(codecs) ? nullptr : found;
}

Ptr<Component> FindComponent(Transform& transform, const AnimationTrack& track) {
    if (track.Kind == TargetKind::BlendShapes) {
        return transform.GetComponent<SkinnedMeshRenderer>();
    }
    return track.Kind == TargetKind::Member ? transform.GetGameObject().GetComponent(track.ComponentType)
                                            : Ptr<Component>(transform);
}

} // namespace

void PoseMixer::Add(AnimationClip& clip, float time, float weight) {
    // Binding comes before the weight test, so even a clip at weight 0 fixes the rest values of
    // its targets.
    const std::vector<int>& channels = Bind(clip);
    for (std::size_t index = 0; index < channels.size(); ++index) {
        if (channels[index] != NoChannel && weight > 0) {
            Channel& channel = _channels[channels[index]];
            _sample.resize(channel.Sum.size());
            clip.GetTracks()[index].Evaluate(time, _sample);
            // WeightAbove stays put within a layer, so clips of one layer take no weight from each
            // other. If the layers above gave this channel 0.3, a clip at weight 1 adds 0.7.
            channel.Accumulate(_sample, weight * std::max(0.0f, 1 - channel.WeightAbove));
        }
    }
}

void PoseMixer::BeginLowerLayer() {
    for (Channel& channel : _channels) {
        channel.WeightAbove = channel.Weight;
    }
}

void PoseMixer::Apply() {
    // Switching an object on may run hooks that bind more clips.
    for (std::size_t index = 0; index < _channels.size(); ++index) {
        Channel& channel = _channels[index];
        // Taken before the rest value is mixed in. With UseRestPose, a channel that has lost its
        // last clip is thus written once more, at rest, and then left alone; testing the weight
        // afterwards would have it written on every Apply.
        const bool isAnimated = channel.Weight > 0;
        if (_shortfall == Shortfall::UseRestPose && (isAnimated || channel.WasWritten)) {
            channel.Accumulate(channel.Rest, std::max(0.0f, 1 - channel.Weight));
        }
        if (channel.Weight > 0 && channel.Target) {
            // Dividing by the total stretches a partial blend: a lone sample of 2 at weight 0.5
            // has the sum 1, and 1 / 0.5 gives 2 again.
            for (float& number : channel.Sum) {
                number /= channel.Weight;
            }
            Debug::Guard([&] { channel.Write(channel.Sum); });
        }
        std::ranges::fill(channel.Sum, 0);
        channel.Weight = 0;
        channel.WeightAbove = 0;
        channel.WasWritten = isAnimated;
    }
}

// Results are kept by clip serial, NoChannel included, so a target that appears later is not
// picked up for this clip. The indices stay valid because channels are only ever appended.
const std::vector<int>& PoseMixer::Bind(AnimationClip& clip) {
    std::vector<int>& channels = _bindings[clip.GetSerial()];
    while (channels.size() < clip.GetTracks().size()) {
        channels.push_back(FindChannel(clip.GetTracks()[channels.size()]));
    }
    return channels;
}

int PoseMixer::FindChannel(const AnimationTrack& track) {
    const Ptr<Transform> transform = _root->Find(track.Path);
    const Ptr<Component> target = transform ? FindComponent(*transform, track) : nullptr;
    if (!target) {
        return NoChannel;
    }
    Ptr<const Member> field;
    if (track.Kind == TargetKind::Member) {
        field = target->RuntimeType().FindMember(track.MemberName);
        if (!field || !field->CanWrite() || !FindCodec(*field) || FindCodec(*field)->Width != track.GetWidth()) {
            Debug::LogWarning(Format("A clip cannot animate {0}.{1} of '{2}'.", track.ComponentType, track.MemberName,
                                     target->GetName()));
            return NoChannel;
        }
    }

    // Tracks that drive the same property must share a channel, or they would overwrite each other
    // instead of blending.
    const auto known = std::ranges::find_if(_channels, [&](const Channel& channel) {
        return channel.Target == target && channel.Kind == track.Kind && channel.Field == field &&
               channel.Sum.size() == track.GetWidth();
    });
    if (known != _channels.end()) {
        return static_cast<int>(known - _channels.begin());
    }
    const std::vector<float> zeros(track.GetWidth());
    Channel& channel = _channels.emplace_back(Channel{target, track.Kind, field, zeros, zeros});
    channel.Read(channel.Rest);
    return static_cast<int>(_channels.size()) - 1;
}

void PoseMixer::Channel::Accumulate(std::span<const float> value, float weight) {
    // A quaternion and its negative are the same rotation; only those on one side may be added up.
    const bool isFlipped =
        Kind == TargetKind::Rotation && std::inner_product(value.begin(), value.end(), Sum.begin(), 0.0f) < 0;
    // The first sample is not flipped, as its product with a zero sum is 0. With a sum of (0, 0,
    // 0, 0.5), the sample (0, 0, 0, -1) at weight 0.5 is flipped and brings w to 1 instead of 0.
    for (std::size_t index = 0; index < Sum.size(); ++index) {
        Sum[index] += value[index] * (isFlipped ? -weight : weight);
    }
    Weight += weight;
}

void PoseMixer::Channel::Read(std::span<float> value) const {
    const Transform& transform = Target->GetTransform();
    Vector4 numbers;
    switch (Kind) {
    case TargetKind::Position:
        numbers = Vector4::FromXYZ(transform.GetLocalPosition());
        break;
    case TargetKind::Rotation:
        numbers = std::bit_cast<Vector4>(transform.GetLocalRotation());
        break;
    case TargetKind::Scale:
        numbers = Vector4::FromXYZ(transform.GetLocalScale());
        break;
    case TargetKind::Active:
        numbers.x = Target->GetGameObject().IsActiveSelf() ? 1 : 0;
        break;
    case TargetKind::Member:
        numbers = FindCodec(*Field)->Split(Field->Get(Target));
        break;
    case TargetKind::BlendShapes:
        for (int index = 0; index < std::ssize(value); ++index) {
            value[index] = CastOrThrow<SkinnedMeshRenderer>(Target).GetBlendShapeWeight(index);
        }
        // There may be more than four blend shapes, so they go straight into the span and bypass
        // the Vector4.
        return;
    }
    for (int index = 0; index < std::ssize(value); ++index) {
        value[index] = numbers[index];
    }
}

void PoseMixer::Channel::Write(std::span<const float> value) const {
    Transform& transform = Target->GetTransform();
    Vector4 numbers;
    for (int index = 0; index < std::ssize(value) && index < 4; ++index) {
        numbers[index] = value[index];
    }
    switch (Kind) {
    case TargetKind::Position:
        transform.SetLocalPosition(numbers.XYZ());
        break;
    case TargetKind::Rotation:
        transform.SetLocalRotation(std::bit_cast<Quaternion>(numbers));
        break;
    case TargetKind::Scale:
        transform.SetLocalScale(numbers.XYZ());
        break;
    case TargetKind::Active:
        Target->GetGameObject().SetActive(numbers.x >= 0.5f);
        break;
    case TargetKind::Member:
        Field->Set(*Target, FindCodec(*Field)->Join(numbers));
        break;
    case TargetKind::BlendShapes:
        for (int index = 0; index < std::ssize(value); ++index) {
            CastOrThrow<SkinnedMeshRenderer>(Target).SetBlendShapeWeight(index, value[index]);
        }
        break;
    }
}

} // namespace Kelvo
