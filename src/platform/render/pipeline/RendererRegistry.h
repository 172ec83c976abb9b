#pragma once

#include "kit/Kit.h"

namespace Kelvo {

class Renderer;

/// The renderers that are active and enabled. After each frame's cameras it tells those whose visibility has changed.
class RendererRegistry : public Object {
    PLAIN_OBJECT(RendererRegistry, Object)

public:
    static RendererRegistry& Current();

    void Init();

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    const std::vector<Ref<Renderer>>& GetAll() const { return _renderers; }

    /// A camera draws the renderer in this frame.
    static void MarkSeen(Renderer& renderer);

private:
    void UpdateVisibility();

    std::vector<Ref<Renderer>> _renderers;
    /// Those to look at after this frame: without a window only the newly enabled, so that idle frames stay free.
    std::vector<Ref<Renderer>> _unsettled;
    std::vector<Ref<Renderer>> _notified;
};

} // namespace Kelvo
