#include "platform/math/Geometry.h"

#include "platform/math/NumberList.h"

namespace Kelvo {

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = -Vector3::Dot(ray.Direction, Normal);
    if (approach == 0) {
        return std::nullopt;
    }
    const float distance = GetDistanceToPoint(ray.Origin) / approach;
    return distance >= 0 ? std::optional(distance) : std::nullopt;
}

void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vector3 point) const {
    return ClosestPoint(point).Equals(point);
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 gap = (Center - other.Center).Abs() - Extents() - other.Extents();
    return gap.x <= 0 && gap.y <= 0 && gap.z <= 0;
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    const Vector3 toMin = Min() - ray.Origin;
    const Vector3 toMax = Max() - ray.Origin;
    float enter = -Mathf::Infinity;
    float leave = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float direction = ray.Direction[axis];
        if (direction != 0) {
            enter = std::max(enter, std::min(toMin[axis] / direction, toMax[axis] / direction));
            leave = std::min(leave, std::max(toMin[axis] / direction, toMax[axis] / direction));
        } else if (toMin[axis] > 0 || toMax[axis] < 0) {
            return std::nullopt;
        }
    }
    return enter <= leave && leave >= 0 ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    Vector3 size;
    for (int axis = 0; axis < 3; ++axis) {
        size += (matrix.Columns[axis].XYZ() * Size[axis]).Abs();
    }
    return {matrix.MultiplyPoint3x4(Center), size};
}

std::string Bounds::ToString() const {
    return NumberList::Write({Center.x, Center.y, Center.z, Size.x, Size.y, Size.z}, 2);
}

Bounds Bounds::Parse(std::string_view text) {
    float numbers[6];
    NumberList::Read(text, numbers, 6);
    return {{numbers[0], numbers[1], numbers[2]}, {numbers[3], numbers[4], numbers[5]}};
}

std::string Rect::ToString() const {
    return NumberList::Write({x, y, width, height}, 2);
}

Rect Rect::Parse(std::string_view text) {
    const Vector4 numbers = Vector4::Parse(text);
    return {numbers.x, numbers.y, numbers.z, numbers.w};
}

} // namespace Kelvo
