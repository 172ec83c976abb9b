#pragma once

#include "platform/render/gl/Device.h"
#include "platform/render/pipeline/DrawList.h"

namespace Kelvo {

class Light;

/// Keeps the main light's shadow map. The map covers what stands near the camera whichever way it looks, and is drawn
/// again only when something in it has moved, so looking around a still lab costs nothing and shadows do not crawl.
class ShadowPass {
public:
    explicit ShadowPass(Gl::Device& device) : _device(device) {}

    /// Brings the map up to date and fills in the shadow members of `view`. False when nothing throws a shadow.
    bool Prepare(const Camera& camera, const Light& sun, Gl::ViewUniforms& view);

private:
    Bounds FitToCasters(const Matrix4x4& worldToLight, const Bounds& region) const;
    bool NoteChanges(const Matrix4x4& worldToMap);
    void DrawCasters();

    Gl::Device& _device;
    std::optional<Gl::ShadowMap> _map;
    DrawList _casters;
    Matrix4x4 _worldToMap;
    /// The fingerprint of the casters' draws that the map shows, which are all that it shows.
    std::optional<uint64_t> _drawn;
};

} // namespace Kelvo
