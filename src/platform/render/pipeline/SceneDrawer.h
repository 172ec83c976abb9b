#pragma once

#include "platform/render/gl/Device.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/pipeline/DrawList.h"
#include "platform/render/pipeline/ShadowPass.h"

#include <utility>
#include <vector>

namespace Kelvo {

class Light;

/// Draws what one camera sees: the main light's shadow map, solid things, the sky, then transparent things.
class SceneDrawer {
public:
    /// What one renderer's draw gave a frame: its fingerprint, and the pixels of its target that it may touch.
    struct DrawnPart {
        GLuint Target = 0;
        uint64_t Fingerprint = 0;
        Gl::Viewport Pixels;
    };

    explicit SceneDrawer(Gl::Device& device) : _device(device), _shadows(device) {}

    void Draw(const Camera& camera, const Gl::Target& target, const Gl::Viewport& viewport);

    /// The parts drawn since they were last cleared, each renderer's draw one part, in order.
    const std::vector<DrawnPart>& GetParts() const { return _parts; }
    void ClearParts() { _parts.clear(); }
    /// Gives the parts to `kept` and takes its memory for the next ones, which start empty.
    void HandOverParts(std::vector<DrawnPart>& kept) {
        std::swap(_parts, kept);
        _parts.clear();
    }

private:
    bool HasLitItems() const;
    void SetUpSun(const Camera& camera, Gl::ViewUniforms& view);
    void SetUpFog(Gl::ViewUniforms& view);
    void DrawItem(const DrawList::Item& item);
    void DrawDepthOnly(const DrawList::Item& item, Gl::Pass pass);
    void DrawOutline(const DrawList::Item& item, Gl::Pass pass);
    Gl::LocalLighting GetLighting(const DrawList::Item& item);
    std::span<const Vector4> PickLights(const DrawList::Item& item);
    static Gl::Viewport PixelsOf(const DrawList::Item& item, const Camera& camera, const Gl::Viewport& viewport);

    Gl::Device& _device;
    ShadowPass _shadows;
    DrawList _list;
    const Light* _sun = nullptr;
    uint32_t _shadowFeatures = 0;
    uint32_t _fogFeatures = 0;
    std::vector<std::pair<float, const Light*>> _reachingLights;
    std::vector<Vector4> _lightUniforms;
    std::vector<DrawnPart> _parts;
};

} // namespace Kelvo
