/*
 * Keeps the enabled renderers in a dense list, each knowing its own place in it, and turns the
 * marks that cameras leave on them into visibility. `Init` hooks the update into the overlay
 * phase; cameras must have called `MarkSeen` before it runs.
 */
#include "platform/render/pipeline/RendererRegistry.h"

#include "platform/render/components/Renderer.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/scene/Loop.h"

namespace Kelvo {

RendererRegistry& RendererRegistry::Current() {
    struct State {
        Ref<RendererRegistry> Registry = Make<RendererRegistry>();
    };
    return *Global<State>().Registry;
}

void RendererRegistry::Init() {
    Loop::Subscribe(Loop::Phase::Overlay, {this, &RendererRegistry::UpdateVisibility});
}

void RendererRegistry::Add(Renderer& renderer) {
    renderer._registryIndex = _renderers.size();
    _renderers.emplace_back(&renderer);
    _unsettled.emplace_back(&renderer);
}

void RendererRegistry::Remove(Renderer& renderer) {
    const size_t index = renderer._registryIndex;
    // The stored index may be stale, so the slot must still hold this very renderer, or nothing is
    // removed.
    if (index >= _renderers.size() || _renderers[index] != &renderer) {
        return;
    }
    // The last renderer fills the gap, so order is not kept. Its index is written before the pop,
    // because when the last one is itself removed the slot is gone afterwards.
    _renderers[index] = _renderers.back();
    _renderers[index]->_registryIndex = index;
    _renderers.pop_back();
}

void RendererRegistry::MarkSeen(Renderer& renderer) {
    renderer._wasSeen = true;
}

void RendererRegistry::UpdateVisibility() {
    // A frame left undrawn settles what it shows as a run without a window does, and leaves the rest as it was.
    const bool isDrawing = Graphics::IsDrawingThisFrame();
    _notified = isDrawing ? _renderers : _unsettled;
    _unsettled.clear();
    for (const Ref<Renderer>& renderer : _notified) {
        const bool wasSeen = std::exchange(renderer->_wasSeen, false);
        renderer->SetVisible(renderer->IsActiveAndEnabled() && (wasSeen || !isDrawing));
    }
    _notified.clear();
}

} // namespace Kelvo
