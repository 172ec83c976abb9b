#pragma once

#include "kit/Kit.h"

class BaseHighlightableObject;

namespace Kelvo {
class GameObject;
}

namespace Zemra::Zarar::Components {
class PositionMarker;
}

namespace Zemra::Zarar::Helpers {
class Emphasis;
}

namespace Zemra::Zarar::Helpers::Ploma {
class WexaOnClickActionBinding;
}

namespace Zemra::Zarar::ViewModels {
class Player;
}

namespace Zemra::Zarar::Views {

class ElementView;

/// What an element view puts on its object so that the object follows the view model: the root context of its
/// widget bindings, the click, tooltip, visibility, tint and explosion components, the shadow, the highlights and
/// the position marker. Most are added the first time the view model asks for them.
class ElementBindings : public Object {
    PLAIN_OBJECT(ElementBindings, Object)

public:
    void Init(ElementView& view);

    Helpers::Emphasis& GetEmphasis() const { return *_emphasis; }
    bool HasShadow() const { return _hasShadow; }
    Ptr<Kelvo::GameObject> GetShadowObject() const { return _shadowObject; }
    Ptr<Components::PositionMarker> GetPositionMarker() const { return _positionMarker; }
    Ptr<BaseHighlightableObject> GetHighlightableObject() const { return _highlightableObject; }

    void SetupBindings();
    void SetupRootContext();
    void InitializeClickableElementBindings();
    /// Adds the emphasis handler and applies the present value.
    void SetupEmphasis();
    void DisableEmphasis();
    /// The handlers that a show added, but for the shadow's.
    void RemoveHandlers();
    void RemoveShadowHandlers();
    Routine SetupShadowHandlerAsync();
    void UpdateShadowVisibility();
    void UpdateShadowActivation();
    /// The highlight kind that the setup names, added when missing. Null without a kind or an object.
    Ptr<BaseHighlightableObject> AddMissingHighlightableObject();

    void IsPositionMarkerVisibleChangedHandler(bool isVisible);
    void InstantiatePositionMarker();

private:
    ElementView& GetView() const { return *_view; }

    void IsClickEnabledChangedHandler(bool isClickEnabled);
    void ExplodeActionChangedHandler();
    void ExplodeActionProperty_OnChange();
    void IsVisibleInHierarchyOneTimeChangedHandler();
    void IsShadowVisibleOneTimeChangedHandler();
    void IsShadowVisibleChangedHandler();
    void IsVisibleInHierarchyChangedHandler();
    void IsFocusedChangedHandler(bool isFocused);
    void TintColorChangedHandler();
    void GUITooltipIdChangedHandler();
    void TintColorProperty_OnChange();
    void IsMouseOverChangedHandler(bool wasOver, bool isOver);
    /// Whether the hands move is heard of while the pointer is over the element, for its hover highlight.
    void FollowTheHands(bool isOver);
    void UpdateHoverHighlight();
    void IsEmphasizedChangedHandler();

    Weak<ElementView> _view;
    Ref<Helpers::Emphasis> _emphasis;
    Weak<Kelvo::GameObject> _shadowObject;
    Weak<BaseHighlightableObject> _highlightableObject;
    Weak<Components::PositionMarker> _positionMarker;
    Weak<Helpers::Ploma::WexaOnClickActionBinding> _clickBinding;
    Weak<ViewModels::Player> _handsFollowed;
    bool _hasShadow = false;
    bool _isReachFollowed = false;
};

} // namespace Zemra::Zarar::Views
