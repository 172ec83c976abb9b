/*
 * Turns a list of nodes into a chain of cubic curves and samples it by time or by distance. A
 * curve measures itself when its nodes are set, and the spline finds the curve that a time or
 * distance falls in and hands it the remainder. The version counter rises before listeners are
 * called, so they can compare it at once.
 */
#include "platform/splines/Spline.h"

namespace Kelvo {

void SplineNode::Describe(TypeBuilder<SplineNode>& type) {
    type.Field("Position", &SplineNode::Position)
        .Field("Direction", &SplineNode::Direction)
        .Field("Up", &SplineNode::Up)
        .Field("Scale", &SplineNode::Scale)
        .Field("Roll", &SplineNode::Roll);
}

void CubicBezierCurve::SetNodes(const SplineNode& start, const SplineNode& end) {
    _start = start;
    _end = end;
    Vector3 previous = start.Position;
    double length = 0;
    for (int step = 1; step <= Steps; ++step) {
        // Sampling reads the stored nodes, so both are assigned before the table is filled. The
        // length is a sum of 32 straight chords, slightly short of the true arc on a bend.
        const Vector3 location = GetSample(static_cast<float>(step) / Steps).Location;
        length += Vector3::Distance(std::exchange(previous, location), location);
        _distances[step] = static_cast<float>(length);
    }
    Changed();
}

CurveSample CubicBezierCurve::GetSample(float time) const {
    // Mirrors the end node's handle to the arriving side: a node at 10 with its handle at 12 is
    // reached from 8.
    const Vector3 arrival = 2 * _end.Position - _end.Direction;
    const Vector3 middle = Vector3::Lerp(_start.Direction, arrival, time);
    // Repeated interpolation leaves two points, behind and ahead; the curve's point lies between
    // them and its tangent runs from one to the other.
    const Vector3 behind = Vector3::Lerp(Vector3::Lerp(_start.Position, _start.Direction, time), middle, time);
    const Vector3 ahead = Vector3::Lerp(middle, Vector3::Lerp(arrival, _end.Position, time), time);
    // A node whose handle lies on it has no direction of its own.
    const Vector3 tangent = (ahead == behind ? _end.Position - _start.Position : ahead - behind).Normalized();

    const Quaternion facing = Quaternion::LookRotation(tangent, Vector3::Lerp(_start.Up, _end.Up, time));
    const Quaternion roll = Quaternion::AngleAxis(Mathf::Lerp(_start.Roll, _end.Roll, time), Vector3::Forward);
    return {Vector3::Lerp(behind, ahead, time), tangent, facing * roll * Vector3::Up,
            Vector2::Lerp(_start.Scale, _end.Scale, time)};
}

CurveSample CubicBezierCurve::GetSampleAtDistance(float distance) const {
    // The first and last entries stay out of the search, so there is an entry before the result
    // and a distance past the end gets the last step. With a table of 0, 1, 3 and so on, distance
    // 2 lies halfway through the second step, at time 1.5 / 32.
    const auto next = std::lower_bound(_distances.begin() + 1, _distances.end() - 1, distance);
    const auto step = static_cast<float>(next - _distances.begin() - 1);
    return GetSample((step + Mathf::InverseLerp(*std::prev(next), *next, distance)) / Steps);
}

void Spline::Describe(TypeBuilder<Spline>& type) {
    type.Field("Nodes", &Spline::GetNodes, &Spline::SetNodes);
}

void Spline::SetNodes(std::vector<SplineNode> nodes) {
    _nodes = std::move(nodes);
    _curves.clear();
    for (std::size_t index = 1; index < _nodes.size(); ++index) {
        _curves.emplace_back(Make<CubicBezierCurve>())->SetNodes(_nodes[index - 1], _nodes[index]);
    }
    ++_version;
    NodeListChanged();
}

void Spline::SetNode(int index, const SplineNode& node) {
    CheckIndex(index, _nodes.size());
    _nodes[index] = node;
    ++_version;
    // Node i ends curve i - 1 and starts curve i, while the first and last nodes touch one curve
    // only. Of four nodes, node 3 rebuilds just curve 2.
    for (int curve = std::max(0, index - 1); curve <= index && curve < std::ssize(_curves); ++curve) {
        _curves[curve]->SetNodes(_nodes[curve], _nodes[curve + 1]);
    }
}

float Spline::GetLength() const {
    float length = 0;
    for (const Ref<CubicBezierCurve>& curve : _curves) {
        length += curve->GetLength();
    }
    return length;
}

CurveSample Spline::GetSample(float time) const {
    RequireCurves();
    // With two curves, time 2 is clamped to index 1 and leaves a remainder of 1, the end of the
    // last curve.
    const int index = std::clamp(Mathf::FloorToInt(time), 0, static_cast<int>(_curves.size()) - 1);
    return _curves[index]->GetSample(time - static_cast<float>(index));
}

CurveSample Spline::GetSampleAtDistance(float distance) const {
    RequireCurves();
    std::size_t index = 0;
    // Stops at the last curve, which takes whatever is left over. With lengths 4 and 6, distance 7
    // falls 3 into the second.
    for (; index + 1 < _curves.size() && distance > _curves[index]->GetLength(); ++index) {
        distance -= _curves[index]->GetLength();
    }
    return _curves[index]->GetSampleAtDistance(distance);
}

void Spline::RequireCurves() const {
    if (_curves.empty()) {
        throw InvalidOperationException("The spline of '{0}' has fewer than two nodes.", GetName());
    }
}

} // namespace Kelvo
