/*
 * Feeds the sky's materials and builds the 3D scattering table that they sample. UpdateSky, run at
 * the start or on request, cuts the 2D strip into the table and then hands over textures and
 * constants. Each update moves the sky with the main camera and writes the adjustable values; each
 * end of frame writes the constants again. The two passes share some parameters, so their order
 * within a frame decides which value is drawn.
 */
#include "views/shared/Sky.h"

#include "foundation/logging/DebugHelper.h"
#include "platform/render/components/Camera.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace Zemra::Zarar::Components {
namespace {

using namespace Helpers::Logging;
using Kelvo::Vector4;

constexpr int StripWidth = Sky::SliceSize * Sky::SliceSize;
/// The Earth's Rayleigh scattering per kilometre. The constant parameters carry it per metre, whatever the
/// sky's own `Rayleigh` that each frame hands over.
const Kelvo::Vector3 EarthRayleigh{0.0058f, 0.0135f, 0.0331f};

Vector4 WithoutW(Kelvo::Vector3 vector) {
    return {vector.x, vector.y, vector.z, 0};
}

} // namespace

void Sky::Describe(TypeBuilder<Sky>& type) {
    type.Field("m_CloudHeight1", &Sky::m_CloudHeight1)
        .Field("m_CloudHeight2", &Sky::m_CloudHeight2)
        .Field("m_CloudSpeed1", &Sky::m_CloudSpeed1)
        .Field("m_CloudSpeed2", &Sky::m_CloudSpeed2)
        .Field("m_CloudFade", &Sky::m_CloudFade)
        .Field("m_CloudDensity", &Sky::m_CloudDensity)
        .Field("m_StarSize", &Sky::m_StarSize)
        .Field("m_NightTime", &Sky::m_NightTime)
        .Field("Rayleigh", &Sky::Rayleigh)
        .Field("mieG", &Sky::mieG)
        .Field("m_SunSize", &Sky::m_SunSize)
        .Field("m_Intensity", &Sky::m_Intensity)
        .Method("UpdateSky", &Sky::UpdateSky);
}

void Sky::OnStart() {
    UpdateSky();
}

// The table must come first, since the constants hand it to the material. The other way round, the
// material would be left with the table that the rebuild destroys, until the end of the frame.
void Sky::UpdateSky() {
    RebuildTable();
    ApplyConstants();
}

// The sun's forward axis is the way its light travels, so the opposite vector points at the sun.
// Without a sun the shaders get a default vector.
Vector4 Sky::GetSunDirection() const {
    return m_sun ? WithoutW(m_sun->GetTransform().GetForward() * -1.0f) : Vector4{};
}

// Without a main camera the whole frame is skipped, the material values included. The sky takes
// the camera's x and z but keeps its local height at zero, so climbing brings the viewer no nearer
// to it in its own frame.
void Sky::OnUpdate() {
    const Ptr<Kelvo::Camera> camera = Kelvo::Camera::GetMain();
    if (!camera) {
        return;
    }
    const Kelvo::Vector3 eye = camera->GetTransform().GetPosition();
    GetTransform().SetLocalPosition({eye.x, 0, eye.z});
    if (const Ptr<Kelvo::Material> sky = m_skyMaterial) {
        sky->SetVector("SUN_DIR", GetSunDirection());
        sky->SetFloat("SunSize", m_SunSize);
        sky->SetFloat("intensity", m_Intensity);
    }
    if (const Ptr<Kelvo::Material> map = m_skyMapMaterial) {
        map->SetVector("SUN_DIR", GetSunDirection());
    }
    if (const Ptr<Kelvo::Material> sky = m_skyMaterial) {
        sky->SetFloat("NightSky", m_NightTime);
        sky->SetFloat("StarSize", m_StarSize);
        sky->SetFloat("CloudH1", m_CloudHeight1);
        sky->SetFloat("CloudH2", m_CloudHeight2);
        sky->SetFloat("CLS1", m_CloudSpeed1);
        sky->SetFloat("CLS2", m_CloudSpeed2);
        sky->SetFloat("fade", m_CloudFade);
        sky->SetFloat("CLDent", m_CloudDensity);
        sky->SetVector("CloudDirection", m_CloudDirection);
        sky->SetVector("betaR", WithoutW(Rayleigh));
        sky->SetFloat("mieG", mieG);
    }
}

