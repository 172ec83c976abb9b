#pragma once

#include "model/Enums.h"
#include "views/gui/bindings/WexaBooleanBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// Passes the pointer's messages to an element on to its view model, while the bound value allows clicks. A long
/// press shows the tooltip in place of clicking.
class WexaOnClickActionBinding : public WexaBooleanBinding {
    OBJECT(WexaOnClickActionBinding, WexaBooleanBinding)

public:
    /// With the hand, and whether the click belongs in the play history.
    Event<Model::HandType, bool> OnClickAction;
    Event<bool> OnTooltipAction;
    Event<bool> OnHoverAction;
    /// The element's highlight, which is on only while the element can be clicked.
    Weak<Kelvo::Component> HighlightableObject;

    void ApplyNewValue(bool newIsClickEnabled) override;

    void OnClick(Model::HandType handType);
    void OnPress(bool isPressed);
    void OnHover(bool isOver) { OnHoverAction(isOver); }
    void OnTooltip(bool show) { OnTooltipAction(show); }
    void OnDragOver(Ptr<Kelvo::GameObject> draggedObject);
    void OnDragOut();

private:
    Routine PressAndHold();

    Routine _pressAndHold;
    bool _isClickEnabled = false;
    bool _isLongPressed = false;
    bool _isDraggedOut = false;
};

} // namespace Zemra::Zarar::Helpers::Ploma
