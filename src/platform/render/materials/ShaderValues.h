#pragma once

#include "kit/Kit.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector.h"

#include <span>
#include <variant>

namespace Kelvo {

class Texture;

/// The name of a shader property, such as "_Color". Making one looks the text up; keep it where that is frequent.
class ShaderProperty {
public:
    ShaderProperty(std::string_view name);
    ShaderProperty(const char* name) : ShaderProperty(std::string_view(name)) {}
    ShaderProperty(const std::string& name) : ShaderProperty(std::string_view(name)) {}

    const std::string& GetName() const { return *_name; }
    bool operator==(const ShaderProperty&) const = default;

private:
    const std::string* _name;
};

/// The properties that the platform itself reads.
namespace ShaderProperties {
inline const ShaderProperty MainTexture{"_MainTex"};
/// Scale in x and y, offset in z and w.
inline const ShaderProperty MainTexturePlacement{"_MainTex_ST"};
inline const ShaderProperty MainColor{"_Color"};
/// Overall opacity; below 1 it turns any surface transparent.
inline const ShaderProperty Opacity{"_Trans"};
/// Width in metres of an outline in "_HiColor".
inline const ShaderProperty Push{"_Push"};
inline const ShaderProperty Cutoff{"_Cutoff"};
/// Left, bottom, right and top of the visible part of an unlit mesh, in the mesh's own x and y.
inline const ShaderProperty ClipRect{"_ClipRect"};
/// How far inside the clip rectangle the mesh fades out, in x and y.
inline const ShaderProperty ClipSoftness{"_ClipSoftness"};
} // namespace ShaderProperties

/// Values for shader properties by name. Floats, colours and vectors share one form, so each reads as the others.
class ShaderValues {
public:
    using Entry = std::variant<Vector4, Ref<Texture>, std::vector<float>>;

    virtual ~ShaderValues() = default;

    /// A property without a value reads as zero or none.
    float GetFloat(ShaderProperty property) const { return GetVector(property).x; }
    Color GetColor(ShaderProperty property) const;
    Vector4 GetVector(ShaderProperty property) const;
    Ptr<Texture> GetTexture(ShaderProperty property) const;

    void SetFloat(ShaderProperty property, float value) { SetVector(property, {value, 0, 0, 0}); }
    void SetColor(ShaderProperty property, const Color& value);
    void SetVector(ShaderProperty property, const Vector4& value);
    void SetTexture(ShaderProperty property, Ptr<Texture> texture);
    void SetFloatArray(ShaderProperty property, std::span<const float> values);
    void SetVectorArray(ShaderProperty property, std::span<const Vector4> values);
    void SetMatrixArray(ShaderProperty property, std::span<const Matrix4x4> values);

    bool IsEmpty() const { return _entries.empty(); }
    /// The values that were set, in the order of setting.
    std::span<const std::pair<ShaderProperty, Entry>> GetEntries() const { return _entries; }
    void Clear() { _entries.clear(); }

    virtual const Entry* Find(ShaderProperty property) const;

private:
    Entry& Slot(ShaderProperty property);
    std::vector<float>& EmptyArray(ShaderProperty property);

    std::vector<std::pair<ShaderProperty, Entry>> _entries;
};

/// Values that override a material's for one renderer, without a copy of the material.
using MaterialPropertyBlock = ShaderValues;

} // namespace Kelvo
