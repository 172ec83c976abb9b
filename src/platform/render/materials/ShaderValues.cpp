/*
 * Keeps shader property values as a flat list of pairs, and turns property names into pointers
 * that compare cheaply. The setters go through Slot, which reuses a property's entry or appends
 * one, so a later write replaces the earlier value even when that was of another kind. The vector
 * and texture getters go through Find and read zero or null when the entry is absent or of another
 * kind.
 */
#include "platform/render/materials/ShaderValues.h"

#include "platform/render/textures/Texture.h"

#include <set>

namespace Kelvo {

ShaderProperty::ShaderProperty(std::string_view name) {
    // Elements of a set stay at their address while others are added, so equal names give equal
    // pointers and comparing two properties compares no text.
    static std::set<std::string, std::less<>> names;
    const auto known = names.find(name);
    _name = &*(known != names.end() ? known : names.emplace(name).first);
}

Color ShaderValues::GetColor(ShaderProperty property) const {
    const Vector4 value = GetVector(property);
    return {value.x, value.y, value.z, value.w};
}

Vector4 ShaderValues::GetVector(ShaderProperty property) const {
    const auto* value = std::get_if<Vector4>(Find(property));
    return value ? *value : Vector4::Zero;
}

Ptr<Texture> ShaderValues::GetTexture(ShaderProperty property) const {
    const auto* texture = std::get_if<Ref<Texture>>(Find(property));
    return texture ? Ptr<Texture>(*texture) : nullptr;
}

void ShaderValues::SetColor(ShaderProperty property, const Color& value) {
    SetVector(property, {value.r, value.g, value.b, value.a});
}

void ShaderValues::SetVector(ShaderProperty property, const Vector4& value) {
    Slot(property) = value;
}

void ShaderValues::SetTexture(ShaderProperty property, Ptr<Texture> texture) {
    Slot(property) = Ref<Texture>(texture);
}

void ShaderValues::SetFloatArray(ShaderProperty property, std::span<const float> values) {
    EmptyArray(property).assign(values.begin(), values.end());
}

void ShaderValues::SetVectorArray(ShaderProperty property, std::span<const Vector4> values) {
    std::vector<float>& numbers = EmptyArray(property);
    for (const Vector4& value : values) {
        numbers.insert(numbers.end(), {value.x, value.y, value.z, value.w});
    }
}

void ShaderValues::SetMatrixArray(ShaderProperty property, std::span<const Matrix4x4> values) {
    std::vector<float>& numbers = EmptyArray(property);
    for (const Matrix4x4& value : values) {
        numbers.insert(numbers.end(), value.Data(), value.Data() + 16);
    }
}

const ShaderValues::Entry* ShaderValues::Find(ShaderProperty property) const {
    for (const auto& [name, entry] : _entries) {
        if (name == property) {
            return &entry;
        }
    }
    return nullptr;
}

ShaderValues::Entry& ShaderValues::Slot(ShaderProperty property) {
    // The qualified call bypasses overrides of the virtual Find, so a write lands in this object's
    // own list.
    if (const Entry* entry = ShaderValues::Find(property)) {
        return const_cast<Entry&>(*entry);
    }
    return _entries.emplace_back(property, Entry{}).second;
}

std::vector<float>& ShaderValues::EmptyArray(ShaderProperty property) {
    Entry& entry = Slot(property);
    auto* numbers = std::get_if<std::vector<float>>(&entry);
    if (!numbers) {
        return entry.emplace<std::vector<float>>();
    }
    // Clearing keeps the capacity, so an array that is set again and again reuses its memory.
    numbers->clear();
    return *numbers;
}

} // namespace Kelvo
