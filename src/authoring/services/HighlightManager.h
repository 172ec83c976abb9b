#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Kelvo {
class GameObject;
}

namespace Zemra::Zarar::ViewModels {
class Viewable;
}

namespace Zemra::Zarar::Builder::Interfaces {

/// Marks the selection in the canvas.
class IHighlightManager {
public:
    virtual ~IHighlightManager() = default;

    virtual void HighlightFor(Ptr<IViewModel> viewModel) = 0;
};

} // namespace Zemra::Zarar::Builder::Interfaces

namespace Zemra::Zarar::Builder::Managers {

/// Draws one frame around the selected view model, sized to its colliders: brackets on the floor and a box
/// for an element, an outline for a screen or widget.
class HighlightManager : public Object, public virtual Interfaces::IHighlightManager {
    PLAIN_OBJECT(HighlightManager, Object)

public:
    static constexpr std::string_view HighlightPrefab = "Highlight";
    /// Below this squared length a collider's size counts as empty.
    static constexpr float Epsilon = 1e-5f;

    void Init();

    void HighlightFor(Ptr<IViewModel> viewModel) override;
    void UnhighlightAll();
    void Highlight(Ptr<ViewModels::Viewable> viewable);

    Ptr<Kelvo::GameObject> GetHighlight() const { return _highlight; }
    Ptr<ViewModels::Viewable> GetHighlightedViewable() const { return _highlightedViewable; }

private:
    Weak<Kelvo::GameObject> _highlightTemplate;
    Weak<Kelvo::GameObject> _highlight;
    Weak<ViewModels::Viewable> _highlightedViewable;
};

} // namespace Zemra::Zarar::Builder::Managers
