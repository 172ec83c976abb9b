#pragma once

#include "platform/scene/Component.h"
#include "platform/widgets/core/WidgetBatcher.h"

namespace Kelvo {

class PanelRenderer;

/// `ConstrainButDontClip` gives a scroll view its window and hides nothing.
ENUM(PanelClipping, None, SoftClip, ConstrainButDontClip);

/// Draws the widgets on its object and below it, down to the next panel, on the layer of its object. Panels are
/// drawn in order of depth, and inherit the alpha and the clipping of the panels above them.
class UIPanel : public Component {
    OBJECT(UIPanel, Component)

public:
    /// A promise that the widgets keep their places. Unchanged widgets cost nothing either way.
    bool WidgetsAreStatic = false;
    /// A fixed render queue, for a panel that must be drawn before or after the others; 0 for none.
    int StartingRenderQueue = 0;
    /// For what pops out of a clipped area, as an open list does.
    bool IgnoresOuterClipping = false;

    PanelClipping Clipping = PanelClipping::None;
    /// The centre in x and y, the width in z and the height in w.
    Vector4 BaseClipRegion{0, 0, 300, 200};
    /// Moves the clip region; a scroll view uses it to hold the region still while the panel moves.
    Vector2 ClipOffset;
    Vector2 ClipSoftness{4, 4};

    /// The nearest panel on `object` or above it, enabled or not.
    static Ptr<UIPanel> Find(const GameObject& object);
    /// Gives widgets that have no panel above them one, as high up as their layer reaches.
    static UIPanel& CreateImplicit(GameObject& object);

    int GetDepth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    float GetAlpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }
    /// With the alpha of the panels above.
    float GetFinalAlpha() const;
    Ptr<UIPanel> GetParentPanel() const;

    /// The base region moved by the offset.
    Rect GetClipRect() const;
    /// What this panel and those above it leave visible, in its own space; none when nothing clips.
    std::optional<Rect> GetVisibleRect() const;
    /// False where clipping hides the point, and everywhere on a panel that has faded out.
    bool IsVisible(Vector3 worldPoint) const;

    /// Grows at the end of each frame in which widgets of this panel, or of one below it, came, went, moved or changed.
    std::uint64_t GetContentVersion() const { return _contentVersion; }
    void MarkContentChanged();
    WidgetBatcher& GetBatcher() { return _batcher; }

    bool IsCopied() const override { return !_isImplicit; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnParentChanged() override;

private:
    friend class UIWidget;
    friend class WidgetDrawing;

    void PrepareForDrawing();
    void KeepUpWithoutDrawing();
    void ReportContentChange();
    void Add(UIWidget& widget);
    void Remove(UIWidget& widget);
    void ReassignWidgets();
    /// Whether a root lies above. Every panel asks in every frame, so the tree is searched again only once it has
    /// changed.
    bool IsUnderRoot();

    int _depth = 0;
    float _alpha = 1;
    bool _isImplicit = false;
    bool _hasUnreportedChange = false;
    std::uint64_t _contentVersion = 1;
    WidgetBatcher _batcher;
    Weak<PanelRenderer> _renderer;
    bool _isUnderRoot = false;
    std::uint64_t _rootSearchVersion = 0;
};

} // namespace Kelvo
