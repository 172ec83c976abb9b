#pragma once

#include "platform/widgets/graphics/UISprite.h"

namespace Zemra::Zarar::Components {

/// A sprite that is always one unit square below and right of its origin. Its transform gives it size and skew.
class UISkewedSprite : public Kelvo::UISprite {
    PLAIN_OBJECT(UISkewedSprite, Kelvo::UISprite)

protected:
    void OnFill(Kelvo::WidgetGeometry& geometry) override;
};

} // namespace Zemra::Zarar::Components
