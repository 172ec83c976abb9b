#pragma once

#include "platform/math/Math.h"

#include <bit>

/// glTF is right-handed and the scene is not. Reversing z keeps every picture the right way round, and turns glTF's
/// cameras and lights, which look along -z, into ours.
namespace Kelvo::GltfSpace {

constexpr Vector3 ToScene(Vector3 vector) {
    return {vector.x, vector.y, -vector.z};
}

constexpr Quaternion ToScene(Quaternion rotation) {
    return {-rotation.x, -rotation.y, rotation.z, rotation.w};
}

inline Matrix4x4 ToScene(const Matrix4x4& matrix) {
    const Matrix4x4 mirror = Matrix4x4::Scale({1, 1, -1});
    return mirror * matrix * mirror;
}

/// Fills a vector, rotation, colour or matrix from the front. Numbers that are missing leave `value` as it is.
template <class T, class Numbers>
T FromNumbers(const Numbers& numbers, T value = {}) {
    auto floats = std::bit_cast<std::array<float, sizeof(T) / sizeof(float)>>(value);
    for (size_t i = 0; i < std::min<size_t>(floats.size(), numbers.size()); i++) {
        floats[i] = static_cast<float>(numbers[i]);
    }
    return std::bit_cast<T>(floats);
}

/// Cuts a run of floats into vectors, rotations or matrices.
template <class T>
std::vector<T> Split(std::span<const float> floats) {
    constexpr size_t Width = sizeof(T) / sizeof(float);
    std::vector<T> items;
    items.reserve(floats.size() / Width);
    for (size_t first = 0; first + Width <= floats.size(); first += Width) {
        items.push_back(FromNumbers<T>(floats.subspan(first, Width)));
    }
    return items;
}

} // namespace Kelvo::GltfSpace
