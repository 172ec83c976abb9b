/*
 * A clip's tracks are checked when they are added and evaluated at a time within the clip, while
 * its events are looked up on a time line that runs on through loops. WrapTime maps that running
 * time back into the clip, and GetEventsBetween lays the events out over the same rounds, so pose
 * and events agree. Both take the wrap mode from the caller instead of reading the clip's own.
 * AddTrack and AddEvent keep the order that the binary searches rely on, and extend the length to
 * cover what they add.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/animation/PoseMixer.h"

namespace Kelvo {
namespace {

/// However short a looping clip and however long a frame, its events stay a bounded amount of work.
constexpr double MaxRoundsAtOnce = 1000;

bool FitsTarget(const AnimationTrack& track) {
    const std::size_t width = track.GetWidth();
    switch (track.Kind) {
    case AnimationTrack::Target::Position:
    case AnimationTrack::Target::Scale:
        return width == 3;
    case AnimationTrack::Target::Rotation:
        return width == 4;
    case AnimationTrack::Target::Active:
        return width == 1;
    case AnimationTrack::Target::Member:
        return width >= 1 && width <= 4;
    case AnimationTrack::Target::BlendShapes:
        break;
    }
    return width >= 1;
}

std::size_t ValuesPerKey(const AnimationTrack& track) {
    return track.Mode == AnimationTrack::Interpolation::CubicSpline ? 3 : 1;
}

Quaternion QuaternionAt(const float* values) {
    return {values[0], values[1], values[2], values[3]};
}

} // namespace

// The division drops a remainder, which AddTrack detects by multiplying back. Without keys the
// width is 0, which FitsTarget refuses.
std::size_t AnimationTrack::GetWidth() const {
    return Times.empty() ? 0 : Values.size() / (Times.size() * ValuesPerKey(*this));
}

void AnimationTrack::Evaluate(float time, std::span<float> result) const {
    const std::size_t width = GetWidth();
    const bool isCubic = Mode == Interpolation::CubicSpline;
    // A cubic key holds three values, and this points at the middle one. With width 3, key 1
    // starts at index 9 and its value at 12; the tangents lie one width before and after.
    const auto valueAt = [&](std::size_t key) { return &Values[(isCubic ? 3 * key + 1 : key) * width]; };
    // `next` is the first key later than `time`, so of several keys at one time the last counts,
    // and `span` below is above zero. Times outside the keys take the first or last value.
    const std::size_t next = std::ranges::upper_bound(Times, time) - Times.begin();
    const float* from = valueAt(next == 0 ? 0 : next - 1);
    if (next == 0 || next == Times.size() || Mode == Interpolation::Step) {
        std::copy_n(from, width, result.begin());
        return;
    }

    const float* to = valueAt(next);
    const float span = Times[next] - Times[next - 1];
    const float t = (time - Times[next - 1]) / span;
    if (Kind == Target::Rotation && !isCubic) {
        const Quaternion rotation = Quaternion::Slerp(QuaternionAt(from), QuaternionAt(to), t);
        std::ranges::copy(std::array{rotation.x, rotation.y, rotation.z, rotation.w}, result.begin());
        return;
    }
    for (std::size_t index = 0; index < width; ++index) {
        if (isCubic) {
            // This is the Hermite form with tangents per second, hence the factor `span`: the out
            // tangent of `from` and the in tangent of `to` bend the smooth step. With both values
            // 0, span 2, out tangent 1, in tangent 0 and t 0.5, the result is 2 * 0.25 * 0.5 =
            // 0.25.
            const float bulge = (1 - t) * (from + width)[index] - t * (to - width)[index];
            result[index] = Mathf::SmoothStep(from[index], to[index], t) + span * t * (1 - t) * bulge;
        } else {
            result[index] = Mathf::LerpUnclamped(from[index], to[index], t);
        }
    }
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
    type.Field("Wrap", &AnimationClip::Wrap).Member("Length", &AnimationClip::GetLength);
}

void AnimationClip::AddTrack(AnimationTrack track) {
    // Seven floats for two linear position keys give width 3, but 3 * 2 is 6, so the track is
    // refused.
    const bool isComplete = track.Values.size() == track.GetWidth() * track.Times.size() * ValuesPerKey(track);
    const bool isOrdered = std::ranges::is_sorted(track.Times) &&
                           std::ranges::all_of(track.Times, [](float time) { return std::isfinite(time); });
    if (!FitsTarget(track) || !isComplete || !isOrdered) {
        throw ArgumentException("The clip '{0}' has keys for '{1}' that are out of order or do not fit.", GetName(),
                                track.Path);
    }
    ExtendTo(track.Times.back());
    _tracks.push_back(std::move(track));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    if (!std::isfinite(event.Time) || event.Time < 0) {
        throw ArgumentException("The clip '{0}' has an event '{1}' outside its time.", GetName(), event.FunctionName);
    }
    ExtendTo(event.Time);
    // Events at the same time keep the order in which they were added.
    _events.insert(std::ranges::upper_bound(_events, event.Time, {}, &AnimationEvent::Time), std::move(event));
}

void AnimationClip::SampleAnimation(GameObject& root, float time) {
    PoseMixer mixer(root.GetTransform());
    mixer.Add(*this, time, 1);
    mixer.Apply();
}

float AnimationClip::WrapTime(double time, WrapMode wrap) const {
    if (_length <= 0) {
        return 0;
    }
    // Rounding down also wraps negative times: with period 2, -0.5 becomes 1.5. The sum stays in
    // double, so a long running time is not rounded before it is wrapped.
    const auto repeat = [time](double period) { return time - std::floor(time / period) * period; };
    if (wrap == WrapMode::Loop) {
        return static_cast<float>(repeat(_length));
    }
    if (wrap == WrapMode::PingPong) {
        // The way back mirrors the way there: with length 2, time 2.5 gives 2 - |2.5 - 2| = 1.5.
        return static_cast<float>(_length - std::abs(repeat(2.0 * _length) - _length));
    }
    return Mathf::Clamp(static_cast<float>(time), 0, _length);
}

std::vector<AnimationClip::Occurrence> AnimationClip::GetEventsBetween(double from, double to, bool includeFrom,
                                                                       WrapMode wrap) const {
    std::vector<Occurrence> met;
    if (_events.empty()) {
        return met;
    }
    const auto [low, high] = std::minmax(from, to);
    const bool repeats = _length > 0 && (wrap == WrapMode::Loop || wrap == WrapMode::PingPong);
    // An event at the very end of the round before may fall on `low`.
    const double firstRound = repeats ? std::floor(low / _length) - 1 : 0;
    // With length 2, the way from 3.5 to 4.5 covers rounds 0 to 2. An event at 0.25 would fall on
    // 0.25, 2.25 and 4.25, and only the last is met.
    const double rounds = repeats ? std::min(std::floor(high / _length) - firstRound, MaxRoundsAtOnce) : 0;
    for (int index = 0; index <= rounds; ++index) {
        const double round = firstRound + index;
        const bool isReturn = wrap == WrapMode::PingPong && std::fmod(round, 2) != 0;
        for (const AnimationEvent& event : _events) {
            const double time = round * _length + (isReturn ? double{_length} - event.Time : event.Time);
            // At a turn the rounds there and back meet in one moment, so the round back leaves its
            // event out and it is met once.
            const bool isAtTurn = isReturn && (event.Time == 0 || event.Time == _length);
            // An event exactly at `from` was met by the step that ended there, unless the time was
            // freshly set.
            if (time >= low && time <= high && (includeFrom || time != from) && !isAtTurn) {
                met.push_back({time, event});
            }
        }
    }
    // Sorting by distance from `from` gives the order of travel in both directions, and events of
    // one moment keep their order.
    std::ranges::stable_sort(met, {},
                             [from](const Occurrence& occurrence) { return std::abs(occurrence.Time - from); });
    return met;
}

} // namespace Kelvo
