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
    Callback OnUpdateSize;

    void UpdateSize();

protected:
    void Bind() override;
    void Unbind() override;
    void OnChange() override;
    void OnStart() override;
    void OnDestroy() override;
};

} // namespace Zemra::Zarar::Helpers::Ploma
