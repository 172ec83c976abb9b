/*
 * Flashes an element's highlight between two colours and can hang a hint arrow on it. The getter
 * given to Init runs on the first enable, and its result is held weakly, so a later enable asks
 * again once that highlight is gone. Disabling works only on a highlight already obtained and does
 * not call the getter.
 */
#include "views/player/effects/Emphasis.h"

#include "addons/highlights/HighlightableObject.h"
#include "addons/hints/HintArrow.h"
#include "views/common/JvdModelExtensions.h"

namespace Zemra::Zarar::Helpers {

void Emphasis::Init(HighlightGetter getHighlightableObject, std::optional<Model::Color> highlightColor) {
    Super::Init();
    _getHighlightableObject = std::move(getHighlightableObject);
    if (highlightColor) {
        FromColor = Extensions::JvdModelExtensions::ToKelvoColor(*highlightColor);
        // The same colour at alpha 0 makes the flash fade in and out instead of changing hue.
        ToColor = FromColor.WithAlpha(0);
    }
}

Ptr<BaseHighlightableObject> Emphasis::EnsureHighlightableObjectExists() {
    if (!HighlightableObject) {
        HighlightableObject = _getHighlightableObject();
    }
    return HighlightableObject;
}

void Emphasis::Enable() {
    if (const Ptr<BaseHighlightableObject> highlight = EnsureHighlightableObjectExists()) {
        highlight->FlashingOn(FromColor, ToColor);
    }
}

void Emphasis::EnableWithArrow(Kelvo::GameObject& parent) {
    Enable();
    // Removing the former arrow first keeps repeated calls from leaving a second one behind.
    RemoveArrow();
    if (const Ptr<BaseHighlightableObject> highlight = HighlightableObject) {
        _hintArrow = &Components::HintArrow::Create(parent, highlight->GetGameObject());
    }
}

void Emphasis::Disable() {
    if (const Ptr<BaseHighlightableObject> highlight = HighlightableObject) {
        highlight->Off();
    }
    RemoveArrow();
}

void Emphasis::RemoveArrow() {
    if (const Ptr<Components::HintArrow> arrow = std::exchange(_hintArrow, nullptr)) {
        arrow->GetGameObject().Destroy();
    }
}

} // namespace Zemra::Zarar::Helpers
