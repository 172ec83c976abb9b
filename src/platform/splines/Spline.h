#pragma once

#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"

namespace Kelvo {

/// A point that a spline goes through, in its object's space.
struct SplineNode {
    VALUE_TYPE(SplineNode)
    static void Describe(TypeBuilder<SplineNode>& type);

    Vector3 Position;
    /// The point that the curve heads for as it leaves the node; it arrives from the opposite one.
    Vector3 Direction;
    Vector3 Up = Vector3::Up;
    /// Across and up.
    Vector2 Scale = Vector2::One;
    /// In degrees about the tangent.
    float Roll = 0;
};

/// A place on a spline.
struct CurveSample {
    Vector3 Location;
    /// Of unit length.
    Vector3 Tangent;
    /// At right angles to the tangent, with the roll applied.
    Vector3 Up;
    Vector2 Scale;

    /// Turns +z to the tangent.
    Quaternion GetRotation() const { return Quaternion::LookRotation(Tangent, Up); }
};

/// The stretch of a spline between two nodes.
class CubicBezierCurve : public Object {
    PLAIN_OBJECT(CubicBezierCurve, Object)

public:
    Event<> Changed;

    void SetNodes(const SplineNode& start, const SplineNode& end);
    float GetLength() const { return _distances.back(); }
    /// `time` goes from 0 to 1.
    CurveSample GetSample(float time) const;
    CurveSample GetSampleAtDistance(float distance) const;

private:
    static constexpr int Steps = 32;

    SplineNode _start;
    SplineNode _end;
    /// The length up to each of the even steps of time.
    std::array<float, Steps + 1> _distances{};
};

/// A chain of cubic Bézier curves. Times and distances outside it are clamped; sampling needs two nodes.
class Spline : public Component {
    OBJECT(Spline, Component)

public:
    /// Raised when the list is replaced, which replaces the curves too.
    Event<> NodeListChanged;

    const std::vector<SplineNode>& GetNodes() const { return _nodes; }
    void SetNodes(std::vector<SplineNode> nodes);
    /// Raises `Changed` on the curves beside the node.
    void SetNode(int index, const SplineNode& node);
    const std::vector<Ref<CubicBezierCurve>>& GetCurves() const { return _curves; }
    /// Differs after each change.
    int GetVersion() const { return _version; }

    float GetLength() const;
    /// `time` is the index of a curve plus the fraction of it.
    CurveSample GetSample(float time) const;
    CurveSample GetSampleAtDistance(float distance) const;

private:
    void RequireCurves() const;

    std::vector<SplineNode> _nodes;
    std::vector<Ref<CubicBezierCurve>> _curves;
    int _version = 0;
};

} // namespace Kelvo
