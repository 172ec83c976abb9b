#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Material;
class Texture;
class Texture2D;
class Texture3D;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

/// A sky lit by the sun through the atmosphere, with clouds and stars. It follows the main camera, points the sky
/// materials at the sun, and turns a strip of scattering slices into the table that they read.
class Sky : public Kelvo::Component {
    OBJECT(Sky, Kelvo::Component)

public:
    /// The table's slices are 16 by 16 texels; a strip holds 16 of them side by side.
    static constexpr int SliceSize = 16;

    /// Rebuilds the table and applies the constant parameters again.
    void UpdateSky();

    /// The scattering table, 16 by the strip's height by 16 texels; the texel (x, y, z) is the strip's at
    /// (x + 16 z, y). Handed to the sky material as "_Inscatter".
    Ptr<Kelvo::Texture3D> GetInscatterTable() const { return m_inscatterEncoded; }

    Weak<Kelvo::Material> m_skyMaterial;
    Weak<Kelvo::Material> m_skyMapMaterial;
    Weak<Kelvo::GameObject> m_sun;
    Weak<Kelvo::Texture> m_CloudTex;
    Weak<Kelvo::Texture> m_Star;
    float m_CloudHeight1 = 0;
    float m_CloudHeight2 = 0;
    float m_CloudSpeed1 = 0;
    float m_CloudSpeed2 = 0;
    float m_CloudFade = 0;
    float m_CloudDensity = 0;
    Kelvo::Vector4 m_CloudDirection;
    float m_StarSize = 0;
    float m_NightTime = 0;
    Weak<Kelvo::Texture> transmittance;
    Weak<Kelvo::Texture> irradiance;
    /// The strip of slices, 256 texels wide and 16 high.
    Weak<Kelvo::Texture2D> inscatter;
    Kelvo::Vector3 Rayleigh{0.0058f, 0.0135f, 0.0331f};
    float mieG = 0.85f;
    float m_SunSize = 90;
    float m_Intensity = 1;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnEndOfFrame() override;

private:
    void RebuildTable();
    void ApplyConstants() const;
    Kelvo::Vector4 GetSunDirection() const;

    Ref<Kelvo::Texture3D> m_inscatterEncoded;
};

} // namespace Zemra::Zarar::Components
