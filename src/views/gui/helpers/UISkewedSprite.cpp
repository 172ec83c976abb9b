/*
 * Fills the square from (0, -1) to (1, 0) whatever the widget's own size, by overriding the
 * shape's area.
 */
#include "views/gui/helpers/UISkewedSprite.h"

namespace Zemra::Zarar::Components {

void UISkewedSprite::OnFill(Kelvo::WidgetGeometry& geometry) {
    if (auto shape = GetShape()) {
        shape->Type = Kelvo::SpriteType::Simple;
        shape->Area = {0, -1, 1, 1};
        shape->Fill(geometry);
    }
}

} // namespace Zemra::Zarar::Components
