#pragma once

#include "kit/Kit.h"
#include "model/values/Color.h"
#include "platform/math/Color.h"

class BaseHighlightableObject;

namespace Kelvo {
class GameObject;
}

namespace Zemra::Zarar::Components {
class HintArrow;
}

namespace Zemra::Zarar::Helpers {

/// Marks the element that the learner should deal with next: it flashes, and an arrow may lead the eye to it.
class Emphasis : public Object {
    PLAIN_OBJECT(Emphasis, Object)

public:
    /// Gives the element's highlight, adding one if need be; null while the element has no object.
    using HighlightGetter = Delegate<Ptr<BaseHighlightableObject>()>;

    void Init(HighlightGetter getHighlightableObject, std::optional<Model::Color> highlightColor);

    void Enable();
    /// The arrow hangs under `parent`, which is the camera's object.
    void EnableWithArrow(Kelvo::GameObject& parent);
    /// Also ends the highlight of a hovering pointer.
    void Disable();

    Kelvo::Color FromColor = Kelvo::Color::Clear;
    Kelvo::Color ToColor = Kelvo::Color::Clear;
    /// Null until first enabled.
    Weak<BaseHighlightableObject> HighlightableObject;

private:
    Ptr<BaseHighlightableObject> EnsureHighlightableObjectExists();
    void RemoveArrow();

    HighlightGetter _getHighlightableObject;
    Weak<Components::HintArrow> _hintArrow;
};

} // namespace Zemra::Zarar::Helpers
