#pragma once

#include "platform/math/Vector.h"
#include "views/gui/bindings/WexaBinding.h"

namespace Kelvo {
class UILabel;
class UISprite;
} // namespace Kelvo

namespace Zemra::Zarar::Helpers::Ploma {

/// Keeps a background sprite fitted around the text of a label. It has no path.
class LabelResizeBinding : public WexaBinding {
    OBJECT(LabelResizeBinding, WexaBinding)

public:
    Weak<Kelvo::UILabel> Label;
    Weak<Kelvo::UISprite> Sprite;
    /// A wider text wraps from then on.
    int MaxWidth = 0;
    /// How much wider and higher than the text the sprite is.
    Kelvo::Vector2 Offset;
    /// Raised after each resize; a floating screen and a 3D tooltip on the same screen both listen.
    Event<> OnUpdateSize;

    /// Subscribes the handler once to each label resize binding under the object, or unsubscribes it.
    static void Hook(Kelvo::GameObject& object, const Callback& handler, bool isHooking, bool includeInactive);

    void UpdateSize();

protected:
    void Bind() override;
    void Unbind() override;
    void OnChange() override;
    void OnStart() override;
    void OnDestroy() override;
};

} // namespace Zemra::Zarar::Helpers::Ploma
