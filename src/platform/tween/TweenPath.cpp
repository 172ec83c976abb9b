/*
 * Holds the curve that path tweens follow and the named node lists that scenes offer for it.
 * `SmoothPath` adds a guide point at each end once, in its constructor, so that `GetPoint` can
 * treat all stretches alike; `GetLength` is built on `GetPoint`.
 */
#include "platform/tween/TweenPath.h"

#include "kit/text/Text.h"
#include "platform/scene/SceneManager.h"

namespace Kelvo {

SmoothPath::SmoothPath(std::vector<Vector3> nodes) : _points(std::move(nodes)) {
    // At least two points are needed for a stretch: a single node is doubled, and no nodes give
    // two zeros.
    _points.resize(std::max<std::size_t>(_points.size(), 2), _points.empty() ? Vector3::Zero : _points.back());
    const Vector3 second = _points[1];
    const Vector3 lastButOne = _points[_points.size() - 2];
    const bool isClosed = _points.front() == _points.back();
    // An open path from 0 to 10 gets the guides -10 and 20, straight on at both ends. A closed
    // one, A B C A, becomes C A B C A B, so the curve runs through the seam.
    _points.push_back(isClosed ? second : 2 * _points.back() - lastButOne);
    _points.insert(_points.begin(), isClosed ? lastButOne : 2 * _points.front() - second);
}

Vector3 SmoothPath::GetPoint(float share) const {
    const int stretches = static_cast<int>(_points.size()) - 3;
    const float position = Mathf::Clamp01(share) * static_cast<float>(stretches);
    // Three nodes make two stretches, so a share of 0.75 gives position 1.5: index 1 and `t` 0.5,
    // between the second and third node. At a share of 1 the bound keeps index 1 with `t` 1, and
    // `p[3]` stays inside the list.
    const int index = std::min(Mathf::FloorToInt(position), stretches - 1);
    const float t = position - static_cast<float>(index);
    const Vector3* p = &_points[index];
    if (t >= 1) {
        return p[2];
    }
    // A Catmull-Rom curve.
    const Vector3 linear = p[2] - p[0];
    const Vector3 square = 2 * p[0] - 5 * p[1] + 4 * p[2] - p[3];
    const Vector3 cubic = 3 * (p[1] - p[2]) + p[3] - p[0];
    return p[1] + (linear + (square + cubic * t) * t) * (t / 2);
}

float SmoothPath::GetLength() const {
    // Sums 20 straight chords for each stretch, so the result is a close estimate.
    const int steps = 20 * (static_cast<int>(_points.size()) - 3);
    const auto pointAt = [&](int step) { return GetPoint(static_cast<float>(step) / static_cast<float>(steps)); };
    float length = 0;
    for (int step = 0; step < steps; ++step) {
        length += Vector3::Distance(pointAt(step), pointAt(step + 1));
    }
    return length;
}

void TweenPath::Describe(TypeBuilder<TweenPath>& type) {
    type.Field("PathName", &TweenPath::PathName).Field("Nodes", &TweenPath::Nodes);
}

std::vector<Vector3> TweenPath::GetPath(std::string_view name) {
    // When enabled paths share a name, the first one found is taken.
    for (Ptr<TweenPath> path : FindObjectsOfType<TweenPath>()) {
        if (path->IsEnabled() && Text::EqualsIgnoreCase(path->PathName, name)) {
            return path->Nodes;
        }
    }
    throw KeyNotFoundException("There is no path named '{0}' in the scene.", name);
}

std::vector<Vector3> TweenPath::GetPathReversed(std::string_view name) {
    std::vector<Vector3> nodes = GetPath(name);
    std::ranges::reverse(nodes);
    return nodes;
}

} // namespace Kelvo