// After the cameras have drawn. The table depends only on the strip, so it is built once, at the start or on
// request.
void Sky::OnEndOfFrame() {
    ApplyConstants();
}

void Sky::RebuildTable() {
    // Each early return leaves the table from before in place, and ApplyConstants goes on handing
    // that one over, or null if none was ever built.
    const Ptr<Kelvo::Texture2D> strip = inscatter;
    if (!strip) {
        DebugHelper::LogError(LogCategory::Platform, "Couldn't load 3D LUT texture. Texture3D will be disabled.");
        return;
    }
    const int width = strip->GetWidth();
    // The height must be the whole part of the width's square root: 256 by 16 passes, while 256 by
    // 32 is turned down with a warning.
    const int height = strip->GetHeight();
    // The copy reads 16 slices of 16 columns: a narrower strip would be read past its end.
    if (width < StripWidth || height != static_cast<int>(std::sqrt(static_cast<double>(width)))) {
        DebugHelper::LogWarning(LogCategory::Platform,
                                "The given 2D texture " + strip->GetName() + " cannot be used as a 3D LUT.");
        return;
    }
    const std::vector<Kelvo::Color> pixels = strip->GetPixels();
    std::vector<Kelvo::Color> texels(static_cast<std::size_t>(SliceSize) * height * SliceSize);
    for (int x = 0; x < SliceSize; ++x) {
        for (int y = 0; y < height; ++y) {
            for (int z = 0; z < SliceSize; ++z) {
                // In a strip of 256 by 16, the texel (3, 2, 5) goes to 3 + 32 + 1280 = 1315 and
                // comes from 3 + 512 + 80 = 595, which is column 83 of row 2.
                texels[x + SliceSize * y + SliceSize * height * z] = pixels[x + width * y + SliceSize * z];
            }
        }
    }
    // The old table goes only after the new strip has passed the checks and been read. Whoever
    // holds a pointer from GetInscatterTable has to ask again after a rebuild.
    if (m_inscatterEncoded) {
        m_inscatterEncoded->DestroyImmediate();
    }
    m_inscatterEncoded = Make<Kelvo::Texture3D>(SliceSize, height, SliceSize);
    m_inscatterEncoded->SetName(strip->GetName());
    m_inscatterEncoded->Filter = Kelvo::FilterMode::Bilinear;
    m_inscatterEncoded->Wrap = Kelvo::TextureWrapMode::Clamp;
    m_inscatterEncoded->SetPixels(texels);
    m_inscatterEncoded->Apply();
}

// The textures are read from their fields on every call, so one that is exchanged while the scene
// runs reaches the material at the end of that frame.
void Sky::ApplyConstants() const {
    const Ptr<Kelvo::Material> sky = m_skyMaterial;
    if (!sky) {
        return;
    }
    sky->SetTexture("_Transmittance", transmittance.Get());
    sky->SetTexture("_Inscatter", m_inscatterEncoded.Get());
    sky->SetTexture("_Irradiance", irradiance.Get());
    sky->SetTexture("_StarTex", m_Star.Get());
    sky->SetTexture("_CloudTex", m_CloudTex.Get());
    sky->SetFloat("M_PI", 3.1415927f);
    sky->SetFloat("SCALE", 1000);
    sky->SetFloat("Rg", 6360000);
    sky->SetFloat("Rt", 6420000);
    sky->SetFloat("Rl", 6421000);
    sky->SetFloat("RES_R", 16);
    sky->SetFloat("RES_MU", 16);
    sky->SetFloat("RES_MU_S", 16);
    sky->SetFloat("RES_NU", 1);
    sky->SetFloat("SUN_INTENSITY", 100);
    sky->SetVector("EARTH_POS", {0, 6360010, 0, 0});
    sky->SetVector("SUN_DIR", GetSunDirection());
    // OnUpdate writes the same parameter with the undivided Rayleigh, so this value stands from
    // the end of one frame to the next update that finds a camera.
    sky->SetVector("betaR", WithoutW(EarthRayleigh / 1000.0f));
    sky->SetFloat("mieG", mieG);
}

} // namespace Zemra::Zarar::Components
