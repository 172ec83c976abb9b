/*
 * Once per late update, gives panels to widgets that lack one, forgets panels that are gone and
 * prepares the rest for drawing. Preparing repeats while it changes the glyph atlas, since widgets
 * filled earlier in a pass may still point at old glyph places. The shared instance holds both
 * waiting lists weakly.
 */
#include "platform/widgets/core/WidgetDrawing.h"

#include "platform/scene/Loop.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/text/GlyphAtlas.h"

namespace Kelvo {

namespace {

/// Enough for the glyph atlas to grow from its smallest size to its largest within one frame.
constexpr int MaxPasses = 5;

struct SharedDrawing {
    Ref<WidgetDrawing> Drawing = Make<WidgetDrawing>();
};

} // namespace

void WidgetDrawing::Init() {
    Loop::Subscribe(Loop::Phase::LateUpdate, {this, &WidgetDrawing::OnLateUpdate});
}

WidgetDrawing& WidgetDrawing::GetShared() {
    return *Global<SharedDrawing>().Drawing;
}

float WidgetDrawing::GetScreenPixelsPerUnit(const Transform& transform) {
    return GetScreenPixelsPerUnit(transform, transform.GetComponentInParent<UIRoot>() != nullptr);
}

float WidgetDrawing::GetScreenPixelsPerUnit(const Transform& transform, bool isUnderRoot) {
    if (!isUnderRoot) {
        return 0;
    }
    // Takes two world units as the height of the screen: an up vector of length 0.002 on a screen
    // 1000 pixels high gives 1.
    return transform.TransformVector(Vector3::Up).Magnitude() * static_cast<float>(Screen::GetHeight()) / 2;
}

void WidgetDrawing::AddPanel(UIPanel& panel) {
    _panels.emplace_back(panel);
}

void WidgetDrawing::AddOrphan(UIWidget& widget) {
    _orphans.emplace_back(widget);
}

void WidgetDrawing::OnLateUpdate() {
    AdoptOrphans();
    std::erase_if(_panels, [](const Weak<UIPanel>& panel) { return !panel; });

    const GlyphAtlas& atlas = GlyphAtlas::GetShared();
    for (int pass = 0; pass < MaxPasses; ++pass) {
        const int generation = atlas.GetGeneration();
        UpdatePanels();
        // An unchanged generation means that no glyphs moved during this pass, so every panel
        // agrees with the atlas.
        if (atlas.GetGeneration() == generation) {
            break;
        }
    }
}

void WidgetDrawing::AdoptOrphans() {
    // The list is emptied first, so widgets orphaned during the loop wait for the next frame.
    // Looking for a panel again matters, as an earlier turn may have made one above this widget.
    for (const Weak<UIWidget>& widget : std::exchange(_orphans, {})) {
        if (widget && widget->IsActiveAndEnabled() && !UIPanel::Find(widget->GetGameObject())) {
            UIPanel::CreateImplicit(widget->GetGameObject());
        }
    }
}

void WidgetDrawing::UpdatePanels() {
    // By index, because what a widget raises while it is filled may add panels.
    for (std::size_t index = 0; index < _panels.size(); ++index) {
        if (const Ptr<UIPanel> panel = _panels[index]) {
            panel->PrepareForDrawing();
        }
    }
}

} // namespace Kelvo
